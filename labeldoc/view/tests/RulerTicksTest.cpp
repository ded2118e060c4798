// Ruler scales: spacing per unit and zoom, the tick pattern, numbers on both
// sides of the origin, setting the origin.
#include <gtest/gtest.h>

#include <algorithm>

#include "labelview/RulerTicks.h"
#include "printing/LabelType.h"

namespace kartello::labelview {
namespace {

std::vector<RulerTick> Numbered(const std::vector<RulerTick>& ticks) {
  std::vector<RulerTick> out;
  std::copy_if(ticks.begin(), ticks.end(), std::back_inserter(out), [](const RulerTick& t) { return t.numbered; });
  return out;
}

TEST(RulerTicks, SpacingFollowsUnitAndZoom) {
  struct Case { int unit, zoom; double spacing; };
  const Case cases[] = {
      {kUnitPoints, 100, 5},    {kUnitPoints, 99, 9.9},   {kUnitPoints, 20, 4},
      {kUnitPoints, 15, 6},     {kUnitPoints, 200, 10},
      {kUnitInches, 100, 4.5},  {kUnitInches, 200, 4.5},  {kUnitInches, 25, 2.25},
      {kUnitInches, 26, 1.17},
      {kUnitCentimeters, 100, 2.83465}, {kUnitCentimeters, 50, 2.83465}, {kUnitCentimeters, 35, 9.92},
      {kUnitPicas, 100, 12},    {kUnitPicas, 200, 8},     {kUnitPicas, 8, 8.64},
      {kUnitPicas, 10, 7.2},    {kUnitPicas, 25, 9},
      {kUnitPoints, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(TickSpacing(c.unit, c.zoom), c.spacing, 0.01) << c.unit << " at " << c.zoom;
}

TEST(RulerTicks, InchesAtActualSizeNumberEveryInchWithFifteenTicksBetween) {
  const auto ticks = RulerTicks(kUnitInches, 100, 0.0, 0, 288);
  const auto numbered = Numbered(ticks);
  ASSERT_EQ(numbered.size(), 5u);
  for (std::size_t i = 0; i < numbered.size(); ++i) {
    EXPECT_EQ(numbered[i].pixel, static_cast<int>(72 * i));
    EXPECT_EQ(numbered[i].number, static_cast<int>(i));
    EXPECT_EQ(numbered[i].length, 8);  // 7 at zoom above 50, drawn one longer
  }
  EXPECT_EQ(std::count_if(ticks.begin(), ticks.end(), [](const RulerTick& t) { return t.pixel > 0 && t.pixel < 72; }), 15);
  // Half inch 6+1, quarters 5+1, eighths 4+1, sixteenths 2+1.
  EXPECT_EQ(ticks[8].length, 7);
  EXPECT_EQ(ticks[4].length, 6);
  EXPECT_EQ(ticks[2].length, 5);
  EXPECT_EQ(ticks[1].length, 3);
}

TEST(RulerTicks, NegativeSideNumbersTheDistance) {
  // Points at 100 %: numbers every 25 points, counted from an origin at 200.
  const auto numbered = Numbered(RulerTicks(kUnitPoints, 100, 200.0, 0, 400));
  std::vector<int> values;
  for (const auto& t : numbered) values.push_back(t.number);
  EXPECT_EQ(values, (std::vector<int>{-200, -175, -150, -125, -100, -75, -50, -25, 0, 25, 50, 75, 100,
                                      125, 150, 175, 200}));
  // Centimetres: distances that are not exact in binary still read whole.
  const auto cm = Numbered(RulerTicks(kUnitCentimeters, 100, 500.0, 0, 1000));
  ASSERT_EQ(cm.size(), 35u);  // -17 .. 17
  for (std::size_t i = 0; i < cm.size(); ++i) {
    EXPECT_EQ(cm[i].number, static_cast<int>(i) - 17);
    EXPECT_NEAR(cm[i].pixel, 500 + cm[i].number * GetMeasureUnit(kUnitCentimeters).pointsPerUnit, 1.0);
  }
  EXPECT_EQ(RulerNumber(-24.99999), -25);
  EXPECT_EQ(RulerNumber(24.99999), 25);
  EXPECT_EQ(RulerNumber(-24.5), -24);
  EXPECT_EQ(RulerNumber(0.0), 0);
}

TEST(RulerTicks, PatternsAtTheirZoomBoundaries) {
  // Points between 21 and 24 %: position 10 loses its number.
  auto at = [](int unit, int zoom, int k) { return RulerTicks(unit, zoom, 0.0, 0, 5000)[static_cast<std::size_t>(k)]; };
  EXPECT_FALSE(at(kUnitPoints, 22, 10).numbered);
  EXPECT_TRUE(at(kUnitPoints, 25, 10).numbered);
  EXPECT_FALSE(at(kUnitPoints, 49, 5).numbered);
  EXPECT_TRUE(at(kUnitPoints, 50, 5).numbered);
  EXPECT_FALSE(at(kUnitInches, 101, 16).numbered);
  EXPECT_TRUE(at(kUnitInches, 100, 16).numbered);
  EXPECT_EQ(at(kUnitInches, 50, 1).length, 1);  // a zero-length tick still shows one pixel
  EXPECT_FALSE(at(kUnitPicas, 101, 9).numbered);
  EXPECT_TRUE(at(kUnitPicas, 100, 9).numbered);
  EXPECT_EQ(at(kUnitCentimeters, 100, 5).length, 5);
}

TEST(RulerTicks, BoundedAndEmptyCases) {
  EXPECT_TRUE(RulerTicks(kUnitPoints, 0, 0.0, 0, 100).empty());
  EXPECT_TRUE(RulerTicks(kUnitPoints, 100, 0.0, 100, 0).empty());
  EXPECT_LE(RulerTicks(kUnitPoints, 1, 0.0, -2000000000, 2000000000).size(), static_cast<std::size_t>(kMaxTicks));
  // An origin read from a file may be any finite value.
  EXPECT_TRUE(RulerTicks(kUnitInches, 100, 1e300, 0, 1000).empty());
  EXPECT_TRUE(RulerTicks(kUnitInches, 100, -1e300, 0, 1000).empty());
}

TEST(RulerTicks, OriginFromAReleasePoint) {
  // (screen − offset + scroll) × 100 / zoom.
  EXPECT_DOUBLE_EQ(RulerOriginAt(150, 0, 250, 200), 200.0);
  EXPECT_DOUBLE_EQ(RulerOriginAt(150, 20, 0, 100), 130.0);
  EXPECT_DOUBLE_EQ(OriginPixel(200.0, 0, 250, 200), 150.0);
  EXPECT_DOUBLE_EQ(RulerOriginAt(1, 0, 0, 0), 0.0);
}

}  // namespace
}  // namespace kartello::labelview
