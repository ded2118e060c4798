#pragma once

#include <QDialog>
#include <QPrintDialog>
#include <QStringList>

#include "printing/LabelType.h"
#include "printing/PrintPlan.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace kartello::qt {
class LabelSheetPreview;
}

namespace kartello::app {

// "First Label": the sheet on the printer's paper; a click on a label makes
// it the first one printed, the labels before it shown as used.
class FirstLabelDialog : public QDialog {
  Q_OBJECT
 public:
  FirstLabelDialog(const LabelType& type, int column, int row, QWidget* parent = nullptr);
  int column() const;
  int row() const;
  qt::LabelSheetPreview* preview() const { return preview_; }

 private:
  qt::LabelSheetPreview* preview_;
};

// "Change Database": one of the open databases.
class ChangeDatabaseDialog : public QDialog {
  Q_OBJECT
 public:
  ChangeDatabaseDialog(const QStringList& names, int current, QWidget* parent = nullptr);
  int chosen() const;
  QListWidget* list() const { return list_; }

 private:
  QListWidget* list_;
};

// What the print dialog starts from and what it gives back.
struct LabelPrintChoice {
  PrintMode mode = PrintMode::kSheet;
  LabelType labelType;
  QStringList databases;  // names of the open databases
  int database = -1;      // index into databases; -1 for none
  int from = 0, to = 0;   // 0 and 0: all
  int copies = 1;
  int startColumn = 0, startRow = 0;  // 0: from the first label
};

// The system print dialog with a "Labels" tab: the database printed from
// with "Change Database", and "Skip cards" for the first label. The range
// reads "All Records"/"Records" while printing from a database, else
// "All"/"Labels".
class LabelPrintDialog : public QPrintDialog {
  Q_OBJECT
 public:
  LabelPrintDialog(QPrinter* printer, const LabelPrintChoice& start, QWidget* parent = nullptr);

  // The choice as the dialog shows it now (range, copies, start, database).
  LabelPrintChoice choice() const;

  QPushButton* skipCardsButton() const { return skip_; }
  QPushButton* changeDatabaseButton() const { return change_; }
  QLabel* databaseName() const { return name_; }
  QLabel* firstLabel() const { return first_; }
  // The dialogs behind the two buttons; tests script them.
  std::function<bool(FirstLabelDialog&)> runFirstLabel;
  std::function<bool(ChangeDatabaseDialog&)> runChangeDatabase;

 private:
  bool ReturnAddresses() const { return choice_.mode == PrintMode::kReturn; }
  void ShowDatabase(const char* missingText);
  void ShowFirstLabel();
  void SkipCards();
  void ChangeDatabase();
  void RenameRangeButtons();

  LabelPrintChoice choice_;
  QLabel* name_ = nullptr;
  QLabel* first_ = nullptr;
  QPushButton* skip_ = nullptr;
  QPushButton* change_ = nullptr;
};

}  // namespace kartello::app
