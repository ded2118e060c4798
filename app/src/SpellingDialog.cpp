/*
 * Walks the user through the suspect words of a spell-check run that the caller owns. Buttons and
 * list clicks call the run, and the results of Skip and Replace go to GoOn, which either loads the
 * next suspect into the fields or accepts the dialog. The run holds the current suspect and its
 * suggestions, so the widgets are refilled from it each time. Text is cp1252 in the run and
 * Unicode in the widgets; Ui and Replacement convert between them.
 */
#include "SpellingDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/Cp1252.h"

namespace kartello::app {

namespace {

QString Ui(const std::string& cp1252Text) { return QString::fromStdString(cp1252::ToUtf8(cp1252Text)); }

}  // namespace

SpellingDialog::SpellingDialog(text::SpellCheckRun& run, std::function<void()> showSuspect, QWidget* parent)
    : QDialog(parent), run_(run), showSuspect_(std::move(showSuspect)) {
  setWindowTitle("Spelling");
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Suspect Word :"), 0, 0);
  suspect_ = new QLineEdit;
  suspect_->setReadOnly(true);
  grid->addWidget(suspect_, 0, 1);
  suggestions_ = new QListWidget;
  grid->addWidget(suggestions_, 1, 1);
  grid->addWidget(new QLabel("Replace With :"), 2, 0);
  replaceWith_ = new QLineEdit;
  replaceWith_->setMaxLength(static_cast<int>(text::spelling::kMaxSuggestionLength));
  grid->addWidget(replaceWith_, 2, 1);

  auto* buttons = new QVBoxLayout;
  auto add = [&](const char* text) {
    auto* b = new QPushButton(text);
    // Push buttons in a QDialog are auto-default, so Enter in the replacement field would
    // otherwise click one of them.
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  QPushButton* skip = add("Skip");
  replace_ = add("Replace");
  QPushButton* addWord = add("Add");
  QPushButton* remove = add("Remove");
  QPushButton* close = add("Close");
  buttons->addStretch();
  grid->addLayout(buttons, 0, 2, 3, 1);

  connect(skip, &QPushButton::clicked, this, [this] { GoOn(run_.Skip()); });
  connect(replace_, &QPushButton::clicked, this, [this] { GoOn(run_.Replace(Replacement())); });
  // Add and Remove stay on the same suspect: only the suggestion list is refilled, and the typed
  // replacement is kept.
  connect(addWord, &QPushButton::clicked, this, [this] {
    if (run_.Add(Replacement())) FillSuggestions();
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    if (run_.Remove(Replacement())) FillSuggestions();
  });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  // textEdited reports typing but not setText, so ShowSuspect can fill the field and leave Replace
  // disabled. The list handler below has to enable it itself.
  connect(replaceWith_, &QLineEdit::textEdited, this, [this] { replace_->setEnabled(true); });
  connect(suggestions_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    replaceWith_->setText(item->text());
    replace_->setEnabled(true);
  });
  connect(suggestions_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    replaceWith_->setText(item->text());
    GoOn(run_.Replace(Replacement()));
  });
  // Reads run_.suspect(), so the run must already stand on a suspect word when the dialog is
  // built.
  ShowSuspect();
}

QPushButton* SpellingDialog::button(const QString& text) const {
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

std::string SpellingDialog::Replacement() const { return cp1252::FromUtf8(replaceWith_->text().toStdString()); }

void SpellingDialog::ShowSuspect() {
  const text::SuspectWord& s = run_.suspect();
  suspect_->setText(Ui(s.word));
  replaceWith_->setText(Ui(s.word));
  replace_->setEnabled(false);
  replaceWith_->setFocus();
  replaceWith_->selectAll();
  FillSuggestions();
  if (showSuspect_) showSuspect_();
}

void SpellingDialog::FillSuggestions() {
  suggestions_->clear();
  for (const std::string& word : run_.suspect().suggestions) suggestions_->addItem(Ui(word));
}

void SpellingDialog::GoOn(bool more) {
  if (more) ShowSuspect();
  else accept();
}

}  // namespace kartello::app
