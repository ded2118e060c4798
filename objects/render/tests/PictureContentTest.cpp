// Picture frames drawn from their packed bitmap where the placement says.
#include <gtest/gtest.h>

#include "objects/PackedDib.h"
#include "platform/testing/draw/RecordingContext.h"
#include "render/PictureContent.h"

namespace kartello::render {
namespace {

using testing::RecordingContext;

// 2 x 2: red, green on the top row, blue, white below.
std::vector<std::uint8_t> Rgb2x2() {
  const std::uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  return PackDib24(2, 2, rgb);
}

TEST(PictureContent, UnpacksEveryDrawnDepthTopRowFirst) {
  draw::Bitmap b = UnpackDib(Rgb2x2());
  ASSERT_EQ(b.Width(), 2);
  ASSERT_EQ(b.Height(), 2);
  EXPECT_EQ(b.At(0, 0), (draw::Color{255, 0, 0}));
  EXPECT_EQ(b.At(1, 0), (draw::Color{0, 255, 0}));
  EXPECT_EQ(b.At(0, 1), (draw::Color{0, 0, 255}));
  EXPECT_EQ(b.At(1, 1), draw::kWhite);

  // 8 bits with a palette of two: index 1 is red; rows bottom-up.
  std::vector<std::uint8_t> dib(40 + 8 + 8, 0);
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) dib[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put32(0, 40), put32(4, 3), put32(8, 2), dib[12] = 1, dib[14] = 8, put32(20, 8), put32(32, 2);
  put32(40, 0x00FFFFFF), put32(44, 0x00FF0000);
  dib[48] = 1;  // bottom row, first pixel
  dib[54] = 1;  // top row, third pixel
  b = UnpackDib(dib);
  ASSERT_EQ(b.Width(), 3);
  EXPECT_EQ(b.At(0, 1), (draw::Color{255, 0, 0}));
  EXPECT_EQ(b.At(2, 0), (draw::Color{255, 0, 0}));
  EXPECT_EQ(b.At(0, 0), draw::kWhite);

  // A broken header or a colour index beyond the table draws nothing wrong.
  dib[48] = 7;
  b = UnpackDib(dib);
  EXPECT_EQ(b.At(0, 1), draw::kBlack);
  dib[0] = 41;
  EXPECT_TRUE(UnpackDib(dib).IsEmpty());
}

std::unique_ptr<PictureFrame> Frame(std::uint8_t scaleWithBox, float boxAngle, std::int16_t pictureAngle) {
  auto f = std::make_unique<PictureFrame>();
  FrameBox box;
  box.x = 10;
  box.y = 20;
  box.width = 40;
  box.height = 30;
  box.angle = boxAngle;
  f->SetBox(box);
  PictureRecord p;
  p.source = {0, 0, 2, 2};
  p.scaleWithBox = scaleWithBox;
  p.scaleX = 500;
  p.scaleY = 1000;
  p.offsetX = 3;
  p.angle = pictureAngle;
  f->SetPicture(p);
  EXPECT_TRUE(f->SetBitmap(Rgb2x2()));
  return f;
}

TEST(PictureContent, DrawnWherePlacedClippedAndOnlyWhenShown) {
  struct Case {
    const char* what;
    std::uint8_t scaleWithBox;
    float boxAngle;
    std::int16_t pictureAngle;
    bool printing;
    std::uint8_t display, printout, background;
    std::vector<std::string> bitmaps;
  };
  const Case cases[] = {
      {"fills the box, scale 2", 1, 0, 0, false, 1, 1, 0, {"Bitmap 2x2 20,40,100,100 copy"}},
      {"scaled and offset", 0, 0, 0, false, 1, 1, 0, {"Bitmap 2x2 26,40,46,80 copy"}},
      {"clear background", 0, 0, 0, false, 1, 1, 255, {"Bitmap 2x2 26,40,46,80 white"}},
      {"90 + 270 is upright", 0, 90, 270, false, 1, 1, 0, {"Bitmap 2x2 26,40,46,80 copy"}},
      {"turned a quarter", 0, 0, 90, false, 1, 1, 0, {"Bitmap 40x20 16,50,56,70 copy"}},
      {"display off", 1, 0, 0, false, 0, 1, 0, {}},
      {"printout off on screen", 1, 0, 0, false, 1, 0, 0, {"Bitmap 2x2 20,40,100,100 copy"}},
      {"printout off printing", 1, 0, 0, true, 1, 0, 0, {}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<PictureFrame> frame = Frame(c.scaleWithBox, c.boxAngle, c.pictureAngle);
    PictureFrame& f = *frame;
    PictureRecord p = f.picture();
    p.display = c.display;
    p.printout = c.printout;
    f.SetPicture(p);
    f.backgroundColor = c.background;
    RecordingContext dc;
    dc.SetScale({2, 1});
    DrawPicture(f, dc, c.printing);
    EXPECT_EQ(dc.Calls("Bitmap"), c.bitmaps) << c.what;
    if (!c.bitmaps.empty()) EXPECT_EQ(dc.Calls("ClipPath").size(), 1u) << c.what;
  }
}

TEST(PictureContent, PrintingFillsWhiteFirstUnlessTheBackgroundIsClear) {
  std::unique_ptr<PictureFrame> frame = Frame(0, 0, 0);
  PictureFrame& f = *frame;
  RecordingContext dc;
  dc.SetScale({2, 1});
  DrawPicture(f, dc, true);
  EXPECT_EQ(dc.Calls("FillRect"), std::vector<std::string>{"FillRect 26,40,46,80"});
  f.backgroundColor = 255;
  dc.Clear();
  DrawPicture(f, dc, true);
  EXPECT_TRUE(dc.Calls("FillRect").empty());
}

TEST(PictureContent, DrawerHandsOtherKindsOn) {
  int others = 0;
  ContentDrawer drawer = PictureDrawer([&](const FrameObject&, draw::DrawContext&, const ShapeBox&, const ColorTable&) { ++others; });
  std::unique_ptr<PictureFrame> picture = Frame(1, 0, 0);
  std::unique_ptr<FrameObject> text = CreateFrame(kTextFrame);
  RecordingContext dc;
  ColorTable colors;
  drawer(*picture, dc, {}, colors);
  drawer(*text, dc, {}, colors);
  EXPECT_EQ(others, 1);
  EXPECT_EQ(dc.Calls("Bitmap").size(), 1u);
}

}  // namespace
}  // namespace kartello::render
