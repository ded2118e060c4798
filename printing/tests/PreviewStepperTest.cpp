#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printing/PreviewStepper.h"

namespace kartello {
namespace {

// The preview's state as "page/first" in sheet view, "label of count" in
// one-label view, then what the range group reads ("-" when hidden) and
// which buttons are enabled ("<" previous, ">" next).
std::string State(const PreviewStepper& s) {
  std::string text = s.oneLabelView() ? std::to_string(s.label()) + " of " + std::to_string(s.LabelsOnSheet())
                                      : std::to_string(s.designPage()) + "/" + std::to_string(s.firstRecord());
  text += s.RangeShown() ? " [" + std::to_string(s.RangeFirst()) + "-" + std::to_string(s.RangeSecond()) + "]" : " [-]";
  if (s.CanPrevious()) text += " <";
  if (s.CanNext()) text += " >";
  return text;
}

struct StepCase {
  const char* what;
  int pages, perSheet;
  bool database;
  int records;
  // '>' Next, '<' Previous, 'o' one-label view on, 's' sheet view; a step
  // that cannot be made is written in upper case ('N', 'P') and must fail.
  const char* steps;
  std::vector<std::string> states;  // after each step
};

TEST(PreviewStepper, NextAndPreviousThroughPagesSheetsAndLabels) {
  const StepCase cases[] = {
      {"45 records on 30-label sheets", 1, 30, true, 45, ">N<P",
       {"1/31 [31-45] <", "1/31 [31-45] <", "1/1 [1-30] >", "1/1 [1-30] >"}},
      {"front and back: both pages of a sheet before the next sheet", 2, 30, true, 45, ">>>N<<<P",
       {"2/1 [1-30] < >", "1/31 [31-45] < >", "2/31 [31-45] <", "2/31 [31-45] <", "1/31 [31-45] < >",
        "2/1 [1-30] < >", "1/1 [1-30] >", "1/1 [1-30] >"}},
      {"one-label view walks the 15 labels left on the last sheet", 1, 30, true, 45, ">o>sNo",
       {"1/31 [31-45] <", "1 of 15 [1-15] >", "2 of 15 [2-15] < >", "1/31 [31-45] <", "1/31 [31-45] <",
        "2 of 15 [2-15] < >"}},
      {"exactly one sheet of records cannot step on", 1, 30, true, 30, "NP", {"1/1 [1-30]", "1/1 [1-30]"}},
      {"without a database only the design pages step", 2, 30, false, 0, ">N<P",
       {"2/1 [-] <", "2/1 [-] <", "1/1 [-] >", "1/1 [-] >"}},
      {"one-label view without a database walks a full sheet", 1, 6, false, 0, "o>>>>>N",
       {"1 of 6 [1-6] >", "2 of 6 [2-6] < >", "3 of 6 [3-6] < >", "4 of 6 [4-6] < >", "5 of 6 [5-6] < >",
        "6 of 6 [6-6] <", "6 of 6 [6-6] <"}},
  };
  for (const StepCase& c : cases) {
    PreviewStepper s(c.pages, c.perSheet, c.database, c.records);
    ASSERT_EQ(std::string(c.steps).size(), c.states.size()) << c.what;
    for (std::size_t i = 0; c.steps[i]; ++i) {
      const char step = c.steps[i];
      switch (step) {
        case '>': EXPECT_TRUE(s.Next()) << c.what << " step " << i; break;
        case '<': EXPECT_TRUE(s.Previous()) << c.what << " step " << i; break;
        case 'N': EXPECT_FALSE(s.Next()) << c.what << " step " << i; break;
        case 'P': EXPECT_FALSE(s.Previous()) << c.what << " step " << i; break;
        case 'o': s.SetOneLabelView(true); break;
        case 's': s.SetOneLabelView(false); break;
      }
      EXPECT_EQ(State(s), c.states[i]) << c.what << " after step " << i << " '" << step << "'";
    }
  }
}

}  // namespace
}  // namespace kartello
