// The category, name and sort dialogs of a database window.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "database/Fields.h"
#include "dbwin/DbDialogs.h"
#include "dbwin/DbEngine.h"

namespace kartello::app {

namespace {

// A dialog with the given body above OK and Cancel; true on OK.
bool RunWithButtons(QDialog& dialog, QLayout* body) {
  // Runs last in each dialog: the body must be complete, as exec blocks until the user closes it.
  // The dialog lives on the caller's stack, so its controls can still be read after the return.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  // The body layout was made without a parent; adding it here gives it an owner.
  layout->addLayout(body);
  layout->addWidget(buttons);
  return dialog.exec() == QDialog::Accepted;
}

// The 14 category boxes in two columns, labelled with the category names.
std::array<QCheckBox*, db::kCategoryCount> CategoryBoxes(QWidget* parent, QGridLayout* grid, int firstRow,
                                                         const db::DatabaseDocument& doc) {
  std::array<QCheckBox*, db::kCategoryCount> boxes{};
  for (int c = 1; c <= db::kCategoryCount; ++c) {
    auto* box = new QCheckBox(CategoryLabel(doc, c), parent);
    box->setObjectName(QString("Category%1").arg(c));
    // Fills row by row from firstRow: with firstRow 1, category 5 goes to row 3, column 0.
    grid->addWidget(box, firstRow + (c - 1) / 2, (c - 1) % 2);
    boxes[static_cast<std::size_t>(c - 1)] = box;
  }
  return boxes;
}

// An edit for a category or user field name (31 characters), wide enough to show one.
QLineEdit* NameEdit(QWidget* parent, const std::string& name) {
  auto* edit = new QLineEdit(FromEngine(name), parent);
  // One short of the slot size. A longer name already in the edit is cut to this length by Qt.
  edit->setMaxLength(db::kNameSlot - 1);
  // Room for about 24 average characters: at 7 pixels each, 168 pixels. Longer names scroll.
  edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 24);
  return edit;
}

// "None", then the display names of fields 0..19 (unnamed user fields generic).
QComboBox* SortFieldList(QWidget* parent, int field) {
  auto* list = new QComboBox(parent);
  list->addItem("None");
  for (int f = 0; f < db::kFormFields; ++f) list->addItem(FromEngine(db::FieldName(f, true, false)));
  // "None" takes index 0, so field f is at f + 1. A field of -1, or one outside the form, selects
  // "None"; RunSort undoes the shift when it reads the lists.
  list->setCurrentIndex(field >= 0 && field < db::kFormFields ? field + 1 : 0);
  return list;
}

}  // namespace

QString CategoryLabel(const db::DatabaseDocument& doc, int category) {
  // category must lie in 1 to kCategoryCount; it is not checked, and 0 would index far outside the
  // names.
  const std::string name = doc.CategoryNames()[static_cast<std::size_t>(category - 1)];
  return name.empty() ? QString("Category %1").arg(category) : FromEngine(name);
}

bool RunSelectCategories(QWidget* parent, db::DatabaseDocument& doc) {
  QDialog dialog(parent);
  dialog.setWindowTitle("Select Categories to View");
  auto* grid = new QGridLayout;
  auto* all = new QCheckBox("View All Categories", &dialog);
  all->setObjectName("ViewAllCategories");
  grid->addWidget(all, 0, 0, 1, 2);
  // The boxes start at row 1, below "View All Categories", which spans both columns of row 0.
  const auto boxes = CategoryBoxes(&dialog, grid, 1, doc);
  const db::DbHeader& h = doc.db().header();
  for (int c = 1; c <= db::kCategoryCount; ++c) boxes[static_cast<std::size_t>(c - 1)]->setChecked(h.CategoryChosen(c));
  // The categories matter only while not all of them are viewed.
  auto enableBoxes = [all, boxes] {
    for (QCheckBox* box : boxes) box->setEnabled(!all->isChecked());
  };
  QObject::connect(all, &QCheckBox::toggled, &dialog, enableBoxes);
  all->setChecked(h.AllCategories());
  // Needed besides the connection: all starts unchecked, so setChecked(false) changes nothing and
  // raises no toggled signal.
  enableBoxes();
  if (!RunWithButtons(dialog, grid)) return false;
  std::array<bool, db::kCategoryCount> chosen{};
  // Disabled boxes still report their check marks, so the single choices are handed over even when
  // all categories are viewed.
  for (std::size_t i = 0; i < chosen.size(); ++i) chosen[i] = boxes[i]->isChecked();
  doc.SelectCategories(all->isChecked(), chosen);
  return true;
}

// One dialog serves the three operations; only the title and the op passed on differ. The boxes
// start unchecked because they pick the categories to act on and do not show what a record has.
bool RunChangeCategories(QWidget* parent, db::DatabaseDocument& doc, db::CategoryOp op) {
  QDialog dialog(parent);
  dialog.setWindowTitle(op == db::CategoryOp::kSet     ? "Set Categories..."
                        : op == db::CategoryOp::kReset ? "Reset Categories..."
                                                       : "Invert Categories...");
  auto* grid = new QGridLayout;
  const auto boxes = CategoryBoxes(&dialog, grid, 0, doc);
  if (!RunWithButtons(dialog, grid)) return false;
  // Same layout as the form's category bits: checking categories 1 and 4 gives 0x0009. With
  // nothing checked, 0 is still applied and the result is true.
  std::uint16_t bits = 0;
  for (int c = 1; c <= db::kCategoryCount; ++c)
    if (boxes[static_cast<std::size_t>(c - 1)]->isChecked()) bits = static_cast<std::uint16_t>(bits | 1u << (c - 1));
  doc.ApplyCategories(op, bits);
  return true;
}

bool RunNameCategories(QWidget* parent, db::DatabaseDocument& doc) {
  QDialog dialog(parent);
  dialog.setWindowTitle("Name User Categories");
  // 1 to 7 down the left, 8 to 14 down the right: Tab goes in number order.
  auto* grid = new QGridLayout;
  // A working copy: Cancel returns before NameCategories, so the document keeps its names.
  std::array<std::string, db::kCategoryCount> names = doc.CategoryNames();
  std::array<QLineEdit*, db::kCategoryCount> edits{};
  // Rounded up, so an odd count would put the extra name on the left; 14 categories give 7 rows.
  constexpr int kRows = (db::kCategoryCount + 1) / 2;
  for (int c = 1; c <= db::kCategoryCount; ++c) {
    auto* edit = NameEdit(&dialog, names[static_cast<std::size_t>(c - 1)]);
    edit->setObjectName(QString("CategoryName%1").arg(c));
    // Each category takes two grid columns, number and edit. Category 9 gives row 1 and column 2,
    // with its edit in column 3.
    const int row = (c - 1) % kRows, column = (c - 1) / kRows * 2;
    grid->addWidget(new QLabel(QString("%1.").arg(c), &dialog), row, column, Qt::AlignRight);
    grid->addWidget(edit, row, column + 1);
    edits[static_cast<std::size_t>(c - 1)] = edit;
  }
  if (!RunWithButtons(dialog, grid)) return false;
  // An emptied edit stores an empty name, which CategoryLabel then shows as "Category" and the
  // number.
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = ToEngine(edits[i]->text());
  doc.NameCategories(names);
  return true;
}

bool RunNameUserFields(QWidget* parent, db::DatabaseDocument& doc) {
  QDialog dialog(parent);
  dialog.setWindowTitle("Name User Fields");
  auto* form = new QFormLayout;
  // Unnamed fields come up as empty edits and not with their generic label, so pressing OK does
  // not turn that label into a real name.
  std::array<std::string, db::kUserFieldCount> names = doc.UserFieldNames();
  std::array<QLineEdit*, db::kUserFieldCount> edits{};
  for (int n = 1; n <= db::kUserFieldCount; ++n) {
    auto* edit = NameEdit(&dialog, names[static_cast<std::size_t>(n - 1)]);
    edit->setObjectName(QString("UserFieldName%1").arg(n));
    form->addRow(QString("User Field %1").arg(n), edit);
    edits[static_cast<std::size_t>(n - 1)] = edit;
  }
  if (!RunWithButtons(dialog, form)) return false;
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = ToEngine(edits[i]->text());
  doc.NameUserFields(names);
  return true;
}

bool RunSort(QWidget* parent, db::DatabaseDocument& doc) {
  QDialog dialog(parent);
  dialog.setWindowTitle("Sorting Criteria");
  // A copy that is changed only after OK and then set as a whole, so Cancel leaves the document's
  // order alone.
  db::SortSettings sort = doc.Sort();
  auto* form = new QFormLayout;
  std::array<QComboBox*, 3> lists{};
  const char* labels[] = {"First :", "Second :", "Third :"};
  for (std::size_t n = 0; n < lists.size(); ++n) {
    lists[n] = SortFieldList(&dialog, sort.fields[n]);
    lists[n]->setObjectName(QString("SortField%1").arg(n + 1));
    form->addRow(labels[n], lists[n]);
  }
  // Both buttons have the dialog as parent, which makes Qt treat them as exclusive without a
  // button group; reading one of them is enough.
  auto* ascending = new QRadioButton("Ascending Order", &dialog);
  auto* descending = new QRadioButton("Descending Order", &dialog);
  descending->setObjectName("Descending");
  (sort.descending ? descending : ascending)->setChecked(true);
  form->addRow(ascending);
  form->addRow(descending);
  if (!RunWithButtons(dialog, form)) return false;
  // Takes back the shift of SortFieldList: "None" at index 0 becomes -1, and index 1 becomes field
  // 0.
  for (std::size_t n = 0; n < lists.size(); ++n) sort.fields[n] = lists[n]->currentIndex() - 1;
  sort.descending = descending->isChecked();
  doc.SetSort(sort);
  return true;
}

}  // namespace kartello::app
