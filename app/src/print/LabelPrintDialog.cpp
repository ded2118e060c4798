/*
 * Collects the settings for a label print job in the system print dialog plus one extra tab. A
 * LabelPrintChoice is copied in, and the tab's two buttons open small dialogs that change the
 * copy's start position or database. Range and copy count live on the QPrinter instead, and
 * choice() merges them into the copy it returns. Callers should therefore read choice() after the
 * dialog was accepted.
 */
#include "print/LabelPrintDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "printing/qt/LabelSheetPreview.h"

namespace kartello::app {

namespace {
// The box is created without a parent; adding it to the dialog's layout gives it one, and with
// that an owner.
QDialogButtonBox* OkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}
}  // namespace

// --- First Label -----------------------------------------------------------------

FirstLabelDialog::FirstLabelDialog(const LabelType& type, int column, int row, QWidget* parent)
    : QDialog(parent), preview_(new qt::LabelSheetPreview) {
  setWindowTitle("First Label");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Choose the first label to be printed"));
  preview_->setPaper(qt::DefaultPrinterPaper());
  preview_->setLabelType(type);
  // Positions count from 1, so a stored 0 becomes 1, and column 5 on a sheet 3 across becomes 3.
  // The inner max keeps the upper bound at 1 or more, because std::clamp needs its bounds in
  // order.
  preview_->setStartPosition(std::clamp(column, 1, std::max(type.across, 1)), std::clamp(row, 1, std::max(type.down, 1)));
  preview_->setMinimumSize(260, 320);
  layout->addWidget(preview_, 1);
  layout->addWidget(OkCancel(this));
}

int FirstLabelDialog::column() const { return preview_->startColumn(); }
int FirstLabelDialog::row() const { return preview_->startRow(); }

// --- Change Database ---------------------------------------------------------------

ChangeDatabaseDialog::ChangeDatabaseDialog(const QStringList& names, int current, QWidget* parent)
    : QDialog(parent), list_(new QListWidget) {
  setWindowTitle("Change Database");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Change Database to:"));
  list_->addItems(names);
  // An index outside the list, such as -1 for no database, preselects the first name. With no
  // names there is no row to select and chosen() gives -1.
  list_->setCurrentRow(current >= 0 && current < names.size() ? current : 0);
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  layout->addWidget(list_, 1);
  layout->addWidget(OkCancel(this));
}

int ChangeDatabaseDialog::chosen() const { return list_->currentRow(); }

// --- the print dialog ----------------------------------------------------------------

LabelPrintDialog::LabelPrintDialog(QPrinter* printer, const LabelPrintChoice& start, QWidget* parent)
    : QPrintDialog(printer, parent), choice_(start) {
  setOption(QAbstractPrintDialog::PrintSelection, false);
  setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  setOption(QAbstractPrintDialog::PrintPageRange, true);
  setOption(QAbstractPrintDialog::PrintToFile, true);
  setMinMax(1, kRangeAll);
  // Whatever range the printer held is cleared, so the dialog opens on everything; the copy count
  // is raised to at least 1.
  printer->setPrintRange(QPrinter::AllPages);
  printer->setFromTo(0, 0);
  printer->setCopyCount(std::max(start.copies, 1));

  auto* tab = new QWidget;
  tab->setWindowTitle("Labels");
  auto* form = new QFormLayout(tab);
  name_ = new QLabel;
  change_ = new QPushButton("Change Database");
  // Both widgets exist in either mode because ShowDatabase() sets them without checking; for
  // return addresses they are just left out of the form.
  if (!ReturnAddresses()) {
    form->addRow("Database :", name_);
    form->addRow(QString(), change_);
  } else {
    name_->hide();
    change_->hide();
  }
  first_ = new QLabel;
  skip_ = new QPushButton("Skip cards");
  form->addRow("First label :", first_);
  form->addRow(QString(), skip_);
  connect(skip_, &QPushButton::clicked, this, &LabelPrintDialog::SkipCards);
  connect(change_, &QPushButton::clicked, this, &LabelPrintDialog::ChangeDatabase);
  // Qt takes the tab's caption from the widget's window title.
  setOptionTabs({tab});
  ShowDatabase("No database is choosen");
  ShowFirstLabel();
  RenameRangeButtons();
}

void LabelPrintDialog::ShowDatabase(const char* missingText) {
  const bool found = choice_.database >= 0 && choice_.database < choice_.databases.size();
  name_->setText(found ? choice_.databases[choice_.database] : missingText);
  change_->setEnabled(!choice_.databases.isEmpty());
  // The range wording depends on whether a database is selected, so it is renewed with the name.
  RenameRangeButtons();
}

void LabelPrintDialog::ShowFirstLabel() {
  const bool chosen = choice_.startColumn > 0 && choice_.startRow > 0;
  first_->setText(chosen ? QString("Column %1, row %2").arg(choice_.startColumn).arg(choice_.startRow)
                         : QString("Column 1, row 1"));
}

// The system dialog's "All" and page-range buttons speak of records or labels.
void LabelPrintDialog::RenameRangeButtons() {
  // These buttons belong to Qt's own dialog and are found by its internal object names. If a
  // platform's dialog has no such widgets, nothing matches and its wording stays. In sheet mode,
  // database 0 gives "All Records" and "Records", while -1 gives "All" and "Labels".
  const bool records = !ReturnAddresses() && choice_.database >= 0;
  for (QRadioButton* button : findChildren<QRadioButton*>()) {
    if (button->objectName() == "printAll") button->setText(records ? "All Records" : "All");
    else if (button->objectName() == "printRange") button->setText(records ? "Records" : "Labels");
    else if (button->objectName() == "pagesRadioButton") button->hide();  // lists of ranges: one range only
  }
  if (auto* pages = findChild<QWidget*>("pagesLineEdit")) pages->hide();
}

void LabelPrintDialog::SkipCards() {
  FirstLabelDialog dialog(choice_.labelType, choice_.startColumn, choice_.startRow, this);
  // A set hook replaces exec() and its result counts as OK or Cancel. On Cancel choice_ is left
  // untouched.
  const bool ok = runFirstLabel ? runFirstLabel(dialog) : dialog.exec() == QDialog::Accepted;
  if (!ok) return;
  choice_.startColumn = dialog.column();
  choice_.startRow = dialog.row();
  ShowFirstLabel();
}

void LabelPrintDialog::ChangeDatabase() {
  ChangeDatabaseDialog dialog(choice_.databases, choice_.database, this);
  const bool ok = runChangeDatabase ? runChangeDatabase(dialog) : dialog.exec() == QDialog::Accepted;
  if (!ok) return;
  const int chosen = dialog.chosen();
  // An OK without a selected row stores -1, the value for no database, and ShowDatabase() then
  // displays the text passed to it.
  choice_.database = chosen >= 0 && chosen < choice_.databases.size() ? chosen : -1;
  ShowDatabase("No database is chosen");
}

LabelPrintChoice LabelPrintDialog::choice() const {
  // Works on a copy, so choice_ keeps its own range and copy values. The cast below is needed
  // because QAbstractPrintDialog::printer() is not const.
  LabelPrintChoice c = choice_;
  // The system dialog hands its settings to the printer when accepted.
  const QPrinter* p = const_cast<LabelPrintDialog*>(this)->printer();
  // The page numbers typed by the user are taken over as record or label numbers: pages 5 to 9
  // give from 5 and to 9.
  if (p->printRange() == QPrinter::PageRange) {
    c.from = p->fromPage();
    c.to = p->toPage();
  } else {
    c.from = c.to = 0;
  }
  c.copies = std::max(p->copyCount(), 1);
  return c;
}

}  // namespace kartello::app
