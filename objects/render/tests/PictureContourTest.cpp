// Runaround outlines traced from a picture's pixels.
#include <gtest/gtest.h>

#include "objects/PackedDib.h"
#include "render/PictureCache.h"
#include "render/PictureContour.h"

namespace kartello::render {
namespace {

using draw::Point;

// A white bitmap with a black block over columns [left, right] and rows [top, bottom].
draw::Bitmap Block(int width, int height, int left, int right, int top, int bottom) {
  draw::Bitmap b(width, height);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) b.Set(x, y, draw::kBlack);
  return b;
}

TEST(PictureContour, SamplesEveryTenthOfTheHeightAndReachesTheBottomRow) {
  struct Case {
    const char* what;
    int margin;
    std::size_t count;
    Point first, lastLeft, firstRight, lastRight;
  };
  // Rows 20..79 of 100: rows 20, 30, ..., 70 and the shortened step to 79.
  const Case cases[] = {
      {"no margin", 0, 15, {1030, 2020}, {1030, 2079}, {1069, 2079}, {1069, 2020}},
      {"margin 4", 4, 15, {1026, 2016}, {1026, 2083}, {1073, 2083}, {1073, 2016}},
  };
  const draw::Bitmap b = Block(100, 100, 30, 69, 20, 79);
  for (const Case& c : cases) {
    const std::vector<Point> outline = TraceContour(b, {1000, 2000}, c.margin);
    ASSERT_EQ(outline.size(), c.count) << c.what;
    EXPECT_EQ(outline[0], c.first) << c.what;
    EXPECT_EQ(outline[6], c.lastLeft) << c.what;
    EXPECT_EQ(outline[7], c.firstRight) << c.what;
    EXPECT_EQ(outline[13], c.lastRight) << c.what;
    EXPECT_EQ(outline[14], outline[0]) << c.what;
    EXPECT_EQ(outline[1], (Point{1030 - c.margin, 2030})) << c.what;  // inner rows move sideways only
  }
}

TEST(PictureContour, FollowsTheShapeAndSkipsEmptyRows) {
  // A triangle widening downwards, and a gap row that is sampled but empty.
  draw::Bitmap b(50, 50);
  for (int y = 0; y < 50; ++y)
    for (int x = 25 - y / 2; x <= 25 + y / 2; ++x) b.Set(x, y, draw::kBlack);
  for (int x = 0; x < 50; ++x) b.Set(x, 10, draw::kWhite);
  const std::vector<Point> outline = TraceContour(b, {0, 0}, 0);
  // Step 5: rows 0, 5, 15, ..., 45 and 49 (row 10 is empty): 10 rows.
  ASSERT_EQ(outline.size(), 21u);
  EXPECT_EQ(outline[0], (Point{25, 0}));
  EXPECT_EQ(outline[1], (Point{23, 5}));
  EXPECT_EQ(outline[2], (Point{18, 15}));
  EXPECT_EQ(outline[9], (Point{1, 49}));
  EXPECT_EQ(outline[10], (Point{49, 49}));
}

TEST(PictureContour, OneRowAllWhiteAndTheRowLimit) {
  // One non-white row: left, right, closing point; the margin moves it sideways only.
  const std::vector<Point> line = TraceContour(Block(20, 20, 5, 9, 7, 7), {0, 0}, 2);
  EXPECT_EQ(line, (std::vector<Point>{{3, 7}, {11, 7}, {3, 7}}));
  EXPECT_TRUE(TraceContour(draw::Bitmap(30, 30), {0, 0}, 5).empty());
  // A short bitmap (height / 10 == 1) still gives at most 23 points.
  for (int height : {1, 9, 15, 22, 23, 24, 99, 1000}) {
    const std::vector<Point> all = TraceContour(Block(10, height, 0, 9, 0, height - 1), {0, 0}, 0);
    EXPECT_LE(all.size(), 2u * kMaxContourRows + 1) << height;
    EXPECT_EQ(all[all.size() / 2 - 1].y, height - 1) << height;  // the bottom row is always sampled
  }
}

std::unique_ptr<PictureFrame> PictureWithBlock(int lineWidth, bool allWhite) {
  auto f = std::make_unique<PictureFrame>();
  FrameBox box;
  box.x = 100;
  box.y = 200;
  box.width = 100;
  box.height = 100;
  box.lineWidth = static_cast<std::int16_t>(lineWidth);
  f->SetBox(box);
  f->runaroundType = 2;
  f->runaroundMargin = 3;
  PictureRecord p;
  p.source = {0, 0, 10, 10};
  p.scaleWithBox = 1;
  f->SetPicture(p);
  // 10 x 10, black on rows 2..7 and columns 4..5 unless all white.
  std::vector<std::uint8_t> rgb(300, 255);
  if (!allWhite)
    for (int y = 2; y <= 7; ++y)
      for (int x = 4; x <= 5; ++x) rgb[static_cast<std::size_t>(3 * (10 * y + x))] = rgb[static_cast<std::size_t>(3 * (10 * y + x)) + 1] =
          rgb[static_cast<std::size_t>(3 * (10 * y + x)) + 2] = 0;
  EXPECT_TRUE(f->SetBitmap(PackDib24(10, 10, rgb)));
  return f;
}

TEST(PictureContour, FrameOutlineTracesThePictureAtItsPlacement) {
  std::unique_ptr<PictureFrame> f = PictureWithBlock(0, false);
  std::vector<Point> outline = PictureRunaroundOutline(*f);
  // Stretched to the 100-point box: rows 20..79, columns 40..59.
  ASSERT_EQ(outline.size(), 15u);
  EXPECT_EQ(outline[0], (Point{100 + 40 - 3, 200 + 20 - 3}));
  EXPECT_EQ(outline[7], (Point{100 + 59 + 3, 200 + 79 + 3}));

  // Traced again only when the placement changes.
  PictureCache::Shared().ResetCounters();
  PictureRunaroundOutline(*f);
  EXPECT_EQ(PictureCache::Shared().stats().traces, 0);
  FrameBox box = f->box();
  box.x += 10;
  f->SetBox(box);
  outline = PictureRunaroundOutline(*f);
  EXPECT_EQ(PictureCache::Shared().stats().traces, 1);
  EXPECT_EQ(outline[0].x, 100 + 10 + 40 - 3);

  // A bordered frame runs around its box grown by the margin.
  const std::vector<Point> boxed = PictureRunaroundOutline(*PictureWithBlock(2, false));
  EXPECT_EQ(boxed, (std::vector<Point>{{97, 197}, {203, 197}, {203, 303}, {97, 303}}));
  EXPECT_TRUE(PictureRunaroundOutline(*PictureWithBlock(0, true)).empty());
}

}  // namespace
}  // namespace kartello::render
