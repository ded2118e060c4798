#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "labeltools/ObjectAttributes.h"

class QComboBox;
class QLineEdit;
class QFormLayout;
class QCheckBox;
class QLabel;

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
  // An edit with a drop-down list of usual values ("1", "2", ... or
  // "0%" ... "100%"); a typed value is held in [low, high].
  QComboBox* AddChoiceNumber(const QString& label, labeltools::FrameField field, double low, double high,
                             const QStringList& choices);
  // The "Units :" list; changing it converts the shown lengths in place.
  QComboBox* AddUnits();
  // A row of the caller's own; collect puts what it shows into the edit.
  void AddRow(const QString& label, QWidget* widget, std::function<void(labeltools::FieldEdit&)> collect);
  // A line of text between the rows.
  void AddHeading(const QString& text);
  // A preview redrawn from the shown values whenever one changes.
  QLabel* AddSample(const QString& label, std::function<QPixmap(const labeltools::FieldValues&)> draw);
  // Adds OK and Cancel.
  void Finish();

  labeltools::FieldEdit Edit() const;

 signals:
  // A shown value changed (the samples follow).
  void changed();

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
