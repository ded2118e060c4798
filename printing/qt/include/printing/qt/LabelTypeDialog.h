#pragma once

#include <QDialog>
#include <QDoubleSpinBox>
#include <array>
#include <memory>
#include <string>

#include "printing/CDBLabel.h"
#include "printing/LabelType.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kartello::qt {

class LabelSheetPreview;

// A length field: shows values compactly ("189", "2.625") and reports spin
// clicks separately from typing, so that only a changed field is stored.
class LengthSpinBox : public QDoubleSpinBox {
  Q_OBJECT
 public:
  using QDoubleSpinBox::QDoubleSpinBox;
  QString textFromValue(double value) const override;
  void stepBy(int steps) override;
 signals:
  void stepped();
};

// "Label Type": edits one label type in place. Catalogue mode (from "Select
// a Label") types the name; document mode (Label Setup) hides the category
// and offers the catalogue's names in a combo, each choice copying that
// whole type into the dialog.
class LabelTypeDialog : public QDialog {
  Q_OBJECT
 public:
  enum class Mode { kCatalogue, kDocument };
  // The length fields in their order in the record.
  enum Length { kWidth, kHeight, kTop, kLeft, kVertical, kHorizontal, kCorner, kLengthCount };

  // cataloguePath is used in document mode only.
  LabelTypeDialog(const LabelType& type, Mode mode, const std::string& cataloguePath = {},
                  QWidget* parent = nullptr);
  ~LabelTypeDialog() override;

  // The edited record (the name is stored on OK).
  const LabelType& record() const { return record_; }

  // For tests and callers that lay the dialog out differently.
  LengthSpinBox* lengthField(Length which) const { return lengths_[which]; }
  QSpinBox* acrossField() const { return across_; }
  QSpinBox* downField() const { return down_; }
  QComboBox* unitsCombo() const { return units_; }
  QComboBox* categoryCombo() const { return category_; }
  QLineEdit* nameEdit() const { return nameEdit_; }
  QComboBox* nameCombo() const { return nameCombo_; }
  QPushButton* okButton() const { return ok_; }
  LabelSheetPreview* preview() const { return preview_; }

  void accept() override;

 private:
  void ShowAll();
  void StoreLength(int which);
  void StoreCounts();
  void UnitsChanged(int index);
  void NameChosen(int index);
  void UpdateOk();
  QString NameText() const;

  LabelType record_;
  Mode mode_;
  std::unique_ptr<CDBLabel> catalogue_;  // document mode, while open
  std::array<LengthSpinBox*, kLengthCount> lengths_{};
  std::array<bool, kLengthCount> edited_{};
  QSpinBox* across_ = nullptr;
  QSpinBox* down_ = nullptr;
  QComboBox* units_ = nullptr;
  QComboBox* category_ = nullptr;
  QLabel* categoryLabel_ = nullptr;
  QLineEdit* nameEdit_ = nullptr;
  QComboBox* nameCombo_ = nullptr;
  QPushButton* ok_ = nullptr;
  LabelSheetPreview* preview_ = nullptr;
  bool showing_ = false;
};

}  // namespace kartello::qt
