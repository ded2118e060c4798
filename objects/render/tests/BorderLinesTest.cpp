#include <gtest/gtest.h>

#include <cmath>

#include "render/BorderLines.h"

namespace kartello::render {
namespace {

TEST(BorderLines, StylesSplitTheWidthIntoLinesAndGaps) {
  struct Case {
    int style;
    int width;
    BorderLineSet expected;
  };
  const Case cases[] = {
      {1, 5, {5, -1, -1, -1, -1}},  {8, 4, {4, -1, -1, -1, -1}},
      {2, 1, {1, 0, 1, -1, -1}},    // two 1-unit lines, no gap
      {2, 16, {3, 10, 3, -1, -1}},  // u = 3
      {3, 10, {1, 4, 5, -1, -1}},   // thin-thick
      {4, 10, {5, 4, 1, -1, -1}},   // thick-thin
      {4, 2, {1, 1, 0, -1, -1}},    // t' = 0 below 3
      {4, 1, {1, 0, 0, -1, -1}},    // a non-positive first line becomes 1
      {5, 16, {2, 4, 4, 4, 2}},     // t = 2, c = 2, g = 4
      {5, 4, {1, 1, 1, 1, 0}},      // c = 0 below 5
      {6, 16, {4, 3, 2, 3, 4}},     // thick-thin-thick
      {6, 2, {1, 1, 0, 1, 0}},      // c = 0 gives a first line of 1
      {0, 5, {}},  {10, 5, {}},  {-1, 5, {}},  {1, 0, {}},  {3, -4, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BorderLines(c.style, c.width), c.expected) << "style " << c.style << " width " << c.width;
  }
}

TEST(BorderLines, RingsAreInsetOutsideInAndEmptyRingsAreSkipped) {
  BorderRing rings[3];
  ASSERT_EQ(BorderRings(5, 16, rings), 3);
  EXPECT_EQ(rings[0].inset, 0);
  EXPECT_EQ(rings[0].width, 2);
  EXPECT_EQ(rings[1].inset, 6);
  EXPECT_EQ(rings[1].width, 4);
  EXPECT_EQ(rings[2].inset, 14);  // the last ring ends at the full width
  EXPECT_EQ(rings[2].width, 2);
  ASSERT_EQ(BorderRings(2, 1, rings), 2);
  EXPECT_EQ(rings[1].inset, 1);
  EXPECT_EQ(BorderRings(6, 2, rings), 1);  // lines 2 and 3 have width 0
  EXPECT_EQ(BorderRings(4, 1, rings), 1);
  EXPECT_EQ(BorderRings(1, 0, rings), 0);
  EXPECT_EQ(BorderRings(12, 9, rings), 0);
}

TEST(DashPlan, DashesSpreadFromTheStartToTheEndOfTheEdge) {
  struct Case {
    int style;
    double len;
    int width;
    int count;
    double length;
    double gap;
  };
  const Case cases[] = {
      {8, 100, 4, 13, 4, 4},       // h 2, f 2: gap 4, dash 4, round(104 / 8)
      {7, 100, 4, 9, 8, 4},        // long dashes: round(104 / 12) = 8.67 → 9
      {9, 50, 3, 8, 3, 4},         // dots as long as the line is wide, f 4
      {8, 300, 30, 7, 22.5, 22.5}, // f 1.5 above 20
      {8, 80, 1, 6, 8, 8},         // h below 2 counts 1, f 8: round(88 / 16)
  };
  for (const Case& c : cases) {
    DashPlan plan = PlanDashes(c.style, c.len, c.width);
    EXPECT_EQ(plan.count, c.count) << c.style << "/" << c.len << "/" << c.width;
    EXPECT_DOUBLE_EQ(plan.length, c.length);
    EXPECT_DOUBLE_EQ(plan.gap, c.gap);
    EXPECT_DOUBLE_EQ(plan.Start(0), 0.0);
    EXPECT_NEAR(plan.Start(plan.count - 1) + plan.length, c.len, 1e-9);
  }
}

TEST(DashPlan, AnEdgeShorterThanOneDashStillGetsOneDashCutToTheEdge) {
  struct Case {
    int style;
    double len;
    int width;
    double length;
  };
  // n would round to 1 or 0: the plan must not divide by n - 1.
  const Case cases[] = {{7, 10, 1, 10}, {7, 4, 1, 4}, {7, 1, 1, 1}, {8, 6, 2, 6}, {9, 2, 3, 2}, {9, 5, 3, 3}};
  for (const Case& c : cases) {
    DashPlan plan = PlanDashes(c.style, c.len, c.width);
    EXPECT_EQ(plan.count, 1) << c.style << "/" << c.len;
    EXPECT_DOUBLE_EQ(plan.length, c.length) << c.style << "/" << c.len;
    EXPECT_DOUBLE_EQ(plan.Start(0), 0.0);
  }
}

TEST(DashPlan, EmptyEdgesOtherStylesAndHugeEdgesStayBounded) {
  EXPECT_EQ(PlanDashes(8, 0, 2).count, 0);
  EXPECT_EQ(PlanDashes(8, -5, 2).count, 0);
  EXPECT_EQ(PlanDashes(8, std::nan(""), 2).count, 0);
  EXPECT_EQ(PlanDashes(1, 100, 2).count, 0);
  EXPECT_EQ(PlanDashes(8, 100, 0).count, 0);
  DashPlan plan = PlanDashes(9, 1e9, 1);
  EXPECT_EQ(plan.count, kMaxDashes);
  EXPECT_NEAR(plan.Start(plan.count - 1) + plan.length, 1e9, 1e-3);
}

}  // namespace
}  // namespace kartello::render
