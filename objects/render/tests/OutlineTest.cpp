/*
 * Checks the integer geometry that turns a shape box, given by an origin, a size and an angle,
 * into paths ready to fill or stroke. Point rotation comes first, because the corners of a turned
 * box and the outlines built on them depend on how it rounds. The outlines are then judged mostly
 * by counting covered pixels and probing single ones, with exact path elements compared where the
 * control points matter. The y axis points down, so a positive angle turns counter-clockwise on
 * screen.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "render/Outline.h"

namespace kartello::render {
namespace {

using draw::Path;
using draw::Point;

// Pixels whose centres lie inside the filled path, over a window.
int Coverage(const Path& path, int from, int to, draw::FillRule rule = draw::FillRule::Alternate) {
  // The window is half-open on both axes, so the count equals the figure's area only if the figure
  // lies wholly inside it. Callers start below zero so that stray pixels left of or above the
  // figure are counted too.
  int n = 0;
  for (int y = from; y < to; ++y)
    for (int x = from; x < to; ++x) n += draw::PathContains(path, {x, y}, rule);
  return n;
}

TEST(RotatePoints, RightAnglesAreExactAndOthersTruncateTowardZero) {
  struct Case {
    double angle;
    Point in;
    Point out;
  };
  // Truncation and rounding down differ only for negative results: 60 degrees takes (100, 0) to
  // (50, -86.6), which must give -86 and not -87.
  const Case cases[] = {
      {90, {7, 3}, {3, -7}},        // (x, y) → (y, −x)
      {180, {7, 3}, {-7, -3}},      {270, {7, 3}, {-3, 7}},
      {-360, {7, 3}, {7, 3}},       {0.9, {1000, 0}, {1000, 0}},  // integer part 0: exact
      {90.6, {1000, 0}, {0, -1000}},  // integer part 90: exact
      {45, {10, 0}, {7, -7}},       // 7.07 and −7.07 both truncate toward zero
      {-90, {10, 0}, {0, 10}},      {60, {100, 0}, {50, -86}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RotatePoint(c.in, {0, 0}, c.angle), c.out) << c.angle;
  }
  // About another centre, many points at once, and 360 turns by 90 never drift.
  Point pts[2] = {{15, 20}, {10, 30}};
  // Relative to the centre the points are (5, 0) and (0, 10); a quarter turn makes them (0, -5)
  // and (10, 0), hence (10, 15) and (20, 20).
  RotatePoints(pts, 2, {10, 20}, 90);
  EXPECT_EQ(pts[0], (Point{10, 15}));
  EXPECT_EQ(pts[1], (Point{20, 20}));
  Point p{123, -45};
  // 400 quarter turns are 100 full circles, so an error of even one unit per turn would add up and
  // show.
  for (int i = 0; i < 400; ++i) p = RotatePoint(p, {3, 4}, 90);
  EXPECT_EQ(p, (Point{123, -45}));
  // An angle that is not a number leaves the point where it was.
  EXPECT_EQ(RotatePoint({5, 5}, {0, 0}, std::nan("")), (Point{5, 5}));
}

TEST(BoxOutlines, CornersFollowTheAngleAboutTheOrigin) {
  ShapeBox upright{10, 20, 30, 5, 0};
  auto c = BoxCorners(upright);
  EXPECT_EQ(c[0], (Point{10, 20}));
  EXPECT_EQ(c[2], (Point{40, 25}));
  ShapeBox turned{10, 20, 30, 5, 90};
  c = BoxCorners(turned);
  // Corners run from the origin along the width, then along the height. The width edge (30, 0)
  // turns into (0, -30), and the height edge (0, 5) into (5, 0).
  EXPECT_EQ(c[1], (Point{10, -10}));  // the first edge points up
  EXPECT_EQ(c[2], (Point{15, -10}));
  EXPECT_EQ(c[3], (Point{15, 20}));
  EXPECT_EQ(BoundingRect(turned), (draw::Rect{10, -10, 15, 20}));
  // The origin moves inwards along the turned axes: (2, 2) becomes (2, -2), so (10, 20) goes to
  // (12, 18). Each side loses twice the inset: 30 - 4 = 26 and 5 - 4 = 1.
  ShapeBox inset = InsetBox(turned, 2);
  EXPECT_EQ(inset.x, 12);
  EXPECT_EQ(inset.y, 18);
  EXPECT_EQ(inset.width, 26);
  EXPECT_EQ(inset.height, 1);
  EXPECT_EQ(InsetBox(turned, 10).height, 0);  // never negative
}

TEST(BoxOutlines, RectanglesCoverTheirPixelsUprightAndTurned) {
  ShapeBox box{2, 3, 10, 5, 0};
  EXPECT_EQ(Coverage(RectangleOutline(box), -20, 40), 50);
  EXPECT_EQ(Coverage(RectangleOutline(box, 1), -20, 40), 8 * 3);
  // The left edge's pixels belong to the box and those at x = 2 + 10 do not, so adjoining boxes
  // share no column.
  EXPECT_TRUE(draw::PathContains(RectangleOutline(box), {2, 3}));
  EXPECT_FALSE(draw::PathContains(RectangleOutline(box), {12, 3}));
  ShapeBox turned{10, 10, 10, 5, 90};
  EXPECT_EQ(Coverage(RectangleOutline(turned), -20, 40), 50);
  ShapeBox slanted{10, 20, 20, 10, 30};
  EXPECT_NEAR(Coverage(RectangleOutline(slanted), -20, 60), 200, 20);  // corners truncate
}

TEST(BoxOutlines, RoundedCornersUseAQuarterOfTheSmallerSide) {
  ShapeBox box{0, 0, 40, 20, 0};
  // The smaller side is 20, and 20 / 4 = 5. At inset 3 the radius is 5 - (3 - 1) = 3, which keeps
  // nested outlines roughly concentric.
  EXPECT_EQ(RoundRectRadius(box, 0), 5);
  EXPECT_EQ(RoundRectRadius(box, 1), 5);
  EXPECT_EQ(RoundRectRadius(box, 3), 3);  // less (inset − 1) from inset 2 on
  Path path = RoundRectOutline(box);
  EXPECT_FALSE(draw::PathContains(path, {0, 0}));
  EXPECT_FALSE(draw::PathContains(path, {39, 19}));
  EXPECT_TRUE(draw::PathContains(path, {5, 0}));
  EXPECT_TRUE(draw::PathContains(path, {20, 10}));
  // Area: the box less four corners of (1 − π/4)·r².
  EXPECT_NEAR(Coverage(path, -5, 45), 800 - 4 * (1 - M_PI / 4) * 25, 12);
  // No radius left: the plain rectangle.
  ShapeBox small{0, 0, 12, 3, 0};
  // A smaller side of 3 gives 3 / 4 = 0 in whole numbers. In the next check the inset uses the
  // radius up instead: 5 - (7 - 1) is below zero, although the inset box still measures 26 by 6.
  EXPECT_EQ(RoundRectOutline(small), RectangleOutline(small));
  EXPECT_EQ(RoundRectOutline(box, 7), RectangleOutline(box, 7));
  // Turned with the box: the same shape, turned.
  ShapeBox turned{0, 40, 40, 20, 90};
  // Turned about (0, 40), the box covers columns 0 to 20 and rows 0 to 40, so the same window
  // holds both figures.
  EXPECT_NEAR(Coverage(RoundRectOutline(turned), -5, 45), Coverage(path, -5, 45), 6);
}

TEST(BoxOutlines, EllipseQuartersUseTheSevenSixteenthsControlRule) {
  ShapeBox box{0, 0, 16, 8, 0};
  Path path = EllipseOutline(box);
  const auto& el = path.Elements();
  ASSERT_EQ(el.size(), 6u);  // move, four cubics, close
  EXPECT_EQ(el[0].p[0], (Point{8, 0}));
  // Top midpoint to right midpoint around corner (16, 0): 16 − 8·0.4375 = 12.5,
  // 4·0.4375 = 1.75, truncated.
  EXPECT_EQ(el[1].p[0], (Point{12, 0}));
  EXPECT_EQ(el[1].p[1], (Point{16, 1}));
  EXPECT_EQ(el[1].p[2], (Point{16, 4}));
  // The fourth cubic must end exactly on the starting point, or the close would add a short
  // straight edge.
  EXPECT_EQ(el[4].p[2], (Point{8, 0}));
  ShapeBox circle{0, 0, 40, 40, 0};
  EXPECT_NEAR(Coverage(EllipseOutline(circle), -5, 45), M_PI * 400, 25);
  ShapeBox turned{0, 40, 40, 20, 90};
  EXPECT_EQ(EllipseOutline(turned).Bounds(), (draw::Rect{0, 0, 20, 40}));
}

TEST(BoxOutlines, CurveRunsCornerToCornerAndItsFillClosesThroughTheFourthCorner) {
  ShapeBox box{0, 0, 20, 10, 0};
  Path arc = CurveOutline(box);
  ASSERT_EQ(arc.Elements().size(), 2u);
  EXPECT_EQ(arc.Elements()[0].p[0], (Point{0, 0}));
  EXPECT_EQ(arc.Elements()[1].p[2], (Point{20, 10}));
  // The fill adds corner (0, 10) to the arc, so the pixels on that side are inside while those
  // near (20, 0) stay out.
  Path fill = CurveFillOutline(box);
  EXPECT_TRUE(draw::PathContains(fill, {1, 8}));    // by the closing corner
  EXPECT_FALSE(draw::PathContains(fill, {19, 0}));  // the corner the arc bulges towards
  EXPECT_TRUE(draw::PathContains(fill, {10, 5}));
  struct Case {
    Point from;
    Point to;
    int quadrant;
  };
  // With y pointing down, a negative y step means up. Down-right and both axis-parallel directions
  // give 0.
  const Case cases[] = {{{0, 0}, {5, -5}, 1}, {{0, 0}, {-5, -5}, 2}, {{0, 0}, {-5, 5}, 3},
                        {{0, 0}, {5, 5}, 0},  {{0, 0}, {0, -5}, 0},  {{0, 0}, {5, 0}, 0}};
  for (const Case& c : cases) EXPECT_EQ(CurveQuadrant(c.from, c.to), c.quadrant);
}

TEST(BoxOutlines, RingsAreFilledBandsOrOnePixelStrokesThroughPixelCentres) {
  ShapeBox box{0, 0, 20, 10, 0};
  // The last two arguments are the outer inset and the band's thickness, so the inner box is inset
  // by 2 + 3 = 5: 20 - 10 = 10 wide and 10 - 10 = 0 high.
  RingOutline wide = RingPath(BoxShape::Rectangle, box, 2, 3);
  EXPECT_FALSE(wide.stroke);
  EXPECT_EQ(Coverage(wide.path, -5, 25), 16 * 6 - 10 * 0);  // inner box 10 × 0 is empty
  RingOutline ring = RingPath(BoxShape::Rectangle, ShapeBox{0, 0, 20, 20, 0}, 2, 3);
  EXPECT_EQ(Coverage(ring.path, -5, 25), 16 * 16 - 10 * 10);
  // The inner figure runs the other way, so even the winding rule leaves the middle empty.
  EXPECT_EQ(Coverage(ring.path, -5, 25, draw::FillRule::Winding), 16 * 16 - 10 * 10);
  RingOutline ellipseRing = RingPath(BoxShape::Ellipse, ShapeBox{0, 0, 40, 40, 0}, 0, 4);
  EXPECT_FALSE(draw::PathContains(ellipseRing.path, {20, 20}, draw::FillRule::Winding));
  EXPECT_TRUE(draw::PathContains(ellipseRing.path, {1, 20}, draw::FillRule::Winding));

  RingOutline thin = RingPath(BoxShape::Rectangle, box, 1, 1);
  EXPECT_TRUE(thin.stroke);
  // The inset box spans 1 to 19 and 1 to 9. A one-pixel stroke runs through the pixels themselves,
  // so its last column is 18 and its last row 8.
  EXPECT_EQ(thin.path.Bounds(), (draw::Rect{1, 1, 18, 8}));
  EXPECT_TRUE(RingPath(BoxShape::Rectangle, box, 0, 0).path.IsEmpty());
}

TEST(BoxOutlines, ReversingTwiceGivesThePathBack) {
  Path path = RoundRectOutline(ShapeBox{0, 0, 40, 20, 30});
  // The appended open curve gives the path a second figure, so the reversal has to handle more
  // than one.
  path.Append(CurveOutline(ShapeBox{5, 5, 10, 10, 0}));
  // Without this check, a reversal that returned its input unchanged would pass the two that
  // follow.
  EXPECT_NE(ReversePath(path), path);
  EXPECT_EQ(ReversePath(ReversePath(path)), path);
  EXPECT_EQ(ReversePath(path).Bounds(), path.Bounds());
}

}  // namespace
}  // namespace kartello::render
