/*
 * Lays a print request out as a list of sheets, and works out label rectangles and page tiling in
 * whole points. MakePrintPlan checks the request, settles the range of labels and then deals them
 * out over sheets. Tiling is computed apart from that, from the rectangle around the whole grid.
 */
#include "printing/PrintPlan.h"

#include <algorithm>
#include <cmath>

namespace kartello {

const char* PrintPlanProblemText(PrintPlanProblem problem) {
  switch (problem) {
    case PrintPlanProblem::kPlanOk: return "";
    case PrintPlanProblem::kBadLabelType: return "the label type has no usable grid of labels";
    case PrintPlanProblem::kNoDatabase: return "no database is open to print labels from";
    case PrintPlanProblem::kEmptyRange: return "there are no records to print in this range";
    case PrintPlanProblem::kBadStartPosition: return "the first label lies outside the sheet";
    case PrintPlanProblem::kBadCopies: return "the number of copies must be at least 1";
    case PrintPlanProblem::kBadPages: return "the document has no page to print";
  }
  return "";
}

// The plan is reset first and its sheets are filled in last, so a returned problem leaves no
// sheets in it.
PrintPlanProblem MakePrintPlan(const PrintRequest& request, PrintPlan& plan) {
  plan = PrintPlan{};
  const LabelType& type = request.labelType;
  if (type.across < 1 || type.across > 100 || type.down < 1 || type.down > 100)
    return PrintPlanProblem::kBadLabelType;
  if (request.designPages < 1) return PrintPlanProblem::kBadPages;
  if (request.copies < 1) return PrintPlanProblem::kBadCopies;
  const int perSheet = type.across * type.down;

  int skip = 0;
  // Two zeros mean the first label; otherwise both count from 1, and a single zero is refused.
  // With 3 across, column 2 of row 3 skips 2 * 3 + 1 = 7 places.
  if (request.startColumn != 0 || request.startRow != 0) {
    if (request.startColumn < 1 || request.startColumn > type.across || request.startRow < 1 ||
        request.startRow > type.down)
      return PrintPlanProblem::kBadStartPosition;
    skip = (request.startRow - 1) * type.across + (request.startColumn - 1);
  }

  const bool stepping = request.mode == PrintMode::kDatabase || request.mode == PrintMode::kBulk;
  if (stepping && !request.hasDatabase) return PrintPlanProblem::kNoDatabase;
  plan.merge = stepping ? MergeValues::kRecord
               : request.mode == PrintMode::kSheet && request.hasDatabase ? MergeValues::kCurrentRecord
                                                                          : MergeValues::kReturnAddress;

  // The dialog's range: 0 means "from the first" and "to the end"; a reversed
  // range prints the same labels.
  int from = std::clamp(request.from, 1, kRangeAll);
  int to = request.to <= 0 || request.to > kRangeAll ? kRangeAll : request.to;
  // Taken before the swap, which can move a from of kRangeAll into to; that is still a bounded
  // range.
  const bool toEnd = to == kRangeAll;
  if (to < from) std::swap(from, to);

  int first = 1, count = 0;
  bool oneSheet = false;
  if (stepping) {
    to = std::min(to, request.recordCount);
    // Also the result when there are no records or the range starts after the last one.
    if (from > to) return PrintPlanProblem::kEmptyRange;
    first = from;
    count = to - from + 1;
  } else if (toEnd) {
    // No records to step through: "to the end" is one sheet, filled from the
    // start position to its last label.
    count = perSheet;
    // With a start position, skip plus count exceeds the sheet; this flag stops the overhang from
    // opening a second one.
    oneSheet = true;
  } else {
    count = to - from + 1;  // only the count matters; labels are numbered from 1
  }
  plan.from = from;
  plan.to = to;
  plan.labelsPerSheet = perSheet;
  plan.copies = request.copies;

  // Widened because count can be near kRangeAll. A skip of 7 and 50 labels take 57 places, which
  // is 2 sheets of 30.
  const long long places = static_cast<long long>(skip) + count;
  const int sheetsOfLabels = oneSheet || places <= perSheet ? 1 : static_cast<int>((places + perSheet - 1) / perSheet);
  const int last = first + count - 1;
  const int pages = request.designPages;
  plan.sheets.reserve(static_cast<std::size_t>(sheetsOfLabels) * static_cast<std::size_t>(pages));
  // Design pages run fastest: with two of them, sheets 1 and 2 carry the first labels and sheets 3
  // and 4 the next.
  for (int i = 0; i < sheetsOfLabels * pages; ++i) {
    const int cycle = i / pages;
    PlannedSheet sheet;
    sheet.sheet = i + 1;
    sheet.designPage = i % pages + request.firstPageNumber;
    // Only the first sheet of every design page starts at the start position.
    sheet.startIndex = cycle == 0 ? skip : 0;
    // With 30 per sheet, 7 skipped and labels from 1, the cycles start at 1, 24 and 54.
    sheet.firstNumber = first + (cycle == 0 ? 0 : perSheet - skip + (cycle - 1) * perSheet);
    // The smaller of the room left on the sheet and the labels still due: for 50 labels these are
    // 23 and then 27.
    sheet.count = std::max(0, std::min(perSheet - sheet.startIndex, last - sheet.firstNumber + 1));
    plan.sheets.push_back(sheet);
  }
  return PrintPlanProblem::kPlanOk;
}

// Each value is cut to whole points by itself, so left plus width can fall short of the true edge:
// 0.51 inch twice gives 36 + 36 = 72, while 1.02 inches is 73.
PointRect LabelRectPoints(const LabelType& type, int column, int row) {
  const InchRect r = LabelRectangle(type, column, row);
  return {InchesToPoints(r.left), InchesToPoints(r.top), InchesToPoints(r.width), InchesToPoints(r.height)};
}

PointRect GridRectPoints(const LabelType& type) {
  const PointRect first = LabelRectPoints(type, 0, 0);
  const PointRect last = LabelRectPoints(type, std::max(type.across, 1) - 1, std::max(type.down, 1) - 1);
  return {first.left, first.top, last.left + last.width - first.left, last.top + last.height - first.top};
}

namespace {

// Pages needed along one axis for a grid reaching `extent` points from the
// sheet's corner.
int TilesAlong(double extent, double paper, double printable, double overlap) {
  // Compared with the paper, not the printable area, so a grid that merely enters the unprintable
  // border still takes one page.
  if (extent <= paper || printable <= 0) return 1;
  const double step = printable - overlap;
  // An overlap as large as the printable length would never advance, so it is left out here. The
  // cap keeps the cast in range.
  if (step <= 0) return static_cast<int>(std::min(extent / printable, 1000.0)) + 1;
  // For an extent of 1500, a printable length of 552 and an overlap of 36, the step is 516 and 948
  // / 516 rounds up to 2, giving 3 pages.
  return 1 + static_cast<int>(std::min(std::ceil((extent - printable) / step), 1000.0));
}

}  // namespace

TileCounts ComputeTiles(const LabelType& type, double paperWidth, double paperHeight,
                        double printableWidth, double printableHeight, double overlap,
                        bool tilingAllowed) {
  if (!tilingAllowed) return {};
  const PointRect grid = GridRectPoints(type);
  return {TilesAlong(grid.left + grid.width, paperWidth, printableWidth, overlap),
          TilesAlong(grid.top + grid.height, paperHeight, printableHeight, overlap)};
}

}  // namespace kartello
