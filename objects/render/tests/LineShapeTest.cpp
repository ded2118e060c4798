/*
 * Checks the integer geometry of lines, from the length of a cap to the outline that joins body
 * and caps into one area. Specs go through BuildLine, and the resulting body pieces and caps are
 * compared as exact corner lists or as bounds; where the filled area matters, pixels are counted.
 * Many cases use a width of 4 along y = 0, whose band runs from −1 to 3, so the cap coordinates
 * can be worked out from that band. The tests share no state.
 */
#include <gtest/gtest.h>

#include "render/LineShape.h"

namespace kartello::render {
namespace {

using draw::Path;
using draw::Point;

// Curve elements are skipped, so round caps and balls are compared by their bounds instead.
std::vector<Point> Points(const Path& path) {
  std::vector<Point> out;
  for (const auto& e : path.Elements()) {
    if (e.op == Path::Op::Move || e.op == Path::Op::Line) out.push_back(e.p[0]);
  }
  return out;
}

// Counts pixels with x1 and y1 excluded, so neighbouring areas never count one twice.
int Coverage(const Path& path, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += draw::PathContains(path, {x, y});
  return n;
}

TEST(LineShape, CapLengthsFollowTheWidth) {
  struct Case {
    int width;
    int lengths[7];
  };
  // By cap code the values fit 0, l − 1, 2·o twice, 5·o/3 without its fraction twice, and 2·l. For
  // width 4 that is 0, 1, 16, 16, 13, 13, 4.
  const Case cases[] = {
      {4, {0, 1, 16, 16, 13, 13, 4}},    // l 2, o 8
      {1, {0, 0, 16, 16, 13, 13, 0}},    // l 0 (round never negative), o 8
      {3, {0, 0, 24, 24, 20, 20, 2}},    // l 1, o 12
      {30, {0, 14, 90, 90, 75, 75, 30}}, // l 15, o 45 (f 1.5)
  };
  for (const Case& c : cases) {
    for (int cap = 0; cap < kCapCount; ++cap)
      EXPECT_EQ(CapLength(cap, c.width), c.lengths[cap]) << "width " << c.width << " cap " << cap;
  }
  // Codes on either side of the valid range take no length, so the body runs to the end point.
  EXPECT_EQ(CapLength(7, 4), 0);
  EXPECT_EQ(CapLength(-1, 4), 0);
}

TEST(LineShape, DirectionLengthAndTheOnePixelLine) {
  LineShape down = BuildLine({{10, 10}, {10, 60}, 1, 1});
  // Angles grow counterclockwise although y points down: straight down is 270, and up to the
  // right, (30, −40), is about 53.
  EXPECT_DOUBLE_EQ(down.angle, 270.0);
  EXPECT_DOUBLE_EQ(down.length, 50.0);
  ASSERT_TRUE(down.isHairline);
  EXPECT_EQ(Points(down.hairline), (std::vector<Point>{{10, 10}, {10, 60}}));
  LineShape slant = BuildLine({{0, 0}, {30, -40}, 2, 1});
  EXPECT_NEAR(slant.angle, 53.1301, 1e-3);
  EXPECT_DOUBLE_EQ(slant.length, 50.0);
  EXPECT_FALSE(slant.isHairline);
  LineShape dot = BuildLine({{5, 5}, {5, 5}, 3, 1, kCapArrow, kCapArrow});
  EXPECT_EQ(dot.angle, 0.0);
  // Without a direction the angle is 0 and no body is built, even when both ends ask for arrows.
  EXPECT_TRUE(dot.body.empty());
}

TEST(LineShape, BodyIsABandOfTheWidthBetweenTheCaps) {
  LineShape line = BuildLine({{10, 10}, {110, 10}, 4, 1});
  ASSERT_EQ(line.body.size(), 1u);
  // l − 1 = 1 above the centre line to 2 below it: rows 9 to 12.
  EXPECT_EQ(Points(line.body[0]), (std::vector<Point>{{10, 9}, {110, 9}, {110, 13}, {10, 13}}));
  EXPECT_EQ(Coverage(line.body[0], 0, 0, 120, 20), 400);
  // Turned by exactly 90 degrees about the first end: no rounding drift.
  LineShape up = BuildLine({{10, 110}, {10, 10}, 4, 1});
  // The turn maps an offset (dx, dy) to (dy, −dx), so the edge 1 above the centre line moves to x
  // 9 and the one 3 below it to x 13.
  EXPECT_EQ(Points(up.body[0]), (std::vector<Point>{{9, 110}, {9, 10}, {13, 10}, {13, 110}}));
}

TEST(LineShape, CapsSitAtTheirEndsAndShortenTheBody) {
  LineShape line = BuildLine({{0, 0}, {100, 0}, 4, 1, kCapArrow, kCapArrow});
  // o = 8: the arrow is 16 long, its base 4 beyond the band's edges (−1 and 3).
  EXPECT_EQ(Points(line.secondCap), (std::vector<Point>{{100, 1}, {84, -5}, {84, 7}}));
  EXPECT_EQ(Points(line.firstCap), (std::vector<Point>{{0, 1}, {16, -5}, {16, 7}}));
  EXPECT_EQ(Points(line.body[0]), (std::vector<Point>{{16, -1}, {84, -1}, {84, 3}, {16, 3}}));

  LineShape barbed = BuildLine({{0, 0}, {100, 0}, 4, 1, kCapNone, kCapBarbedArrow});
  // The barbs reach back to x 81, 3 behind the neck at 84 where the body ends.
  EXPECT_EQ(Points(barbed.secondCap),
            (std::vector<Point>{{100, 1}, {81, -5}, {84, -1}, {84, 3}, {81, 7}}));
  EXPECT_TRUE(barbed.firstCap.IsEmpty());

  // Notched tail: 13 long, widened by 8/3 through 45-degree shoulders,
  // notch apex 7·8/12 inside the end.
  LineShape tail = BuildLine({{0, 0}, {100, 0}, 4, 1, kCapNone, kCapNotchedTail});
  // Fractions are dropped towards zero: 3 + 2.67 gives 5, and the apex at 100 − 4.67 gives 95.
  EXPECT_EQ(Points(tail.secondCap),
            (std::vector<Point>{{86, -1}, {89, -3}, {100, -3}, {95, 1}, {100, 5}, {89, 5}, {86, 3}}));
  LineShape block = BuildLine({{0, 0}, {100, 0}, 4, 1, kCapNone, kCapBlockTail});
  EXPECT_EQ(Points(block.secondCap).size(), 6u);

  // Round caps and balls are circles reaching the end point.
  LineShape ball = BuildLine({{0, 0}, {100, 0}, 4, 1, kCapBall, kCapRound});
  EXPECT_EQ(ball.firstCap.Bounds(), (draw::Rect{0, -3, 8, 5}));
  EXPECT_EQ(ball.secondCap.Bounds(), (draw::Rect{96, -1, 100, 3}));
  EXPECT_TRUE(BuildLine({{0, 0}, {100, 0}, 4, 1, 9, 12}).secondCap.IsEmpty());  // unknown codes
}

TEST(LineShape, StylesSplitTheBodyIntoBandsDashesOrDots) {
  LineShape triple = BuildLine({{0, 0}, {100, 0}, 16, 5});
  ASSERT_EQ(triple.body.size(), 3u);  // 2, 4, 2 with gaps of 4 from −7 down
  EXPECT_EQ(triple.body[0].Bounds(), (draw::Rect{0, -7, 100, -5}));
  EXPECT_EQ(triple.body[1].Bounds(), (draw::Rect{0, -1, 100, 3}));
  EXPECT_EQ(triple.body[2].Bounds(), (draw::Rect{0, 7, 100, 9}));
  LineShape dashes = BuildLine({{0, 0}, {100, 0}, 4, 8});
  // Dashes of 4 starting every 8 pixels, at 0, 8 and so on to 96, make 13, and the last one ends
  // exactly at 100.
  ASSERT_EQ(dashes.body.size(), 13u);
  EXPECT_EQ(dashes.body.front().Bounds(), (draw::Rect{0, -1, 4, 3}));
  EXPECT_EQ(dashes.body.back().Bounds(), (draw::Rect{96, -1, 100, 3}));
  LineShape dots = BuildLine({{0, 0}, {50, 0}, 3, 9});
  EXPECT_EQ(dots.body.size(), 8u);
  EXPECT_EQ(dots.body.front().Bounds().Width(), 3);
  LineShape shortDash = BuildLine({{0, 0}, {5, 0}, 1, 7});  // shorter than one dash
  ASSERT_EQ(shortDash.body.size(), 1u);
  EXPECT_EQ(shortDash.body[0].Bounds(), (draw::Rect{0, 0, 5, 1}));
  EXPECT_EQ(BuildLine({{0, 0}, {100, 0}, 4, 42}).body.size(), 1u);  // unknown style: solid
}

TEST(LineShape, OutlineHoldsBodyAndCapsAndGrowsWithTheWidth) {
  LineSpec spec{{0, 50}, {100, 50}, 1, 1, kCapNone, kCapArrow};
  Path outline = LineOutline(spec);
  EXPECT_TRUE(draw::PathContains(outline, {50, 50}));
  // The body stops at x 84, so this point is inside only because the cap belongs to the outline.
  EXPECT_TRUE(draw::PathContains(outline, {95, 50}));  // in the arrowhead
  EXPECT_FALSE(draw::PathContains(outline, {50, 52}));
  // Width 5 covers y 49 to 53, so the point missed above is now inside.
  spec.width += 4;
  EXPECT_TRUE(draw::PathContains(LineOutline(spec), {50, 52}));
  LineSpec dashed{{0, 0}, {100, 0}, 4, 8};
  // The full band is 100 × 4 = 400 pixels, while the 13 dashes alone would cover 208.
  EXPECT_EQ(Coverage(LineOutline(dashed), -5, -10, 105, 10), 400);  // gaps count too
}

}  // namespace
}  // namespace kartello::render
