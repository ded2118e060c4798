// Database picture frames show the picture the record's Picture field names.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "FakeMerge.h"
#include "barcodeframes/BarcodeContent.h"
#include "objects/PackedDib.h"
#include "objects/PictureFiles.h"
#include "objects/PictureLoader.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/draw/RecordingContext.h"
#include "render/PictureContent.h"

namespace kartello::barcodeframes {
namespace {

// Reads "picture" files of three bytes, a colour, into a 2 x 1 bitmap of
// it (a file of a fourth byte n is n + 2 pixels wide).
class FakeLoader : public PictureLoader {
 public:
  int loads = 0;
  bool Load(const std::string& path, PictureFrame& frame) override {
    ++loads;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 3) return false;
    const int width = 2 + (bytes.size() > 3 ? bytes[3] : 0);
    std::vector<std::uint8_t> rgb;
    for (int x = 0; x < width; ++x) rgb.insert(rgb.end(), bytes.begin(), bytes.begin() + 3);
    PictureRecord p = frame.picture();
    if (!SetImportedPicture(p, {}, path, width, 1) || !frame.SetBitmap(PackDib24(width, 1, rgb))) return false;
    frame.SetPicture(p);
    return true;
  }
};

class MergedPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetPictureLoader(&loader);
    Write("red.pic", std::string("\xff\x00\x00", 3));
    Write("blue.pic", std::string("\x00\x00\xff\x02", 4));
    FrameBox box;
    box.x = 10;
    box.y = 20;
    box.width = 30;
    box.height = 40;
    box.lineWidth = 0;
    frame.SetBox(box);
    frame.SetFrameId(7);
    PictureRecord design;
    design.scaleWithBox = 0;
    design.scaleX = 200;
    design.offsetX = 1;
    frame.SetPicture(design);
    pictures.currentDir = dir.path();
    pictures.programDir = dir.path() + "/none";
  }
  void TearDown() override { SetPictureLoader(previous_); }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir.path() + "/" + name, std::ios::binary) << bytes;
  }

  testing::TempFolder dir;
  FakeLoader loader;
  PictureLoader* previous_ = nullptr;
  FieldPictureFrame frame;
  MergedPictures pictures;
};

TEST_F(MergedPicturesTest, EachRecordShowsItsPictureWithTheDesignsPlacement) {
  const PictureFrame* red = pictures.Picture(frame, dir.path() + "/red.pic");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(render::UnpackDib(red->bitmap()).At(0, 0), (draw::Color{255, 0, 0}));
  EXPECT_EQ(red->box(), frame.box());
  EXPECT_EQ(red->picture().scaleX, 200.0f);  // the design's placement, the file's size
  EXPECT_EQ(red->picture().offsetX, 1);
  EXPECT_EQ(red->picture().source[2], 2);
  // A bare name is found in the current folder.
  const PictureFrame* blue = pictures.Picture(frame, "blue.pic");
  ASSERT_NE(blue, nullptr);
  EXPECT_EQ(render::UnpackDib(blue->bitmap()).At(0, 0), (draw::Color{0, 0, 255}));
  EXPECT_EQ(blue->picture().source[2], 4);
  EXPECT_EQ(loader.loads, 2);

  // The same value again reads nothing; a new value reads its file.
  for (int label = 0; label < 5; ++label) pictures.Picture(frame, "blue.pic");
  EXPECT_EQ(loader.loads, 2);
  pictures.Picture(frame, "red.pic");
  EXPECT_EQ(loader.loads, 3);
  EXPECT_EQ(pictures.lookups(), 3);
  // Field values are Windows-1252, names on disk UTF-8.
  Write("caf\xc3\xa9.pic", std::string("\x00\xff\x00", 3));
  ASSERT_NE(pictures.Picture(frame, "caf\xe9.pic"), nullptr);
  // The document's frame is left as it was.
  EXPECT_TRUE(frame.bitmap().empty());
}

TEST_F(MergedPicturesTest, MissingUnreadableAndNonRegularFilesAreNotFound) {
  Write("short.pic", "x");
  ASSERT_EQ(mkfifo((dir.path() + "/pipe.pic").c_str(), 0600), 0);
  ASSERT_EQ(mkdir((dir.path() + "/folder.pic").c_str(), 0700), 0);
  for (const std::string value : {"", "gone.pic", "short.pic", "pipe.pic", "folder.pic", "/dev/zero"})
    EXPECT_EQ(pictures.Picture(frame, value), nullptr) << value;
  EXPECT_EQ(loader.loads, 1);  // only short.pic was a regular file to read
}

TEST_F(MergedPicturesTest, MergedFramesDrawTheRecordsPictureOrTheNotFoundText) {
  FakeMerge merge;
  BarcodeContent codes;
  codes.merge.source = &merge;
  codes.merge.printing = true;
  codes.pictures.currentDir = dir.path();
  codes.pictures.programDir = dir.path();
  const render::ContentDrawer drawer = CombinedDrawer(nullptr, codes);
  render::ColorTable colors;
  struct Case {
    const char* value;
    std::vector<std::string> bitmaps, texts;
  };
  const Case cases[] = {
      {"red.pic", {"Bitmap 4x1 11,20,15,21 copy"}, {}},
      {"blue.pic", {"Bitmap 8x1 11,20,19,21 copy"}, {}},
      {"gone.pic", {}, {"TextOut 11,21 \"Picture Not Found.\""}},
  };
  for (const Case& c : cases) {
    merge.values[FieldPictureFrame::kPictureField] = c.value;
    testing::RecordingContext dc;
    dc.kind = draw::DeviceKind::Printer;
    drawer(frame, dc, {}, colors);
    EXPECT_EQ(dc.Calls("Bitmap"), c.bitmaps) << c.value;
    EXPECT_EQ(dc.Calls("TextOut"), c.texts) << c.value;
  }
  // Without a database the frame draws as designed (nothing here).
  codes.merge.source = nullptr;
  testing::RecordingContext dc;
  drawer(frame, dc, {}, colors);
  EXPECT_TRUE(dc.log.empty());
}

}  // namespace
}  // namespace kartello::barcodeframes
