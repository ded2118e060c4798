#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include <string>

#include "platform/Messages.h"
#include "printing/PrintPlan.h"

class QPrinter;

namespace kartello::qt {
class LabelTypeDialog;
}

namespace kartello::db {
class DatabaseDocument;
}

namespace kartello::app {

class LabelPrintDialog;
class PrintPreviewDialog;
struct LabelPrintChoice;
class KartelloApp;
class LabelDocWindow;
class MainWindow;

// A database window's "Quick Database Report..." (Ctrl+P there).
inline constexpr int kQuickDatabaseReport = 33478;

// Label Setup, Print Preview and the print commands of label documents,
// put on each label window's command table, and the one Ctrl+P key.
class PrintCommands : public QObject {
  Q_OBJECT

 public:
  PrintCommands(KartelloApp& app, MainWindow& window);

  // Puts the commands on a label window's table (once per window) and
  // shows its label type in the status bar.
  void Watch(LabelDocWindow* window);

  // Prints by a mode's command: the print dialog, then the job on the
  // printer it chose.
  void Print(LabelDocWindow& window, PrintMode mode);
  // Runs the job of a choice on printer: the plan, the progress window,
  // then the result message. Returns 0, the job's result, or -2 when the
  // plan refused (said to the user).
  int RunJob(LabelDocWindow& window, const LabelPrintChoice& choice, QPrinter& printer);
  void Preview(LabelDocWindow& window);
  // `kartello -p FILE` and `-pt FILE PRINTER`: the window's document on the
  // default or the named printer, without the print dialog; from the active
  // database when one is open, else a sheet. Failures go to standard error.
  // Returns 0 or the job's result.
  int PrintWithoutDialog(LabelDocWindow& window, const QString& printerName);

  // The dialogs; tests replace them to script the choices.
  std::function<bool(qt::LabelTypeDialog&)> runLabelTypeDialog;
  std::function<bool(LabelPrintDialog&)> runPrintDialog;
  std::function<bool(PrintPreviewDialog&)> runPreview;
  // Called with the progress window before the job starts (tests cancel).
  std::function<void(class PrintProgressWindow&)> onProgress;

 private:
  void AddCommands(LabelDocWindow& window);
  void LabelSetup(LabelDocWindow& window);
  // "Bulk Mail Labels...": the bulk-mail sort of the active database, then
  // labels in that order.
  void PrintBulkMail(LabelDocWindow& window);
  // Ctrl+P prints from the active document: labels from a label document,
  // the quick report from a database window.
  void PrintKey();
  // The merge mode a preview and the command line print in.
  PrintMode CurrentMode() const;
  // A message box, or a line on standard error when printing from the command line.
  void Say(MessageKind kind, const std::string& text, long code);
  // Makes a database the active one (the one the job merges from).
  void ActivateForPrint(db::DatabaseDocument* database);

  KartelloApp& app_;
  MainWindow& window_;
  bool toStandardError_ = false;
};

// Every open label document's nonprinting margins for the application
// printer's paper, and its view redrawn (after Page Setup).
void ApplyPaperToLabelDocuments(KartelloApp& app);
// The same for one window.
void ApplyPaper(LabelDocWindow& window);

}  // namespace kartello::app
