// Turned content through an off-screen bitmap: when it is used, what it is
// drawn on, when it is rebuilt, and how big it may get.
#include <gtest/gtest.h>

#include "platform/testing/draw/RecordingContext.h"
#include "render/RotatedContent.h"

namespace kartello::render {
namespace {

using testing::RecordingContext;

// The sizes are narrowed to 16 bits, so callers must stay at or below 32767.
std::unique_ptr<FrameObject> TextFrame(float angle, int w = 60, int h = 20) {
  auto f = CreateFrame(kTextFrame);
  FrameBox b;
  b.x = 100;
  b.y = 100;
  b.width = static_cast<std::int16_t>(w);
  b.height = static_cast<std::int16_t>(h);
  b.angle = angle;
  f->SetBox(b);
  return f;
}

// Stands in for real content and records what it was handed: the number of calls, the box, and
// what colour 0 resolves to. Its drawer holds a pointer to this object, so the object must outlive
// each use of the drawer.
struct Content {
  int calls = 0;
  draw::Color zero;
  ShapeBox box;
  ContentDrawer Drawer() {
    return [this](const FrameObject&, draw::DrawContext& dc, const ShapeBox& b, const ColorTable& c) {
      ++calls;
      box = b;
      zero = c.Resolve(0);
      // The text marks where the drawing went: it shows up in the caller's context only when no
      // bitmap came between.
      dc.TextOut({b.x, b.y}, "Ab");
    };
  }
};

TEST(RotatedContent, UsedOnlyForTurnedOrDraggedContentOutsideEditing) {
  struct Case { float angle; bool dragging, editing, viaBitmap; };
  // Editing wins over both a turn and a drag. Dragging alone is enough to use a bitmap, even for
  // upright content.
  const Case cases[] = {
      {0, false, false, false}, {30, false, false, true}, {0, true, false, true},
      {30, false, true, false}, {30, true, true, false},
  };
  ColorTable colors;
  for (const Case& c : cases) {
    auto f = TextFrame(c.angle);
    Content content;
    DrawOptions o;
    o.dragging = c.dragging;
    o.editing = c.editing;
    o.content = content.Drawer();
    RecordingContext dc;
    // A new cache for each case keeps a bitmap from an earlier one from being reused, which would
    // leave the content's call count at 0.
    RotatedContentCache cache;
    o.rotatedCache = &cache;
    DrawFrameContent(*f, dc, colors, o);
    EXPECT_EQ(content.calls, 1);
    EXPECT_EQ(dc.Calls("Bitmap").size(), c.viaBitmap ? 1u : 0u) << c.angle << c.dragging << c.editing;
    // Text drawn into the bitmap goes to another context, so this one must see no text at all.
    EXPECT_EQ(dc.Calls("TextOut").size(), c.viaBitmap ? 0u : 1u);
    // Content in the bitmap is drawn upright from its corner.
    if (c.viaBitmap) EXPECT_EQ(content.box.x, 0);
  }
}

TEST(RotatedContent, BackgroundAndPaintModeFollowTheFill) {
  ColorTable colors;
  struct Case { int fillPattern, background; bool seeThrough; draw::Color color; const char* mode; };
  const Case cases[] = {
      {0, 0, false, {255, 255, 0}, "copy"},   // solid fill colour (1 = yellow)
      {1, 3, false, {255, 0, 0}, "copy"},     // hollow over a red background
      {1, 255, true, draw::kWhite, "white"},  // hollow, clear: see-through
      {12, 3, true, draw::kWhite, "white"},   // a pattern is see-through
  };
  for (const Case& c : cases) {
    auto f = TextFrame(45);
    f->fillColor = 1;
    f->fillPattern = static_cast<std::uint8_t>(c.fillPattern);
    f->backgroundColor = static_cast<std::uint8_t>(c.background);
    // The background is asked for directly first, then the frame is drawn, to show that the paint
    // mode agrees with it.
    const TurnedBackground bg = TurnedContentBackground(*f, colors);
    EXPECT_EQ(bg.seeThrough, c.seeThrough);
    EXPECT_EQ(bg.color, c.color);
    Content content;
    // No cache is set in these options, and the turned content must still arrive as one bitmap.
    DrawOptions o;
    o.content = content.Drawer();
    RecordingContext dc;
    DrawFrameContent(*f, dc, colors, o);
    auto bitmaps = dc.Calls("Bitmap");
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_NE(bitmaps[0].find(c.mode), std::string::npos) << bitmaps[0];
    // White content stays visible on a see-through bitmap; the caller's table is untouched.
    EXPECT_EQ(content.zero, c.seeThrough ? kNearWhite : draw::kWhite);
    EXPECT_EQ(colors.Resolve(0), draw::kWhite);
  }
}

TEST(RotatedContent, DragKeepsTheBitmapUntilTheAngleChanges) {
  ColorTable colors;
  auto f = TextFrame(30);
  Content content;
  RotatedContentCache cache;
  DrawOptions o;
  o.content = content.Drawer();
  o.dragging = true;
  RecordingContext dc;
  // All three drawings share one angle, so only the first one builds.
  for (int i = 0; i < 3; ++i) cache.Draw(*f, dc, DeviceBox(f->box(), o.scale), colors, o);
  EXPECT_EQ(cache.BuildCount(), 1);
  FrameBox b = f->box();
  // Changing the copied box has no effect until SetBox hands it back to the frame.
  b.angle = 40;
  f->SetBox(b);
  cache.Draw(*f, dc, DeviceBox(f->box(), o.scale), colors, o);
  EXPECT_EQ(cache.BuildCount(), 2);
  EXPECT_EQ(cache.BuiltAngle(), 40.0);
  // Outside a drag it is rebuilt at every drawing, and dropped once upright.
  o.dragging = false;
  cache.Draw(*f, dc, DeviceBox(f->box(), o.scale), colors, o);
  cache.Draw(*f, dc, DeviceBox(f->box(), o.scale), colors, o);
  // The two builds from the drag plus one for each of the two drawings after it, although the
  // angle stayed at 40.
  EXPECT_EQ(cache.BuildCount(), 4);
  b.angle = 0;
  f->SetBox(b);
  cache.Draw(*f, dc, DeviceBox(f->box(), o.scale), colors, o);
  // Upright content outside a drag needs no bitmap, so the cache lets go of the one it held.
  EXPECT_FALSE(cache.HasBitmap());
}

TEST(RotatedContent, HugeBoxesGetClampedBitmaps) {
  ColorTable colors;
  auto f = TextFrame(10, 30000, 30000);
  Content content;
  DrawOptions o;
  o.scale = {4, 1};  // 120000 device pixels a side
  o.content = content.Drawer();
  RecordingContext dc;
  RotatedContentCache cache;
  o.rotatedCache = &cache;
  DrawFrameContent(*f, dc, colors, o);
  auto off = dc.Calls("Offscreen");
  ASSERT_EQ(off.size(), 1u);
  // 120000 x 120000 is 14.4 billion pixels, so the expected size comes from the same clamp the
  // drawing has to respect.
  const draw::BitmapSize want = draw::ClampBitmapSize(120000, 120000);
  EXPECT_EQ(off[0], "Offscreen " + std::to_string(want.width) + "x" + std::to_string(want.height));
  EXPECT_LE(static_cast<long>(cache.bitmap().Width()) * cache.bitmap().Height(), draw::kMaxBitmapPixels);
  // The content's box has to shrink with the bitmap; at full size most of it would fall outside.
  EXPECT_LT(content.box.width, 120000);
}

TEST(RotatedContent, RotateBitmapTurnsCounterClockwise) {
  // A 4 × 2 bitmap with a black top-left pixel.
  draw::Bitmap src(4, 2);
  src.Set(0, 0, draw::kBlack);
  struct Case { double angle; int w, h, x, y; };
  // Quarter turns swap the sides, 4 x 2 becoming 2 x 4. At 270 degrees, a clockwise quarter, the
  // top-left pixel lands at the top right, (1, 0).
  const Case cases[] = {
      {0, 4, 2, 0, 0},
      {90, 2, 4, 0, 3},   // counter-clockwise: the top-left goes to the bottom-left
      {180, 4, 2, 3, 1},
      {270, 2, 4, 1, 0},
  };
  for (const Case& c : cases) {
    draw::Bitmap out = RotateBitmap(src, c.angle);
    ASSERT_EQ(out.Width(), c.w) << c.angle;
    ASSERT_EQ(out.Height(), c.h);
    int black = 0;
    for (int y = 0; y < out.Height(); ++y)
      for (int x = 0; x < out.Width(); ++x) black += out.At(x, y) == draw::kBlack;
    // Exactly one black pixel means that right angles neither lose nor double a pixel, which the
    // position check alone would not show.
    EXPECT_EQ(black, 1);
    EXPECT_EQ(out.At(c.x, c.y), draw::kBlack) << c.angle;
  }
  // Uncovered corners of a 45-degree turn stay white.
  draw::Bitmap black(10, 10);
  black.Fill(draw::kBlack);
  draw::Bitmap turned = RotateBitmap(black, 45);
  EXPECT_EQ(turned.At(0, 0), draw::kWhite);
  // The centre is taken from the result's own size, because a 45-degree turn needs a larger bitmap
  // than the 10 x 10 source.
  EXPECT_EQ(turned.At(turned.Width() / 2, turned.Height() / 2), draw::kBlack);
  // An empty bitmap gives an empty one back, whatever the angle.
  EXPECT_TRUE(RotateBitmap(draw::Bitmap(), 30).IsEmpty());
}

}  // namespace
}  // namespace kartello::render
