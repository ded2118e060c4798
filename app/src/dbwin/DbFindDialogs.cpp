/*
 * Runs the dialogs that set a database's search criteria, and the one that edits the return
 * address. The search dialogs fill their controls from the record file's header and write them
 * back just before starting a find or applying a filter. Find One and Search All Fields are
 * modeless and refresh the database window themselves; the others are modal, and Cancel leaves the
 * stored values alone. Dates are stored in one form and shown in another, so they are converted on
 * the way in and on the way out.
 */
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "dbwin/DbEngine.h"
#include "database/Fields.h"
#include "database/ReturnAddress.h"
#include "dbwin/CChFrameDB.h"
#include "dbwin/CFilteredEdit.h"
#include "dbwin/DbDialogs.h"
#include "dbwin/FieldGrid.h"
#include "engine/Cp1252.h"
#include "platform/Clock.h"

namespace kartello::app {

namespace {


constexpr int kSearchTextLength = 39;

// Search texts are held as stored: the date as its 8 digits.
std::string StoredSearchText(int field, const QString& shown, bool international) {
  std::string text = ToEngine(shown);
  if (field != db::kDate || text.empty()) return text;
  std::string stored = db::StoredDate(text, international, Clock().Today());
  // An empty result means no date could be made of the text; what was typed is then kept as the
  // search text and not dropped.
  return stored.empty() ? text : stored;
}

// The way in for the three field grids, with text supplying the stored value of a field. Only the
// date is converted. The convention used here must also be the one used to read the grid back, or
// day and month could change places.
void FillFrom(FieldGrid& grid, bool international, const std::function<std::string(int)>& text) {
  for (int f = 0; f < db::kFormFields; ++f) {
    std::string t = text(f);
    grid.edit(f)->setText(FromEngine(f == db::kDate ? db::DateForDisplay(t, international) : t));
  }
}

// The modeless windows (Find One, Search All Fields) exist once per
// database window: an open one is brought forward, otherwise a new one is
// made that frees itself when closed.
QDialog* ModelessWindow(CChFrameDB& frame, QPointer<QDialog>& window, const char* title) {
  // The QPointer becomes null by itself once a closed dialog is deleted, so this test is enough to
  // tell whether one is open. The null result tells the caller there is nothing to build.
  if (window) {
    window->show();
    window->raise();
    window->activateWindow();
    return nullptr;
  }
  // The frame is the parent, so the window does not outlive the database window it works on.
  auto* dialog = new QDialog(&frame, Qt::Tool);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(title);
  return dialog;
}

}  // namespace

void ShowFindOne(CChFrameDB& frame, QPointer<QDialog>& window) {
  QDialog* dialog = ModelessWindow(frame, window, "Find One");
  if (!dialog) return;
  db::DatabaseDocument& doc = frame.document();
  auto* grid = new FieldGrid(dialog, kSearchTextLength, false);
  const bool international = doc.International();
  FillFrom(*grid, international, [&doc](int f) { return db::FindOneText(doc.db().header(), f); });
  auto* prev = new QPushButton("Prev", dialog);
  auto* next = new QPushButton("Next", dialog);
  auto* find = new QPushButton("Find", dialog);
  auto* cancel = new QPushButton("Cancel", dialog);
  find->setDefault(true);
  // The date is shown in the convention of the moment (it follows a change).
  auto store = [&doc, grid] {
    // Empty fields are stored too, so a text the user cleared does not linger in the header.
    for (int f = 0; f < db::kFormFields; ++f)
      db::SetFindOneText(doc.db().header(), f, StoredSearchText(f, grid->edit(f)->text(), doc.International()));
  };
  // The criteria go into the header before the search starts. store is captured by value because
  // the buttons use it long after this function has returned.
  auto search = [&frame, &doc, store](db::FindFrom from) {
    store();
    db::FindRecord(doc, db::FindRule::kFindOne, from);
    frame.Refresh(false);
  };
  // Find starts from kStart and closes the dialog; Next and Prev leave it open, so the user can
  // step through the matches.
  QObject::connect(find, &QPushButton::clicked, dialog, [dialog, search] {
    search(db::FindFrom::kStart);
    dialog->close();
  });
  QObject::connect(next, &QPushButton::clicked, dialog, [search] { search(db::FindFrom::kNext); });
  QObject::connect(prev, &QPushButton::clicked, dialog, [search] { search(db::FindFrom::kPrevious); });
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::close);
  QObject::connect(dialog, &QObject::destroyed, &frame, [&frame] { emit frame.commandsChanged(); });
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {prev, next, find, cancel}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(grid);
  layout->addLayout(buttons);
  // Set before commandsChanged goes out, so that a listener can already find the dialog through
  // the pointer.
  window = dialog;
  dialog->show();
  emit frame.commandsChanged();
}

void FindOneConventionChanged(QDialog* window, bool wasInternational, bool nowInternational) {
  // A null window, or one without a field grid, is left alone.
  FieldGrid* grid = window ? window->findChild<FieldGrid*>() : nullptr;
  if (!grid) return;
  CFilteredEdit* date = grid->edit(db::kDate);
  // Works on the text in the edit and not on the stored one, so a date typed but not yet searched
  // for survives the change. It has to run before the next search, because store reads the edit in
  // the document's new convention.
  date->setText(FromEngine(db::ReconvertDate(ToEngine(date->text()), wasInternational, nowInternational, Clock().Today())));
}

bool RunFindAll(QWidget* parent, db::DatabaseDocument& doc) {
  QDialog dialog(parent);
  dialog.setWindowTitle("Find All");
  auto* grid = new FieldGrid(&dialog, kSearchTextLength, false);
  // Read once: the dialog is modal, and the same convention serves to fill the grid and to read it
  // back. Find One stays open and has to ask again each time.
  const bool international = doc.International();
  FillFrom(*grid, international, [&doc](int f) { return doc.db().header().FindAllText(f); });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setText("Find All");
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(grid);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  // All texts are stored before the filter is applied, so the filter starts from the new criteria.
  for (int f = 0; f < db::kFormFields; ++f)
    db::SetFindAllText(doc.db().header(), f, StoredSearchText(f, grid->edit(f)->text(), international));
  // The kind tells which criteria apply: 1 for Find All, 2 for Search All Fields, 3 for Query.
  db::ApplyFilterKind(doc, 1);
  return true;
}

void ShowSearchAll(CChFrameDB& frame, QPointer<QDialog>& window) {
  QDialog* dialog = ModelessWindow(frame, window, "Search All Fields");
  if (!dialog) return;
  db::DatabaseDocument& doc = frame.document();
  auto* text = new QLineEdit(FromEngine(doc.db().header().SearchAllText()), dialog);
  text->setMaxLength(62);
  text->setObjectName("SearchAllText");
  auto* all = new QPushButton("Search All", dialog);
  auto* search = new QPushButton("Search", dialog);
  auto* cancel = new QPushButton("Cancel", dialog);
  all->setDefault(true);
  // Shared by both search buttons, so the two work from the text now in the edit. Cancel closes
  // without storing it.
  auto store = [&doc, text] { db::SetSearchAllText(doc.db().header(), ToEngine(text->text())); };
  // Search All filters the view and closes, while Search only moves to the next match and keeps
  // the dialog open for another press.
  QObject::connect(all, &QPushButton::clicked, dialog, [&frame, &doc, dialog, store] {
    store();
    db::ApplyFilterKind(doc, 2);
    frame.Refresh(true);
    dialog->close();
  });
  QObject::connect(search, &QPushButton::clicked, dialog, [&frame, &doc, store] {
    store();
    db::FindRecord(doc, db::FindRule::kSearchAll, db::FindFrom::kNext);
    frame.Refresh(false);
  });
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::close);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {all, search, cancel}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(new QLabel("Search all fields for :", dialog));
  layout->addWidget(text);
  layout->addLayout(buttons);
  window = dialog;
  dialog->show();
}

bool RunQuery(QWidget* parent, db::DatabaseDocument& doc) {
  // The position in this list is the operator number kept in the header, so the order must not
  // change: "Contains" is 2. The limits 12 and 10 below belong to this list as well.
  static const char* kOperators[] = {"Starts With",        "Ends With",           "Contains",
                                     "Does Not Contain",   "Is Greater Than",     "Is Less Than",
                                     "Length Equals",      "Length does not Equal", "Length is Greater Than",
                                     "Length is Less Than", "Is Blank",            "Is not Blank"};
  db::DbHeader& h = doc.db().header();
  QDialog dialog(parent);
  dialog.setWindowTitle("Query");
  auto* fields = new QComboBox(&dialog);
  for (int f = 0; f < db::kFormFields; ++f) fields->addItem(FromEngine(db::FieldName(f, true, false)));
  // A stored field number outside the form falls back to the last name, so the box always has a
  // selection.
  fields->setCurrentIndex(h.QueryField() >= 0 && h.QueryField() < db::kFormFields ? h.QueryField() : db::kLastName);
  auto* ops = new QComboBox(&dialog);
  for (const char* op : kOperators) ops->addItem(op);
  // A number past the end of the list falls back to 0, "Starts With".
  ops->setCurrentIndex(h.QueryOperator() < 12 ? h.QueryOperator() : 0);
  auto* value = new QLineEdit(FromEngine(h.QueryValue()), &dialog);
  value->setMaxLength(62);
  // "Is Blank" and "Is not Blank", at 10 and 11, compare with nothing, so the value is disabled
  // for them. Its text stays and is still handed to SetQuery.
  auto blankOps = [ops, value] { value->setEnabled(ops->currentIndex() < 10); };
  QObject::connect(ops, &QComboBox::currentIndexChanged, &dialog, blankOps);
  // The operator was selected before the connection existed, so the first state has to be set by
  // hand.
  blankOps();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addWidget(fields);
  row->addWidget(ops);
  row->addWidget(value);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel("Find Records if:", &dialog));
  layout->addLayout(row);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  db::SetQuery(h, fields->currentIndex(), ops->currentIndex(), ToEngine(value->text()));
  db::ApplyFilterKind(doc, 3);
  return true;
}

void RunReturnAddressInfo(QWidget* parent, bool international, db::ReturnAddress& values) {
  QDialog dialog(parent);
  dialog.setWindowTitle("Return Address Info");
  auto* grid = new FieldGrid(&dialog, 255, false);
  FillFrom(*grid, international, [&values](int f) { return values.Value(f); });
  auto* activate = new QPushButton("Activate Record", &dialog);
  // With no active database there is no record to copy from.
  activate->setEnabled(db::OpenDatabases::Instance().active() != nullptr);
  QObject::connect(activate, &QPushButton::clicked, &dialog, [grid, international] {
    // Looked up again at the click and not kept from the test above; with none active the grid
    // keeps its texts.
    db::DatabaseDocument* active = db::OpenDatabases::Instance().active();
    if (!active) return;
    for (int f = 0; f < db::kFormFields; ++f) {
      // Merge values show the date as month/day/year; the dialog shows the database's form.
      const std::string value = f == db::kDate ? db::DateForDisplay(active->db().file().saved.FieldText(db::kDate), international)
                                               : active->db().MergeValue(f);
      // Fills only the grid. The values change on OK, so a copied record can still be edited or
      // dropped with Cancel.
      grid->edit(f)->setText(FromEngine(value));
    }
  });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->addButton(activate, QDialogButtonBox::ActionRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(grid);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return;
  for (int f = 0; f < db::kFormFields; ++f) {
    std::string value = ToEngine(grid->edit(f)->text());
    // An empty date skips the conversion and is stored empty; the other fields are stored as
    // typed.
    if (f == db::kDate && !value.empty()) value = db::StoredDate(value, international, Clock().Today());
    values.SetValue(f, value);
  }
}

}  // namespace kartello::app
