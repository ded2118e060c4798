// Zoom kinds, fit to window, scroll ranges and steps, centring, autoscroll.
#include <gtest/gtest.h>

#include "labelview/ViewMath.h"

namespace kartello::labelview {
namespace {

TEST(ViewMath, FixedAndTypedZooms) {
  struct Case { int kind; bool fixed; Zoom z; };
  const Case cases[] = {
      {0, false, {}}, {1, true, {1, 1, 4}}, {2, true, {2, 1, 2}}, {3, true, {3, 3, 4}},
      {4, true, {4, 1, 1}}, {5, true, {5, 2, 1}}, {6, false, {}}, {7, false, {}}, {-1, false, {}},
  };
  for (const Case& c : cases) {
    Zoom z;
    EXPECT_EQ(FixedZoom(c.kind, &z), c.fixed) << c.kind;
    // The output is compared just for the fixed kinds; for the others the test promises nothing
    // about what z holds.
    if (c.fixed) EXPECT_EQ(z, c.z);
  }
  Zoom z;
  EXPECT_FALSE(PercentZoom(kZoomOther, 5, &z));
  EXPECT_FALSE(PercentZoom(kZoomOther, 401, &z));
  EXPECT_TRUE(PercentZoom(kZoomOther, 10, &z));
  ASSERT_TRUE(PercentZoom(kZoomOther, 400, &z));
  // A typed percentage stays over 100 and is not reduced: 400 gives 400/100, not 4/1.
  EXPECT_EQ(z, (Zoom{6, 400, 100}));
  EXPECT_EQ(ZoomIndicatorText(z), "400%");
  EXPECT_EQ(ZoomIndicatorText({1, 1, 4}), "25%");
  EXPECT_EQ(ZoomIndicatorText({3, 3, 4}), "75%");
  // Kind 0 shows the word whatever its ratio is, here 138/100.
  EXPECT_EQ(ZoomIndicatorText({0, 138, 100}), "Fit");
}

TEST(ViewMath, FitInWindow) {
  struct Case { int cw, ch, pw, ph, percent; };
  // The smaller of the two ratios wins and is rounded down, so the whole page fits: 400 * 100 /
  // 288 gives 138. The last case shows that fitting is not held to the 400 % limit of typed zooms.
  const Case cases[] = {
      {400, 300, 288, 144, 138},  // 138.8 by width, 208.3 by height
      {0, 300, 288, 144, 0},      // empty client area: keep the zoom
      {400, 0, 288, 144, 0},
      {400, 300, 0, 144, 0},
      {2, 2, 30000, 30000, 1},    // never below 1 %
      {1000, 1000, 100, 100, 1000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitZoomPercent(c.cw, c.ch, c.pw, c.ph), c.percent) << c.cw << "x" << c.ch;
}

TEST(ViewMath, ScrollRangeCentreAndClamp) {
  // The range is the zoomed size, rounded down, plus one: 864 * 2 + 1 = 1729, and 865 / 4 = 216,
  // plus 1, is 217.
  EXPECT_EQ(ScrollRange(864, 432, {4, 1, 1}), (Size{865, 433}));
  EXPECT_EQ(ScrollRange(864, 432, {5, 2, 1}), (Size{1729, 865}));
  EXPECT_EQ(ScrollRange(865, 433, {1, 1, 4}), (Size{217, 109}));
  // A damaged ratio counts as 1/1 instead of dividing by zero.
  EXPECT_EQ(ScrollRange(100, 100, {4, 1, 0}), (Size{101, 101}));

  const Size range{1729, 865};
  // The middle of the box minus half the client: (576 + 1152) / 2 - 200 = 664 and (288 + 576) / 2
  // - 150 = 282. Results are held between 0 and range minus client, so the box at the far corner
  // stops at 1729 - 400 = 1329.
  EXPECT_EQ(CentreOn({576, 288, 1152, 576}, {400, 300}, range), (draw::Point{664, 282}));
  EXPECT_EQ(CentreOn({0, 0, 10, 10}, {400, 300}, range), (draw::Point{0, 0}));
  EXPECT_EQ(CentreOn({1700, 800, 1729, 865}, {400, 300}, range), (draw::Point{1329, 565}));
  // A client larger than the canvas stays at 0.
  EXPECT_EQ(CentreOn({0, 0, 100, 100}, {4000, 3000}, range), (draw::Point{0, 0}));
}

TEST(ViewMath, ScrollActions) {
  // A line step is never larger than the page and never below 1, so a tiny or empty client still
  // scrolls.
  const int range = 1000, page = 300, step = LineStep(32, page);
  EXPECT_EQ(step, 32);
  EXPECT_EQ(LineStep(32, 20), 20);
  EXPECT_EQ(LineStep(0, 0), 1);
  struct Case { int pos; ScrollAction a; int thumb; int expected; };
  // Two upper limits apply. Line and page forward stop at 701 (680 + 32 = 712 is cut back), while
  // Bottom and Thumb stop at 1000 - 300 = 700.
  const Case cases[] = {
      {10, ScrollAction::LineBack, 0, 0},      {100, ScrollAction::LineBack, 0, 68},
      {680, ScrollAction::LineForward, 0, 701}, {100, ScrollAction::LineForward, 0, 132},
      {200, ScrollAction::PageBack, 0, 0},     {600, ScrollAction::PageForward, 0, 701},
      {500, ScrollAction::Top, 0, 0},          {5, ScrollAction::Bottom, 0, 700},
      {0, ScrollAction::Thumb, 450, 450},      {0, ScrollAction::Thumb, 5000, 700},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScrollPosition(c.pos, c.a, range, page, step, c.thumb), c.expected)
        << c.pos << " " << static_cast<int>(c.a);
}

TEST(ViewMath, AutoscrollOnlyOutsideTheClientArea) {
  const Size client{400, 300};
  struct Case { draw::Point p; draw::Point d; };
  // Coordinates 0 to 399 are inside a client 400 wide, so 400 already scrolls. The distance does
  // not matter: 999 moves by the same 5 as 300 does.
  const Case cases[] = {
      {{10, 10}, {0, 0}},    {{-1, 10}, {-5, 0}},  {{400, 10}, {5, 0}},
      {{10, -3}, {0, -5}},   {{10, 300}, {0, 5}},  {{-9, 999}, {-5, 5}},
  };
  for (const Case& c : cases) EXPECT_EQ(AutoscrollDelta(c.p, client, 5), c.d) << c.p.x << "," << c.p.y;
}

}  // namespace
}  // namespace kartello::labelview
