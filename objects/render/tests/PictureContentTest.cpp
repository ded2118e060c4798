// Picture frames drawn from their packed bitmap where the placement says.
#include <gtest/gtest.h>

#include "objects/PackedDib.h"
#include "platform/testing/draw/RecordingContext.h"
#include "render/PictureCache.h"
#include "render/PictureContent.h"

namespace kartello::render {
namespace {

using testing::RecordingContext;

// 2 x 2: red, green on the top row, blue, white below.
std::vector<std::uint8_t> Rgb2x2() {
  // Three bytes a pixel in the order red, green, blue, rows from the top and without padding.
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
  // Writes the value low byte first, as the header fields and palette entries of a DIB are stored.
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) dib[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  // Header size 40, width 3, height 2, one plane, 8 bits a pixel, 8 bytes of pixels and 2 palette
  // colours. A positive height means that the rows are stored bottom-up.
  put32(0, 40), put32(4, 3), put32(8, 2), dib[12] = 1, dib[14] = 8, put32(20, 8), put32(32, 2);
  // Palette entries lie in memory as blue, green, red and a spare byte, so 0x00FF0000 written low
  // byte first is red.
  put32(40, 0x00FFFFFF), put32(44, 0x00FF0000);
  // Pixels start at 40 + 8 = 48. A row of 3 pixels is padded to 4 bytes, so the bottom row takes
  // bytes 48 to 51 and the top row 52 to 55, which puts its third pixel at 54.
  dib[48] = 1;  // bottom row, first pixel
  dib[54] = 1;  // top row, third pixel
  b = UnpackDib(dib);
  ASSERT_EQ(b.Width(), 3);
  EXPECT_EQ(b.At(0, 1), (draw::Color{255, 0, 0}));
  EXPECT_EQ(b.At(2, 0), (draw::Color{255, 0, 0}));
  EXPECT_EQ(b.At(0, 0), draw::kWhite);

  // A broken header or a colour index beyond the table draws nothing wrong.
  dib[48] = 7;
  // Index 7 lies past the two palette entries and comes out black, while a header size other than
  // 40 gives an empty bitmap.
  b = UnpackDib(dib);
  EXPECT_EQ(b.At(0, 1), draw::kBlack);
  dib[0] = 41;
  EXPECT_TRUE(UnpackDib(dib).IsEmpty());
}

// Scales are percentages: 500 and 1000 make the 2 x 2 source 10 wide and 20 high. They and the
// offset count only when scaleWithBox is 0; otherwise the picture fills the box.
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
  // At two device pixels a unit, the offset picture starts at (10 + 3) * 2 = 26 and 20 * 2 = 40
  // and measures 20 by 40. A quarter turn keeps its centre (36, 60) and swaps the sides, giving
  // 16,50 to 56,70. Box and picture angles add up, so 90 + 270 counts as upright.
  const Case cases[] = {
      {"fills the box, scale 2", 1, 0, 0, false, 1, 1, 0, {"Bitmap 80x60 20,40,100,100 copy"}},
      {"scaled and offset", 0, 0, 0, false, 1, 1, 0, {"Bitmap 20x40 26,40,46,80 copy"}},
      {"clear background", 0, 0, 0, false, 1, 1, 255, {"Bitmap 20x40 26,40,46,80 white"}},
      {"90 + 270 is upright", 0, 90, 270, false, 1, 1, 0, {"Bitmap 20x40 26,40,46,80 copy"}},
      {"turned a quarter", 0, 0, 90, false, 1, 1, 0, {"Bitmap 40x20 16,50,56,70 copy"}},
      {"display off", 1, 0, 0, false, 0, 1, 0, {}},
      {"printout off on screen", 1, 0, 0, false, 1, 0, 0, {"Bitmap 80x60 20,40,100,100 copy"}},
      {"printout off printing", 1, 0, 0, true, 1, 0, 0, {}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<PictureFrame> frame = Frame(c.scaleWithBox, c.boxAngle, c.pictureAngle);
    PictureFrame& f = *frame;
    // This is a copy, so the changed switches reach the frame only through SetPicture.
    PictureRecord p = f.picture();
    p.display = c.display;
    p.printout = c.printout;
    f.SetPicture(p);
    f.backgroundColor = c.background;
    RecordingContext dc;
    dc.SetScale({2, 1});
    DrawPicture(f, dc, c.printing);
    // An empty list means that no bitmap may be drawn at all. The display switch rules the screen
    // and the printout switch rules printing, each without regard to the other.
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
  // The fill covers exactly the picture's own rectangle, not the whole box.
  EXPECT_EQ(dc.Calls("FillRect"), std::vector<std::string>{"FillRect 26,40,46,80"});
  f.backgroundColor = 255;
  // Calls pile up in the context, so the first drawing's fill would otherwise make the next check
  // fail.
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
  // The box passed here is left at its defaults, yet a bitmap is expected: the picture's place
  // comes from the frame.
  drawer(*picture, dc, {}, colors);
  drawer(*text, dc, {}, colors);
  EXPECT_EQ(others, 1);
  EXPECT_EQ(dc.Calls("Bitmap").size(), 1u);
}

// A width x height picture, red on its left half and blue on its right.
std::vector<std::uint8_t> Halves(int width, int height) {
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Whole-number division gives the odd column to blue: a width of 3 has one red column and
      // two blue ones.
      const bool left = x < width / 2;
      rgb.insert(rgb.end(), {static_cast<std::uint8_t>(left ? 255 : 0), 0, static_cast<std::uint8_t>(left ? 0 : 255)});
    }
  return PackDib24(width, height, rgb);
}

std::unique_ptr<PictureFrame> PlacedPicture(int width, int height, float scaleX, float scaleY, float boxAngle,
                                            std::int16_t pictureAngle) {
  auto f = std::make_unique<PictureFrame>();
  FrameBox box;
  box.width = 200;
  box.height = 200;
  box.angle = boxAngle;
  f->SetBox(box);
  PictureRecord p;
  p.source = {0, 0, width, height};
  // Scaling with the box has to be off, or the 200 x 200 box would set the size and the scales
  // would have no effect.
  p.scaleWithBox = 0;
  p.scaleX = scaleX;
  p.scaleY = scaleY;
  p.angle = pictureAngle;
  f->SetPicture(p);
  EXPECT_TRUE(f->SetBitmap(Halves(width, height)));
  return f;
}

TEST(PictureContent, PlacementScalesAndTurnsOnlyWhenTheTotalAngleIsNotWhole) {
  struct Case {
    const char* what;
    float scaleX, scaleY, boxAngle;
    std::int16_t pictureAngle;
    const char* drawn;
    long turns;
  };
  // In the last case a 40 x 20 picture has its centre at (20, 10). Turned, it is 20 x 40 about
  // that point, which reaches from (10, -10) to (30, 30).
  const Case cases[] = {
      {"50 % across, 200 % down", 50, 200, 0, 0, "Bitmap 20x40 0,0,20,40 copy", 0},
      {"box 90 + picture 270", 100, 100, 90, 270, "Bitmap 40x20 0,0,40,20 copy", 0},
      {"picture 90 alone", 100, 100, 0, 90, "Bitmap 20x40 10,-10,30,30 copy", 1},
  };
  for (const Case& c : cases) {
    std::unique_ptr<PictureFrame> f = PlacedPicture(40, 20, c.scaleX, c.scaleY, c.boxAngle, c.pictureAngle);
    // The shared cache outlives each test and each case, so its counters are set back before the
    // drawing that is measured.
    PictureCache::Shared().ResetCounters();
    RecordingContext dc;
    DrawPicture(*f, dc, false);
    EXPECT_EQ(dc.Calls("Bitmap"), std::vector<std::string>{c.drawn}) << c.what;
    EXPECT_EQ(PictureCache::Shared().stats().turns, c.turns) << c.what;
  }
}

TEST(PictureContent, DeviceBitmapIsBuiltOnceAndDroppedWhenItsSourceChanges) {
  PictureCache& cache = PictureCache::Shared();
  // Entries left by other tests would spoil the exact entry and byte counts below.
  cache.Clear();
  cache.ResetCounters();
  std::unique_ptr<PictureFrame> f = PlacedPicture(40, 20, 100, 100, 0, 30);
  RecordingContext dc;
  // Thirty labels of a sheet: one turned bitmap.
  for (int label = 0; label < 30; ++label) DrawPicture(*f, dc, true);
  EXPECT_EQ(cache.stats().builds, 1);
  EXPECT_EQ(cache.stats().hits, 29);

  // A new scale, a new picture, a clear background: built again, and the
  // frame still keeps only one bitmap.
  PictureRecord p = f->picture();
  p.scaleX = 50;
  f->SetPicture(p);
  DrawPicture(*f, dc, true);
  ASSERT_TRUE(f->SetBitmap(Halves(40, 20)));
  DrawPicture(*f, dc, true);
  f->backgroundColor = 255;
  DrawPicture(*f, dc, true);
  // One build for the thirty labels plus one for each of the three changes. The new bitmap
  // replaces the frame's old one, so there is still a single entry.
  EXPECT_EQ(cache.stats().builds, 4);
  EXPECT_EQ(cache.stats().entries, 1u);
  EXPECT_GT(cache.stats().bytes, 0u);

  // Destroying the frame must release its cached bitmap too, or the shared cache would hold
  // entries for frames that no longer exist.
  f.reset();
  EXPECT_EQ(cache.stats().entries, 0u);
  EXPECT_EQ(cache.stats().bytes, 0u);
}

TEST(PictureContent, DeviceBitmapHasThePicturesPixelsAtTheDeviceSize) {
  PictureCache cache;
  std::unique_ptr<PictureFrame> f = PlacedPicture(4, 2, 100, 100, 0, 0);
  DevicePicture upright = cache.Get(*f, 40, 10, 0, false);
  ASSERT_TRUE(upright.bitmap && upright.deviceSized);
  EXPECT_EQ(upright.bitmap->Width(), 40);
  // Four source columns become 40, ten device pixels each, so red ends at column 19 and blue
  // starts at 20.
  EXPECT_EQ(upright.bitmap->At(19, 9), (draw::Color{255, 0, 0}));
  EXPECT_EQ(upright.bitmap->At(20, 0), (draw::Color{0, 0, 255}));
  // Turned a half turn the halves change sides.
  DevicePicture turned = cache.Get(*f, 40, 10, 180, false);
  ASSERT_TRUE(turned.bitmap);
  EXPECT_EQ(turned.bitmap->At(5, 5), (draw::Color{0, 0, 255}));
  EXPECT_EQ(turned.bitmap->At(turned.bitmap->Width() - 5, 5), (draw::Color{255, 0, 0}));

  // Beyond what may be kept, an upright picture is handed over unscaled.
  PictureCache small(1000);
  // 400 x 100 pixels at 4 bytes are 160000 bytes, far over the cap of 1000. The caller gets the
  // 4-pixel-wide source and must scale it itself, as deviceSized being false tells it.
  DevicePicture big = small.Get(*f, 400, 100, 0, false);
  ASSERT_TRUE(big.bitmap);
  EXPECT_FALSE(big.deviceSized);
  EXPECT_EQ(big.bitmap->Width(), 4);
  EXPECT_EQ(small.stats().entries, 0u);
}

TEST(PictureContent, LeastRecentlyUsedBitmapsGoBeyondTheByteCap) {
  PictureCache cache(4 * 4 * 50 * 50);  // four 50 x 50 bitmaps
  std::vector<std::unique_ptr<PictureFrame>> frames;
  // The cache keeps one bitmap for each frame, so filling it takes separate frames and not just
  // separate sizes.
  for (int i = 0; i < 5; ++i) frames.push_back(PlacedPicture(4, 2, 100, 100, 0, 0));
  for (int i = 0; i < 4; ++i) cache.Get(*frames[static_cast<std::size_t>(i)], 50, 50, 0, false);
  cache.Get(*frames[0], 50, 50, 0, false);  // frame 0 used again: frame 1 is the oldest now
  cache.Get(*frames[4], 50, 50, 0, false);
  EXPECT_EQ(cache.stats().entries, 4u);
  EXPECT_EQ(cache.stats().bytes, 4u * 4 * 50 * 50);
  cache.ResetCounters();
  // The survivors are asked for before frame 1, because fetching that one builds a bitmap and
  // pushes another out.
  for (int i : {0, 2, 3, 4}) cache.Get(*frames[static_cast<std::size_t>(i)], 50, 50, 0, false);
  EXPECT_EQ(cache.stats().hits, 4);
  cache.Get(*frames[1], 50, 50, 0, false);
  EXPECT_EQ(cache.stats().builds, 1);
}

}  // namespace
}  // namespace kartello::render
