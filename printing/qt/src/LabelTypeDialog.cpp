/*
 * Edits a private copy of a label type and keeps the fields, the record and the preview in step.
 * The record holds lengths in inches, while the fields show them in the record's unit, so ShowAll
 * converts one way and StoreLength the other. A length goes back into the record only if the user
 * changed its field, which keeps untouched values free of rounding. Counts, category and unit are
 * stored as they change, but the name only in accept.
 */
#include "printing/qt/LabelTypeDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "engine/Cp1252.h"
#include "printing/qt/LabelSheetPreview.h"

namespace kartello::qt {

namespace {

// Names in label records are in code page 1252, so they are converted for display here and
// converted back in accept.
QString FromEngine(const std::string& text) { return QString::fromStdString(cp1252::ToUtf8(text)); }

// The largest length a label document holds, in inches (16-bit points).
constexpr double kMaxInches = 32767.0 / 72.0;

// The order must match the Length enumeration, because the same index picks the field, its edited
// flag and the member here. The pointer leads into the record passed in.
double* LengthOf(LabelType& t, int which) {
  double* all[] = {&t.width, &t.height, &t.top, &t.left, &t.vertical, &t.horizontal, &t.corner};
  return all[which];
}

}  // namespace

QString LengthSpinBox::textFromValue(double value) const {
  return QLocale::c().toString(value, 'g', 10);
}

void LengthSpinBox::stepBy(int steps) {
  // The base class steps first, so that the value is already the new one when the slot behind
  // stepped stores it.
  QDoubleSpinBox::stepBy(steps);
  emit stepped();
}

LabelTypeDialog::LabelTypeDialog(const LabelType& type, Mode mode, const std::string& cataloguePath,
                                 QWidget* parent)
    : QDialog(parent), record_(type), mode_(mode) {
  setWindowTitle("Label Type");
  auto* form = new QFormLayout;

  // If the catalogue cannot be opened and loaded, catalogue_ stays null and the name becomes a
  // plain text field. Exactly one of nameCombo_ and nameEdit_ therefore exists, which NameText
  // relies on.
  if (mode_ == Mode::kDocument) {
    auto catalogue = std::make_unique<CDBLabel>();
    if (catalogue->Open(cataloguePath) && catalogue->Load()) catalogue_ = std::move(catalogue);
  }
  if (catalogue_) {
    nameCombo_ = new QComboBox;
    nameCombo_->setEditable(true);
    nameCombo_->setObjectName("name1459");
    // Entries are added in catalogue order over all categories, so the combo's index is also the
    // index NameChosen passes to Get.
    for (int i = 0; i < catalogue_->Count(0); ++i)
      nameCombo_->addItem(FromEngine(catalogue_->Get(i, 0)->Name()));
    // Adding entries makes the first one current; this undoes it before the record's own name is
    // shown.
    nameCombo_->setCurrentIndex(-1);
    nameCombo_->setEditText(FromEngine(record_.Name()));
    nameCombo_->lineEdit()->setMaxLength(static_cast<int>(LabelType::kMaxNameLength));
    connect(nameCombo_, &QComboBox::activated, this, &LabelTypeDialog::NameChosen);
    // Connected only after the text is set, because UpdateOk uses ok_, which is created further
    // down.
    connect(nameCombo_, &QComboBox::editTextChanged, this, [this] { UpdateOk(); });
    form->addRow("Label format name :", nameCombo_);
  } else {
    nameEdit_ = new QLineEdit(FromEngine(record_.Name()));
    nameEdit_->setObjectName("name1022");
    nameEdit_->setMaxLength(static_cast<int>(LabelType::kMaxNameLength));
    connect(nameEdit_, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    form->addRow("Label format name :", nameEdit_);
  }

  category_ = new QComboBox;
  for (int i = 0; i < kLabelCategoryCount; ++i) category_->addItem(GetLabelCategory(i).name);
  // The signal comes only from a choice by the user, not from setCurrentIndex in ShowAll.
  // Categories in the record count from 1, so the combo's first entry is stored as 1.
  connect(category_, &QComboBox::activated, this, [this](int index) { record_.category = index + 1; });
  categoryLabel_ = new QLabel("Change Category :");
  form->addRow(categoryLabel_, category_);
  if (mode_ == Mode::kDocument) {
    categoryLabel_->hide();
    category_->hide();
  }

  for (int i = 0; i < kLengthCount; ++i) {
    auto* box = new LengthSpinBox;
    // The field rounds to six decimals: a third of an inch would come back as 0.333333. The edited
    // flags keep such rounding out of values the user did not touch.
    box->setDecimals(6);
    box->setSingleStep(0.01);
    box->setKeyboardTracking(false);
    lengths_[i] = box;
    // A step marks the field and stores it at once. Typing only marks it, and the value is stored
    // when editing ends; setValue from the program does neither.
    connect(box, &LengthSpinBox::stepped, this, [this, i] {
      edited_[i] = true;
      StoreLength(i);
    });
    connect(box->findChild<QLineEdit*>(), &QLineEdit::textEdited, this, [this, i] { edited_[i] = true; });
    connect(box, &QDoubleSpinBox::editingFinished, this, [this, i] { StoreLength(i); });
  }
  across_ = new QSpinBox;
  down_ = new QSpinBox;
  for (QSpinBox* box : {across_, down_}) {
    box->setRange(1, 100);
    // Without tracking, typing 12 reports 12 once instead of 1 and then 12.
    box->setKeyboardTracking(false);
    connect(box, &QSpinBox::valueChanged, this, [this] { StoreCounts(); });
  }
  units_ = new QComboBox;
  for (int i = 0; i < kMeasureUnitCount; ++i) units_->addItem(GetMeasureUnit(i).singular);
  connect(units_, &QComboBox::activated, this, &LabelTypeDialog::UnitsChanged);

  auto group = [](const char* title, std::initializer_list<std::pair<const char*, QWidget*>> rows) {
    auto* box = new QGroupBox(title);
    auto* layout = new QFormLayout(box);
    for (const auto& [label, field] : rows) layout->addRow(label, field);
    return box;
  };
  auto* fields = new QVBoxLayout;
  fields->addLayout(form);
  fields->addWidget(group("Dimensions", {{"Width :", lengths_[kWidth]},
                                          {"Height :", lengths_[kHeight]},
                                          {"Round Corners :", lengths_[kCorner]}}));
  fields->addWidget(group("Margins", {{"Top :", lengths_[kTop]}, {"Left :", lengths_[kLeft]}}));
  fields->addWidget(group("Spacing", {{"Horizontal :", lengths_[kHorizontal]},
                                       {"Vertical :", lengths_[kVertical]}}));
  auto* counts = new QFormLayout;
  counts->addRow("Across :", across_);
  counts->addRow("Down :", down_);
  counts->addRow("Units :", units_);
  fields->addLayout(counts);

  // The preview sits over a frame, inset by 2 pixels.
  auto* frame = new QFrame;
  frame->setFrameShape(QFrame::Box);
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->setContentsMargins(2, 2, 2, 2);
  preview_ = new LabelSheetPreview;
  preview_->setPaper(DefaultPrinterPaper());
  preview_->setMinimumSize(200, 250);
  frameLayout->addWidget(preview_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &LabelTypeDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &LabelTypeDialog::reject);

  auto* top = new QHBoxLayout;
  top->addLayout(fields);
  top->addWidget(frame, 1);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(top);
  outer->addWidget(buttons);

  // Needs all the widgets above, since it writes to each of them; the same holds for UpdateOk and
  // its button.
  ShowAll();
  UpdateOk();
}

LabelTypeDialog::~LabelTypeDialog() = default;

// Shows every field in the record's unit. The ranges keep every value one a
// label document can hold and the catalogue will read back.
void LabelTypeDialog::ShowAll() {
  // Setting across_ fires StoreCounts, which would copy the old value of down_ into the record
  // before down_ has been updated. The flag holds that back.
  showing_ = true;
  int unit = std::clamp(record_.units, 0, kMeasureUnitCount - 1);
  // The upper limit is the document's largest length, about 455.1 inches, in the current unit, but
  // never more than 10000.
  const double top = std::min(10000.0, InchesToUnit(kMaxInches, unit));
  for (int i = 0; i < kLengthCount; ++i) {
    LengthSpinBox* box = lengths_[i];
    // The range comes before the value, because setValue clamps to the range in force and the old
    // one belongs to the previous unit. Width and height may not reach zero, while margins,
    // spacing and corners may.
    box->setRange(i == kWidth || i == kHeight ? 0.01 : 0.0, top);
    box->setValue(InchesToUnit(*LengthOf(record_, i), unit));
    edited_[i] = false;
  }
  across_->setValue(record_.across);
  down_->setValue(record_.down);
  units_->setCurrentIndex(unit);
  // An unknown category leaves the combo as it is and the record unchanged.
  if (record_.category >= 1 && record_.category <= kLabelCategoryCount)
    category_->setCurrentIndex(record_.category - 1);
  preview_->setLabelType(record_);
  showing_ = false;
}

void LabelTypeDialog::StoreLength(int which) {
  // Callers may run this over all fields; those not edited since the last store are left alone.
  if (showing_ || !edited_[which]) return;
  // Typed text may not have been turned into a value yet when this is reached from accept or
  // UnitsChanged. The conversion below uses record_.units, so it must run before the unit is
  // changed.
  lengths_[which]->interpretText();
  *LengthOf(record_, which) = UnitToInches(lengths_[which]->value(), record_.units);
  edited_[which] = false;
  preview_->setLabelType(record_);
}

void LabelTypeDialog::StoreCounts() {
  if (showing_) return;
  record_.across = across_->value();
  record_.down = down_->value();
  preview_->setLabelType(record_);
}

void LabelTypeDialog::UnitsChanged(int index) {
  // A field being typed in keeps its value in the unit it was typed in.
  for (int i = 0; i < kLengthCount; ++i) StoreLength(i);
  // The lengths stay in inches, so only their display changes and switching units back and forth
  // loses nothing.
  record_.units = index;
  ShowAll();
}

void LabelTypeDialog::NameChosen(int index) {
  if (!catalogue_ || index < 0) return;
  // An editable combo can append a typed name as a new entry on Enter, so the index may have no
  // catalogue record behind it; the null test then keeps the current record.
  if (const LabelType* chosen = catalogue_->Get(index, 0)) {
    record_ = *chosen;
    // Besides showing the new values this clears the edited flags, so text pending from the
    // previous type cannot be stored into this one.
    ShowAll();
  }
  UpdateOk();
}

QString LabelTypeDialog::NameText() const {
  return nameCombo_ ? nameCombo_->currentText() : nameEdit_->text();
}

void LabelTypeDialog::UpdateOk() { ok_->setEnabled(!NameText().isEmpty()); }

void LabelTypeDialog::accept() {
  // The name is tested again because accept can be called without going through the OK button.
  if (NameText().isEmpty()) return;
  // Picks up a length still being typed before the dialog closes.
  for (int i = 0; i < kLengthCount; ++i) StoreLength(i);
  record_.SetName(cp1252::FromUtf8(NameText().toStdString()));
  QDialog::accept();
}

}  // namespace kartello::qt
