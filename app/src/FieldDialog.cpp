/*
 * Builds a form over the values shared by the selected frames and turns the user's changes into a
 * FieldEdit. Each Add method for a field makes a widget, fills it from the summary and stores a
 * collector in collect_; Edit later runs the collectors in that order over a copy of the summary's
 * values. A "touched" property, set only by user signals, separates real changes from values the
 * dialog filled in itself. The changed signal makes the samples call Edit again, so they preview
 * just what would be returned. Finish comes last, after the rows are added.
 */
#include "FieldDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace kartello::app {

using labeltools::FieldEdit;
using labeltools::FrameField;
using labeltools::Unit;

FieldDialog::FieldDialog(const QString& title, const labeltools::SelectionSummary& summary, QWidget* parent)
    : QDialog(parent), summary_(summary), form_(new QFormLayout(this)) {
  setWindowTitle(title);
  // Frames that disagree on the unit open in points.
  unit_ = summary.common[labeltools::kDialogUnits] ? labeltools::UnitFromStored(int(summary.values[labeltools::kDialogUnits]))
                                                    : Unit::Points;
}

double FieldDialog::Scale() const { return labeltools::PointsPerUnit(unit_); }

namespace {

// Numbers are shown and read the same way in every locale.
QString Shown(double v) { return QString::number(v, 'g', 8); }

}  // namespace

// Shows (value - offset) / scale and, for lengths, reverses it on collection. At 72 points to the
// inch, a value of 90 with offset 18 shows as 1 inch; typing 2 stores 144 + 18 = 162.
QLineEdit* FieldDialog::AddNumber(const QString& label, FrameField field, double low, double high,
                                  bool lengthInUnits, double offset) {
  auto* box = new QLineEdit(this);
  box->setObjectName(label);
  const double scale = lengthInUnits ? Scale() : 1.0;
  // A value that differs among the frames shows empty.
  if (summary_.common[field]) box->setText(Shown((summary_.values[field] - offset) / scale));
  box->setProperty("touched", false);
  connect(box, &QLineEdit::textEdited, this, [this, box] {
    box->setProperty("touched", true);
    emit changed();
  });
  form_->addRow(label, box);
  numbers_.push_back({box, field, lengthInUnits, offset});
  // The collector reads unit_ when it runs, not when the row is made, so it matches the unit the
  // box shows after a switch. Text that parses to no number sets nothing, and the frames keep
  // their values.
  collect_.push_back([this, box, field, lengthInUnits, offset, low, high](FieldEdit& edit) {
    // A disabled field (such as the offsets under "Scale With Box") is not applied.
    if (!box->property("touched").toBool() || !box->isEnabled()) return;
    if (lengthInUnits) {
      if (auto typed = labeltools::ParseNumber(box->text().toStdString(), -1e6, 1e6))
        edit.Set(field, labeltools::ToPoints(*typed, unit_) + offset);
    } else if (auto typed = labeltools::ParseNumber(box->text().toStdString(), low, high)) {
      edit.Set(field, *typed);
    }
  });
  return box;
}

// With inverted set, a stored 0 shows as ticked, and unticking the box stores 1. The third state
// is offered only when the frames differ, so the user can return to it and leave them alone.
QCheckBox* FieldDialog::AddFlag(const QString& label, FrameField field, bool inverted) {
  auto* box = new QCheckBox(label, this);
  box->setTristate(!summary_.common[field]);
  if (!summary_.common[field]) box->setCheckState(Qt::PartiallyChecked);
  else box->setChecked((summary_.values[field] != 0) != inverted);
  form_->addRow(box);
  collect_.push_back([box, field, inverted](FieldEdit& edit) {
    // Indeterminate leaves each frame's own value.
    if (box->checkState() == Qt::PartiallyChecked || !box->isEnabled()) return;
    const bool on = box->isChecked() != inverted;
    // The property is not set until the first click, and an unset property reads as false.
    if (box->property("touched").toBool()) edit.Set(field, on ? 1 : 0);
  });
  connect(box, &QCheckBox::clicked, this, [this, box] {
    box->setProperty("touched", true);
    emit changed();
  });
  return box;
}

QComboBox* FieldDialog::AddList(const QString& label, FrameField field, const QStringList& rows,
                                const std::vector<int>& values) {
  auto* list = new QComboBox(this);
  list->setObjectName(label);
  list->addItems(rows);
  // addItems selects the first row by itself. Clearing that leaves the list blank when the frames
  // differ or the stored value is not among values.
  list->setCurrentIndex(-1);
  if (summary_.common[field])
    for (std::size_t i = 0; i < values.size(); ++i)
      if (values[i] == int(summary_.values[field])) list->setCurrentIndex(int(i));
  form_->addRow(label, list);
  connect(list, &QComboBox::activated, this, [this, list] {
    list->setProperty("touched", true);
    emit changed();
  });
  // The values are captured by copy, since the caller's vector may be gone when Edit runs. With
  // values {0, 2, 4}, row 1 stores 2.
  collect_.push_back([list, field, values](FieldEdit& edit) {
    const int row = list->currentIndex();
    if (list->property("touched").toBool() && list->isEnabled() && row >= 0 && row < int(values.size()))
      edit.Set(field, values[row]);
  });
  return list;
}

QComboBox* FieldDialog::AddChoiceNumber(const QString& label, FrameField field, double low, double high,
                                        const QStringList& choices) {
  auto* list = new QComboBox(this);
  list->setObjectName(label);
  list->setEditable(true);
  // Without this, pressing Enter would add the typed text to the list of choices.
  list->setInsertPolicy(QComboBox::NoInsert);
  list->addItems(choices);
  list->lineEdit()->setObjectName(label);
  list->setCurrentIndex(-1);
  list->setEditText(summary_.common[field] ? Shown(summary_.values[field]) : QString());
  auto touch = [this, list] {
    list->setProperty("touched", true);
    emit changed();
  };
  // Typing and picking a row arrive as different signals, so both must mark the field. The
  // setEditText call above triggers neither.
  connect(list->lineEdit(), &QLineEdit::textEdited, this, touch);
  connect(list, &QComboBox::activated, this, touch);
  form_->addRow(label, list);
  collect_.push_back([list, field, low, high](FieldEdit& edit) {
    if (!list->property("touched").toBool() || !list->isEnabled()) return;
    // "30%" reads as 30.
    QString text = list->currentText();
    text.remove('%');
    if (auto typed = labeltools::ParseNumber(text.toStdString(), low, high)) edit.Set(field, *typed);
  });
  return list;
}

// The collector runs on each Edit call with no touched or enabled test, so it must decide for
// itself whether to set anything.
void FieldDialog::AddRow(const QString& label, QWidget* widget, std::function<void(FieldEdit&)> collect) {
  form_->addRow(label, widget);
  collect_.push_back(std::move(collect));
}

QLabel* FieldDialog::AddSample(const QString& label, std::function<QPixmap(const labeltools::FieldValues&)> draw) {
  auto* sample = new QLabel(this);
  sample->setObjectName(label);
  sample->setFrameShape(QFrame::Box);
  form_->addRow(label, sample);
  // Edit starts from the summary's values, so draw gets a full set even when nothing was touched.
  auto redraw = [this, sample, draw] { sample->setPixmap(draw(Edit().values)); };
  connect(this, &FieldDialog::changed, sample, redraw);
  return sample;
}

void FieldDialog::AddHeading(const QString& text) { form_->addRow(new QLabel(text, this)); }

QComboBox* FieldDialog::AddUnits() {
  units_ = new QComboBox(this);
  units_->setObjectName("Units :");
  units_->addItems({"Points", "Inches", "Centimeters", "Picas"});
  // Rows follow the Unit values, which start at 1. Selecting the row before connecting keeps this
  // first choice from converting anything.
  units_->setCurrentIndex(static_cast<int>(unit_) - 1);
  form_->addRow("Units :", units_);
  connect(units_, &QComboBox::currentIndexChanged, this, [this](int row) {
    // The old scale must be read before unit_ changes. From points to inches, a shown 36 becomes
    // 36 * 1 / 72 = 0.5. setText leaves "touched" as it was, so a field that was only converted is
    // not applied and its rounding to eight digits never reaches the frames.
    const double oldScale = Scale();
    unit_ = static_cast<Unit>(row + 1);
    for (const Number& n : numbers_) {
      if (!n.lengthInUnits) continue;
      if (auto shown = labeltools::ParseNumber(n.box->text().toStdString(), -1e9, 1e9))
        n.box->setText(Shown(*shown * oldScale / Scale()));
    }
  });
  // The unit goes into the edit even if the user never opened the list.
  collect_.push_back([this](FieldEdit& edit) { edit.Set(labeltools::kDialogUnits, static_cast<int>(unit_)); });
  return units_;
}

void FieldDialog::Finish() {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form_->addRow(buttons);
  emit changed();  // the samples are drawn once every row is in place
}

// Collectors run in the order their rows were added, so if two set the same field, the later one
// wins.
FieldEdit FieldDialog::Edit() const {
  FieldEdit edit;
  edit.values = summary_.values;
  for (const auto& c : collect_) c(edit);
  return edit;
}

}  // namespace kartello::app
