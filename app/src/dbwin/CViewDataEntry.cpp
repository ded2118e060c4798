/*
 * Shows the form of a database document in a grid of field edits and a block of category boxes,
 * and sends what the user types or clicks straight back to that document. ShowRecord and
 * RefreshLabels carry data from the document to the controls; the connections made in the
 * constructor carry it the other way and then signal the change. Fields count from 0 and
 * categories from 1, so category c sits at index c - 1.
 */
#include "dbwin/CViewDataEntry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>

#include "dbwin/DbEngine.h"
#include "database/Fields.h"
#include "dbwin/CFilteredEdit.h"
#include "dbwin/DbDialogs.h"
#include "dbwin/FieldGrid.h"
#include "engine/Cp1252.h"

namespace kartello::app {

CViewDataEntry::CViewDataEntry(db::DatabaseDocument& doc, QWidget* parent)
    : QWidget(parent), doc_(doc), grid_(new FieldGrid(this, 0, true)) {
  for (int f = 0; f < db::kFormFields; ++f) {
    CFilteredEdit* edit = grid_->edit(f);
    edit->SetDataEntryMode(true);
    connect(edit, &CFilteredEdit::navigationKey, this, [this, f](int key, Qt::KeyboardModifiers mods) {
      if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        doc_.CompleteKeyField(f);  // a fast-filled name taken whole
        // The completion happens in the document, so text and hint are read back before the focus
        // moves on.
        grid_->edit(f)->setText(FromEngine(doc_.FormText(f)));
        grid_->edit(f)->SetHint(FromEngine(doc_.Hint(f)));
        MoveInOrder(f, key == Qt::Key_Backtab || (mods & Qt::ShiftModifier));
      }
      else
        emit navigationKey(key, mods);
    });
    connect(edit, &CFilteredEdit::textChangedByUser, this, [this, f](const QString& text) {
      // Read before EditField, because an edit can end a fast fill as well as start one, and
      // either way the other controls are out of date.
      const bool wasFilled = doc_.fastFillDone();
      doc_.EditField(f, cp1252::FromUtf8(text.toStdString()));
      // A lookup (or the way back from one) shows another record.
      if (wasFilled || doc_.fastFillDone()) emit recordChanged();
      emit edited();
    });
  }
  auto* group = new QGroupBox("Categories", this);
  auto* boxes = new QGridLayout(group);
  for (int c = 1; c <= db::kCategoryCount; ++c) {
    auto* box = new QCheckBox(group);
    // A click toggles the box without taking the cursor from the field.
    box->setFocusPolicy(Qt::NoFocus);
    categories_[static_cast<std::size_t>(c - 1)] = box;
    // Two columns filled row by row: category 3 lands in row 1, column 0, and category 4 beside
    // it.
    boxes->addWidget(box, (c - 1) / 2, (c - 1) % 2);
    // clicked comes only from the user; setChecked in ShowRecord does not raise it, so filling the
    // form writes nothing back.
    connect(box, &QCheckBox::clicked, this, [this, c](bool on) {
      doc_.SetCategory(c, on);
      emit edited();
    });
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_);
  layout->addWidget(group);
  layout->addStretch(1);
  RefreshLabels();
}

void CViewDataEntry::RefreshLabels() {
  const bool international = doc_.International();
  grid_->SetInternational(international);
  // This database's own names: the field table holds those of the active one,
  // which may be another database's while this window is being made.
  const std::array<std::string, db::kUserFieldCount> names = doc_.UserFieldNames();
  std::array<QString, db::kUserFieldCount> labels;
  for (std::size_t n = 0; n < names.size(); ++n)
    labels[n] = names[n].empty() ? QString("UserField%1").arg(n + 1) : FromEngine(names[n]);
  grid_->SetUserNames(labels);
  for (int c = 1; c <= db::kCategoryCount; ++c) categories_[static_cast<std::size_t>(c - 1)]->setText(CategoryLabel(doc_, c));
}

void CViewDataEntry::ShowRecord() {
  // The switch is static, not tied to one edit, so each path out of here has to turn it on again.
  CFilteredEdit::SuspendVerification(true);
  for (int f = 0; f < db::kFormFields; ++f) {
    CFilteredEdit* edit = grid_->edit(f);
    // The field being typed into keeps its caret.
    const QString text = FromEngine(doc_.FormText(f));
    if (edit->text() != text) edit->setText(text);
    edit->SetHint(FromEngine(doc_.Hint(f)));
  }
  const std::uint16_t bits = doc_.FormCategories();
  // Bit c - 1 stands for category c: bits of 0x0005 check boxes 1 and 3.
  for (int c = 1; c <= db::kCategoryCount; ++c)
    categories_[static_cast<std::size_t>(c - 1)]->setChecked((bits >> (c - 1)) & 1u);
  CFilteredEdit::SuspendVerification(false);
}

CFilteredEdit* CViewDataEntry::field(int n) const { return grid_->edit(n); }

void CViewDataEntry::FocusField(int field) {
  // MoveInOrder passes its result through here unchecked, so a number outside the form leaves the
  // focus where it is.
  if (field < 0 || field >= db::kFormFields) return;
  CFilteredEdit* edit = grid_->edit(field);
  edit->setFocus(Qt::TabFocusReason);
  edit->selectAll();
}

int CViewDataEntry::FocusedField() const {
  for (int f = 0; f < db::kFormFields; ++f)
    if (grid_->edit(f)->hasFocus()) return f;
  return -1;
}

void CViewDataEntry::MoveInOrder(int from, bool backward) {
  FocusField(db::NextEntryField(doc_.EntryOrderOf(), from, backward));
}

}  // namespace kartello::app
