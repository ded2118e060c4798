/*
 * Steps a preview through design pages, sheetfuls of records and single labels. Outside the
 * one-label view, Next runs through the design pages of one sheetful before first_ moves on to the
 * next. In that view only the label changes.
 */
#include "printing/PreviewStepper.h"

#include <algorithm>

namespace kartello {

PreviewStepper::PreviewStepper(int designPages, int labelsPerSheet, bool hasDatabase, int records)
    : pages_(std::max(designPages, 1)),
      perSheet_(std::max(labelsPerSheet, 1)),
      hasDatabase_(hasDatabase),
      records_(hasDatabase ? std::max(records, 0) : 0) {}

void PreviewStepper::SetOneLabelView(bool on) {
  oneLabel_ = on;
  label_ = std::clamp(label_, 1, LabelsOnSheet());
}

// With 25 records, 10 per sheet and first_ at 21 this gives 5. The lower bound keeps label 1 valid
// when there are no records.
int PreviewStepper::LabelsOnSheet() const {
  if (!hasDatabase_) return perSheet_;
  return std::clamp(records_ - first_ + 1, 1, perSheet_);
}

int PreviewStepper::RangeSecond() const {
  if (oneLabel_) return LabelsOnSheet();
  return std::min(first_ + perSheet_ - 1, records_);
}

bool PreviewStepper::CanNext() const {
  if (oneLabel_) return label_ < LabelsOnSheet();
  return page_ < pages_ || (hasDatabase_ && first_ + perSheet_ <= records_);
}

bool PreviewStepper::CanPrevious() const {
  if (oneLabel_) return label_ > 1;
  return page_ > 1 || (hasDatabase_ && first_ > 1);
}

bool PreviewStepper::Next() {
  if (!CanNext()) return false;
  if (oneLabel_) {
    ++label_;
  } else if (page_ < pages_) {
    ++page_;
  } else {
    page_ = 1;
    first_ += perSheet_;
  }
  return true;
}

bool PreviewStepper::Previous() {
  if (!CanPrevious()) return false;
  if (oneLabel_) {
    --label_;
  } else if (page_ > 1) {
    --page_;
  } else {
    // Mirrors Next: stepping back from page 1 lands on the last design page of the sheetful
    // before.
    page_ = pages_;
    first_ = std::max(first_ - perSheet_, 1);
  }
  return true;
}

}  // namespace kartello
