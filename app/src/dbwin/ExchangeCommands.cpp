/*
 * Menu commands that carry records between the open database and files or paper. A menu action
 * hands its id to the active database window, and RunExchangeCommand checks that the id is allowed
 * before it picks a handler. A handler first asks for whatever it needs and backs out quietly on
 * Cancel; after that it stores the form, calls the database function and refreshes the window.
 * Field orders and the export delimiter go into the live header as soon as their dialog is
 * accepted, so they stay even when the file dialog that follows is cancelled. Printed reports go
 * through a page device that joins the report writer to Qt.
 */
#include "dbwin/ExchangeCommands.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include "KartelloApp.h"
#include "MainWindow.h"
#include "dbwin/CChFrameDB.h"
#include "dbwin/CViewDataEntry.h"
#include "dbwin/ExchangeDialogs.h"
#include "engine/Cp1252.h"
#include "engine/FileIO.h"
#include "engine/Messages.h"
#include "platform/qt/draw/QtDraw.h"
#pragma push_macro("slots")
#undef slots
#include "database/DbStrings.h"
#include "database/Report.h"
#include "database/Transfer.h"
#pragma pop_macro("slots")

namespace kartello::app {

using namespace xcmd;

namespace {

QString FromEngine(const std::string& s) { return QString::fromStdString(cp1252::ToUtf8(s)); }

// A null text makes a separator, and the id is then unused.
struct MenuItem {
  int id;
  const char* text;
};
const MenuItem kImportItems[] = {{kImportText, "Database (Plane text)..."},
                                 {kImportVCard, "Database (vCard file)..."},
                                 {kImportLdif, "Database (LDIF file)..."}};
const MenuItem kExportItems[] = {{kExportText, "Database (Plane text)..."},
                                 {kExportVCard, "Database (vCard file)..."},
                                 {kExportLdif, "Database (LDIF file)..."}};
const MenuItem kOtherItems[] = {{kMergeDatabase, "Merge Database"},
                                {kSplitDatabase, "Split Database"},
                                {0, nullptr},
                                {kDatabaseReport, "Database Report..."},
                                {kQuickReport, "Quick Database Report...\tCtrl+P"},
                                {kBulkMailRecords, "Bulk Mail Records..."},
                                {kPrintBulkMail, "Print Database Bulk Mail Records"}};

// The database's path without its extension: the stem of proposed names.
QString Stem(const db::DatabaseDocument& doc) {
  // The path is UTF-8, so it goes to Qt directly and not through FromEngine.
  const QFileInfo info(QString::fromStdString(doc.path()));
  // completeBaseName drops just the last extension: club.2020.dbl gives club.2020.
  return info.absolutePath() + "/" + info.completeBaseName();
}

QString Folder(const db::DatabaseDocument& doc) { return QFileInfo(QString::fromStdString(doc.path())).absolutePath(); }

QString AskOpen(QWidget* parent, const QString& title, const QString& folder, const QString& filter) {
  return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

// A save dialog that prompts before overwriting; the folder must be writable.
QString AskSave(QWidget* parent, const QString& title, const QString& proposed, const QString& filter,
                const QString& suffix) {
  QFileDialog dialog(parent, title, proposed, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // With an empty suffix, a name typed without an extension stays as typed.
  if (!suffix.isEmpty()) dialog.setDefaultSuffix(suffix);
  dialog.selectFile(proposed);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  const QString path = QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
  // The folder finally chosen is tested, which may differ from the proposed one. A refusal returns
  // an empty path just as Cancel does, so callers need one test for both.
  if (FolderWritable(FileSpec::FromPath(path.toStdString()), true) != 0) return {};
  return path;
}

bool ReadInput(const QString& path, std::string& bytes) {
  // Zero means success. On failure the message has already been shown, so the caller simply
  // returns.
  if (int code = db::ReadWholeFile(path.toStdString(), bytes)) {
    ShowSystemError(code);
    return false;
  }
  return true;
}

void AfterImport(CChFrameDB& frame) {
  frame.document().db().Activate();  // names the import gave the user fields
  frame.form()->RefreshLabels();
  frame.document().ShowRecord();
  frame.Refresh(true);
}

void ImportCommand(CChFrameDB& frame, int id) {
  db::DatabaseDocument& doc = frame.document();
  // The same rule as in ExchangeEnabled, kept here so that the handler holds to it when called
  // directly.
  if (doc.db().header().BulkMailMode() != 0) {
    Beep(1);
    return;
  }
  // An id that is neither of these is treated as LDIF, here and in ExportCommand.
  const bool text = id == kImportText, vcard = id == kImportVCard;
  const QString path = AskOpen(&frame,
                               text    ? "Select Text File for Importing into Database"
                               : vcard ? "Select vCard file for Import Database."
                                       : "Select LDIF file for Import Database.",
                               Folder(doc),
                               text    ? "Text Files (*.txt);;All Files (*.*)"
                               : vcard ? "Text Files (*.vcf);;All Files (*.*)"
                                       : "Text Files (*.ldif);;All Files (*.*)");
  std::string bytes;
  if (path.isEmpty() || !ReadInput(path, bytes)) return;
  if (text) {
    // Plain text does not say which column belongs to which field, so the user has to match them.
    // vCard and LDIF name their fields in the file and need no dialog.
    ImportDialog dialog(&frame, QFileInfo(path).fileName(), frame.windowTitle(), bytes);
    if (dialog.exec() != QDialog::Accepted) return;
    // Stored once nothing can be cancelled any more, and before the import changes the database
    // behind the form.
    doc.StoreForm();
    db::ImportText(doc.db(), bytes, dialog.delimiter(), dialog.columns());
  } else {
    doc.StoreForm();
    if (vcard) db::ImportVCards(doc.db(), bytes);
    else db::ImportLdif(doc.db(), bytes);
  }
  AfterImport(frame);
}

void ExportCommand(CChFrameDB& frame, int id) {
  db::DatabaseDocument& doc = frame.document();
  db::DbHeader& header = doc.db().header();
  // The export works on the view, so an empty view stops here, before any dialog opens.
  if (doc.db().ViewCount() <= 0) {
    db::ShowDbMessage(db::kMsgNoRecordsExport);
    return;
  }
  // vCard and LDIF exports pass on the stored order and delimiter unasked; the text export lets
  // the user change them first.
  db::FieldOrder order = db::ReadFieldOrder(header, db::kExportOrderAt);
  int delimiter = db::ExportDelimiter(header);
  if (id == kExportText) {
    ExportDialog dialog(&frame, order, delimiter);
    if (dialog.exec() != QDialog::Accepted) return;
    order = dialog.order();
    delimiter = dialog.delimiter();
    // header refers to the live header, so the choices are remembered even if no file is picked
    // below.
    db::WriteFieldOrder(header, db::kExportOrderAt, order);
    db::SetExportDelimiter(header, delimiter);
  }
  const bool text = id == kExportText, vcard = id == kExportVCard;
  const QString path = AskSave(&frame,
                               text    ? "Save current export file as:"
                               : vcard ? "Save currect export vCard file as:"
                                       : "Save currect export LDIF file as:",
                               Stem(doc) + (text ? "_exp.txt" : vcard ? "_exp.vcf" : "_exp.ldif"),
                               text    ? "Export Files (*.txt);;All Files (*.*)"
                               : vcard ? "Export Files (*.vcf);;All Files (*.*)"
                                       : "Export Files (*.ldif);;All Files (*.*)",
                               text ? "txt" : vcard ? "" : "ldif");
  if (path.isEmpty()) return;
  doc.StoreForm();
  db::ExportView(doc.db(), path.toStdString(),
                 text ? db::ExchangeFormat::kText : vcard ? db::ExchangeFormat::kVCard : db::ExchangeFormat::kLdif,
                 order, delimiter);
  frame.Refresh(false);
}

void MergeCommand(CChFrameDB& frame) {
  db::DatabaseDocument& doc = frame.document();
  // A merge is refused in bulk-mail order, as an import is.
  if (doc.db().header().BulkMailMode() != 0) {
    Beep(1);
    return;
  }
  const QString path = AskOpen(&frame, "Select Database for Merge", Folder(doc), "Database (*.dbl);;All Files (*.*)");
  if (path.isEmpty()) return;
  doc.StoreForm();
  db::MergeDatabaseFile(doc.db(), path.toStdString());
  frame.Refresh(true);
}

void SplitCommand(CChFrameDB& frame) {
  db::DatabaseDocument& doc = frame.document();
  if (doc.db().ViewCount() <= 0) {
    db::ShowDbMessage(db::kMsgNoRecordsSplit);
    return;
  }
  // club.dbl proposes club_spl.dbl in the same folder, a name apart from the open database.
  const QString path =
      AskSave(&frame, "Save current split file as:", Stem(doc) + "_spl.dbl", "Database (*.dbl);;All Files (*.*)", "dbl");
  if (path.isEmpty()) return;
  doc.StoreForm();
  db::SplitView(doc.db(), path.toStdString());
  frame.Refresh(false);
}

// The report dialog; false when cancelled or the view is empty.
bool AskReport(CChFrameDB& frame, db::ReportSettings& settings) {
  // settings is filled on OK alone; after a false return the caller's value is untouched.
  db::DatabaseDocument& doc = frame.document();
  if (doc.db().ViewCount() <= 0) {
    db::ShowDbMessage(db::kMsgNoRecordsReport);
    return false;
  }
  db::DbHeader& header = doc.db().header();
  ReportDialog dialog(&frame, db::ReadFieldOrder(header, db::kReportOrderAt));
  if (dialog.exec() != QDialog::Accepted) return false;
  // Reports keep their own field order in the header, apart from the one for exports.
  db::WriteFieldOrder(header, db::kReportOrderAt, dialog.order());
  settings = dialog.settings();
  return true;
}

void TextReportCommand(CChFrameDB& frame, bool bulkMail) {
  db::ReportSettings settings;
  if (!AskReport(frame, settings)) return;
  db::DatabaseDocument& doc = frame.document();
  const bool tabular = settings.layout == db::ReportLayout::kTabular;
  // Within this function bulkMail affects nothing but the proposed file name. The sorting itself
  // has been done by RunBulkMail before the call.
  const QString proposed = QString::fromStdString(db::ReportFileName(doc.path(), settings.layout, bulkMail));
  const QString path = AskSave(&frame, tabular ? "Save tabular report file as:" : "Save roster report file as:",
                               proposed, "Text Files (*.txt);;All Files (*.*)", "txt");
  if (path.isEmpty()) return;
  doc.StoreForm();
  db::WriteTextReport(doc.db(), settings, path.toStdString());
  frame.Refresh(false);
}

void PrintedReportCommand(CChFrameDB& frame) {
  db::ReportSettings settings;
  if (!AskReport(frame, settings)) return;
  db::DatabaseDocument& doc = frame.document();
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QFileInfo(QString::fromStdString(doc.path())).fileName());
  // A name ending in .pdf makes QPrinter start out as a PDF writer. The user may still pick a real
  // printer in the dialog, which is why the output format is read after it closes.
  printer.setOutputFileName(Stem(doc) + "_report.pdf");
  QPrintDialog dialog(&printer, &frame);
  if (dialog.exec() != QDialog::Accepted) return;
  doc.StoreForm();
  PrintDatabaseReport(&frame, doc, &printer, printer.outputFormat() == QPrinter::PdfFormat, settings);
  frame.Refresh(false);
}

// Lets the report writer draw on a Qt paged device through the plain db::ReportDevice interface.
// The device belongs to the caller and has to outlive this object. active() must be asked before
// printing, and Finish() is called once the report has returned.
class PagedReportDevice : public db::ReportDevice {
 public:
  PagedReportDevice(QPagedPaintDevice* device, bool isPdf)
      : context_(device, isPdf ? draw::DeviceKind::Pdf : draw::DeviceKind::Printer) {}
  bool active() const { return context_.IsActive(); }
  draw::DrawContext& Context() override { return context_; }
  draw::Rect Printable() override {
    const draw::BitmapSize size = context_.SurfaceSize();
    // The rectangle starts at 0, 0 and covers the whole surface the context reports.
    return {0, 0, static_cast<std::int32_t>(size.width), static_cast<std::int32_t>(size.height)};
  }
  int NewPage() override { return context_.NewPage(); }
  int Finish() { return context_.Finish(); }

 private:
  qt::QtPageContext context_;
};

}  // namespace

int PrintDatabaseReport(QWidget* parent, db::DatabaseDocument& doc, QPagedPaintDevice* device, bool isPdf,
                        const db::ReportSettings& settings) {
  PagedReportDevice pages(device, isPdf);
  int error = 0;
  // The result is the number of pages, -1 for a cancelled report or -2 for a failure. Starting
  // with -2 sends a device that could not be started down the error path below.
  int result = -2;
  if (pages.active()) {
    db::PrintedReportInfo info;
    // The engine expects Windows-1252, so the file name is converted.
    info.name = cp1252::FromUtf8(QFileInfo(QString::fromStdString(doc.path())).fileName().toStdString());
    // English day and month names are plain ASCII, so this text needs no conversion, whatever the
    // system's language.
    info.printedAt = QLocale(QLocale::English).toString(QDateTime::currentDateTime(), "dddd, MMMM dd, yyyy, HH:mm").toStdString();
    // Handed to the report as its way to ask about a page that is too wide. An answer other than
    // Yes or No, closing the box included, counts as Cancel.
    info.askSplit = [parent] {
      const auto answer = QMessageBox::question(parent, FromEngine(LoadString(kApplicationTitleString)),
                                                FromEngine(db::DbText(db::kMsgReportTooWide)),
                                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      return answer == QMessageBox::Yes ? db::SplitAnswer::kSplit
             : answer == QMessageBox::No ? db::SplitAnswer::kOnePage
                                         : db::SplitAnswer::kCancel;
    };
    result = db::PrintReport(doc.db(), settings, pages, info, error);
  }
  // A cancelled report leaves no job behind (a PDF writer cannot abort).
  if (result == -1)
    if (auto* printer = dynamic_cast<QPrinter*>(device)) printer->abort();
  // Finish runs on every path, also after an abort. Its code matters only when the report itself
  // came through, since a job can still fail while it is being closed.
  const int finished = pages.Finish();
  if (result == -2 || (result >= 0 && finished != 0)) {
    // The report's own error comes first, then the one from Finish, then 31 when neither gave a
    // code. With error 0 and finished 5 the message ends in [5].
    db::ShowDbText(db::DbText(db::kMsgPrintingError) + "[" + std::to_string(error ? error : finished ? finished : 31) + "]");
    return -1;
  }
  // A cancelled report arrives here with -1 and no message.
  return result;
}

const std::vector<int>& ExchangeCommandIds() {
  // Built once and shared by reference. A new command needs its id here as well as a case in
  // RunExchangeCommand; without the entry, IsExchangeCommand turns it away.
  static const std::vector<int> ids = {kImportText,    kImportVCard,    kImportLdif,      kExportText,
                                       kExportVCard,   kExportLdif,     kMergeDatabase,   kSplitDatabase,
                                       kDatabaseReport, kQuickReport,   kBulkMailRecords, kPrintBulkMail};
  return ids;
}

bool IsExchangeCommand(int id) {
  for (int known : ExchangeCommandIds())
    if (known == id) return true;
  return false;
}

bool ExchangeEnabled(db::DatabaseDocument& doc, int id) {
  // False for ids that belong to other commands as well as for a database that is not open.
  if (!IsExchangeCommand(id) || !doc.db().IsOpen()) return false;
  const bool bulk = doc.db().header().BulkMailMode() != 0;
  // Bulk-mail order blocks the commands that bring records in; exports, split and reports stay
  // available.
  return !(bulk && (id == kImportText || id == kImportVCard || id == kImportLdif || id == kMergeDatabase));
}

bool RunBulkMail(QWidget* parent, db::DatabaseDocument& doc) {
  BulkMailDialog dialog(parent, doc.db().header().BulkMailMode());
  if (dialog.exec() != QDialog::Accepted) return false;
  doc.StoreForm();
  // Zero means success. The record is shown again in either case, and a false result covers both
  // Cancel and a failed sort.
  const bool done = doc.db().SetBulkMailMode(dialog.mode()) == 0;
  doc.ShowRecord();
  return done;
}

bool RunExchangeCommand(CChFrameDB& frame, int id) {
  // The return value tells whether the id is one of these commands, not whether it succeeded. A
  // refused command beeps and still returns true; a foreign id returns false without a sound.
  if (!ExchangeEnabled(frame.document(), id)) {
    // Imports and merges are refused in bulk-mail order.
    if (IsExchangeCommand(id)) Beep(1);
    return IsExchangeCommand(id);
  }
  switch (id) {
    case kImportText:
    case kImportVCard:
    case kImportLdif: ImportCommand(frame, id); return true;
    case kExportText:
    case kExportVCard:
    case kExportLdif: ExportCommand(frame, id); return true;
    case kMergeDatabase: MergeCommand(frame); return true;
    case kSplitDatabase: SplitCommand(frame); return true;
    case kDatabaseReport: TextReportCommand(frame, false); return true;
    case kQuickReport: PrintedReportCommand(frame); return true;
    case kBulkMailRecords:
    case kPrintBulkMail: {
      // The sort has to come first because the report follows the order of the view. Cancel or a
      // failed sort ends the command, yet it still counts as handled. Nothing here sets the mode
      // back after the report.
      const bool sorted = RunBulkMail(&frame, frame.document());
      frame.Refresh(true);
      if (!sorted) return true;
      if (id == kBulkMailRecords) TextReportCommand(frame, true);
      else PrintedReportCommand(frame);
      return true;
    }
    // Reached only by an id that is listed in ExchangeCommandIds but has no case above.
    default: return false;
  }
}

void BuildExchangeMenu(MainWindow& window, KartelloApp& app, QMenu* menu) {
  auto add = [&](QMenu* to, const MenuItem& item) {
    // The report's Ctrl+P is only shown here: the one key is PrintCommands',
    // which runs it when a database window is active.
    QAction* a = window.AddCommand(to, item.id, item.text);
    // The window is looked up when the action is triggered, not when the menu is built, so the
    // command goes to whichever database window is active then. With none active nothing happens.
    // The id is copied into the handler, and the connection ends with the app object.
    QObject::connect(a, &QAction::triggered, &app, [&app, id = item.id] {
      if (CChFrameDB* frame = app.ActiveDatabaseWindow()) frame->RunCommand(id);
    });
  };
  menu->addSeparator();
  QMenu* import = menu->addMenu("Import");
  for (const MenuItem& item : kImportItems) add(import, item);
  QMenu* exportMenu = menu->addMenu("Export");
  for (const MenuItem& item : kExportItems) add(exportMenu, item);
  for (const MenuItem& item : kOtherItems) {
    if (item.text) add(menu, item);
    else menu->addSeparator();
  }
  // Each submenu has the command states brought up to date as it opens.
  for (QMenu* m : {import, exportMenu}) QObject::connect(m, &QMenu::aboutToShow, &window, &MainWindow::UpdateCommands);
}

}  // namespace kartello::app
