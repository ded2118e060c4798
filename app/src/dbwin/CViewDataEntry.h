#pragma once

#include <QWidget>
#include <array>

class QCheckBox;
class QLabel;

namespace kartello::db {
class DatabaseDocument;
}

namespace kartello::app {

class CFilteredEdit;
class FieldGrid;

// The data-entry form: the 20 field controls, the 14 category boxes and the
// user field labels, kept in step with the document's form.
class CViewDataEntry : public QWidget {
  Q_OBJECT

 public:
  CViewDataEntry(db::DatabaseDocument& doc, QWidget* parent = nullptr);

  // Fills the controls from the document's form (no edit, no verification).
  void ShowRecord();
  // Labels, user field names, category names and the convention.
  void RefreshLabels();
  void FocusField(int field);
  // The field control with the keyboard focus, -1 when none.
  int FocusedField() const;
  CFilteredEdit* field(int n) const;
  QCheckBox* category(int n) const { return categories_[static_cast<std::size_t>(n - 1)]; }

 signals:
  void navigationKey(int key, Qt::KeyboardModifiers modifiers);
  void edited();
  // Typing made the form show another record (fast fill).
  void recordChanged();

 private:
  void MoveInOrder(int from, bool backward);

  db::DatabaseDocument& doc_;
  FieldGrid* grid_;
  std::array<QCheckBox*, 14> categories_{};
};

}  // namespace kartello::app
