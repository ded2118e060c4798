/*
 * Two modal dialogs edit settings kept in the database header. The data entry dialog works on a
 * copy: its tabs are filled from the copy, signal handlers change the copy or other tabs, and OK
 * writes the widgets into the copy before it replaces the live header. Cancel drops the copy, so
 * the live header stays as it was. The default date has to stay in step with the date convention
 * it is shown in, and the Fast Fill buttons may rearrange the field order. The preferences dialog
 * edits one flag straight in the live header.
 */
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "dbwin/DbEngine.h"
#include "database/DbStrings.h"
#include "database/Fields.h"
#include "dbwin/CFilteredEdit.h"
#include "dbwin/DbDialogs.h"
#include "dbwin/FieldGrid.h"
#include "engine/Cp1252.h"
#include "platform/Clock.h"

namespace kartello::app {

namespace {

// Byte offsets into the header. The field order takes 20 entries of two bytes, 78 to 117; default
// texts take 64 bytes each.
constexpr int kConventionAt = 56;
constexpr int kDefaultDataAt = 2016;
constexpr int kOrderAt = 78;
constexpr int kFastFillModeAt = 3960;
constexpr int kFieldDataRole = Qt::UserRole;


// An entry of the field order list: the field's name, grey when Tab skips it.
void ShowEntry(QListWidgetItem* item, int entry) {
  // An entry is the field index plus one, negative when skipped: 3 is field 2, -3 is the same
  // field skipped. Adding one lets field 0 carry a sign.
  const int field = std::abs(entry) - 1;
  item->setText(FromEngine(db::FieldName(field, true, false)) + (entry < 0 ? "  (skipped)" : ""));
  item->setForeground(entry < 0 ? Qt::gray : Qt::black);
  // The signed entry stays with the item through a drag; OK reads the order from here and not from
  // the text.
  item->setData(kFieldDataRole, entry);
}

}  // namespace

bool RunDataEntryOptions(QWidget* parent, db::DatabaseDocument& doc) {
  db::DbHeader work = doc.db().header();  // the working copy
  QDialog dialog(parent);
  dialog.setWindowTitle("Data Entry Options");
  auto* tabs = new QTabWidget(&dialog);

  auto* defaults = new FieldGrid(&dialog, 63, true);
  const bool wasInternational = work.International();
  for (int f = 0; f < db::kFormFields; ++f) {
    const std::string value = work.DefaultValue(f);
    defaults->edit(f)->setText(FromEngine(f == db::kDate ? db::DateForDisplay(value, wasInternational) : value));
  }
  tabs->addTab(defaults, "  Default Data  ");

  auto* orderPage = new QWidget(&dialog);
  auto* orderLayout = new QVBoxLayout(orderPage);
  orderLayout->addWidget(new QLabel("Drag the Fields into the Sequence You Prefer for Entry.", orderPage));
  orderLayout->addWidget(new QLabel("Double-click a field you Want to Skip.", orderPage));
  auto* order = new QListWidget(orderPage);
  order->setDragDropMode(QAbstractItemView::InternalMove);
  for (int k = 0; k < 20; ++k) ShowEntry(new QListWidgetItem(order), work.I16(kOrderAt + 2 * k));
  // Negating the entry toggles the skip mark and keeps the field: 5 becomes -5, then 5 again.
  QObject::connect(order, &QListWidget::itemDoubleClicked, &dialog,
                   [](QListWidgetItem* item) { ShowEntry(item, -item->data(kFieldDataRole).toInt()); });
  orderLayout->addWidget(order);
  tabs->addTab(orderPage, "  Field Order  ");

  auto* verifyPage = new QWidget(&dialog);
  auto* verifyLayout = new QVBoxLayout(verifyPage);
  auto* domestic = new QRadioButton("Domestic", verifyPage);
  auto* international = new QRadioButton("International", verifyPage);
  (wasInternational ? international : domestic)->setChecked(true);
  verifyLayout->addWidget(domestic);
  verifyLayout->addWidget(international);
  verifyLayout->addStretch(1);
  tabs->addTab(verifyPage, "  Verification  ");
  // The default date follows the convention chosen on the verification page.
  bool shownInternational = wasInternational;
  // shownInternational names the convention the date text is written in now, which may lag behind
  // the radio button until a tab changes. The text is converted from the one to the other, then
  // the variable follows.
  QObject::connect(tabs, &QTabWidget::currentChanged, &dialog, [&, defaults, international] {
    const bool now = international->isChecked();
    defaults->SetInternational(now);
    if (now == shownInternational) return;
    CFilteredEdit* date = defaults->edit(db::kDate);
    date->setText(FromEngine(db::ReconvertDate(ToEngine(date->text()), shownInternational, now, Clock().Today())));
    shownInternational = now;
  });

  auto* fillPage = new QWidget(&dialog);
  auto* fillLayout = new QVBoxLayout(fillPage);
  auto* onCommand = new QRadioButton("Fast Fill only on command", fillPage);
  auto* always = new QRadioButton("Always fast fill automatically", fillPage);
  (work.I32(kFastFillModeAt) == 1 ? always : onCommand)->setChecked(true);
  fillLayout->addWidget(onCommand);
  fillLayout->addWidget(always);
  fillLayout->addStretch(1);
  tabs->addTab(fillPage, "  Fast Fill  ");
  // The entry a field holds in the order list, and a swap of two entries.
  auto entryOf = [order](int field) {
    // Compared without the sign, so a skipped field is found too.
    for (int k = 0; k < order->count(); ++k)
      if (std::abs(order->item(k)->data(kFieldDataRole).toInt()) == field + 1) return k;
    return -1;
  };
  // Both entries keep their signs, so a skip mark travels with its field and no field is lost or
  // doubled.
  auto moveTo = [order, entryOf](int field, int k) {
    const int from = entryOf(field);
    if (from < 0 || from == k) return;
    const int a = order->item(from)->data(kFieldDataRole).toInt(), b = order->item(k)->data(kFieldDataRole).toInt();
    ShowEntry(order->item(from), b);
    ShowEntry(order->item(k), a);
  };
  QObject::connect(always, &QRadioButton::clicked, &dialog, [&work, entryOf, moveTo] {
    // Automatic filling puts the working copy in plain last name order: the second and third keys
    // are cleared with -1 and bulk-mail order is turned off. The view itself is rebuilt after OK,
    // when the sort is found to differ.
    if (work.SortField(0) != db::kLastName) {
      work.SetSortField(0, db::kLastName);
      work.SetSortField(1, -1);
      work.SetSortField(2, -1);
      work.SetBulkMailMode(0);
    }
    if (entryOf(db::kLastName) == 0 || !db::AskDb(db::kMsgFastFillOrder)) return;
    int k = 0;
    // Positions are filled from the front, so a later swap does not disturb an earlier one. First
    // name, title, last name becomes last name, title, first name after the first swap, then last
    // name, first name, title after the second.
    for (int field : {db::kLastName, db::kFirstName, db::kTitle, db::kCompany, db::kAddress1}) moveTo(field, k++);
  });
  QObject::connect(onCommand, &QRadioButton::clicked, &dialog, [moveTo] { moveTo(db::kFirstName, 0); });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(tabs);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;

  const bool nowInternational = international->isChecked();
  work.SetU8(kConventionAt, nowInternational ? 1 : 0);
  for (int f = 0; f < db::kFormFields; ++f) {
    std::string value = ToEngine(defaults->edit(f)->text());
    // OK pressed on the Verification page leaves the date text unconverted, so it is read by the
    // convention it is shown in, not by the one just chosen.
    if (f == db::kDate) value = db::StoredDate(value, shownInternational, Clock().Today());
    // Field 2 starts at 2016 + 128 = 2144. The cut to 63 characters leaves one byte of the 64-byte
    // slot free.
    work.SetText(kDefaultDataAt + 64 * f, 64, value.substr(0, 63));
  }
  for (int k = 0; k < 20 && k < order->count(); ++k)
    work.SetI16(kOrderAt + 2 * k, static_cast<std::int16_t>(order->item(k)->data(kFieldDataRole).toInt()));
  work.SetI32(kFastFillModeAt, always->isChecked() ? 1 : 0);
  const db::DbHeader& was = doc.db().header();
  // This has to be worked out before the assignment below, because "was" refers to the live header
  // that gets replaced.
  const bool resort = work.SortField(0) != was.SortField(0) || work.SortField(1) != was.SortField(1) ||
                      work.SortField(2) != was.SortField(2) || work.BulkMailMode() != was.BulkMailMode();
  doc.StoreForm();
  doc.db().header() = work;
  // The rebuild needs the new sort fields in the live header, so it follows the assignment; the
  // record is shown last.
  if (resort) doc.db().RebuildView(false);
  doc.ShowRecord();
  return true;
}

void RunPreferences(QWidget* parent, db::DatabaseDocument& doc) {
  QDialog dialog(parent);
  dialog.setWindowTitle("Preferences");
  auto* box = new QCheckBox("Delete the Index file after a database closing", &dialog);
  box->setChecked(doc.db().header().DeleteIndexAtClose());
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(box);
  layout->addWidget(buttons);
  if (dialog.exec() == QDialog::Accepted) doc.db().header().SetDeleteIndexAtClose(box->isChecked());
}

}  // namespace kartello::app
