#include "FieldDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <algorithm>

namespace kartello::app {

using labeltools::FieldEdit;
using labeltools::FrameField;
using labeltools::Unit;

FieldDialog::FieldDialog(const QString& title, const labeltools::SelectionSummary& summary, QWidget* parent)
    : QDialog(parent), summary_(summary), form_(new QFormLayout(this)) {
  setWindowTitle(title);
  unit_ = summary.common[labeltools::kDialogUnits] ? labeltools::UnitFromStored(int(summary.values[labeltools::kDialogUnits]))
                                                    : Unit::Points;
}

double FieldDialog::Scale() const { return labeltools::PointsPerUnit(unit_); }

namespace {

// Numbers are shown and read the same way in every locale.
QString Shown(double v) { return QString::number(v, 'g', 8); }

}  // namespace

QLineEdit* FieldDialog::AddNumber(const QString& label, FrameField field, double low, double high,
                                  bool lengthInUnits, double offset) {
  auto* box = new QLineEdit(this);
  box->setObjectName(label);
  const double scale = lengthInUnits ? Scale() : 1.0;
  // A value that differs among the frames shows empty.
  if (summary_.common[field]) box->setText(Shown((summary_.values[field] - offset) / scale));
  box->setProperty("touched", false);
  connect(box, &QLineEdit::textEdited, box, [box] { box->setProperty("touched", true); });
  form_->addRow(label, box);
  numbers_.push_back({box, field, lengthInUnits, offset});
  collect_.push_back([this, box, field, lengthInUnits, offset, low, high](FieldEdit& edit) {
    if (!box->property("touched").toBool()) return;
    if (lengthInUnits) {
      if (auto typed = labeltools::ParseNumber(box->text().toStdString(), -1e6, 1e6))
        edit.Set(field, labeltools::ToPoints(*typed, unit_) + offset);
    } else if (auto typed = labeltools::ParseNumber(box->text().toStdString(), low, high)) {
      edit.Set(field, *typed);
    }
  });
  return box;
}

QCheckBox* FieldDialog::AddFlag(const QString& label, FrameField field, bool inverted) {
  auto* box = new QCheckBox(label, this);
  box->setTristate(!summary_.common[field]);
  if (!summary_.common[field]) box->setCheckState(Qt::PartiallyChecked);
  else box->setChecked((summary_.values[field] != 0) != inverted);
  form_->addRow(box);
  collect_.push_back([box, field, inverted](FieldEdit& edit) {
    // Indeterminate leaves each frame's own value.
    if (box->checkState() == Qt::PartiallyChecked) return;
    const bool on = box->isChecked() != inverted;
    if (box->property("touched").toBool()) edit.Set(field, on ? 1 : 0);
  });
  connect(box, &QCheckBox::clicked, box, [box] { box->setProperty("touched", true); });
  return box;
}

QComboBox* FieldDialog::AddList(const QString& label, FrameField field, const QStringList& rows,
                                const std::vector<int>& values) {
  auto* list = new QComboBox(this);
  list->setObjectName(label);
  list->addItems(rows);
  list->setCurrentIndex(-1);
  if (summary_.common[field])
    for (std::size_t i = 0; i < values.size(); ++i)
      if (values[i] == int(summary_.values[field])) list->setCurrentIndex(int(i));
  form_->addRow(label, list);
  connect(list, &QComboBox::activated, list, [list] { list->setProperty("touched", true); });
  collect_.push_back([list, field, values](FieldEdit& edit) {
    const int row = list->currentIndex();
    if (list->property("touched").toBool() && row >= 0 && row < int(values.size())) edit.Set(field, values[row]);
  });
  return list;
}

QComboBox* FieldDialog::AddUnits() {
  units_ = new QComboBox(this);
  units_->setObjectName("Units :");
  units_->addItems({"Points", "Inches", "Centimeters", "Picas"});
  units_->setCurrentIndex(static_cast<int>(unit_) - 1);
  form_->addRow("Units :", units_);
  connect(units_, &QComboBox::currentIndexChanged, this, [this](int row) {
    const double oldScale = Scale();
    unit_ = static_cast<Unit>(row + 1);
    for (const Number& n : numbers_) {
      if (!n.lengthInUnits) continue;
      if (auto shown = labeltools::ParseNumber(n.box->text().toStdString(), -1e9, 1e9))
        n.box->setText(Shown(*shown * oldScale / Scale()));
    }
  });
  collect_.push_back([this](FieldEdit& edit) { edit.Set(labeltools::kDialogUnits, static_cast<int>(unit_)); });
  return units_;
}

void FieldDialog::Finish() {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form_->addRow(buttons);
}

FieldEdit FieldDialog::Edit() const {
  FieldEdit edit;
  edit.values = summary_.values;
  for (const auto& c : collect_) c(edit);
  return edit;
}

}  // namespace kartello::app
