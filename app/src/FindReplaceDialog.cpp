/*
 * Runs find and replace on the text being edited in the host, from a tool window that can stay
 * open meanwhile. The widgets hold what the user typed, and TakeFields copies it into find_ before
 * each action and before each decision on which buttons are enabled. The buttons go through Act,
 * which checks that a text is being edited, runs the action, shows the caret and refreshes the
 * buttons.
 */
#include "FindReplaceDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "TextEditHost.h"
#include "engine/Cp1252.h"
#include "engine/Messages.h"

namespace kartello::app {

FindReplaceDialog::FindReplaceDialog(TextEditHost& host, QWidget* parent)
    : QDialog(parent, Qt::Tool), host_(host), find_(host.editor()) {
  setWindowTitle("Find/Replace Text");
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Find  What  :"), 0, 0);
  what_ = new QLineEdit;
  grid->addWidget(what_, 0, 1);
  grid->addWidget(new QLabel("Change To :"), 1, 0);
  with_ = new QLineEdit;
  grid->addWidget(with_, 1, 1);
  for (QLineEdit* field : {what_, with_}) {
    field->setMaxLength(static_cast<int>(text::kMaxFindText));
    field->setMinimumWidth(220);
    connect(field, &QLineEdit::textChanged, this, &FindReplaceDialog::UpdateButtons);
  }
  wholeWord_ = new QCheckBox("Whole word");
  ignoreCase_ = new QCheckBox("Ignore case");
  grid->addWidget(wholeWord_, 2, 1);
  grid->addWidget(ignoreCase_, 3, 1);
  for (QCheckBox* box : {wholeWord_, ignoreCase_}) connect(box, &QCheckBox::toggled, this, &FindReplaceDialog::UpdateButtons);

  auto* buttons = new QVBoxLayout;
  auto add = [&](const char* text) {
    auto* b = new QPushButton(text);
    // With auto-default off, a focused button does not take over the default role, and Enter in
    // either field presses Find Next.
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  findNext_ = add("Find Next");
  findNext_->setDefault(true);
  replace_ = add("Replace");
  replaceAll_ = add("Replace All");
  QPushButton* close = add("Close");
  buttons->addStretch();
  grid->addLayout(buttons, 0, 2, 4, 1);

  connect(findNext_, &QPushButton::clicked, this, [this] { Act([this] { find_.FindNext(); }); });
  connect(replace_, &QPushButton::clicked, this, [this] { Act([this] { find_.Replace(); }); });
  connect(replaceAll_, &QPushButton::clicked, this, [this] { Act([this] { find_.ReplaceAll(); }); });
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  // The selection in the text decides whether Replace can act on it.
  connect(&host_, &TextEditHost::textChanged, this, &FindReplaceDialog::UpdateButtons);
  // Sets the first state of the buttons. It has to follow their creation, because UpdateButtons
  // uses all three.
  UpdateButtons();
}

// Also serves a dialog that is already open: it comes to the front with the old search text
// selected, so typing replaces it.
void FindReplaceDialog::Open() {
  show();
  raise();
  activateWindow();
  what_->setFocus();
  what_->selectAll();
  UpdateButtons();
}

// The finder works on Windows-1252 strings, one byte per character, while the widgets hold
// Unicode.
void FindReplaceDialog::TakeFields() {
  find_.what = cp1252::FromUtf8(what_->text().toStdString());
  find_.with = cp1252::FromUtf8(with_->text().toStdString());
  find_.options = {wholeWord_->isChecked(), ignoreCase_->isChecked()};
}

void FindReplaceDialog::Act(const std::function<void()>& action) {
  TakeFields();
  // The find buttons are enabled by the search text alone, so they can be clicked while no text is
  // being edited. Such a click only beeps.
  if (!host_.active()) {
    Beep(0);
    return;
  }
  action();
  host_.ShowCaret();
  UpdateButtons();
}

// Refreshes find_ first, since CanFind and CanReplace judge its fields and not the widgets.
// Replace also needs an active text, because it acts on the selection there.
void FindReplaceDialog::UpdateButtons() {
  TakeFields();
  findNext_->setEnabled(find_.CanFind());
  replaceAll_->setEnabled(find_.CanFind());
  replace_->setEnabled(host_.active() && find_.CanReplace());
}

}  // namespace kartello::app
