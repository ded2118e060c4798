/*
 * Checks the arithmetic drawing relies on: scaling points to device units, turning angles,
 * limiting bitmap sizes, the 8 x 8 hatches and text widths. The tests are independent of each
 * other and compare the draw functions with values worked out by hand. The scale and angle tests
 * walk tables and stream the input into the failure message, so a failing row can be identified.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/draw/DrawContext.h"
#include "platform/draw/Mapping.h"

namespace kartello::draw {
namespace {

TEST(DrawScale, PointsToDeviceMultipliesFirstAndTruncates) {
  struct Case {
    Scale scale;
    std::int32_t points;
    std::int32_t device;
  };
  // The product is formed before the division: 7 points at 1/4 give 7 / 4 = 1. 600000000 at
  // 400/100 would be 2400000000, more than 32 bits hold, so the result stops at the largest value.
  // A zero on either side of the ratio leaves the length unchanged.
  const Case cases[] = {
      {{1, 1}, 72, 72},   {{1, 4}, 7, 1},     {{3, 4}, 5, 3},  // 15/4 = 3.75
      {{2, 1}, 36, 72},   {{138, 100}, 288, 397},              // 397.44
      {{1, 3}, -5, -1},   // toward zero, not floor
      {{400, 100}, 600000000, std::numeric_limits<std::int32_t>::max()},  // saturates
      {{0, 100}, 50, 50}, {{1, 0}, 50, 50},  // a damaged ratio never divides by zero
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.scale.ToDevice(c.points), c.device) << c.scale.num << "/" << c.scale.den;
  }
  // The way back uses the inverted ratio: 3 * 4 / 3 = 4.
  EXPECT_EQ((Scale{3, 4}.ToPoints(3)), 4);
  EXPECT_EQ((Scale{2, 1}.ToDevice(Rect{1, 2, 3, 4})), (Rect{2, 4, 6, 8}));
  EXPECT_EQ((Scale{3, 4}.Percent()), 75);
  EXPECT_TRUE((Scale{1, 2}.Reduces()));
  EXPECT_FALSE((Scale{2, 1}.Reduces()));
}

TEST(DrawAngles, CounterClockwiseBecomesQtClockwise) {
  struct Case {
    double ours;
    double qt;
  };
  // The result is 360 minus the angle, brought into 0 up to but not including 360: 450 is 90 after
  // a full turn, hence 270.
  const Case cases[] = {{0, 0},     {90, 270},  {-90, 90}, {45, 315},   {180, 180},
                        {360, 0},   {450, 270}, {-720, 0}, {30.5, 329.5}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(ToQtRotation(c.ours), c.qt) << c.ours;
    // Full turns are lost on the way, so the round trip yields the normalized angle: 450 becomes
    // 270 and returns as 90.
    EXPECT_DOUBLE_EQ(FromQtRotation(c.qt), NormalizeDegrees(c.ours)) << c.ours;
  }
  EXPECT_EQ(ToQtRotation(std::nan("")), 0.0);
  EXPECT_EQ(ToQtRotation(std::numeric_limits<double>::infinity()), 0.0);
  // Negative zero compares equal to zero, so only the sign bit can reveal it.
  EXPECT_FALSE(std::signbit(ToQtRotation(0.0)));
  // Adding 360 to so small a negative number rounds to exactly 360.0, which lies outside the
  // half-open range.
  double tiny = NormalizeDegrees(-1e-14);
  EXPECT_GE(tiny, 0.0);
  EXPECT_LT(tiny, 360.0);
}

TEST(DrawBitmap, OffscreenSizesAreClampedSoHugeBoxesCannotAllocateGigabytes) {
  EXPECT_EQ(ClampBitmapSize(100, 50), (BitmapSize{100, 50}));
  EXPECT_EQ(ClampBitmapSize(-5, 50), (BitmapSize{0, 50}));
  EXPECT_EQ(ClampBitmapSize(100000, 3), (BitmapSize{kMaxBitmapSide, 3}));
  BitmapSize big = ClampBitmapSize(20000, 20000);
  EXPECT_LE(long(big.width) * big.height, kMaxBitmapPixels);
  EXPECT_EQ(big.width, big.height);  // shrunk by the same factor
  EXPECT_GT(big.width, 3000);
  // The product of these sides would overflow 64 bits, so they must be limited before they are
  // multiplied.
  Bitmap bitmap(1L << 40, 1L << 40);
  EXPECT_LE(long(bitmap.Pixels().size()), kMaxBitmapPixels);
  EXPECT_EQ(bitmap.At(0, 0), kWhite);
  Bitmap small(3, 2);
  small.Set(2, 1, kBlack);
  small.Set(3, 1, kBlack);   // outside: ignored
  small.Set(-1, 0, kBlack);
  EXPECT_EQ(small.At(2, 1), kBlack);
  EXPECT_EQ(small.At(0, 2), kWhite);  // outside reads white, never past the pixels
  EXPECT_EQ(small.At(-4, 0), kWhite);
  // A single black pixel proves that the two outside writes did not land on a neighbour.
  EXPECT_EQ(std::count(small.Pixels().begin(), small.Pixels().end(), kBlack.Value()), 1);
}

TEST(DrawHatch, HatchBitmapsRunTheNamedWay) {
  // Lists the clear bits as x then y, row by row; "07" is column 0 of the bottom row. Clear bits
  // form the hatch lines.
  auto zeros = [](const Pattern8& p) {
    std::string s;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (!p.Bit(x, y)) s += std::to_string(x) + std::to_string(y) + " ";
    return s;
  };
  EXPECT_EQ(zeros(HatchPattern(HatchStyle::Horizontal)), "07 17 27 37 47 57 67 77 ");
  EXPECT_EQ(zeros(HatchPattern(HatchStyle::Vertical)), "70 71 72 73 74 75 76 77 ");
  EXPECT_EQ(zeros(HatchPattern(HatchStyle::ForwardDiagonal)), "00 11 22 33 44 55 66 77 ");
  EXPECT_EQ(zeros(HatchPattern(HatchStyle::BackwardDiagonal)), "70 61 52 43 34 25 16 07 ");
  // The crosses are the unions of their two hatches.
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Because lines are clear bits, joining two hatches means ANDing their bits.
      EXPECT_EQ(HatchPattern(HatchStyle::Cross).Bit(x, y),
                HatchPattern(HatchStyle::Horizontal).Bit(x, y) &&
                    HatchPattern(HatchStyle::Vertical).Bit(x, y));
      EXPECT_EQ(HatchPattern(HatchStyle::DiagonalCross).Bit(x, y),
                HatchPattern(HatchStyle::ForwardDiagonal).Bit(x, y) &&
                    HatchPattern(HatchStyle::BackwardDiagonal).Bit(x, y));
    }
  }
}

TEST(DrawFonts, PlainServiceAndTextWidthAddAdvances) {
  FontMetrics m;
  ASSERT_EQ(Fonts().Metrics(FontSpec{"Arial", 20}, &m), 0);
  EXPECT_EQ(m.ascent + m.descent, 20);
  EXPECT_EQ(m.TextWidth("ab c"), 10 + 10 + 5 + 10);
  // The length is passed explicitly; the accented letter is one byte and advances 10 like other
  // letters.
  EXPECT_EQ(m.TextWidth(std::string_view("\x01\xE9", 2)), 10);  // controls measure 0
}

}  // namespace
}  // namespace kartello::draw
