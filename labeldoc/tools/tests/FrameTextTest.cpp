// The text commands with the Pointer tool on barcode-like frames: which
// selections take them, the common values, the toggling and size rules,
// and one "Change Frame" step that undo takes back.
#include <gtest/gtest.h>

#include "labeldoc/testing/PlaceFrame.h"
#include "labeltools/FrameText.h"
#include "labeltools/Tools.h"
#include "platform/testing/RecordingMessages.h"
#include "platform/testing/TempFolder.h"
#include "printing/testing/SampleStocks.h"
#include "undo/Undo.h"

namespace kartello::labeltools {
namespace {

class Host : public ToolHost {
 public:
  Zoom zoom() const override { return {4, 1, 1}; }
  draw::Point scroll() const override { return {}; }
  draw::Point clientSize() const override { return {400, 300}; }
  void ScrollTo(int, int) override {}
  bool Autoscroll(draw::Point) override { return false; }
  draw::Point Snap(draw::Point p) const override { return p; }
  void SetZoom(const Zoom&) override {}
  void Redraw() override {}
};

class FrameTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(doc.NewDocument(kartello::testing::OneLabelSheet("Frames", 8, 6), folder.path()), 0);
    tools.SetHost(&host);
  }
  FrameObject* Add(int kind, int x) { return kartello::testing::PlaceFrame(doc, kind, x, 0, 40, 20); }
  std::vector<FrameObject*> Select(std::initializer_list<FrameObject*> frames) {
    Selection& s = tools.pointer().selection();
    s.Clear();
    for (FrameObject* f : frames) s.Select(f);
    return TextCommandFrames(s);
  }

  kartello::testing::RecordingMessages messages;
  kartello::testing::TempFolder folder;
  CLabelsDoc doc;
  Host host;
  LabelTools tools{doc};
};

TEST_F(FrameTextTest, OnlySelectionsOfBarcodeLikeFramesTakeTextCommands) {
  FrameObject* barcode = Add(kBarcodeFrame, 0);
  FrameObject* counter = Add(kCounterFrame, 50);
  FrameObject* address = Add(kQuickAddressFrame, 100);
  FrameObject* field = Add(kFieldFrame, 150);
  FrameObject* box = Add(kRectangleFrame, 200);
  EXPECT_EQ(Select({barcode, counter, address, field}).size(), 4u);
  EXPECT_TRUE(Select({barcode, box}).empty());
  EXPECT_TRUE(Select({box}).empty());
  EXPECT_TRUE(Select({}).empty());
}

TEST_F(FrameTextTest, CommandsFollowTheCommonValuesAndUndoAsOneStep) {
  FrameObject* a = Add(kCounterFrame, 0);
  FrameObject* b = Add(kFieldFrame, 50);
  a->fontSize = 10;
  a->fontStyle = kUnsetAttribute;
  b->fontSize = 20;
  b->fontStyle = 1;  // bold
  std::vector<FrameObject*> frames = Select({a, b});
  FrameTextValues v = CommonTextValues(frames);
  EXPECT_EQ(v.size, kMixedFrameValue);
  EXPECT_EQ(v.face, kMixedFrameValue);
  int resized = 0;
  FrameResize resize = [&](FrameObject&) { ++resized; };
  // Larger on mixed sizes: 12 + 2 on both.
  StepFramesSize(tools, frames, 2, resize);
  EXPECT_EQ(a->fontSize, 14);
  EXPECT_EQ(b->fontSize, 14);
  EXPECT_EQ(resized, 2);
  EXPECT_EQ(CurrentUndoKind(doc), kUndoChangeFrame);
  ASSERT_EQ(UndoCommand(doc), 0);
  EXPECT_EQ(a->fontSize, 10);
  EXPECT_EQ(b->fontSize, 20);
  ASSERT_EQ(UndoCommand(doc), 0);  // redo
  EXPECT_EQ(b->fontSize, 14);
  // Bold follows the first frame: not bold there, so set everywhere (other
  // bits kept); then bold there, so cleared everywhere.
  b->fontStyle = 1 | 2;
  ToggleFramesFace(tools, frames, 1, resize);
  EXPECT_EQ(a->fontStyle, 1);
  EXPECT_EQ(b->fontStyle, 3);
  ToggleFramesFace(tools, frames, 1, resize);
  EXPECT_EQ(a->fontStyle, 0);
  EXPECT_EQ(b->fontStyle, 2);
  SetFramesPlain(tools, frames, resize);
  EXPECT_EQ(CommonTextValues(frames).face, 0);
  // Sizes are held between 6 and 400; colour and shade go to the content.
  SetFramesSize(tools, frames, 900, resize);
  EXPECT_EQ(CommonTextValues(frames).size, 400);
  StepFramesSize(tools, frames, -2000, resize);
  EXPECT_EQ(CommonTextValues(frames).size, 6);
  SetFramesColor(tools, frames, 4);
  SetFramesShade(tools, frames, 130);
  SetFramesFont(tools, frames, 3, resize);
  v = CommonTextValues(frames);
  EXPECT_EQ(v.color, 4);
  EXPECT_EQ(v.shade, 100);
  EXPECT_EQ(v.font, 3);
  EXPECT_TRUE(doc.modified());
}

}  // namespace
}  // namespace kartello::labeltools
