#pragma once

namespace kartello {

// Where the print preview stands and how Next and Previous move it: through
// the design pages of one sheet, then (with a database) on to the next
// sheet of records; in one-label view through the labels of the sheet.
class PreviewStepper {
 public:
  // labelsPerSheet = across x down; records = the view's record count
  // (ignored without a database).
  PreviewStepper(int designPages, int labelsPerSheet, bool hasDatabase, int records);

  int designPage() const { return page_; }   // 1-based ordinal of the design page
  int firstRecord() const { return first_; } // of the displayed sheet
  int label() const { return label_; }       // 1-based, within the sheet (one-label view)
  bool oneLabelView() const { return oneLabel_; }
  void SetOneLabelView(bool on);

  bool CanNext() const;
  bool CanPrevious() const;
  // Each returns false, leaving everything as it was, when it cannot step
  // (the caller beeps).
  bool Next();
  bool Previous();

  // The labels on the displayed sheet: a full sheet, or the records left.
  int LabelsOnSheet() const;
  // The record or label number a label of the sheet shows (1-based label).
  int NumberOfLabel(int label) const { return first_ + label - 1; }

  // What the range group reads: sheet view "From:" / "To:" (shown only with
  // a database), one-label view "N#:" / "Of:".
  bool RangeShown() const { return oneLabel_ || hasDatabase_; }
  int RangeFirst() const { return oneLabel_ ? label_ : first_; }
  int RangeSecond() const;
  // The "Label Pages" group is shown only for more than one design page.
  bool PagesShown() const { return pages_ > 1; }
  int pageCount() const { return pages_; }

 private:
  int pages_;
  int perSheet_;
  bool hasDatabase_;
  int records_;
  int page_ = 1;
  int first_ = 1;
  int label_ = 1;
  bool oneLabel_ = false;
};

}  // namespace kartello
