#pragma once

#include <memory>
#include <string>

#include "database/MergeSource.h"
#include "platform/draw/DrawContext.h"
#include "printing/PrintDevice.h"
#include "printing/PrintPlan.h"

// The print job: a print plan drawn on a print device, sheet by sheet,
// each label the design page's frames translated to the label's place on
// the sheet, clipped to it, with the merge values of its record. The same
// label drawing serves the print preview.
namespace kartello {

class CLabelsDoc;

// Results of RunPrintJob besides 0 and a device's own error codes.
inline constexpr int kPrintCanceled = 1111;     // "Printing canceled by user."
inline constexpr int kPrintStartFailed = -1;    // the print document could not be started
inline constexpr const char* kPrintCanceledText = "Printing canceled by user.";
inline constexpr const char* kPrintErrorText = "Error while printing.";  // followed by " [code]"
inline constexpr const char* kPrintProgressCaption = "Printing progress...";
inline constexpr const char* kPrintPageFormat = "Now printing page: %d of %d";

// The plan's request filled from a document: its label type, design pages
// and first page number. The caller sets mode, range, copies, start
// position and, with a database, hasDatabase and recordCount.
PrintRequest PrintRequestFor(const CLabelsDoc& doc, PrintMode mode);

struct PrintJobOptions {
  // The print document's name: the document's title, or its path (at
  // most 255 characters are used).
  std::string documentName;
  bool tilingAllowed = true;  // print settings, offset 24
  double tileOverlap = 25.0;  // points between tiles, print settings offset 16
  // The active database keeps ZIP codes to digits (not for return addresses).
  bool zipDigitsOnly = false;
};
// Tiling and overlap from the document's print settings; the name from its path.
PrintJobOptions PrintJobOptionsFor(const CLabelsDoc& doc);

// What the job reports while it runs; the program's progress window, a
// batch command's Ctrl+C, or nothing.
class PrintProgress {
 public:
  virtual ~PrintProgress() = default;
  // Before the first sheet: the print document's name and the number of
  // sheets of the whole job (all copies).
  virtual void Begin(const std::string& documentName, int totalSheets) {}
  // Before and after each sheet (1-based among all copies' sheets):
  // "Now printing page: %d of %d", and the bar steps twice per sheet.
  virtual void SheetStarting(int sheet, int totalSheets) {}
  virtual void SheetDone(int sheet, int totalSheets) {}
  // Asked before and after every sheet; true stops the job (kPrintCanceled).
  virtual bool Cancelled() { return false; }
  // After the last sheet, or when the job stops.
  virtual void End() {}
};

// Where the labels' merge values come from, for a plan's MergeValues:
// - kRecord: merge's records, each label selecting its record (view
//   position number - 1); a record that cannot be selected ends its sheet;
// - kCurrentRecord: merge's current record on every label;
// - kReturnAddress: merge must answer with the return-address values
//   (db::DatabaseMerge in return-address mode).
// With merge == nullptr fields show their names.

// Prints plan on device: begin the document, every copy's sheets (tiled
// onto several pages only when the sheet's grid is larger than the paper),
// end the document, or abort it on a failure or cancel. Counters advance
// with every label and return to their design state afterwards; the
// document's displayed page and modified flag are as before; text frames
// are laid out with the merge values in memory only. Returns 0,
// kPrintCanceled, kPrintStartFailed or the failing device call's code.
int RunPrintJob(CLabelsDoc& doc, const PrintPlan& plan, const PrintJobOptions& options, MergeSource* merge,
                PrintDevice& device, PrintProgress& progress);

// Draws labels of a document as the job does, for the job itself and the
// print preview. The design page's frames are loaded once and kept while
// labels of that page are drawn; counters advance with every label drawn.
// Finish (or the destructor) brings counters back to their design state
// and the document back to its page. While a drawer is in use nothing else
// may change the document's displayed page or its frames.
class LabelDrawer {
 public:
  LabelDrawer(CLabelsDoc& doc, MergeSource* merge, MergeValues values, bool zipDigitsOnly = false);
  ~LabelDrawer();
  LabelDrawer(const LabelDrawer&) = delete;
  LabelDrawer& operator=(const LabelDrawer&) = delete;

  // One label of design page `designPage`: its top-left corner at
  // labelOrigin (device units, added to the context's current origin),
  // points mapped with scale, clipped to the label. number is the record
  // number (kRecord) or label number; false, with nothing drawn, when that
  // record cannot be selected or the page does not exist.
  bool DrawLabel(draw::DrawContext& dc, draw::Scale scale, draw::Point labelOrigin, int designPage, int number);

  // The labels of one planned sheet, the sheet's top-left corner at
  // sheetOrigin (device units, added to the context's origin); positions
  // the plan leaves blank are not drawn. Returns how many labels were
  // drawn; the sheet ends early at a record that cannot be selected.
  int DrawSheet(draw::DrawContext& dc, draw::Scale scale, draw::Point sheetOrigin, const PlannedSheet& sheet);

  void Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace kartello
