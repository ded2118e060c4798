// Guides: dropping onto pages, the 40-slot limit, finding, snapping, regular sets.
#include <gtest/gtest.h>

#include "labeldoc/CLabelsDoc.h"
#include "labelview/Guides.h"
#include "TestLabel.h"
#include "platform/testing/TempFolder.h"

namespace kartello::labelview {
namespace {

TEST(Guides, DropOnAPageOnlyAndWithinTheSlots) {
  testing::TempFolder folder;
  CLabelsDoc doc;
  ASSERT_EQ(doc.NewDocument(TestLabel(4, 2), folder.path()), 0);
  const Rect page = doc.currPage().pageSlots[0].rect;  // 288 × 144 in a 864 × 432 canvas
  ASSERT_EQ(page.left, 288);
  // On the pasteboard: nothing.
  EXPECT_EQ(DropGuide(doc, kHorizontalGuide, 10, 10), -1);
  EXPECT_EQ(DropGuide(doc, kVerticalGuide, page.right, page.top + 5), -1);
  // On the page: page coordinates, y for horizontal guides and x for vertical ones.
  EXPECT_EQ(DropGuide(doc, kHorizontalGuide, page.left + 20, page.top + 36), 0);
  EXPECT_EQ(DropGuide(doc, kVerticalGuide, page.left + 72, page.top + 5), 1);
  const auto& guides = doc.currPage().pageSlots[0].guides;
  EXPECT_EQ(guides[0], (Guide{36, kHorizontalGuide, 0}));
  EXPECT_EQ(guides[1], (Guide{72, kVerticalGuide, 0}));
  for (int i = 2; i < kGuidesPerPage; ++i) EXPECT_EQ(DropGuide(doc, kVerticalGuide, page.left + i, page.top), i);
  EXPECT_EQ(DropGuide(doc, kVerticalGuide, page.left + 100, page.top), -1);
}

TEST(Guides, FindAndSnapPickTheNearestWithinReach) {
  GuideSlots g{};
  AddGuide(g, kVerticalGuide, 100);
  AddGuide(g, kVerticalGuide, 106);
  AddGuide(g, kHorizontalGuide, 50);
  EXPECT_EQ(FindGuide(g, 103, 0), 0);
  EXPECT_EQ(FindGuide(g, 104, 0), 1);
  EXPECT_EQ(FindGuide(g, 110, 0), -1);
  EXPECT_EQ(FindGuide(g, 0, 47), 2);
  EXPECT_EQ(FindGuide(g, 0, 46), -1);

  struct Case { int kind; std::int32_t x, y, sx, sy; };
  const Case cases[] = {
      {4, 91, 59, 100, 50},    // both within 9
      {4, 90, 60, 90, 60},     // both 10 away: no snap
      {4, 104, 200, 106, 200}, // nearest vertical guide, y untouched
      {1, 84, 67, 100, 50},    // 18 points at 25 %
      {1, 81, 69, 81, 69},
  };
  for (const Case& c : cases) {
    std::int32_t x = c.x, y = c.y;
    SnapToGuides(g, c.kind, &x, &y);
    EXPECT_EQ(x, c.sx) << c.x << "," << c.y;
    EXPECT_EQ(y, c.sy);
  }
}

TEST(Guides, RegularSetsAlternateUntilBothEndOrTheSlotsRunOut) {
  GuideSlots g{};
  AddGuide(g, kVerticalGuide, 7);
  FillRegularGuides(g, 36, 100, 288, 144);  // y 36, 72, 108; x 100, 200
  std::vector<Guide> used(g.begin(), g.begin() + 6);
  EXPECT_EQ(used, (std::vector<Guide>{{36, 2, 0}, {100, 1, 0}, {72, 2, 0}, {200, 1, 0}, {108, 2, 0}, {0, 0, 0}}));

  FillRegularGuides(g, 0, 50, 288, 144);  // vertical only
  EXPECT_EQ(g[0], (Guide{50, 1, 0}));
  EXPECT_EQ(g[4], (Guide{250, 1, 0}));
  EXPECT_EQ(g[5].orientation, 0);

  FillRegularGuides(g, 1, 1, 1000, 1000);
  EXPECT_NE(g[39].orientation, 0);  // all 40 used, nothing beyond
  EXPECT_EQ(g[38], (Guide{20, 2, 0}));
  FillRegularGuides(g, 0, 0, 1000, 1000);
  for (const Guide& x : g) EXPECT_EQ(x.orientation, 0);
}

}  // namespace
}  // namespace kartello::labelview
