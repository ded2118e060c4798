#include <gtest/gtest.h>

#include "platform/draw/Path.h"

namespace kartello::draw {
namespace {

TEST(DrawPath, RectangleContainsExactlyItsPixels) {
  Path path;
  path.AddRect({0, 0, 10, 5});
  int inside = 0;
  for (int y = -2; y < 8; ++y)
    for (int x = -2; x < 12; ++x) inside += PathContains(path, {x, y});
  EXPECT_EQ(inside, 50);
  EXPECT_TRUE(PathContains(path, {9, 4}));
  EXPECT_FALSE(PathContains(path, {10, 4}));
  EXPECT_EQ(path.Bounds(), (Rect{0, 0, 10, 5}));
}

TEST(DrawPath, FillRulesDecideTheMiddleOfNestedFigures) {
  // Outer clockwise, inner clockwise too: alternate leaves a hole, winding fills it.
  Path same;
  same.AddRect({0, 0, 20, 20}).AddRect({5, 5, 15, 15});
  EXPECT_FALSE(PathContains(same, {10, 10}, FillRule::Alternate));
  EXPECT_TRUE(PathContains(same, {10, 10}, FillRule::Winding));
  // Inner reversed: a hole under both rules.
  Path reversed;
  reversed.AddRect({0, 0, 20, 20});
  const Point inner[] = {{5, 5}, {5, 15}, {15, 15}, {15, 5}};
  reversed.AddPolygon(inner, 4);
  EXPECT_FALSE(PathContains(reversed, {10, 10}, FillRule::Winding));
  EXPECT_TRUE(PathContains(reversed, {2, 10}, FillRule::Winding));
}

TEST(DrawPath, FlattenKeepsEndPointsAndBoundsCurveSegments) {
  Path path;
  path.MoveTo({0, 0}).CubicTo({0, 100}, {100, 100}, {100, 0}).LineTo({50, -10}).Close();
  std::vector<Polygon> polys = Flatten(path, 8);
  ASSERT_EQ(polys.size(), 1u);
  const Polygon& poly = polys[0];
  EXPECT_TRUE(poly.closed);
  EXPECT_EQ(poly.points.front(), (Point{0, 0}));
  EXPECT_EQ(poly.points.size(), 1u + 8u + 1u);  // start, 8 curve segments, the line
  EXPECT_EQ(poly.points[8], (Point{100, 0}));
  EXPECT_EQ(poly.points[4], (Point{50, 75}));  // the curve's middle
  EXPECT_TRUE(PathContains(path, {50, 50}));
  EXPECT_FALSE(PathContains(path, {50, 90}));
  // An open figure still fills as if closed; a lone move fills nothing.
  Path open;
  open.MoveTo({0, 0}).LineTo({10, 0}).LineTo({10, 10}).LineTo({0, 10});
  EXPECT_TRUE(PathContains(open, {5, 5}));
  Path lone;
  lone.MoveTo({3, 3});
  EXPECT_FALSE(PathContains(lone, {3, 3}));
}

}  // namespace
}  // namespace kartello::draw
