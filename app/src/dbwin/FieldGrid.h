#pragma once

#include <QWidget>
#include <array>

class QLabel;

namespace kartello::app {

class CFilteredEdit;

// The 20 record fields laid out like the data-entry form, labelled with the
// active names; for the find dialogs and the default data.
class FieldGrid : public QWidget {
  Q_OBJECT

 public:
  // maxLength 0: each field's own width. entryKinds: the form's filtered
  // edits (otherwise plain text for every field).
  FieldGrid(QWidget* parent, int maxLength, bool entryKinds);
  CFilteredEdit* edit(int field) const { return edits_[static_cast<std::size_t>(field)]; }
  void SetInternational(bool on);
  // The six user field labels from the field table (the active database's names).
  void RefreshUserNames();
  // The six user field labels as given.
  void SetUserNames(const std::array<QString, 6>& names);

 private:
  std::array<CFilteredEdit*, 20> edits_{};
  std::array<QLabel*, 6> userLabels_{};
};

}  // namespace kartello::app
