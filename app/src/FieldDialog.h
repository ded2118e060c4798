#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "labeltools/ObjectAttributes.h"

class QComboBox;
class QLineEdit;
class QFormLayout;
class QCheckBox;

namespace kartello::app {

// A dialog of labelled fields over the selection summary: a value that
// differs among the frames shows empty, unselected or indeterminate, and
// only the fields the user touched come back in the edit.
class FieldDialog : public QDialog {
  Q_OBJECT

 public:
  FieldDialog(const QString& title, const labeltools::SelectionSummary& summary, QWidget* parent);

  // A number in points shown in the chosen unit when lengthInUnits is set;
  // offset is subtracted for showing (origins relative to the label).
  QLineEdit* AddNumber(const QString& label, labeltools::FrameField field, double low, double high,
                            bool lengthInUnits = false, double offset = 0);
  QCheckBox* AddFlag(const QString& label, labeltools::FrameField field, bool inverted = false);
  // A list whose row i stands for values[i].
  QComboBox* AddList(const QString& label, labeltools::FrameField field, const QStringList& rows,
                     const std::vector<int>& values);
  // The "Units :" list; changing it converts the shown lengths in place.
  QComboBox* AddUnits();
  // Adds OK and Cancel.
  void Finish();

  labeltools::FieldEdit Edit() const;

 private:
  struct Number {
    QLineEdit* box;
    labeltools::FrameField field;
    bool lengthInUnits;
    double offset;
  };
  double Scale() const;

  labeltools::SelectionSummary summary_;
  QFormLayout* form_;
  std::vector<Number> numbers_;
  std::vector<std::function<void(labeltools::FieldEdit&)>> collect_;
  labeltools::Unit unit_ = labeltools::Unit::Points;
  QComboBox* units_ = nullptr;
};

}  // namespace kartello::app
