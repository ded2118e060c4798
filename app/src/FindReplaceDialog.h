#pragma once

#include <QDialog>

#include "editing/FindReplace.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kartello::app {

class TextEditHost;

// Dialog 515 "Find/Replace Text": modeless, one per label document, acting
// on the story of the text frame being edited.
class FindReplaceDialog : public QDialog {
  Q_OBJECT

 public:
  FindReplaceDialog(TextEditHost& host, QWidget* parent);

  // Shows the dialog (again), in front, with the search text selected.
  void Open();
  QLineEdit* findField() const { return what_; }
  QLineEdit* changeField() const { return with_; }
  QCheckBox* wholeWordBox() const { return wholeWord_; }
  QCheckBox* ignoreCaseBox() const { return ignoreCase_; }
  QPushButton* findNextButton() const { return findNext_; }
  QPushButton* replaceButton() const { return replace_; }
  QPushButton* replaceAllButton() const { return replaceAll_; }

 private:
  // Runs a button's action when the Text tool edits a frame.
  void Act(const std::function<void()>& action);
  void TakeFields();
  void UpdateButtons();

  TextEditHost& host_;
  text::FindReplace find_;
  QLineEdit* what_;
  QLineEdit* with_;
  QCheckBox* wholeWord_;
  QCheckBox* ignoreCase_;
  QPushButton* findNext_;
  QPushButton* replace_;
  QPushButton* replaceAll_;
};

}  // namespace kartello::app
