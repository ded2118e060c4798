#pragma once

#include <QDialog>
#include <functional>

#include "editing/SpellCheckRun.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace kartello::app {

// Dialog 514 of the spelling check: the suspect word, the dictionary's
// suggestions and the word to put in its place. Skip and Replace go on to
// the next suspect word and close the dialog when there is none.
class SpellingDialog : public QDialog {
  Q_OBJECT

 public:
  // showSuspect scrolls the view to the selected suspect word.
  SpellingDialog(text::SpellCheckRun& run, std::function<void()> showSuspect, QWidget* parent = nullptr);

  QLineEdit* suspectField() const { return suspect_; }
  QListWidget* suggestionList() const { return suggestions_; }
  QLineEdit* replaceField() const { return replaceWith_; }
  QPushButton* button(const QString& text) const;

 private:
  void ShowSuspect();
  void FillSuggestions();
  void GoOn(bool more);
  std::string Replacement() const;

  text::SpellCheckRun& run_;
  std::function<void()> showSuspect_;
  QLineEdit* suspect_;
  QListWidget* suggestions_;
  QLineEdit* replaceWith_;
  QPushButton* replace_;
};

}  // namespace kartello::app
