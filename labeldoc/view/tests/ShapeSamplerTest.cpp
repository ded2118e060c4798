// The sample page of shapes: every kind placed on the page, drawn the same
// after the document has been saved and opened again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TestLabel.h"
#include "labeldoc/DocumentFile.h"
#include "labelview/LabelScene.h"
#include "labelview/ShapeSampler.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/draw/RecordingContext.h"

namespace kartello::labelview {
namespace {

TEST(ShapeSampler, DrawsTheSameAfterSaveAndOpen) {
  kartello::testing::TempFolder folder;
  const std::string path = folder.File("sampler.lbl");
  kartello::testing::RecordingContext before;
  {
    CLabelsDoc doc;  // holds its file until it closes
    ASSERT_EQ(doc.NewDocument(TestLabel(4, 3), folder.path()), 0);
    EXPECT_EQ(BuildShapeSampler(doc), 7);
    DrawPageFrames(doc, before, {2, 1}, doc.colors());
    EXPECT_GE(before.Calls("FillPath").size(), 20u);
    ASSERT_TRUE(SaveDocument(doc, path));
  }
  // Kept for looking at with kartello-batch render when asked for.
  if (const char* keep = std::getenv("KARTELLO_KEEP_SAMPLER"))
    std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);

  CLabelsDoc again;
  ASSERT_TRUE(OpenDocument(again, path));
  kartello::testing::RecordingContext after;
  DrawPageFrames(again, after, {2, 1}, again.colors());
  EXPECT_EQ(after.log, before.log);
}

}  // namespace
}  // namespace kartello::labelview
