/*
 * Asks for page numbers in three modal dialogs: for inserting, deleting and going to a page. Each
 * function builds its dialog on the stack, runs it with exec and writes through the caller's
 * pointers after OK; on Cancel it returns false and leaves them untouched. The number boxes hold
 * their values within the given range, so the answers need no further range check here.
 */
#include "PageDialogs.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace kartello::labelview {

namespace {

// The range is set before the value because a new QSpinBox ends at 99 and would cut page 150 down
// to that. std::clamp needs low <= high, which is why callers pass at least 1 as the upper page
// limit.
QSpinBox* NumberBox(QWidget* parent, int low, int high, int value) {
  auto* box = new QSpinBox(parent);
  box->setRange(low, high);
  box->setValue(std::clamp(value, low, high));
  return box;
}

QDialogButtonBox* OkCancel(QDialog& dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  return buttons;
}

}  // namespace

bool AskInsertPage(QWidget* parent, int currentPage, int pageCount, InsertPageAnswer* answer) {
  QDialog dialog(parent);
  dialog.setWindowTitle("Insert Page");
  auto* count = NumberBox(&dialog, 1, CLabelsDoc::kMaxPages, 1);
  // A page count of 0 still gives the valid range 1 to 1.
  auto* page = NumberBox(&dialog, 1, std::max(pageCount, 1), currentPage);
  const char* names[] = {"Into the beginning", "Before page", "After page", "Into the end"};
  const CLabelsDoc::InsertWhere places[] = {CLabelsDoc::InsertWhere::Beginning, CLabelsDoc::InsertWhere::BeforePage,
                                            CLabelsDoc::InsertWhere::AfterPage, CLabelsDoc::InsertWhere::End};
  auto* group = new QButtonGroup(&dialog);
  auto* layout = new QVBoxLayout(&dialog);
  auto* countRow = new QFormLayout;
  countRow->addRow("Insert", count);
  layout->addLayout(countRow);
  // The button's id is its index in both names and places, so the two arrays must keep the same
  // order.
  for (int i = 0; i < 4; ++i) {
    auto* b = new QRadioButton(names[i], &dialog);
    group->addButton(b, i);
    layout->addWidget(b);
  }
  group->button(2)->setChecked(true);
  auto* pageRow = new QFormLayout;
  pageRow->addRow("Page", page);
  layout->addLayout(pageRow);
  // Connected after the default button is checked; the page box starts enabled, which already fits
  // "After page". A switch toggles two buttons, so the handler asks the group for the checked id
  // instead of relying on which button sent the signal.
  QObject::connect(group, &QButtonGroup::idToggled, &dialog, [group, page] {
    page->setEnabled(group->checkedId() == 1 || group->checkedId() == 2);
  });
  layout->addWidget(OkCancel(dialog));
  if (dialog.exec() != QDialog::Accepted) return false;
  answer->count = count->value();
  // checkedId is -1 when no button is checked; the clamp keeps the index inside places.
  answer->where = places[std::clamp(group->checkedId(), 0, 3)];
  answer->page = page->value();
  return true;
}

bool AskDeletePages(QWidget* parent, int currentPage, int pageCount, int* first, int* last) {
  QDialog dialog(parent);
  dialog.setWindowTitle("Delete Pages");
  // Both boxes start at the current page, so OK without a change names just that page. The two may
  // be filled in either order: 5 thru 3 is returned as first 3, last 5.
  auto* from = NumberBox(&dialog, 1, std::max(pageCount, 1), currentPage);
  auto* thru = NumberBox(&dialog, 1, std::max(pageCount, 1), currentPage);
  auto* form = new QFormLayout;
  form->addRow("Delete Page(s):", from);
  form->addRow("Thru:", thru);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(form);
  layout->addWidget(OkCancel(dialog));
  if (dialog.exec() != QDialog::Accepted) return false;
  *first = std::min(from->value(), thru->value());
  *last = std::max(from->value(), thru->value());
  return true;
}

bool AskGotoPage(QWidget* parent, int currentPage, int pageCount, int* page) {
  QDialog dialog(parent);
  dialog.setWindowTitle("Goto Page");
  auto* number = NumberBox(&dialog, 1, std::max(pageCount, 1), currentPage);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("Page", &dialog));
  row->addWidget(number);
  // Shows the page count as given, while the box beside it has an upper limit of at least 1.
  row->addWidget(new QLabel(QString("of %1").arg(pageCount), &dialog));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(row);
  layout->addWidget(OkCancel(dialog));
  if (dialog.exec() != QDialog::Accepted) return false;
  *page = number->value();
  return true;
}

}  // namespace kartello::labelview
