#pragma once

#include <QDialog>
#include <functional>

#include "barcodes/BarcodeSpec.h"
#include "objects/CounterSpec.h"
#include "objects/QuickAddressSpec.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// The dialogs of barcode-capable frames: barcode info, the counter's set-up
// and the QuickAddress block's set-up. Each edits a copy; the caller writes
// it back on OK.
namespace kartello::barcodeframes::qt {

class BarcodeInfoDialog : public QDialog {
  Q_OBJECT

 public:
  explicit BarcodeInfoDialog(const BarcodeSpec& spec, QWidget* parent = nullptr);
  BarcodeSpec spec() const;

  // For tests and the walk-through: the controls by their texts.
  QComboBox* symbologyBox() const { return symbology_; }
  QLineEdit* dataEdit() const { return data_; }
  QSpinBox* barWidthBox() const { return barWidth_; }
  QDoubleSpinBox* adjustBox() const { return adjust_; }
  QLabel* preview() const { return preview_; }

 private:
  void Update();  // enabling, limits and the preview after every change

  BarcodeSpec original_;
  QLineEdit* data_;
  QLabel* dataLabel_;
  QComboBox* symbology_;
  QLabel* gapLabel_;
  QComboBox* gap_;
  QComboBox* height_;
  QSpinBox* barWidth_;
  QDoubleSpinBox* adjust_;
  QCheckBox *text_, *system_, *checkChar_, *startEnd_, *checkSymbol_, *bearers_;
  QLabel* preview_;
  int shownGapFor_ = -1;
};

class CounterSpecDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CounterSpecDialog(const CounterSpec& spec, QWidget* parent = nullptr);
  CounterSpec spec() const;

 private:
  CounterSpec original_;
  QLineEdit *preamble_, *postamble_;
  QDoubleSpinBox *start_, *increment_;
  QSpinBox *repeat_, *length_;
  QRadioButton* padding_[3];
};

class QuickAddressDialog : public QDialog {
  Q_OBJECT

 public:
  // preview draws the block for a spec into the pane.
  QuickAddressDialog(const QuickAddressSpec& spec, std::function<QImage(const QuickAddressSpec&)> preview,
                     QWidget* parent = nullptr);
  QuickAddressSpec spec() const;

 private:
  void Update();

  std::function<QImage(const QuickAddressSpec&)> draw_;
  QCheckBox *eliminateSpace_, *eliminateLines_, *printBarcode_;
  QCheckBox* include_[QuickAddressSpec::kFields];
  QCheckBox* newLine_[QuickAddressSpec::kFields];
  QLabel* preview_;
};

// A barcode spec drawn as the frame defaults draw it, for previews.
QImage DrawBarcodePreview(const BarcodeSpec& spec, int scale = 1);

}  // namespace kartello::barcodeframes::qt
