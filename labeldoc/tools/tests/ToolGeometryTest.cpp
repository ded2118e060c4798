// The arithmetic of drags, case by case: Shift constraints, resizing in a
// box's own axes, the rotation angle, keeping a turn inside the canvas,
// the picture scale and the Zoom tool's numbers.
#include <gtest/gtest.h>

#include <cmath>

#include "labeltools/ToolGeometry.h"
#include "objects/testing/TestBox.h"

namespace kartello::labeltools {
namespace {

using kartello::testing::TestBox;

TEST(ToolGeometry, ShiftConstraintTable) {
  struct Case {
    draw::Point p;
    draw::Point square;
    draw::Point line;
  };
  const draw::Point s{100, 100};
  const Case cases[] = {
      {{150, 102}, {150, 150}, {150, 100}},  // shallow: horizontal line
      {{103, 40}, {160, 40}, {100, 40}},     // steep upward: vertical line
      {{130, 120}, {130, 130}, {130, 130}},  // diagonal, the larger distance
      {{70, 120}, {70, 130}, {70, 130}},     // signs kept
      {{120, 90}, {120, 80}, {120, 80}},     // exactly half: diagonal
      {{60, 60}, {60, 60}, {60, 60}},
      {{100, 100}, {100, 100}, {100, 100}},  // no movement
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SquareConstraint(s, c.p), c.square) << c.p.x << "," << c.p.y;
    EXPECT_EQ(LineConstraint(s, c.p), c.line) << c.p.x << "," << c.p.y;
  }
}

TEST(ToolGeometry, MinimumSizeNeedsFourPixelsOnOneSide) {
  EXPECT_FALSE(BigEnough({0, 0, 0, 0}));
  EXPECT_FALSE(BigEnough({0, 0, 3, 3}));
  EXPECT_TRUE(BigEnough({0, 0, 50, 2}));
  EXPECT_TRUE(BigEnough({0, 0, 0, 4}));
}


void ExpectGeometry(const FrameBox& b, int x, int y, int w, int h) {
  EXPECT_EQ(b.x, x);
  EXPECT_EQ(b.y, y);
  EXPECT_EQ(b.width, w);
  EXPECT_EQ(b.height, h);
}

TEST(ToolGeometry, ResizeUprightBoxByEveryKindOfHandle) {
  const FrameBox b = TestBox(100, 100, 50, 20);
  struct Case {
    int handle, dx, dy;
    bool square;
    int x, y, w, h;
  };
  const Case cases[] = {
      {3, 10, 5, false, 100, 100, 60, 25},   // corner, origin stays
      {1, 10, 5, false, 110, 105, 40, 15},   // origin corner, opposite stays
      {2, 10, 5, false, 100, 105, 60, 15},
      {4, 10, 5, false, 110, 100, 40, 25},
      {7, 10, 5, false, 100, 100, 50, 25},   // bottom edge: height only
      {5, 10, 5, false, 100, 105, 50, 15},   // top edge
      {6, 10, 5, false, 100, 100, 60, 20},   // right edge: width only
      {8, 10, 5, false, 110, 100, 40, 20},   // left edge
      {3, -70, -30, false, 80, 90, 20, 10},  // dragged past the opposite corner
      {3, 30, 0, true, 100, 100, 80, 80},    // square from the opposite corner
      {1, 0, 30, true, 100, 120, 50, 50},    // the larger distance wins, anchored at corner 3
      {6, 10, 0, true, 100, 80, 60, 60},     // edge: centred on the line through the midpoints
      {7, 0, 30, true, 100, 100, 50, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "handle " << c.handle << " by " << c.dx << "," << c.dy);
    ExpectGeometry(ResizeBox(b, c.handle, c.dx, c.dy, c.square), c.x, c.y, c.w, c.h);
  }
}

TEST(ToolGeometry, RotatedBoxIsResizedInItsOwnAxes) {
  // At 90 degrees the width runs up the page and the height to the right.
  const FrameBox b = TestBox(100, 100, 50, 20, 90);
  FrameBox r = ResizeBox(b, 6, 0, -10, false);  // the far edge, pulled further up
  ExpectGeometry(r, 100, 100, 60, 20);
  EXPECT_EQ(r.angle, 90);
  r = ResizeBox(b, 7, 5, 0, false);  // bottom edge in its axes = right on the page
  ExpectGeometry(r, 100, 100, 50, 25);
  r = ResizeBox(b, 6, 7, 0, false);  // movement across the edge's axis changes nothing
  ExpectGeometry(r, 100, 100, 50, 20);
  r = ResizeBox(b, 1, 3, -4, false);  // the origin corner
  ExpectGeometry(r, 103, 96, 46, 17);

  // At 30 degrees the opposite corner stays and the dragged one follows.
  const FrameBox t = TestBox(200, 200, 100, 40, 30);
  Point before[4];
  t.Corners(before);
  const FrameBox moved = ResizeBox(t, 3, 12, 9, false);
  Point after[4];
  moved.Corners(after);
  EXPECT_NEAR(after[0].x, before[0].x, 1.0);
  EXPECT_NEAR(after[0].y, before[0].y, 1.0);
  EXPECT_NEAR(after[2].x, before[2].x + 12, 1.5);
  EXPECT_NEAR(after[2].y, before[2].y + 9, 1.5);
  EXPECT_EQ(moved.angle, 30);
}

TEST(ToolGeometry, HandlePointsFollowTheBox) {
  const FrameBox b = TestBox(10, 20, 40, 30);
  const Point expected[8] = {{10, 20}, {50, 20}, {50, 50}, {10, 50}, {30, 20}, {50, 35}, {30, 50}, {10, 35}};
  for (int h = 1; h <= 8; ++h) {
    EXPECT_DOUBLE_EQ(HandlePoint(b, h).x, expected[h - 1].x) << h;
    EXPECT_DOUBLE_EQ(HandlePoint(b, h).y, expected[h - 1].y) << h;
  }
}

TEST(ToolGeometry, LineEndsMakeTheBox) {
  FrameBox b;
  ASSERT_TRUE(SetLineEnds(b, {10, 10}, {40, 50}));
  ExpectGeometry(b, 10, 10, 30, 40);
  EXPECT_FLOAT_EQ(b.lineLength, 50);
  EXPECT_NEAR(b.angle, -53.13, 0.01);  // down and to the right
  EXPECT_EQ(LineSecond(b), (draw::Point{40, 50}));
  EXPECT_FALSE(SetLineEnds(b, {7, 7}, {7, 7}));
  EXPECT_EQ(b.angle, 0);
  EXPECT_EQ(b.lineLength, 0);
}

TEST(ToolGeometry, AngleFromThePointer) {
  struct Case {
    Point p;
    double angle;
  };
  const Point pivot{100, 100};
  const Case cases[] = {{{150, 100}, 0},  {{100, 50}, 90},   {{50, 100}, 180}, {{100, 150}, -90},
                        {{50, 150}, 225}, {{50, 50}, 135},   {{150, 150}, -45}, {{150, 50}, 45}};
  for (const Case& c : cases) EXPECT_NEAR(AngleFromPivot(pivot, c.p), c.angle, 1e-9) << c.p.x << "," << c.p.y;
  bool zero = false;
  EXPECT_EQ(AngleFromPivot(pivot, pivot, &zero), 0);
  EXPECT_TRUE(zero);
}

TEST(ToolGeometry, RotationIsReducedToStayInsideTheCanvas) {
  const Rect canvas{0, 0, 200, 200};
  const FrameBox b = TestBox(10, 150, 100, 20);
  EXPECT_EQ(RotateWithin(b, 10, 150, 30, canvas), 30);  // fits as asked
  const int a = RotateWithin(b, 10, 150, -90, canvas);  // would reach y = 250
  ASSERT_LT(a, 0);
  ASSERT_GT(a, -90);
  const Rect fit = RotatedBox(b, 10, 150, a).Bounds();
  EXPECT_LE(fit.bottom, 200);
  EXPECT_GT(RotatedBox(b, 10, 150, a - 1).Bounds().bottom, 200);
  // Whole degrees, remainder of 360.
  EXPECT_EQ(RotatedBox(TestBox(0, 0, 10, 10, 350), 0, 0, 30.7).angle, 20);
}

TEST(ToolGeometry, PictureScaleAfterAltResize) {
  EXPECT_EQ(PictureScaleAfterResize(100, 50, 100), 150);
  EXPECT_EQ(PictureScaleAfterResize(37, 33, 100), 49);
  EXPECT_EQ(PictureScaleAfterResize(100, -95, 100), 10);  // never below 10
  // A frame that started with no width keeps its scale instead of dividing by 0.
  EXPECT_EQ(PictureScaleAfterResize(100, 40, 0), 100);
  EXPECT_EQ(IntoBoxAxes(10, 0, 90), (draw::Point{0, 10}));  // right on the page is down the box
}

TEST(ToolGeometry, ZoomToolNumbers) {
  EXPECT_EQ(ClampZoomPercent(425), 400);
  EXPECT_EQ(ClampZoomPercent(0), 10);
  EXPECT_EQ(ClampZoomPercent(150), 150);
  EXPECT_EQ(FitBandPercent(400, 300, 100, 50), 400);
  EXPECT_EQ(FitBandPercent(400, 300, 0, 0), 30000);  // band sides count as at least 1
  EXPECT_EQ(ZoomScrollPosition(100, 400, 1000), 0);
  EXPECT_EQ(ZoomScrollPosition(800, 400, 1000), 600);
  EXPECT_EQ(ZoomScrollPosition(1300, 400, 1000), 800);
}

}  // namespace
}  // namespace kartello::labeltools
