/*
 * Connects label windows to label setup, preview and printing, from a dialog or from the command
 * line. Watch fills a window's command table, whose print commands lead to Print; Print and
 * PrintWithoutDialog both build a LabelPrintChoice and hand it to RunJob. RunJob turns the choice
 * into a plan, merges from the chosen database or the return addresses, and reports the result.
 * Databases are passed as an index into the list of open databases, so that list must not change
 * between the choice and the job. Merging moves a database's current record, which
 * KeepCurrentRecord puts back.
 */
#include "PrintCommands.h"

#include <QAction>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

#include "CLabelsView.h"
#include "CRuler.h"
#include "KartelloApp.h"
#include "LabelDocWindow.h"
#include "MainWindow.h"
#include "database/Merge.h"
#include "dbwin/DbEngine.h"
#include "dbwin/CChFrameDB.h"
#include "dbwin/DbCommands.h"
#include "dbwin/DbDialogs.h"
#include "dbwin/ExchangeCommands.h"
#include "engine/Cp1252.h"
#include "engine/Messages.h"
#include "print/LabelPrintDialog.h"
#include "print/PrintPreviewDialog.h"
#include "print/PrintProgressWindow.h"
#include "printing/qt/QtPrintDevices.h"
#include "printjob/PrintJob.h"
#include "labeldoc/ApplyLabelType.h"
#include "labeltools/CommandTable.h"
#include "printing/CDBLabel.h"
#include "printing/qt/AppPrinter.h"
#include "printing/qt/LabelTypeDialog.h"

namespace kartello::app {

namespace {

namespace lcmd = labeltools::cmd;
using labeltools::CommandState;

// Dynamic property set on a label window once its commands are in place; Watch reads it to avoid
// adding them twice.
constexpr char kWatchedProperty[] = "kartelloPrintCommands";

std::vector<db::DatabaseDocument*> Databases() { return db::OpenDatabases::Instance().all(); }

QString DatabaseName(const db::DatabaseDocument* database) {
  return QFileInfo(QString::fromStdString(database->path())).fileName();
}

// The plan's reason for refusing, as a sentence.
std::string Sentence(const char* text) {
  std::string s = text;
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char above 127 can have. As an example, "no records" becomes "No records."; an empty
  // text gives just a full stop.
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s + ".";
}

// Merging walks the database's records; afterwards it shows the record it
// showed before, in its window too.
class KeepCurrentRecord {
 public:
  // A position of -1 stands for having no database, and the destructor then restores nothing.
  KeepCurrentRecord(KartelloApp& app, db::DatabaseDocument* database)
      : app_(app), database_(database), position_(database ? database->db().CurrentPosition() : -1) {}
  ~KeepCurrentRecord() {
    if (!database_ || position_ < 0 || !database_->db().IsOpen()) return;
    // The move is skipped when the record is still current, but the database's windows are
    // refreshed either way, since they may show a record from the merge.
    if (database_->db().CurrentPosition() != position_) database_->GotoRecord(position_);
    if (!app_.mainWindow()) return;
    for (QMdiSubWindow* child : app_.mainWindow()->documentArea()->subWindowList())
      if (auto* frame = qobject_cast<CChFrameDB*>(child->widget()); frame && &frame->document() == database_)
        frame->Refresh(false);
  }

 private:
  KartelloApp& app_;
  db::DatabaseDocument* database_;
  int position_;
};

QString TypeName(const CLabelsDoc& doc) { return QString::fromStdString(cp1252::ToUtf8(doc.labelType().Name())); }

// The view after its document's page size or margins changed: rulers in
// the label type's unit, the scroll range (and a fitted zoom) for the new
// page, centred, redrawn.
void RefreshView(LabelDocWindow& window) {
  labelview::CLabelsView* view = window.view();
  CLabelsDoc& doc = window.document();
  for (labelview::CRuler* ruler : {view->horizontalRuler(), view->verticalRuler()})
    if (ruler) ruler->SetUnit(doc.labelType().units);
  // The zoom is only applied again for the new page, so the remembered previous zoom is put back
  // afterwards and this does not count as a zoom change.
  const Zoom previous = doc.currPage().previousZoom;
  // A fitted zoom is set by its kind so that its scale is worked out from the new page; another
  // zoom keeps its value.
  if (view->zoom().kind == labelview::kZoomFit) view->SetZoomKind(labelview::kZoomFit);
  else view->SetZoom(view->zoom());
  doc.currPage().previousZoom = previous;
  view->viewport()->update();
}

}  // namespace

PrintCommands::PrintCommands(KartelloApp& app, MainWindow& window) : QObject(&window), app_(app), window_(window) {
  auto* key = new QAction(&window);
  key->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  connect(key, &QAction::triggered, this, &PrintCommands::PrintKey);
  // The action is in no menu, so its shortcut works only because the window itself holds the
  // action.
  window.addAction(key);
}

void PrintCommands::Watch(LabelDocWindow* window) {
  if (!window) return;
  // The name is updated on each call, also for a window already watched; the steps after the
  // property test run once per window.
  window_.SetLabelTypeName(TypeName(window->document()));
  if (window->property(kWatchedProperty).toBool()) return;
  window->setProperty(kWatchedProperty, true);
  // A new or opened document's nonprinting margins follow the printer.
  SetNonprintingMargins(window->document(), qt::ApplicationPaper());
  AddCommands(*window);
}

void PrintCommands::AddCommands(LabelDocWindow& w) {
  LabelDocWindow* window = &w;
  labelview::CLabelsView* view = w.view();
  labeltools::CommandTable& table = view->commands();
  auto always = [] { return CommandState{true, false}; };
  table.Add(lcmd::kLabelSetup, [this, window] { LabelSetup(*window); }, always);
  // The active database is looked up whenever the state is asked for, so the commands follow
  // databases being opened and closed after the table was filled.
  auto withDatabase = [] { return CommandState{db::OpenDatabases::Instance().active() != nullptr, false}; };
  table.Add(lcmd::kLabelFromDatabase, [this, window] { Print(*window, PrintMode::kDatabase); }, withDatabase);
  table.Add(lcmd::kSheetOfActiveLabels, [this, window] { Print(*window, PrintMode::kSheet); }, always);
  table.Add(lcmd::kReturnAddressLabels, [this, window] { Print(*window, PrintMode::kReturn); }, always);
  table.Add(lcmd::kPrintPreview, [this, window] { Preview(*window); }, always);
  table.Add(lcmd::kBulkMailLabels, [this, window] { PrintBulkMail(*window); }, withDatabase);
  // The return address merged into labels; dates as the active database writes them.
  table.Add(lcmd::kReturnAddressInfo, [window, view] {
    const db::DatabaseDocument* database = db::OpenDatabases::Instance().active();
    RunReturnAddressInfo(window, database && database->International(), KartelloApp::returnAddresses());
    view->viewport()->update();
  }, always);
  // Showing the nonprinting areas shows them for the current printer.
  table.Add(lcmd::kShowNonprinting, [window, view] {
    // The margins are set before the switch, so the areas are right for the current printer at the
    // moment they appear.
    SetNonprintingMargins(window->document(), qt::ApplicationPaper());
    view->SetShowNonprinting(!view->showNonprinting());
  }, [view] { return CommandState{true, view->showNonprinting()}; });
}

void PrintCommands::LabelSetup(LabelDocWindow& window) {
  CLabelsDoc& doc = window.document();
  std::string catalogue;
  EnsureUserCatalogue(catalogue);
  qt::LabelTypeDialog dialog(doc.labelType(), qt::LabelTypeDialog::Mode::kDocument, catalogue, &window_);
  const bool ok = runLabelTypeDialog ? runLabelTypeDialog(dialog) : dialog.exec() == QDialog::Accepted;
  if (!ok) return;
  // The document changes only after OK. RefreshView must come after this call because it reads the
  // new label type's units and page.
  ChangeLabelType(doc, dialog.record(), qt::ApplicationPaper());
  RefreshView(window);
  window_.SetLabelTypeName(TypeName(doc));
  window_.UpdateCommands();
}

PrintMode PrintCommands::CurrentMode() const {
  return db::OpenDatabases::Instance().active() ? PrintMode::kDatabase : PrintMode::kSheet;
}

// Looks for the database's window among the open document windows and activates through it. With
// no database, or no window showing it, the active database stays as it is.
void PrintCommands::ActivateForPrint(db::DatabaseDocument* database) {
  if (!database || !app_.mainWindow()) return;
  for (QMdiSubWindow* child : app_.mainWindow()->documentArea()->subWindowList())
    if (auto* frame = qobject_cast<CChFrameDB*>(child->widget()); frame && &frame->document() == database)
      ActivateDatabase(window_, app_, frame);
}

void PrintCommands::PrintBulkMail(LabelDocWindow& window) {
  db::DatabaseDocument* database = db::OpenDatabases::Instance().active();
  if (!database) return;
  // The database goes into bulk-mail order first; when that is cancelled or
  // refused nothing is printed.
  const bool sorted = RunBulkMail(&window_, *database);
  // The database's windows are refreshed whether or not the sort went through; only the printing
  // below depends on it.
  for (QMdiSubWindow* child : window_.documentArea()->subWindowList())
    if (auto* frame = qobject_cast<CChFrameDB*>(child->widget()); frame && &frame->document() == database)
      frame->Refresh(true);
  if (sorted) Print(window, PrintMode::kBulk);
}

void PrintCommands::Print(LabelDocWindow& window, PrintMode mode) {
  LabelPrintChoice choice;
  choice.mode = mode;
  choice.labelType = window.document().labelType();
  const std::vector<db::DatabaseDocument*> databases = Databases();
  for (const db::DatabaseDocument* database : databases) choice.databases << DatabaseName(database);
  if (mode != PrintMode::kReturn) {
    // The index matches the order of choice.databases, filled from the same list. With the second
    // of three databases active it is 1; with none active it is -1.
    auto it = std::find(databases.begin(), databases.end(), db::OpenDatabases::Instance().active());
    choice.database = it == databases.end() ? -1 : static_cast<int>(it - databases.begin());
  }
  // This printer is shared by the whole application, so what the dialog changes for one print has
  // to be put back below.
  QPrinter& printer = qt::ApplicationPrinter();
  // A PDF file chosen in the dialog is for this print only.
  const QPrinter::OutputFormat format = printer.outputFormat();
  const QString name = printer.printerName();
  {
    LabelPrintDialog dialog(&printer, choice, &window_);
    const bool ok = runPrintDialog ? runPrintDialog(dialog) : dialog.exec() == QDialog::Accepted;
    // The job runs while the dialog still exists, but the printer's settings are restored only
    // after the dialog is gone.
    if (ok) RunJob(window, dialog.choice(), printer);
  }
  printer.setOutputFileName(QString());
  // Set after the file name, because clearing the name can itself change the output format.
  printer.setOutputFormat(format);
  // Naming a valid printer switches QPrinter to native output and an empty name switches it to
  // PDF, so the name is restored only for a native format and when there is one.
  if (format == QPrinter::NativeFormat && !name.isEmpty()) printer.setPrinterName(name);
}

int PrintCommands::RunJob(LabelDocWindow& window, const LabelPrintChoice& choice, QPrinter& printer) {
  CLabelsDoc& doc = window.document();
  const std::vector<db::DatabaseDocument*> databases = Databases();
  // An index outside the list gives no database: with two open, 0 and 1 are valid while -1 and 2
  // give nullptr. Return address labels ignore the index altogether.
  db::DatabaseDocument* database = choice.mode != PrintMode::kReturn && choice.database >= 0 &&
                                           choice.database < static_cast<int>(databases.size())
                                       ? databases[static_cast<std::size_t>(choice.database)]
                                       : nullptr;
  // Done before the request is built, so a refused plan still leaves the chosen database active.
  ActivateForPrint(database);
  PrintRequest request = PrintRequestFor(doc, choice.mode);
  request.hasDatabase = database != nullptr;
  request.recordCount = database ? database->db().ViewCount() : 0;
  request.from = choice.from;
  request.to = choice.to;
  request.copies = choice.copies;
  request.startColumn = choice.startColumn;
  request.startRow = choice.startRow;
  PrintPlan plan;
  if (const PrintPlanProblem problem = MakePrintPlan(request, plan); problem != PrintPlanProblem::kPlanOk) {
    Say(MessageKind::Information, Sentence(PrintPlanProblemText(problem)), 0);
    return -2;
  }
  // Created only once the plan is accepted. It lives until the function returns, so the record is
  // put back after the result message, on success, cancel and error alike.
  KeepCurrentRecord keep(app_, database);
  db::DatabaseMerge merge(KartelloApp::returnAddresses());
  merge.SetActiveDatabase(database ? &database->db() : nullptr);
  merge.SetReturnAddressMode(plan.merge == MergeValues::kReturnAddress);
  PrintJobOptions options = PrintJobOptionsFor(doc);
  // Asked only after the merge has its database and its mode.
  options.zipDigitsOnly = merge.ZipDigitsOnly();
  const std::string title = cp1252::FromUtf8(window.windowTitle().toStdString());
  // The title is single-byte text here, so cutting it at 255 bytes cannot split a character; a
  // title of 300 characters keeps its first 255.
  if (!title.empty()) options.documentName = title.substr(0, 255);
  printer.setCopyCount(1);  // the job prints each copy itself, a whole pass each
  qt::QtPrinterDevice device(printer);
  PrintProgressWindow progress(&window_);
  if (onProgress) onProgress(progress);
  const int code = RunPrintJob(doc, plan, options, &merge, device, progress);
  // The progress window is ended before a result message can appear.
  progress.End();
  window.view()->viewport()->update();
  window_.UpdateCommands();
  // A cancel is reported as information and other nonzero codes as errors carrying the code; 0
  // says nothing.
  if (code == kPrintCanceled) Say(MessageKind::Information, kPrintCanceledText, 0);
  else if (code != 0) Say(MessageKind::Error, kPrintErrorText, code);
  return code;
}

void PrintCommands::Preview(LabelDocWindow& window) {
  db::DatabaseDocument* database = db::OpenDatabases::Instance().active();
  // Optional so that it can be ended by hand before printing, rather than at the end of the
  // function.
  std::optional<KeepCurrentRecord> keep(std::in_place, app_, database);
  db::DatabaseMerge merge(KartelloApp::returnAddresses());
  merge.SetActiveDatabase(database ? &database->db() : nullptr);
  // Without an active database the preview shows return addresses, matching the merge values given
  // to the dialog below.
  merge.SetReturnAddressMode(database == nullptr);
  bool print = false;
  {
    PrintPreviewDialog dialog(window.document(), &merge,
                              database ? MergeValues::kRecord : MergeValues::kReturnAddress, database != nullptr,
                              database ? database->db().ViewCount() : 0, qt::ApplicationPaper(), &window_);
    dialog.SetZipDigitsOnly(merge.ZipDigitsOnly());
    // The result of exec is ignored: closing the dialog does not print, only its own print request
    // does. A replacement that returns false prevents printing.
    const bool shown = runPreview ? runPreview(dialog) : (dialog.exec(), true);
    print = shown && dialog.printRequested();
  }  // the document is back at its page, its counters reset
  // The record must be back before Print runs, or RunJob would remember the record the preview
  // stopped at as the one to restore.
  keep.reset();
  window.view()->viewport()->update();
  if (print) Print(window, CurrentMode());
}

int PrintCommands::PrintWithoutDialog(LabelDocWindow& window, const QString& printerName) {
  const QString name = printerName.isEmpty() ? QPrinterInfo::defaultPrinter().printerName() : printerName;
  // Checked before the printer is made, because QPrinter ignores a name it does not know and the
  // job would go to another printer.
  if (name.isEmpty() || !qt::PrintQueueExists(name)) {
    std::fprintf(stderr, "kartello: %s\n",
                 name.isEmpty() ? "there is no default printer"
                                : qPrintable(QString("there is no printer named \"%1\"").arg(name)));
    std::fprintf(stderr, "kartello: %s\n", FormatMessage(kPrintErrorText, kPrintStartFailed).c_str());
    return kPrintStartFailed;
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setPrinterName(name);
  // The page layout chosen in the application applies only when this is the same printer; another
  // printer keeps its own.
  if (qt::ApplicationPrinter().printerName() == name) printer.setPageLayout(qt::ApplicationPrinter().pageLayout());
  // The range, copies and start position are not set here, so the job uses the defaults of
  // LabelPrintChoice.
  LabelPrintChoice choice;
  choice.mode = CurrentMode();
  choice.labelType = window.document().labelType();
  const std::vector<db::DatabaseDocument*> databases = Databases();
  auto it = std::find(databases.begin(), databases.end(), db::OpenDatabases::Instance().active());
  choice.database = it == databases.end() ? -1 : static_cast<int>(it - databases.begin());
  // Turned on just around the job, so messages from RunJob go to standard error and later ones
  // from the menus use message boxes again.
  toStandardError_ = true;
  const int code = RunJob(window, choice, printer);
  toStandardError_ = false;
  return code;
}

void PrintCommands::Say(MessageKind kind, const std::string& text, long code) {
  if (toStandardError_) std::fprintf(stderr, "kartello: %s\n", FormatMessage(text, code).c_str());
  else ShowMessage(kind, text, code);
}

void PrintCommands::PrintKey() {
  // With neither kind of window active the key does nothing.
  if (app_.ActiveLabelWindow()) window_.RunCommand(lcmd::kLabelFromDatabase);
  else if (app_.ActiveDatabaseWindow()) window_.RunCommand(kQuickDatabaseReport);
}

void ApplyPaper(LabelDocWindow& window) {
  SetNonprintingMargins(window.document(), qt::ApplicationPaper());
  window.view()->viewport()->update();
}

void ApplyPaperToLabelDocuments(KartelloApp& app) {
  if (!app.mainWindow()) return;
  for (QMdiSubWindow* child : app.mainWindow()->documentArea()->subWindowList())
    if (auto* window = qobject_cast<LabelDocWindow*>(child->widget())) ApplyPaper(*window);
}

}  // namespace kartello::app
