/*
 * Shows the catalogue by category, with a preview of the selected type, and lets the user add,
 * edit, delete and sort entries. The combo's index is the category number, with 0 for all labels,
 * and the list's row is the position within that category; together they address a record in the
 * catalogue. Each change goes to the catalogue in memory first, and then Fill rebuilds the list
 * and SelectionChanged updates preview and buttons. Only accept saves the catalogue.
 */
#include "printing/qt/SelectLabelDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/Cp1252.h"
#include "engine/Messages.h"
#include "platform/ErrorCodes.h"
#include "printing/qt/LabelSheetPreview.h"
#include "printing/qt/LabelTypeDialog.h"

namespace kartello::qt {

namespace {

QString FromEngine(const std::string& text) { return QString::fromStdString(cp1252::ToUtf8(text)); }

// The title is converted from code page 1252, the text is passed on as it is. Callers treat a
// result of 1 as agreement and anything else as refusal.
int Show(MessageKind kind, const std::string& text) {
  return Messages().Show(kind, cp1252::ToUtf8(LoadString(kApplicationTitleString)), text);
}

bool RunModally(LabelTypeDialog& dialog) { return dialog.exec() == QDialog::Accepted; }

// Tied to a scope, so the cursor is restored on every way out; Qt stacks override cursors, and
// each one set must be taken back once.
struct WaitCursor {
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// A new catalogue entry before the user changes it.
LabelType NewLabelType(int category) {
  // Lengths are in inches whatever the unit shown. The category must be a real one, counted from
  // 1, not the 0 that stands for all labels.
  LabelType t;
  t.SetName("New Name");
  t.width = 1.44;
  t.height = 0.72;
  t.top = 0.36;
  t.left = 0.36;
  t.vertical = 0.18;
  t.horizontal = 0.18;
  t.corner = 0;
  t.across = 1;
  t.down = 1;
  t.units = kUnitInches;
  t.category = category;
  return t;
}

}  // namespace

SelectLabelDialog::SelectLabelDialog(const std::string& cataloguePath, QWidget* parent)
    : QDialog(parent), editRunner_(RunModally) {
  setWindowTitle("Select a Label");

  categories_ = new QComboBox;
  list_ = new QListWidget;
  list_->setUniformItemSizes(true);
  QFont font("MS Sans Serif");
  font.setPointSize(8);
  list_->setFont(font);
  list_->setMinimumWidth(260);
  auto* frame = new QFrame;
  frame->setFrameShape(QFrame::Box);
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->setContentsMargins(2, 2, 2, 2);
  preview_ = new LabelSheetPreview;
  preview_->setPaper(DefaultPrinterPaper());
  preview_->setMinimumSize(220, 280);
  frameLayout->addWidget(preview_);

  new_ = new QPushButton("New..");
  edit_ = new QPushButton("Edit...");
  delete_ = new QPushButton("Delete");
  sort_ = new QPushButton("Sort");
  ok_ = new QPushButton("OK");
  cancel_ = new QPushButton("Cancel");
  ok_->setDefault(true);
  // Buttons in a dialog otherwise take over Enter when they have the focus; this way Enter keeps
  // meaning OK.
  for (QPushButton* b : {new_, edit_, delete_, sort_, ok_, cancel_}) b->setAutoDefault(false);

  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel("Categories:"));
  left->addWidget(categories_);
  left->addWidget(list_, 1);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {ok_, cancel_, new_, edit_, delete_, sort_}) buttons->addWidget(b);
  buttons->addStretch();
  auto* outer = new QHBoxLayout(this);
  outer->addLayout(left);
  outer->addWidget(frame, 1);
  outer->addLayout(buttons);

  connect(categories_, &QComboBox::activated, this, &SelectLabelDialog::CategoryChosen);
  // Rows selected by Fill do not arrive here, because it blocks the list's signals and calls
  // SelectionChanged itself.
  connect(list_, &QListWidget::currentRowChanged, this, [this] { SelectionChanged(); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  connect(new_, &QPushButton::clicked, this, &SelectLabelDialog::NewType);
  connect(edit_, &QPushButton::clicked, this, &SelectLabelDialog::EditType);
  connect(delete_, &QPushButton::clicked, this, &SelectLabelDialog::DeleteType);
  connect(sort_, &QPushButton::clicked, this, &SelectLabelDialog::SortTypes);
  connect(ok_, &QPushButton::clicked, this, &SelectLabelDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &SelectLabelDialog::reject);

  // Messages may appear during this call. If the user declines to create a missing catalogue, the
  // constructor stops here with empty lists, and the dialog must not be run.
  OpenCatalogue(cataloguePath);
  if (!usable_) return;
  // All labels must be the first entry: it gives the real categories, which count from 1, the same
  // numbers as their combo indexes.
  categories_->addItem(kAllLabelsName);
  for (int i = 0; i < kLabelCategoryCount; ++i) categories_->addItem(GetLabelCategory(i).name);
  categories_->setCurrentIndex(0);
  // The position found applies to the list of all labels, which is why category 0 is filled. A
  // negative result selects the first row.
  int at = catalogue_.FindByPrefix(kPreselectedStock);
  Fill(0, at < 0 ? 0 : at);
}

SelectLabelDialog::~SelectLabelDialog() = default;

void SelectLabelDialog::OpenCatalogue(const std::string& path) {
  if (catalogue_.Open(path)) {
    // The good label types stay usable; damaged ones are named once, and the
    // shipped catalogue can be put back in place of the damaged file.
    catalogue_.Load();
    // An intact catalogue ends here. After damage, a refusal to restore keeps whatever could be
    // loaded.
    if (catalogue_.Problem().empty()) return;
    const std::string question = "The label catalogue " + path + " is damaged: " + catalogue_.Problem() +
                                 ".\nRestore the catalogue shipped with the program? The damaged file is kept as " +
                                 path + ".damaged.";
    if (Show(MessageKind::Question, question) != 1) return;
    // The dialog holds the file exclusively, so it must let go before the file can be replaced.
    catalogue_.Close();
    if (const int code = RestoreShippedCatalogue(path); code != 0)
      Show(MessageKind::Error, "The shipped label catalogue could not be restored (" + std::to_string(code) + ").");
    // Opened again even if restoring failed, so that a file still in place can be used. Only when
    // that fails too is the dialog given up.
    if (catalogue_.Open(path)) catalogue_.Load();
    else usable_ = false;
    return;
  }
  // Only a missing file leads to the offer to create one. Any other error is reported, and usable_
  // stays true, so the dialog is still shown.
  if (catalogue_.ErrorCode() == err::kFileNotFound) {
    if (Show(MessageKind::Question, "File not Found " + path + ". Create it? ") != 1) {
      usable_ = false;
      return;
    }
    if (catalogue_.Create(path)) catalogue_.Load();
    else Show(MessageKind::Error, "Failed to create " + path + ".");
    return;
  }
  Show(MessageKind::Error, "Error opening db file");
}

// An empty combo reports -1, which becomes 0, the number for all labels.
int SelectLabelDialog::ShownCategory() const { return std::max(categories_->currentIndex(), 0); }
int SelectLabelDialog::SelectedRow() const { return list_->currentRow(); }

// The text must equal the caption exactly, dots included: "New.." has two and "Edit..." three.
QPushButton* SelectLabelDialog::button(const char* text) const {
  for (QPushButton* b : {new_, edit_, delete_, sort_, ok_, cancel_})
    if (b->text() == text) return b;
  return nullptr;
}

void SelectLabelDialog::Fill(int category, int row) {
  // Clearing and adding would otherwise run SelectionChanged on a half-filled list. It is called
  // once at the end instead, also when the list stays empty.
  QSignalBlocker block(list_);
  list_->clear();
  for (int i = 0; i < catalogue_.Count(category); ++i) {
    auto* item = new QListWidgetItem(FromEngine(catalogue_.Get(i, category)->Name()), list_);
    item->setSizeHint(QSize(0, 20));
  }
  if (list_->count() > 0) {
    // The row may lie past the end after a deletion: row 5 in a list that now has 5 entries
    // becomes row 4.
    list_->setCurrentRow(std::clamp(row, 0, list_->count() - 1));
    list_->scrollToItem(list_->currentItem(), QAbstractItemView::PositionAtCenter);
  }
  block.unblock();
  SelectionChanged();
}

void SelectLabelDialog::EnableFor(bool hasSelection) {
  // New and Cancel are left out because they work without a selection.
  for (QPushButton* b : {ok_, sort_, delete_, edit_}) b->setEnabled(hasSelection);
}

void SelectLabelDialog::SelectionChanged() {
  // With no row selected the index is -1; a null result clears the preview and disables the
  // buttons that need a label.
  const LabelType* type = catalogue_.Get(SelectedRow(), ShownCategory());
  if (type) preview_->setLabelType(*type);
  else preview_->clearLabelType();
  EnableFor(type != nullptr);
}

void SelectLabelDialog::CategoryChosen(int index) { Fill(index, 0); }

void SelectLabelDialog::NewType() {
  int shown = ShownCategory();
  // All labels is not a category a record can have, so a new type starts in category 1 when that
  // view is shown.
  LabelTypeDialog dialog(NewLabelType(shown == 0 ? 1 : shown), LabelTypeDialog::Mode::kCatalogue, {}, this);
  if (!editRunner_(dialog)) return;
  const LabelType& made = dialog.record();
  // Added after the last record of the whole catalogue: with 12 records, after index 11 of
  // category 0.
  if (!catalogue_.InsertAfter(catalogue_.Count(0) - 1, 0, made)) return;
  // It is the last of its category; show that category unless all are shown.
  int category = shown == 0 || shown == made.category ? shown : made.category;
  // Changing the index from code does not trigger CategoryChosen, so the list has to be filled
  // explicitly.
  categories_->setCurrentIndex(category);
  Fill(category, catalogue_.Count(category) - 1);
}

void SelectLabelDialog::EditType() {
  int shown = ShownCategory(), row = SelectedRow();
  const LabelType* current = catalogue_.Get(row, shown);
  if (!current) return;
  LabelTypeDialog dialog(*current, LabelTypeDialog::Mode::kCatalogue, {}, this);
  if (!editRunner_(dialog)) return;
  // Copied, because the record is still needed below after the catalogue has been changed.
  const LabelType edited = dialog.record();
  if (!catalogue_.Replace(row, shown, edited)) {
    Show(MessageKind::Error, "Failed to update item");
    return;
  }
  // True only when a single category is shown and the type stays in it. Edited from the list of
  // all labels, the type has a category of at least 1, so the view moves to that category.
  if (edited.category == shown) {
    Fill(shown, row);
    return;
  }
  // Show the record among its own category, found by its exact name.
  categories_->setCurrentIndex(edited.category);
  // The first of several equal names wins, and without a match the first row is selected.
  int found = 0;
  for (int i = 0; i < catalogue_.Count(edited.category); ++i)
    if (catalogue_.Get(i, edited.category)->name == edited.name) {
      found = i;
      break;
    }
  Fill(edited.category, found);
}

void SelectLabelDialog::DeleteType() {
  int shown = ShownCategory(), row = SelectedRow();
  // Checked before asking, so that no question appears without a selected label.
  if (row < 0) return;
  if (Show(MessageKind::Question, "Do You really want delete this Label Type?") != 1) return;
  if (!catalogue_.Delete(row, shown)) return;
  Fill(shown, row);  // the entry now at that position, or the new last one
}

void SelectLabelDialog::SortTypes() {
  if (list_->count() == 0) return;
  int shown = ShownCategory();
  const LabelType* selected = catalogue_.Get(SelectedRow(), shown);
  {
    WaitCursor wait;
    // Sorts the whole catalogue, not just the category shown.
    catalogue_.Sort();
  }
  // Records keep their blocks while sorting, so the selection is found by address.
  int row = 0;
  for (int i = 0; i < catalogue_.Count(shown); ++i)
    if (catalogue_.Get(i, shown) == selected) row = i;
  Fill(shown, row);
}

void SelectLabelDialog::accept() {
  // A double click comes here without passing the OK button, so the selection is checked again.
  const LabelType* type = catalogue_.Get(SelectedRow(), ShownCategory());
  if (!type) return;
  // The choice is copied out, so it stays available through chosen whether or not the save
  // succeeds.
  chosen_ = *type;
  {
    WaitCursor wait;
    catalogue_.Save();  // a failing save is not reported
  }
  QDialog::accept();
}

bool RunSelectLabel(QWidget* parent, const std::string& cataloguePath, LabelType& chosen) {
  SelectLabelDialog dialog(cataloguePath, parent);
  // A dialog that is not usable is never run. On a false return the caller's label type is left
  // untouched.
  if (!dialog.usable() || dialog.exec() != QDialog::Accepted) return false;
  chosen = dialog.chosen();
  return true;
}

bool RunSelectLabel(QWidget* parent, LabelType& chosen) {
  std::string path;
  EnsureUserCatalogue(path);  // without a shipped catalogue the dialog offers to create one
  return RunSelectLabel(parent, path, chosen);
}

}  // namespace kartello::qt
