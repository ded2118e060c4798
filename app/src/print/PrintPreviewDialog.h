#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "printing/PrintDevice.h"
#include "printing/PreviewStepper.h"
#include "printing/PrintPlan.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace kartello {
class CLabelsDoc;
class MergeSource;
}

namespace kartello::app {

// "Print Preview": the sheets as they will print, with merged data, one
// design page and sheet of records at a time, or one label at a time.
// Next and Previous step as PreviewStepper says; a step that cannot be
// made beeps. "Print" closes the preview and asks the caller to print.
class PrintPreviewDialog : public QDialog {
  Q_OBJECT
 public:
  // merge may be null (fields show their names); records is the view's
  // record count with a database (hasDatabase).
  PrintPreviewDialog(CLabelsDoc& doc, MergeSource* merge, MergeValues values, bool hasDatabase, int records,
                     const PrinterGeometry& paper, QWidget* parent = nullptr);
  ~PrintPreviewDialog() override;

  const PreviewStepper& stepper() const { return stepper_; }
  // As the job will print them: merged ZIP codes with only their digits.
  void SetZipDigitsOnly(bool on) { zipDigitsOnly_ = on; }
  bool printRequested() const { return print_; }

  QPushButton* nextButton() const { return next_; }
  QPushButton* previousButton() const { return previous_; }
  QCheckBox* oneLabelBox() const { return oneLabel_; }
  QGroupBox* rangeGroup() const { return range_; }
  QGroupBox* pagesGroup() const { return pages_; }
  QLabel* rangeFirst() const { return rangeFirst_; }
  QLabel* rangeSecond() const { return rangeSecond_; }
  QWidget* area() const { return area_; }

  // Draws what the area shows into an image of its size (also its paint).
  QImage Render(QSize size);

 private:
  void Step(bool forward);
  void ShowState();

  CLabelsDoc& doc_;
  MergeSource* merge_;
  bool zipDigitsOnly_ = false;
  MergeValues values_;
  PrinterGeometry paper_;
  PreviewStepper stepper_;
  bool print_ = false;
  QWidget* area_;
  QPushButton* next_;
  QPushButton* previous_;
  QCheckBox* oneLabel_;
  QLabel* oneLabelText_;
  QGroupBox* range_;
  QLabel* rangeFirstCaption_;
  QLabel* rangeSecondCaption_;
  QLabel* rangeFirst_;
  QLabel* rangeSecond_;
  QGroupBox* pages_;
  QLabel* pageNumber_;
  QLabel* pageCount_;
};

}  // namespace kartello::app
