#pragma once

#include <QDialog>
#include <string>

#include "printing/CDBLabel.h"
#include "printing/LabelType.h"

class QComboBox;
class QListWidget;
class QPushButton;

namespace kartello::qt {

class LabelSheetPreview;
class LabelTypeDialog;

// "Select a Label": chooses a label type for a new label document and
// maintains the catalogue. The catalogue is open (exclusively) for the
// dialog's lifetime and written back only by OK, and only when changed.
class SelectLabelDialog : public QDialog {
  Q_OBJECT
 public:
  explicit SelectLabelDialog(const std::string& cataloguePath, QWidget* parent = nullptr);
  ~SelectLabelDialog() override;

  // False when the catalogue was missing and the user declined to create it:
  // the dialog is then not to be shown.
  bool usable() const { return usable_; }
  // The type chosen by OK.
  const LabelType& chosen() const { return chosen_; }

  // Runs the "Label Type" dialog modally; tests replace it to script the edit.
  using EditRunner = bool (*)(LabelTypeDialog& dialog);
  void setEditRunner(EditRunner runner) { editRunner_ = runner; }

  QComboBox* categoriesCombo() const { return categories_; }
  QListWidget* labelList() const { return list_; }
  LabelSheetPreview* preview() const { return preview_; }
  QPushButton* button(const char* text) const;
  const CDBLabel& catalogue() const { return catalogue_; }

  void accept() override;

 private:
  void OpenCatalogue(const std::string& path);
  // Fills the list with category's names and selects row (clamped; -1: none).
  void Fill(int category, int row);
  void SelectionChanged();
  void CategoryChosen(int index);
  void NewType();
  void EditType();
  void DeleteType();
  void SortTypes();
  void EnableFor(bool hasSelection);
  int ShownCategory() const;
  int SelectedRow() const;

  CDBLabel catalogue_;
  LabelType chosen_;
  bool usable_ = true;
  EditRunner editRunner_ = nullptr;
  QComboBox* categories_ = nullptr;
  QListWidget* list_ = nullptr;
  LabelSheetPreview* preview_ = nullptr;
  QPushButton* new_ = nullptr;
  QPushButton* edit_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* sort_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// The default name preselected when the dialog opens.
inline constexpr char kPreselectedStock[] = "Avery 5160";

// Runs "Select a Label" on the catalogue at path; true with chosen set on OK.
bool RunSelectLabel(QWidget* parent, const std::string& cataloguePath, LabelType& chosen);
// The same on the user's catalogue (copied from the shipped one on first use).
bool RunSelectLabel(QWidget* parent, LabelType& chosen);

}  // namespace kartello::qt
