/*
 * Checks the plan that turns a print request into sheets, and the geometry used to place labels on
 * paper. A request gives mode, range, copies and start position; MakePrintPlan either fills the
 * plan with the sheets of one copy or returns a problem and leaves it without sheets. The expected
 * sheets are short strings, so a whole plan compares in one step. The last tests cover label
 * rectangles in points and the splitting of large grids over several pages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printing/PrintPlan.h"
#include "printing/testing/SampleStocks.h"

namespace kartello {
namespace {

// A sheet written as "page:startIndex:count:firstNumber".
std::string Describe(const PlannedSheet& s) {
  // For example, "1:0:29:30" is design page 1, filled from the first label with 29 labels,
  // numbered from 30.
  return std::to_string(s.designPage) + ":" + std::to_string(s.startIndex) + ":" + std::to_string(s.count) + ":" +
         std::to_string(s.firstNumber);
}

// A request and the plan it must give. Zero for from and to means no limit, and zero for column
// and row starts at the first label; otherwise both count from 1.
struct PlanCase {
  const char* what;
  PrintMode mode;
  bool hasDatabase;
  int records, from, to, copies, column, row, pages;
  MergeValues merge;
  std::vector<std::string> sheets;  // one copy
};

// The start index is (row - 1) x 3 + (column - 1) on this 3 x 10 sheet: column 3 of row 10 gives
// 29. One label then fits on the first sheet, and 40 labels split into 1 + 30 + 9. With two design
// pages, each group of records appears once per page before the next group starts, so front and
// back carry the same records.
TEST(PrintPlan, SheetsOfEveryMode) {
  const PlanCase cases[] = {
      {"58 records from column 2 fill the first sheet from its second label", PrintMode::kDatabase, true, 58, 0, 0, 1,
       2, 1, 1, MergeValues::kRecord, {"1:1:29:1", "1:0:29:30"}},
      {"front and back with 45 records: only the first cycle skips", PrintMode::kDatabase, true, 45, 0, 0, 1, 2, 1, 2,
       MergeValues::kRecord, {"1:1:29:1", "2:1:29:1", "1:0:16:30", "2:0:16:30"}},
      {"front and back with 45 records from the first label", PrintMode::kDatabase, true, 45, 0, 0, 1, 0, 0, 2,
       MergeValues::kRecord, {"1:0:30:1", "2:0:30:1", "1:0:15:31", "2:0:15:31"}},
      {"bulk mail walks records like the database mode", PrintMode::kBulk, true, 31, 0, 0, 1, 0, 0, 1,
       MergeValues::kRecord, {"1:0:30:1", "1:0:1:31"}},
      {"one sheet of return addresses from row 3", PrintMode::kReturn, false, 0, 0, 0, 1, 1, 3, 1,
       MergeValues::kReturnAddress, {"1:6:24:1"}},
      {"a sheet of active labels without a database shows return addresses", PrintMode::kSheet, false, 0, 0, 0, 1, 0,
       0, 1, MergeValues::kReturnAddress, {"1:0:30:1"}},
      {"a sheet of active labels with a database is one sheet of the current record", PrintMode::kSheet, true, 500, 0,
       0, 1, 3, 2, 1, MergeValues::kCurrentRecord, {"1:5:25:1"}},
      {"records 5 to 3 print records 3 to 5", PrintMode::kDatabase, true, 10, 5, 3, 1, 0, 0, 1,
       MergeValues::kRecord, {"1:0:3:3"}},
      {"labels 5 to 3 without a database print three labels", PrintMode::kReturn, false, 0, 5, 3, 1, 0, 0, 1,
       MergeValues::kReturnAddress, {"1:0:3:1"}},
      {"a counted range of labels may run over several sheets", PrintMode::kReturn, false, 0, 1, 40, 1, 3, 10, 1,
       MergeValues::kReturnAddress, {"1:29:1:1", "1:0:30:2", "1:0:9:32"}},
      {"to is limited to the records of the view", PrintMode::kDatabase, true, 45, 40, 100, 1, 0, 0, 1,
       MergeValues::kRecord, {"1:0:6:40"}},
      {"two copies of three sheets: one pass of three, printed twice", PrintMode::kDatabase, true, 90, 0, 0, 2, 0, 0,
       1, MergeValues::kRecord, {"1:0:30:1", "1:0:30:31", "1:0:30:61"}},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.what);
    PrintRequest request;
    request.mode = c.mode;
    request.hasDatabase = c.hasDatabase;
    request.recordCount = c.records;
    request.from = c.from;
    request.to = c.to;
    request.copies = c.copies;
    request.startColumn = c.column;
    request.startRow = c.row;
    request.designPages = c.pages;
    request.labelType = testing::Avery5160();
    PrintPlan plan;
    ASSERT_EQ(MakePrintPlan(request, plan), PrintPlanProblem::kPlanOk);
    EXPECT_EQ(plan.merge, c.merge);
    std::vector<std::string> got;
    for (const PlannedSheet& s : plan.sheets) got.push_back(Describe(s));
    EXPECT_EQ(got, c.sheets);
    // The plan lists the sheets of one copy, and copies enter only in the total: three sheets
    // printed twice make 6.
    EXPECT_EQ(plan.TotalSheets(), c.copies * static_cast<int>(c.sheets.size()));
  }
}

// NumberAt turns a label's position on the sheet, counted from 0, into its record number, or 0 for
// a label that stays blank. On the first sheet one position is skipped, so position 29 holds
// record 1 + 29 - 1 = 29.
TEST(PrintPlan, NumbersOfLabelPositions) {
  PrintRequest request;
  request.mode = PrintMode::kDatabase;
  request.hasDatabase = true;
  request.recordCount = 58;
  request.startColumn = 2;
  request.startRow = 1;
  request.labelType = testing::Avery5160();
  PrintPlan plan;
  ASSERT_EQ(MakePrintPlan(request, plan), PrintPlanProblem::kPlanOk);
  ASSERT_EQ(plan.sheets.size(), 2u);
  EXPECT_EQ(plan.sheets[0].NumberAt(0), 0);  // the used label stays blank
  EXPECT_EQ(plan.sheets[0].NumberAt(1), 1);
  EXPECT_EQ(plan.sheets[0].NumberAt(29), 29);
  EXPECT_EQ(plan.sheets[1].NumberAt(0), 30);
  // The second sheet starts at record 30, so position 28 holds 30 + 28 = 58, the last record;
  // position 29 is left over.
  EXPECT_EQ(plan.sheets[1].NumberAt(28), 58);
  EXPECT_EQ(plan.sheets[1].NumberAt(29), 0);
  // The argument is the number of labels across. Start index 1 turns back into the column 2 and
  // row 1 of the request, both counted from 1.
  EXPECT_EQ(plan.sheets[0].StartColumn(3), 2);
  EXPECT_EQ(plan.sheets[0].StartRow(3), 1);
}

// Every refusal must name its problem, have a text to show and leave no sheets that could be
// printed by mistake.
TEST(PrintPlan, RefusesWhatCannotPrint) {
  struct Bad {
    const char* what;
    PrintMode mode;
    bool hasDatabase;
    int records, from, to, copies, column, row, pages;
    PrintPlanProblem problem;
  };
  const Bad cases[] = {
      {"an empty view starts no job", PrintMode::kDatabase, true, 0, 0, 0, 1, 0, 0, 1, PrintPlanProblem::kEmptyRange},
      {"from beyond the last record", PrintMode::kDatabase, true, 30, 40, 0, 1, 0, 0, 1, PrintPlanProblem::kEmptyRange},
      {"database labels without a database", PrintMode::kDatabase, false, 0, 0, 0, 1, 0, 0, 1,
       PrintPlanProblem::kNoDatabase},
      {"bulk mail without a database", PrintMode::kBulk, false, 0, 0, 0, 1, 0, 0, 1, PrintPlanProblem::kNoDatabase},
      {"a start column beyond the grid", PrintMode::kReturn, false, 0, 0, 0, 1, 4, 1, 1,
       PrintPlanProblem::kBadStartPosition},
      {"a start row without a column", PrintMode::kReturn, false, 0, 0, 0, 1, 0, 2, 1,
       PrintPlanProblem::kBadStartPosition},
      {"no copies", PrintMode::kReturn, false, 0, 0, 0, 0, 0, 0, 1, PrintPlanProblem::kBadCopies},
      {"no design page", PrintMode::kReturn, false, 0, 0, 0, 1, 0, 0, 0, PrintPlanProblem::kBadPages},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.what);
    PrintRequest request;
    request.mode = c.mode;
    request.hasDatabase = c.hasDatabase;
    request.recordCount = c.records;
    request.from = c.from;
    request.to = c.to;
    request.copies = c.copies;
    request.startColumn = c.column;
    request.startRow = c.row;
    request.designPages = c.pages;
    request.labelType = testing::Avery5160();
    PrintPlan plan;
    EXPECT_EQ(MakePrintPlan(request, plan), c.problem);
    EXPECT_TRUE(plan.sheets.empty());
    EXPECT_STRNE(PrintPlanProblemText(c.problem), "");
  }
  PrintRequest noGrid;
  noGrid.labelType = testing::Avery5160();
  // A grid without columns has no labels to place, so it counts as a bad label type rather than an
  // empty range.
  noGrid.labelType.across = 0;
  PrintPlan plan;
  EXPECT_EQ(MakePrintPlan(noGrid, plan), PrintPlanProblem::kBadLabelType);
}

TEST(PrintPlan, LabelRectanglesInWholePoints) {
  const LabelType t = testing::Avery5160();
  EXPECT_EQ(LabelRectPoints(t, 2, 9), (PointRect{409, 684, 189, 72}));  // 5.6875 in, 9.5 in
  EXPECT_EQ(LabelRectPoints(t, 0, 0), (PointRect{13, 36, 189, 72}));  // 13.5 truncated
  EXPECT_EQ(LabelRectPoints(t, 1, 0).left, 211);                        // 2.9375 in
  // The grid is 3 x 189 points of labels plus two gaps of 9, so 585 wide, and 10 x 72 = 720 high.
  EXPECT_EQ(GridRectPoints(t), (PointRect{13, 36, 585, 720}));
  const LabelType narrow = testing::OneLabelSheet("narrow", 1.44, 1);
  EXPECT_EQ(LabelRectPoints(narrow, 0, 0).width, 103);  // 103.68, not rounded
}

TEST(PrintPlan, TilesOnlyWhenTheGridIsLargerThanThePaper) {
  // Letter with the no-printer printable area: the 3 x 10 grid reaches 598
  // points, wider than 552 printable but within 612 of paper: one page.
  const LabelType avery = testing::Avery5160();
  // The arguments are the paper size, the printable size, the overlap of neighbouring pages and
  // whether to tile at all. Downwards the grid reaches 36 + 720 = 756 points, again beyond the 730
  // printable but within the 792 of paper.
  TileCounts one = ComputeTiles(avery, 612, 792, 552, 730, 25, true);
  EXPECT_EQ(one.across, 1);
  EXPECT_EQ(one.down, 1);
  // A poster label reaching 756 x 900 points: two pages each way, which
  // together cover it (552 + 527 >= 756, 730 + 705 >= 900).
  const LabelType poster = testing::OneLabelSheet("poster", 10, 12);
  // Pages overlap by 25 points, so each page after the first adds 552 - 25 = 527 across and 730 -
  // 25 = 705 down.
  TileCounts two = ComputeTiles(poster, 612, 792, 552, 730, 25, true);
  EXPECT_EQ(two.across, 2);
  EXPECT_EQ(two.down, 2);
  // 1300 points wide: 552 + 527 falls short, a third page is needed.
  const LabelType wide = testing::OneLabelSheet("wide", 17.5, 1);
  // The label ends at 36 + 1260 = 1296 points. Two pages cover 1079 and three cover 1606.
  EXPECT_EQ(ComputeTiles(wide, 612, 792, 552, 730, 25, true).across, 3);
  // With tiling switched off, even the poster stays on one page.
  TileCounts off = ComputeTiles(poster, 612, 792, 552, 730, 25, false);
  EXPECT_EQ(off.across, 1);
  EXPECT_EQ(off.down, 1);
}

}  // namespace
}  // namespace kartello
