/*
 * Lets the user pick an installed font for each replaced font of a table, with the choices held in
 * a session object. Selecting a replaced font shows its current replacement in the second list,
 * and selecting there records a new choice for that font. Both lists are addressed by row, and a
 * flag keeps selection changes made by the code from being taken for the user's.
 */
#include "FontReplacementDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "engine/Cp1252.h"

namespace kartello::text {

namespace {
QString FromEngine(const std::string& text) { return QString::fromStdString(cp1252::ToUtf8(text)); }
}  // namespace

FontReplacementDialog::FontReplacementDialog(const FontTable& table, std::vector<InstalledFont> installed,
                                             QWidget* parent)
    : QDialog(parent), session_(table, std::move(installed)) {
  setWindowTitle(QStringLiteral("Font Replacment"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Replaced Fonts :")), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Replacing Fonts :")), 0, 1);
  replaced_ = new QListWidget;
  replacing_ = new QListWidget;
  grid->addWidget(replaced_, 1, 0);
  grid->addWidget(replacing_, 1, 1);
  permanent_ = new QPushButton(QStringLiteral("Make Permanent"));
  grid->addWidget(permanent_, 2, 0);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  grid->addWidget(buttons, 3, 0, 1, 2);
  // Rows have to keep the order of installed(), since the row number itself is passed to Choose().
  for (const InstalledFont& f : session_.installed()) replacing_->addItem(FromEngine(f.face));
  connect(replaced_, &QListWidget::currentRowChanged, this, [this] { ReplacedChanged(); });
  connect(replacing_, &QListWidget::currentRowChanged, this, [this] { ReplacingChosen(); });
  connect(permanent_, &QPushButton::clicked, this, [this] { MakePermanent(); });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Runs after the connections, because selecting the first row relies on ReplacedChanged to
  // select its replacement.
  FillReplaced();
}

// Maps the selected row to an id by position in ReplacedIds(), the order FillReplaced used; -1
// means no usable selection.
std::int32_t FontReplacementDialog::CurrentId() const {
  int row = replaced_->currentRow();
  std::vector<std::int32_t> ids = session_.ReplacedIds();
  return row >= 0 && static_cast<std::size_t>(row) < ids.size() ? ids[static_cast<std::size_t>(row)] : -1;
}

void FontReplacementDialog::FillReplaced() {
  // Clearing and filling can emit currentRowChanged while rows and ids don't match yet, so the
  // handlers are muted until the list is complete.
  filling_ = true;
  replaced_->clear();
  for (std::int32_t id : session_.ReplacedIds()) replaced_->addItem(FromEngine(session_.working().fonts().at(id).record.face));
  bool any = session_.HasReplacedFonts();
  replaced_->setEnabled(any);
  replacing_->setEnabled(any);
  permanent_->setEnabled(any);
  filling_ = false;
  if (any) replaced_->setCurrentRow(0);
  else replacing_->setCurrentRow(-1);
}

void FontReplacementDialog::ReplacedChanged() {
  if (filling_) return;
  std::int32_t id = CurrentId();
  // Without the flag, showing the stored replacement would come back through ReplacingChosen as a
  // new choice.
  filling_ = true;
  replacing_->setCurrentRow(id < 0 ? -1 : session_.CurrentReplacement(id));
  filling_ = false;
}

void FontReplacementDialog::ReplacingChosen() {
  if (filling_) return;
  std::int32_t id = CurrentId();
  if (id >= 0) session_.Choose(id, replacing_->currentRow());
}

void FontReplacementDialog::MakePermanent() {
  std::int32_t id = CurrentId();
  if (id < 0) return;
  session_.MakePermanent(id);
  // The set of replaced fonts may have changed, so the list is rebuilt; selection returns to the
  // first row, or the controls are disabled if none remain.
  FillReplaced();
}

}  // namespace kartello::text
