#pragma once

#include <QLineEdit>
#include <functional>

#include "database/EntryRules.h"

namespace kartello::app {

// A single-line field of the filtered-edit family: refuses unsuitable
// characters as they are typed, reformats after each change and verifies
// its text when the cursor leaves it. In data-entry mode the navigation keys
// go to the form instead (navigationKey).
class CFilteredEdit : public QLineEdit {
  Q_OBJECT

 public:
  CFilteredEdit(db::EditKind kind, int maxLength, QWidget* parent = nullptr);

  db::EditKind kind() const { return kind_; }
  void SetInternational(bool on) { international_ = on; }
  void SetDataEntryMode(bool on) { dataEntry_ = on; }
  // Text painted in red after the typed text (the fast fill's completion).
  void SetHint(const QString& hint);
  const QString& hint() const { return hint_; }
  // Replaces the whole text as if the user had typed it.
  void PutText(const QString& text);
  // Runs the verification now: true when the text passes (or only warns).
  bool Verify(bool showMessage);
  // Verifications are off while a record is being shown or a database opened.
  static void SuspendVerification(bool on);
  // The Edit menu's items on this field; Paste keeps to the paste rule and
  // Cut and Clear reformat as typing does.
  enum class EditAction { kCut, kCopy, kPaste, kClear, kSelectAll };
  bool CanEdit(EditAction action) const;
  void Edit(EditAction action);

 signals:
  void navigationKey(int key, Qt::KeyboardModifiers modifiers);
  void textChangedByUser(const QString& text);
  void verifyFailed();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool IsNavigationKey(const QKeyEvent* event) const;
  void Apply(const db::EditState& state);
  db::EditState State() const;
  void Changed();
  // After a change made by QLineEdit itself: reformat and report it.
  void ReformatIfChanged(const QString& before);

  db::EditKind kind_;
  bool international_ = false;
  bool dataEntry_ = false;
  QString hint_;
};

}  // namespace kartello::app
