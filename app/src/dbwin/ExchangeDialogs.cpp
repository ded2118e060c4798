/*
 * Dialogs that collect the choices for an import, an export, a report and a bulk-mail sort; they
 * leave the database itself alone. A constructor builds the widgets and sets their starting
 * values, and after exec() the caller reads the answers through const methods that look at the
 * widgets, so the dialog must still exist at that point. The import dialog also previews the file:
 * a new record number or delimiter makes ShowLine split one line again. Combo box positions serve
 * directly as values, so the order of their items matters.
 */
#include "dbwin/ExchangeDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include "engine/Cp1252.h"

namespace kartello::app {

namespace {

QString FromEngine(std::string_view s) { return QString::fromStdString(cp1252::ToUtf8(s)); }

QComboBox* DelimiterBox(QWidget* parent, int current) {
  auto* box = new QComboBox(parent);
  // The position in the box is the delimiter number itself, so the names must be added in the
  // order of the table with none left out.
  for (std::string_view name : db::kDelimiterNames) box->addItem(FromEngine(name));
  // A number outside the table, such as -1, falls back to the first delimiter.
  box->setCurrentIndex(current >= 0 && current < db::kDelimiterCount ? current : 0);
  return box;
}

QDialogButtonBox* OkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

QLabel* Wrapped(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

}  // namespace

ImportDialog::ImportDialog(QWidget* parent, const QString& fileName, const QString& databaseName, std::string text)
    : QDialog(parent), text_(std::move(text)) {
  setWindowTitle("Import database");
  // lines_ holds views into text_, so text_ must stay unchanged while the dialog lives. Empty
  // lines are dropped and not counted: with the lines a, empty, b, record 2 is b.
  for (std::string_view line : db::TextLines(text_))
    if (!line.empty()) lines_.push_back(line);
  fields_ = new FieldOrderList(this);
  fields_->SetOrder(db::DefaultFieldOrder());
  preview_ = new QListWidget(this);
  preview_->setSelectionMode(QAbstractItemView::NoSelection);
  preview_->setFocusPolicy(Qt::NoFocus);
  record_ = new QSpinBox(this);
  // A file without usable lines still gets the range 1 to 1, and ShowLine then shows blank rows.
  record_->setRange(1, std::max<int>(1, static_cast<int>(lines_.size())));
  // The guess is just a starting value; the user can correct it and watch the preview.
  delimiter_ = DelimiterBox(this, db::GuessDelimiter(text_));

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Contents of " + databaseName, this), 0, 0);
  grid->addWidget(new QLabel("Contents of " + fileName, this), 0, 1);
  grid->addWidget(fields_, 1, 0);
  grid->addWidget(preview_, 1, 1);
  auto* form = new QFormLayout;
  form->addRow("Show record :", record_);
  form->addRow("Delimiter :", delimiter_);
  grid->addLayout(form, 2, 0, 1, 2);
  grid->addWidget(Wrapped("Drag the fields into the sequence you prefer for import", this), 3, 0, 1, 2);
  grid->addWidget(Wrapped("Double ckick on  a field to skip while importing", this), 4, 0, 1, 2);
  grid->addWidget(OkCancel(this), 5, 0, 1, 2);
  // The two lists scroll together, row beside row.
  connect(fields_->verticalScrollBar(), &QScrollBar::valueChanged, preview_->verticalScrollBar(), &QScrollBar::setValue);
  // The pair does not loop, because a scroll bar emits valueChanged only when its value really
  // changes.
  connect(preview_->verticalScrollBar(), &QScrollBar::valueChanged, fields_->verticalScrollBar(), &QScrollBar::setValue);
  connect(record_, &QSpinBox::valueChanged, this, &ImportDialog::ShowLine);
  connect(delimiter_, &QComboBox::currentIndexChanged, this, &ImportDialog::ShowLine);
  // The signals were connected after the starting values were set, so the first preview needs a
  // direct call.
  ShowLine();
  resize(620, 520);
}

void ImportDialog::ShowLine() {
  preview_->clear();
  std::vector<std::string> columns;
  // The spin box counts from 1, lines_ from 0.
  const int n = record_->value() - 1;
  if (n >= 0 && n < static_cast<int>(lines_.size()))
    columns = db::SplitDelimited(lines_[static_cast<std::size_t>(n)], delimiter());
  // One row is added for each field, blank where the line has too few columns, so the rows stay
  // level with the field list and the scroll bars match. Columns beyond the last field are not
  // shown.
  for (int r = 0; r < db::kFieldCount; ++r)
    preview_->addItem(r < static_cast<int>(columns.size()) ? FromEngine(columns[static_cast<std::size_t>(r)]) : QString());
}

int ImportDialog::delimiter() const { return delimiter_->currentIndex(); }

db::ColumnMap ImportDialog::columns() const {
  db::ColumnMap map;
  // Each field starts without a column, marked by -1, and keeps that if it is skipped or not in
  // the list.
  map.fill(-1);
  for (int r = 0; r < fields_->count(); ++r) {
    const int field = fields_->FieldAt(r);
    // The row of a field is its column in the file: field 4 dragged to the top gives map[4] = 0. A
    // skipped field still uses up its row, so the columns after it do not shift.
    if (field >= 0 && field < db::kFieldCount && !fields_->SkippedAt(r)) map[static_cast<std::size_t>(field)] = r;
  }
  return map;
}

ExportDialog::ExportDialog(QWidget* parent, const db::FieldOrder& order, int delimiter) : QDialog(parent) {
  setWindowTitle("Export database");
  fields_ = new FieldOrderList(this);
  fields_->SetOrder(order);
  delimiter_ = DelimiterBox(this, delimiter);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Wrapped(
      "    Drag the Fields into the Sequence You Prefer for Export.  Double click to Skip a field while Exporting.",
      this));
  layout->addWidget(fields_);
  auto* form = new QFormLayout;
  form->addRow("Delimiter :", delimiter_);
  layout->addLayout(form);
  layout->addWidget(OkCancel(this));
  resize(360, 520);
}

int ExportDialog::delimiter() const { return delimiter_->currentIndex(); }

ReportDialog::ReportDialog(QWidget* parent, const db::FieldOrder& order) : QDialog(parent) {
  setWindowTitle("Report Database");
  fields_ = new FieldOrderList(this);
  fields_->SetOrder(order);
  layout_ = new QComboBox(this);
  // settings() reads position 1 as roster and anything else as tabular, so the two names must keep
  // this order.
  layout_->addItems({"Tabular", "Roster"});
  maxLength_ = new QSpinBox(this);
  maxLength_->setRange(0, 9999);
  // The length starts at 100 each time the dialog opens.
  maxLength_->setValue(100);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Wrapped(
      "    Drag the Fields into the Sequence You Prefer for Export.  Double click to Skip a field while Reporting.",
      this));
  layout->addWidget(fields_);
  auto* form = new QFormLayout;
  form->addRow("Delimiter :", layout_);
  form->addRow("Max String Length :", maxLength_);
  layout->addLayout(form);
  layout->addWidget(OkCancel(this));
  resize(360, 540);
}

db::ReportSettings ReportDialog::settings() const {
  db::ReportSettings s;
  s.fields = db::OrderedFields(order());
  s.layout = layout_->currentIndex() == 1 ? db::ReportLayout::kRoster : db::ReportLayout::kTabular;
  s.maxLength = maxLength_->value();
  return s;
}

// The modes are 1 for first class and 2 for standard. A current mode of 0, when no bulk-mail order
// is set, opens with first class chosen.
BulkMailDialog::BulkMailDialog(QWidget* parent, int currentMode) : QDialog(parent) {
  setWindowTitle("Bulk Mail Sorting");
  firstClass_ = new QRadioButton("First Class Bulk Mail Presort", this);
  standard_ = new QRadioButton("Standart Mail (A) Presort", this);
  (currentMode == 2 ? standard_ : firstClass_)->setChecked(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(firstClass_);
  layout->addWidget(standard_);
  layout->addWidget(OkCancel(this));
}

// The result is 1 or 2, not 0, so this dialog cannot turn bulk-mail order off.
int BulkMailDialog::mode() const { return standard_->isChecked() ? 2 : 1; }

}  // namespace kartello::app
