#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "printing/LabelType.h"

namespace kartello {

// What a print job prints, computed once before the job starts; the job loop
// only walks it. Pure: no printer, no database, no document.

enum class PrintMode {
  kDatabase,  // one label per record of the view
  kBulk,      // the same, in bulk-mail order (the caller sorts first)
  kSheet,     // "Sheet of Active Labels": no record stepping
  kReturn,    // return-address labels
};

// Where a label's merge values come from.
enum class MergeValues {
  kRecord,         // the record whose view number the label carries
  kCurrentRecord,  // the database's current record on every label
  kReturnAddress,  // the return-address values on every label
};

// "to" as the print dialog returns it for "all".
inline constexpr int kRangeAll = 32761;

struct PrintRequest {
  PrintMode mode = PrintMode::kSheet;
  bool hasDatabase = false;
  int recordCount = 0;  // ActiveRecordCount of the view (with a database)
  int from = 0;         // 0: from the first
  int to = 0;           // 0 or kRangeAll or above: to the end
  int copies = 1;
  int startColumn = 0;  // 1-based; 0 when no start position was chosen
  int startRow = 0;
  int designPages = 1;
  int firstPageNumber = 1;
  LabelType labelType;
};

// One sheet of the job: `count` labels from label position `startIndex`
// (row by row, 0-based) numbered firstNumber, firstNumber + 1, ...
struct PlannedSheet {
  int sheet = 1;       // 1-based within one copy
  int designPage = 1;  // page number of the design page drawn on every label
  int startIndex = 0;  // first position printed on this sheet
  int count = 0;       // labels printed on this sheet
  int firstNumber = 1; // record number (MergeValues::kRecord) or label number of the first label

  int StartColumn(int across) const { return startIndex % across + 1; }
  int StartRow(int across) const { return startIndex / across + 1; }
  // Record or label number at position index, or 0 when it stays blank.
  int NumberAt(int index) const {
    return index >= startIndex && index < startIndex + count ? firstNumber + index - startIndex : 0;
  }
};

struct PrintPlan {
  MergeValues merge = MergeValues::kReturnAddress;
  int from = 1, to = 1;     // the range after normalising (records or labels)
  int labelsPerSheet = 0;   // across x down
  int copies = 1;
  // One copy's sheets in print order (design pages x sheets of labels); the
  // job prints them `copies` times over, a whole pass per copy, so a large
  // number of copies costs no memory.
  std::vector<PlannedSheet> sheets;

  int TotalSheets() const { return copies * static_cast<int>(sheets.size()); }
};

enum class PrintPlanProblem {
  kPlanOk,
  kBadLabelType,     // no grid, or a label type that fails CheckLabelType's grid rules
  kNoDatabase,       // database or bulk mode without a database
  kEmptyRange,       // nothing to print: an empty view, or "from" beyond the last record
  kBadStartPosition, // start column or row outside the grid
  kBadCopies,        // copies below 1
  kBadPages,         // no design page
};
// One line for the user, in the program's words.
const char* PrintPlanProblemText(PrintPlanProblem problem);

// Fills plan from request. An empty range starts no job: the caller says so
// instead of printing a blank page.
PrintPlanProblem MakePrintPlan(const PrintRequest& request, PrintPlan& plan);

// The label in column c and row r (0-based) in whole points from the sheet's
// top-left corner: the inch position x 72, truncated.
struct PointRect {
  std::int32_t left = 0, top = 0, width = 0, height = 0;
  bool operator==(const PointRect&) const = default;
};
PointRect LabelRectPoints(const LabelType& type, int column, int row);
// From the first label's top-left corner to the last label's bottom-right.
PointRect GridRectPoints(const LabelType& type);

// How many pages one sheet is printed on. A sheet is tiled only when its
// label grid is larger than the paper (a grid that fits the paper but not
// its printable area is printed whole; the printer loses only its edges).
// Tiles then overlap by `overlap` points and together cover the grid.
struct TileCounts {
  int across = 1, down = 1;
};
TileCounts ComputeTiles(const LabelType& type, double paperWidth, double paperHeight,
                        double printableWidth, double printableHeight, double overlap,
                        bool tilingAllowed);

}  // namespace kartello
