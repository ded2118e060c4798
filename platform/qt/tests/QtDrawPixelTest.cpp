#include <gtest/gtest.h>

#include <cmath>

#include "QtDrawTestSupport.h"

namespace kartello::qt {
namespace {

using namespace kartello::draw;
using testsupport::Count;
using testsupport::EnsureApp;
using testsupport::Is;

const QColor kRed(255, 0, 0);
const QColor kWhiteQ(255, 255, 255);

// A rectangle of w × h points at (x, y), turned by a right angle about its
// origin as the engine does (counter-clockwise, y down), in device units.
Path TurnedRect(Scale s, int x, int y, int w, int h, int quarterTurns) {
  const int X = s.ToDevice(x), Y = s.ToDevice(y), W = s.ToDevice(w), H = s.ToDevice(h);
  // Corners of the box turned by 90·q about (X, Y): u across, v down.
  auto at = [&](int u, int v) {
    switch (quarterTurns & 3) {
      case 1: return Point{X + v, Y - u};
      case 2: return Point{X - u, Y - v};
      case 3: return Point{X - v, Y + u};
      default: return Point{X + u, Y + v};
    }
  };
  const Point pts[4] = {at(0, 0), at(W, 0), at(W, H), at(0, H)};
  Path path;
  path.AddPolygon(pts, 4);
  return path;
}

class PixelTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { EnsureApp(); }
};

TEST_P(PixelTest, ShapesCoverTheExpectedPixelsAtTheZoom) {
  const Scale s{GetParam(), 1};
  const int z = GetParam();
  QtImageContext dc(200 * z, 200 * z);
  ASSERT_NE(dc.painter(), nullptr);
  dc.SetScale(s);
  dc.SetBrush(Brush::Solid({255, 0, 0}));

  // Upright rectangle 30 × 20 points at (10, 10).
  dc.FillRect(s.ToDevice(Rect{10, 10, 40, 30}));
  const QImage& img = dc.image();
  EXPECT_EQ(Count(img, kRed, 0, 0, 100 * z, 50 * z), 30 * 20 * z * z);
  EXPECT_TRUE(Is(img, 10 * z, 10 * z, kRed));
  EXPECT_TRUE(Is(img, 40 * z - 1, 30 * z - 1, kRed));
  EXPECT_FALSE(Is(img, 40 * z, 30 * z - 1, kRed));
  EXPECT_FALSE(Is(img, 10 * z - 1, 10 * z, kRed));

  // The same rectangle turned 90° counter-clockwise about (120, 60): it
  // now rises from its origin, 20 across and 30 up.
  dc.FillPath(TurnedRect(s, 120, 60, 30, 20, 1), FillRule::Alternate);
  EXPECT_EQ(Count(img, kRed, 100 * z, 0, 200 * z, 100 * z), 30 * 20 * z * z);
  EXPECT_TRUE(Is(img, 120 * z, 60 * z - 1, kRed));           // just above the origin
  EXPECT_TRUE(Is(img, 140 * z - 1, 30 * z, kRed));           // top right
  EXPECT_FALSE(Is(img, 120 * z, 60 * z, kRed));              // below the origin: nothing
  EXPECT_FALSE(Is(img, 120 * z - 1, 45 * z, kRed));          // left of it: nothing

  // Turned 180°: it lies up and to the left of its origin.
  dc.FillPath(TurnedRect(s, 60, 150, 30, 20, 2), FillRule::Alternate);
  EXPECT_EQ(Count(img, kRed, 0, 100 * z, 100 * z, 200 * z), 30 * 20 * z * z);
  EXPECT_TRUE(Is(img, 30 * z, 130 * z, kRed));
  EXPECT_FALSE(Is(img, 60 * z, 150 * z, kRed));

  // A ring (outer rectangle, inner reversed) leaves its middle white.
  Path ring;
  ring.AddRect(s.ToDevice(Rect{110, 110, 190, 190}));
  const Rect in = s.ToDevice(Rect{120, 120, 180, 180});
  const Point inner[4] = {{in.left, in.top}, {in.left, in.bottom}, {in.right, in.bottom}, {in.right, in.top}};
  ring.AddPolygon(inner, 4);
  dc.FillPath(ring, FillRule::Winding);
  EXPECT_EQ(Count(img, kRed, 100 * z, 100 * z, 200 * z, 200 * z), (80 * 80 - 60 * 60) * z * z);
  EXPECT_TRUE(Is(img, 150 * z, 150 * z, kWhiteQ));
}

TEST_P(PixelTest, OnePixelStrokesRunThroughPixelCentresWithBothEnds) {
  const int z = GetParam();
  QtImageContext dc(100, 100);
  dc.SetPen(Pen{{0, 0, 255}, 1});
  dc.MoveTo({10, 10});
  dc.LineTo({10 + 20 * z, 10});
  const QColor blue(0, 0, 255);
  EXPECT_EQ(Count(dc.image(), blue), 20 * z + 1);
  EXPECT_TRUE(Is(dc.image(), 10, 10, blue));
  EXPECT_TRUE(Is(dc.image(), 10 + 20 * z, 10, blue));
  // A closed rectangle path through pixel centres outlines exactly the
  // the pixels from its first to its last corner.
  Path outline;
  outline.AddRect({20, 30, 20 + 9 * z, 30 + 4 * z});
  dc.StrokePath(outline);
  EXPECT_EQ(Count(dc.image(), blue, 0, 25, 100, 100), 2 * (9 * z + 1) + 2 * (4 * z + 1) - 4);
}

INSTANTIATE_TEST_SUITE_P(Zoom, PixelTest, ::testing::Values(1, 2),
                         [](const auto& info) { return info.param == 1 ? "At100" : "At200"; });

TEST(QtDrawPixels, FilledPathsPaintWhatTheHitTestSays) {
  EnsureApp();
  // The engine's point-in-path test and the painter must agree on which
  // pixels a shape covers, or clicks would miss what is drawn.
  Path slanted;
  const Point pts[4] = {{10, 40}, {60, 10}, {90, 60}, {40, 90}};
  slanted.AddPolygon(pts, 4);
  Path curve;
  curve.MoveTo({10, 50}).CubicTo({10, 10}, {90, 10}, {90, 50}).LineTo({50, 95}).Close();
  for (const Path* path : {&slanted, &curve}) {
    QtImageContext dc(100, 100);
    dc.SetBrush(Brush::Solid({0, 0, 0}));
    dc.FillPath(*path, FillRule::Alternate);
    int painted = 0, disagree = 0;
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 100; ++x) {
        const bool ink = Is(dc.image(), x, y, QColor(0, 0, 0));
        painted += ink;
        disagree += ink != PathContains(*path, {x, y});
      }
    }
    EXPECT_GT(painted, 1500);
    EXPECT_LE(disagree, painted / 50) << "only edge pixels may differ";
  }
}

TEST(QtDrawPixels, PatternsAndHatchesRepeatEveryEightCellsAlignedToTheDevice) {
  EnsureApp();
  QtImageContext dc(64, 64);
  Pattern8 checker{{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};
  dc.SetBrush(Brush::Patterned(checker, {0, 0, 0}, {255, 255, 0}, 2));
  dc.SetOrigin({3, 5});  // patterns do not move with the origin
  dc.FillRect({-3, -5, 29, 27});
  const QImage& img = dc.image();
  // Cells of 2 × 2: a 0 bit (black) where (x/2 + y/2) is odd... per the rows.
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const bool bit = checker.Bit(x / 2, y / 2);
      EXPECT_TRUE(Is(img, x, y, bit ? QColor(255, 255, 0) : QColor(0, 0, 0))) << x << "," << y;
    }
  }
  // A horizontal hatch: one line every 8 pixels; the rest untouched while
  // the background is transparent.
  QtImageContext hatch(32, 32);
  hatch.SetBackgroundMode(BackgroundMode::Transparent);
  hatch.SetBrush(Brush::Hatched(HatchStyle::Horizontal, {0, 0, 255}, {255, 0, 0}));
  hatch.FillRect({0, 0, 32, 32});
  EXPECT_EQ(Count(hatch.image(), QColor(0, 0, 255)), 4 * 32);
  EXPECT_EQ(Count(hatch.image(), kRed), 0);
  EXPECT_TRUE(Is(hatch.image(), 5, 7, QColor(0, 0, 255)));
  hatch.SetBackgroundMode(BackgroundMode::Opaque);
  hatch.FillRect({0, 0, 32, 32});
  EXPECT_EQ(Count(hatch.image(), kRed), 32 * 32 - 4 * 32);
}

}  // namespace
}  // namespace kartello::qt
