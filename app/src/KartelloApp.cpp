/*
 * Runs the program around one main window with a document area: start-up, opening and saving,
 * recent files and window placement. The start-up steps build on each other: LoadRecentFiles
 * creates the settings that RestorePlacement reads, and CreateMainWindow must come before the
 * steps that use the window. Label and database windows both enter through AddDocumentWindow,
 * which ties them to the menus, auto-save and the question on closing. Label saves by command, by
 * timer or on closing all end in SaveWindow.
 */
#include "KartelloApp.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QIcon>
#include <QMessageBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "AutoSaveDriver.h"
#include "CLabelsView.h"
#include "ClipboardCommands.h"
#include "ClipboardWindow.h"
#include "CommandIds.h"
#include "DocTemplates.h"
#include "Hooks.h"
#include "LabelDocWindow.h"
#include "dbwin/DbEngine.h"
#include "dbwin/CChFrameDB.h"
#include "MainWindow.h"
#include "QtFonts.h"
#include "SplashWindow.h"
#include "database/Fields.h"
#include "database/ReturnAddress.h"
#include "barcodeframes/BarcodeContent.h"
#include "document/DocumentText.h"
#include "engine/Cp1252.h"
#include "engine/FileIO.h"
#include "engine/Messages.h"
#include "platform/Paths.h"
#include "labeldoc/DocumentFile.h"
#include "labelview/LabelScene.h"
#include "platform/qt/draw/QtDraw.h"
#include "printing/CDBLabel.h"
#include "printing/qt/AppPrinter.h"
#include "printing/qt/SelectLabelDialog.h"
#include "PrintCommands.h"

namespace kartello::app {

namespace {
// Limits both the list in memory and the keys File1 to File4 in the settings, File1 being the
// newest.
constexpr int kRecentFileCount = 4;

// The preview picture a saved document carries when its preferences ask:
// the first page (the one showing when the save calls this) at 100 % on
// white, its frames drawn as the view draws them, without guides.
bool DrawFirstPagePreview(CLabelsDoc& doc, int* width, int* height, std::vector<std::uint8_t>* rgb) {
  const Rect page = doc.currPage().pageSlots[0].rect;
  *width = page.right - page.left;
  *height = page.bottom - page.top;
  // An empty page has no picture; width and height are already set by then, but rgb is untouched.
  if (*width <= 0 || *height <= 0) return false;
  qt::QtImageContext image(*width, *height);
  if (image.image().isNull()) return false;
  text::DocumentText text(doc);
  text.fieldName = [](int field) { return db::FieldName(field, false, false); };
  barcodeframes::BarcodeContent barcodes;
  // Barcodes resolve font ids through the same table as the text. The lambda holds a reference to
  // text, so text has to live until the drawing is done.
  barcodes.fontFace = [&text](int id) { return text.fonts().Resolve(id).face; };
  labelview::DrawPageFrames(doc, image, draw::Scale{1, 1}, doc.colors(),
                            barcodeframes::CombinedDrawer(text.Drawer(), barcodes));
  const QImage pixels = image.image().convertToFormat(QImage::Format_RGB888);
  const std::size_t row = static_cast<std::size_t>(*width) * 3;
  rgb->resize(row * static_cast<std::size_t>(*height));
  // Copied line by line because QImage pads its lines to a multiple of four bytes while the result
  // is packed. A page 101 pixels wide needs 303 bytes a line but takes 304 in the image.
  for (int y = 0; y < *height; ++y) std::memcpy(rgb->data() + row * static_cast<std::size_t>(y), pixels.constScanLine(y), row);
  return true;
}

// Made on first use and kept until the process ends, so the destructor of KartelloApp can still
// save it.
db::ReturnAddress& ReturnAddresses() {
  static db::ReturnAddress addresses;
  return addresses;
}

std::string ReturnAddressPath() {
  return Paths().UserDataFolder() + "/" + db::ReturnAddress::kFileName;
}

// The per-user folder of the files the program writes, made when missing.
std::string UserFilesFolder() {
  std::string folder = Paths().UserDataFolder();
  QDir().mkpath(QString::fromStdString(folder));
  return folder;
}
}  // namespace

db::ReturnAddress& KartelloApp::returnAddresses() { return ReturnAddresses(); }

KartelloApp::KartelloApp(QStringList arguments) : arguments_(std::move(arguments)) {}

KartelloApp::~KartelloApp() {
  ReturnAddresses().Save(ReturnAddressPath());
  // The window goes here, while the other members still exist: a label window's destroyed signal
  // calls the auto-save driver.
  window_.reset();
}

// May be called before the main window exists; the type is then just remembered.
void KartelloApp::SetCurrentLabelType(const LabelType& type) {
  currentLabelType_ = type;
  if (window_) window_->SetLabelTypeName(QString::fromStdString(cp1252::ToUtf8(type.Name())));
}

// Counts label and database windows together, and this sum is what CanOpenAnother is given.
int KartelloApp::OpenDocumentCount() const {
  return window_ ? static_cast<int>(window_->documentArea()->subWindowList().size()) : 0;
}

// --- start-up ----------------------------------------------------------------

void KartelloApp::ParseCommandLine() {
  // Starts at 1 because the first argument is the program itself. The first file or complete print
  // form ends the scan, and other arguments beginning with a dash are passed over.
  for (int i = 1; i < arguments_.size(); ++i) {
    // The print forms: -p FILE (default printer), -pt FILE PRINTER.
    const QString& a = arguments_[i];
    // The bounds make sure the following arguments exist before they are read. "-pt a.lbl Office"
    // asks for a.lbl to be printed on the printer Office.
    if ((a == "-p" && i + 1 < arguments_.size()) || (a == "-pt" && i + 2 < arguments_.size())) {
      printRequested_ = true;
      fileToOpen_ = arguments_[i + 1];
      if (a == "-pt") printerName_ = arguments_[i + 2];
      break;
    }
    if (!a.startsWith('-')) {
      fileToOpen_ = a;
      break;
    }
  }
}

void KartelloApp::LoadRecentFiles() {
  // The settings object made here also serves the window placement and later changes to the list,
  // so this has to run before them.
  settings_ = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Orvanesoft", "Kartello");
  recentFiles_.clear();
  settings_->beginGroup("Recent File List");
  for (int i = 1; i <= kRecentFileCount; ++i) {
    QString file = settings_->value(QString("File%1").arg(i)).toString();
    // Missing entries are skipped: with only File1 and File3 stored, the list has two files.
    if (!file.isEmpty()) recentFiles_.append(file);
  }
  settings_->endGroup();
}

// The result is dropped; the call is made so that Qt fills its font database now and not at the
// first use of a font.
void KartelloApp::BuildFontList() { QFontDatabase::families(); }

bool KartelloApp::CreateMainWindow() {
  // The main window and the document windows show the program's icon.
  QApplication::setWindowIcon(QIcon(QString::fromStdString(Paths().ProgramDataFolder() + "/kartello.png")));
  window_ = std::make_unique<MainWindow>(*this);
  // The placement is taken as the window closes, while its geometry can still be read.
  connect(window_.get(), &MainWindow::closing, this, &KartelloApp::StorePlacement);
  // busy_ is passed as a function, so the driver gets its value at the time of asking and not the
  // one at start-up.
  autoSave_ = std::make_unique<AutoSaveDriver>([this](CLabelsDoc* doc) { AutoSaveDocument(doc); },
                                               [this] { return busy_; });
  return true;
}

void KartelloApp::PrepareMainWindow() {
  window_->setAcceptDrops(true);
  ZovHooks::SetMainWindow(window_.get());
}

void KartelloApp::ReadReturnAddresses() {
  // Called for its side effect: the folder must exist by the time the destructor saves the
  // addresses.
  UserFilesFolder();
  ReturnAddresses().Load(ReturnAddressPath());
}

void KartelloApp::RestorePlacement() {
  settings_->beginGroup("Window size");
  QVariant rect = settings_->value("Rect");
  std::string text = rect.toString().toStdString();
  // The qualified name reaches the free function, which this method would otherwise hide. A null
  // pointer tells it that no rectangle is stored.
  placement_ = app::RestorePlacement(rect.isValid() ? &text : nullptr, settings_->value("icon", 0).toInt(),
                                     settings_->value("max", 0).toInt());
  settings_->endGroup();
  const NormalRect& r = placement_.normal;
  // Right and bottom are exclusive edges, so the differences are the size. A stored width of 50 is
  // raised to 200, and a height below 150 to 150.
  window_->setGeometry(r.left, r.top, std::max(r.right - r.left, 200), std::max(r.bottom - r.top, 150));
  switch (placement_.show) {
    case ShowState::Minimized:
      // Minimised over the maximised state, so that restoring maximises it.
      if (placement_.restoreMaximized) window_->setWindowState(Qt::WindowMaximized);
      window_->showMinimized();
      break;
    case ShowState::Maximized: window_->showMaximized(); break;
    case ShowState::Normal: window_->showNormal(); break;
  }
  window_->UpdateCommands();
  window_->update();
}

// The clipboard window belongs to the main window, and clipboard_ just points to it. True means
// that its store was created with status 0.
bool KartelloApp::CreateClipboardStore() {
  clipboard_ = new ClipboardWindow(window_.get());
  connect(clipboard_, &ClipboardWindow::visibilityChanged, window_.get(), &MainWindow::UpdateCommands);
  connect(clipboard_, &ClipboardWindow::contentChanged, window_.get(), &MainWindow::UpdateCommands);
  return clipboard_->CreateStore(UserFilesFolder()) == 0;
}

void KartelloApp::FinishMenus() {
  window_->command(cmd::kAbout)->setText(
      QString("About %1...").arg(QString::fromStdString(cp1252::ToUtf8(LoadString(kApplicationTitleString)))));
  // The start-up splash.
  QTimer::singleShot(0, window_.get(), [this] { SplashWindow::Show(window_.get(), 5); });
}

void KartelloApp::ProcessCommandLine() {
  if (printRequested_) {
    // Print without a dialog, then leave with 0, or 2 when nothing printed.
    int status = 2;
    // A database may open successfully, but it gives no active label window, so it ends with the
    // message and status 2 as well.
    LabelDocWindow* window = OpenFile(fileToOpen_) ? ActiveLabelWindow() : nullptr;
    if (!window) std::fprintf(stderr, "kartello: %s is not a label document that can be opened\n", qPrintable(fileToOpen_));
    else if (window_->printCommands()->PrintWithoutDialog(*window, printerName_) == 0) status = 0;
    // The exit is posted because QCoreApplication::exit does nothing until the event loop is
    // running.
    QTimer::singleShot(0, window_.get(), [status] { QCoreApplication::exit(status); });
    return;
  }
  if (!fileToOpen_.isEmpty()) OpenFile(fileToOpen_);
}

void KartelloApp::StorePlacement() {
  // There is nothing to store, or nowhere to store it, before both the window and the settings
  // exist.
  if (!window_ || !settings_) return;
  WindowPlacement p;
  QRect normal = window_->normalGeometry();
  // QRect's right and bottom are the last pixels inside, hence the 1. A window at left 100 and 800
  // wide has right 899 and is stored with 900, which RestorePlacement turns back into 800.
  p.normal = {normal.left(), normal.top(), normal.right() + 1, normal.bottom() + 1};
  if (window_->isMinimized()) {
    p.show = ShowState::Minimized;
    // Remembers the state beneath the minimised one, so that the next start can restore to
    // maximised.
    p.restoreMaximized = window_->windowState() & Qt::WindowMaximized;
  } else if (window_->isMaximized()) {
    p.show = ShowState::Maximized;
  }
  int icon = 0, max = 0;
  StoreFlags(p, icon, max);
  settings_->beginGroup("Window size");
  settings_->setValue("Rect", QString::fromStdString(FormatRect(p.normal)));
  settings_->setValue("icon", icon);
  settings_->setValue("max", max);
  settings_->endGroup();
  // Written out at once, since the program is about to end when the main window closes.
  settings_->sync();
  placement_ = p;
}

// --- commands -----------------------------------------------------------------

void KartelloApp::NewLabel() {
  if (busy_ || !CanOpenAnother(OpenDocumentCount())) return;
  LabelType chosen;
  if (!qt::RunSelectLabel(window_.get(), chosen)) return;
  // The choice stays the current label type even if creating the document then fails.
  SetCurrentLabelType(chosen);
  CreateLabelDocument(chosen);
}

bool KartelloApp::CreateLabelDocument(const LabelType& type) {
  // Checked here too, because this method can be called without going through NewLabel.
  if (!CanOpenAnother(OpenDocumentCount())) return false;
  auto doc = std::make_unique<CLabelsDoc>();
  doc->SetPrefs(ReadDefaultPrefs(UserFilesFolder()));
  if (doc->NewDocument(type, UserFilesFolder()) != 0) return false;
  // Cleared so that closing an untouched new label asks no question.
  doc->SetModified(false);
  // The number rises only after the document has been made, so a failed attempt uses none up.
  AddDocumentWindow(new LabelDocWindow(
      std::move(doc), QString("%1%2").arg(QString::fromStdString(kLabelTemplate.Field(2))).arg(++untitledLabels_)));
  return true;
}

// Takes either kind of document window; the casts pick the connections each kind needs.
void KartelloApp::AddDocumentWindow(QWidget* view) {
  bool anyMaximized = false;
  for (QMdiSubWindow* w : window_->documentArea()->subWindowList()) anyMaximized |= w->isMaximized();
  QMdiSubWindow* child = window_->documentArea()->addSubWindow(view);
  if (auto* frame = qobject_cast<CChFrameDB*>(view)) {
    connect(frame, &CChFrameDB::commandsChanged, window_.get(), &MainWindow::UpdateCommands);
    // The signal comes while the frame is still being destroyed. Queuing the update lets that
    // finish before the menus look at the document area.
    connect(frame, &QObject::destroyed, window_.get(), &MainWindow::UpdateCommands, Qt::QueuedConnection);
  }
  // Label windows added before the clipboard exists get no clipboard commands.
  if (auto* label = qobject_cast<LabelDocWindow*>(view); label && clipboard_) AddClipboardCommands(*label, *clipboard_);
  child->installEventFilter(this);  // the save-changes question on close
  if (auto* label = qobject_cast<LabelDocWindow*>(view)) {
    // Auto-save follows the document's preferences from its first view on.
    CLabelsDoc* doc = &label->document();
    AutoSaveDriver* autoSave = autoSave_.get();
    autoSave->Apply(*doc);
    // The driver is the context object, so the connection ends with it and the captured pointer is
    // not used afterwards.
    connect(label->view(), &labelview::CLabelsView::preferencesChanged, autoSave, [autoSave, doc] { autoSave->Apply(*doc); });
    // The document may already be gone when this signal arrives, so the pointer can serve to find
    // the entry but must not be followed.
    connect(label, &QObject::destroyed, autoSave, [autoSave, doc] { autoSave->Remove(doc); });
  }
  if (anyMaximized) child->show(); else child->showMaximized();
  window_->UpdateCommands();
}

// Null when no document is active or when the active one is a database.
LabelDocWindow* KartelloApp::ActiveLabelWindow() const {
  QMdiSubWindow* active = window_ ? window_->documentArea()->activeSubWindow() : nullptr;
  return active ? qobject_cast<LabelDocWindow*>(active->widget()) : nullptr;
}

CChFrameDB* KartelloApp::ActiveDatabaseWindow() const {
  QMdiSubWindow* active = window_ ? window_->documentArea()->activeSubWindow() : nullptr;
  return active ? qobject_cast<CChFrameDB*>(active->widget()) : nullptr;
}

bool KartelloApp::SaveActive(bool askForName) {
  if (CChFrameDB* frame = ActiveDatabaseWindow()) {
    // A database is written as it changes: only Save As copies it.
    if (!askForName) return false;
    std::vector<std::string> others;
    // Collects the paths of the other open databases for SaveAs, leaving out the one being copied.
    for (db::DatabaseDocument* doc : db::OpenDatabases::Instance().all())
      if (doc != &frame->document()) others.push_back(doc->path());
    if (!frame->SaveAs(others)) return false;
    // Read after SaveAs, so the list gets the path the document has then.
    AddRecentFile(QString::fromStdString(frame->document().path()));
    window_->SetActiveDatabaseName(frame->windowTitle());
    return true;
  }
  LabelDocWindow* view = ActiveLabelWindow();
  return view && SaveWindow(view, askForName);
}

// Returns false when the user cancels the file dialog or the writing fails. The caller on closing
// relies on this to keep the window open.
bool KartelloApp::SaveWindow(LabelDocWindow* view, bool askForName) {
  CLabelsDoc& doc = view->document();
  QString path = QString::fromStdString(doc.documentPath());
  // A file in a folder that cannot be written (opened read-only) is saved under another name.
  const bool readOnly = !path.isEmpty() && FolderWritable(FileSpec::FromPath(path.toStdString()), false) != 0;
  if (askForName || path.isEmpty() || readOnly) {
    // An untitled label suggests its window title, so "Label1" becomes "Label1.lbl".
    QString suggested = path.isEmpty() ? view->windowTitle() + ".lbl" : path;
    path = QFileDialog::getSaveFileName(window_.get(), "Save As", suggested,
                                        QString::fromStdString(kLabelTemplate.FilterName()));
    if (path.isEmpty()) return false;
    // The ending is added unless it is there in any case: "box.v2" becomes "box.v2.lbl", while
    // "BOX.LBL" stays.
    if (!path.endsWith(".lbl", Qt::CaseInsensitive)) path += ".lbl";
  }
  // Passed as a function, so the page is drawn only if SaveDocument asks for the picture.
  auto preview = [&doc](int* w, int* h, std::vector<std::uint8_t>* rgb) { return DrawFirstPagePreview(doc, w, h, rgb); };
  // A failed save leaves the window title and the recent files unchanged.
  if (!SaveDocument(doc, path.toStdString(), preview)) return false;
  view->setWindowTitle(QFileInfo(path).fileName());
  AddRecentFile(path);
  return true;
}

void KartelloApp::AutoSaveDocument(CLabelsDoc* doc) {
  // The driver knows only the document, so its window is searched for; without one nothing
  // happens. An untitled document gets the Save As dialog from SaveWindow here too.
  for (QMdiSubWindow* child : window_->documentArea()->subWindowList()) {
    auto* label = qobject_cast<LabelDocWindow*>(child->widget());
    if (!label || &label->document() != doc) continue;
    // The Save command is disabled for an unchanged document: so is its timer.
    if (doc->modified()) SaveWindow(label, false);
    label->view()->viewport()->update();
    window_->UpdateCommands();
    return;
  }
}

bool KartelloApp::eventFilter(QObject* watched, QEvent* event) {
  auto* child = qobject_cast<QMdiSubWindow*>(watched);
  if (child && event->type() == QEvent::Close) {
    auto* view = qobject_cast<LabelDocWindow*>(child->widget());
    if (view && view->document().modified()) {
      auto answer = QMessageBox::question(window_.get(), "Kartello",
                                          QString("Save changes to %1?").arg(view->windowTitle()),
                                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      // Cancel, and Yes followed by a save that did not succeed, both stop the closing. The
      // ignored event makes close() return false, which ends CloseAllDocuments early.
      if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !SaveWindow(view, false))) {
        event->ignore();
        return true;
      }
    }
    // Posted because the window is still in the document area during its close event, and the
    // commands should be updated without it.
    QTimer::singleShot(0, window_.get(), &MainWindow::UpdateCommands);
  }
  return QObject::eventFilter(watched, event);
}

void KartelloApp::NewDatabase() {
  if (!CanOpenAnother(OpenDocumentCount())) return;
  CChFrameDB* frame = CChFrameDB::CreateNew(window_.get());
  if (!frame) return;
  AddRecentFile(QString::fromStdString(frame->document().path()));
  AddDocumentWindow(frame);
}

bool KartelloApp::OpenDatabaseFile(const QString& path) {
  // Stored paths are absolute, so a relative one is completed before the comparison.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  for (QMdiSubWindow* w : window_->documentArea()->subWindowList()) {
    auto* frame = qobject_cast<CChFrameDB*>(w->widget());
    // An open database is activated and not opened a second time.
    if (frame && QString::fromStdString(frame->document().path()) == absolute) {
      window_->documentArea()->setActiveSubWindow(w);
      AddRecentFile(path);
      return true;
    }
  }
  CChFrameDB* frame = CChFrameDB::OpenFile(absolute.toStdString());
  if (!frame) return false;
  AddDocumentWindow(frame);
  AddRecentFile(path);
  return true;
}

void KartelloApp::OpenLabel() {
  if (!CanOpenAnother(OpenDocumentCount())) return;
  QString path = QFileDialog::getOpenFileName(window_.get(), QString(), QString(),
                                              QString::fromStdString(kLabelTemplate.FilterName()));
  if (!path.isEmpty()) OpenFile(path);
}

void KartelloApp::OpenDatabase() {
  if (!CanOpenAnother(OpenDocumentCount())) return;
  QString path = QFileDialog::getOpenFileName(window_.get(), QString(), QString(),
                                              QString::fromStdString(kDatabaseTemplate.FilterName()));
  // The dialog's filter does not settle the kind of document: OpenFile decides from the file
  // itself which template applies.
  if (!path.isEmpty()) OpenFile(path);
}

bool KartelloApp::OpenFile(const QString& path) {
  if (!CanOpenAnother(OpenDocumentCount())) return false;  // silently, by any route
  // The result points to one of the shared template objects, so comparing addresses tells the
  // kinds apart. A file that matches no template is refused.
  const DocTemplate* kind = TemplateForFile(path.toStdString());
  if (!kind) return false;
  if (kind == &kLabelTemplate) {
    QString absolute = QFileInfo(path).absoluteFilePath();
    // A document already open is brought to the front, not opened twice.
    for (QMdiSubWindow* w : window_->documentArea()->subWindowList()) {
      auto* view = qobject_cast<LabelDocWindow*>(w->widget());
      if (view && QString::fromStdString(view->document().documentPath()) == absolute) {
        window_->documentArea()->setActiveSubWindow(w);
        AddRecentFile(path);
        return true;
      }
    }
    auto doc = std::make_unique<CLabelsDoc>();
    if (!OpenDocument(*doc, absolute.toStdString())) return false;
    // Fonts that are not installed get replacements before the document is shown.
    text::FontTable fonts = text::FontTableOf(*doc);
    // Replacements change the document, so it is marked modified and closing it will ask about
    // saving.
    if (text::ReplaceMissingFonts(fonts, window_.get())) {
      text::StoreFontTable(*doc, fonts);
      doc->SetModified(true);
    }
    auto* child = new LabelDocWindow(std::move(doc), QFileInfo(path).fileName());
    // The window's text works with its own table, which must match the one just checked and
    // possibly stored.
    child->text().fonts() = fonts;
    AddDocumentWindow(child);
    AddRecentFile(path);
    return true;
  }
  return OpenDatabaseFile(path);
}

void KartelloApp::AddRecentFile(const QString& path) {
  QString absolute = QFileInfo(path).absoluteFilePath();
  // Removing before prepending keeps a file from appearing twice: reopening the third file moves
  // it to the front and the list keeps its length.
  recentFiles_.removeAll(absolute);
  recentFiles_.prepend(absolute);
  while (recentFiles_.size() > kRecentFileCount) recentFiles_.removeLast();
  // All four keys are rewritten. Those beyond the list are removed, or an old entry would come
  // back at the next start.
  settings_->beginGroup("Recent File List");
  for (int i = 0; i < kRecentFileCount; ++i) {
    QString key = QString("File%1").arg(i + 1);
    if (i < recentFiles_.size()) settings_->setValue(key, recentFiles_[i]);
    else settings_->remove(key);
  }
  settings_->endGroup();
  window_->UpdateCommands();
}

void KartelloApp::CloseAll() { CloseAllDocuments(); }

// True when every window closed, which includes the case of none being open.
bool KartelloApp::CloseAllDocuments() {
  bool closed = true;
  // subWindowList returns a list of its own, so windows leaving the area do not disturb the loop.
  for (QMdiSubWindow* child : window_->documentArea()->subWindowList())
    if (!child->close()) {  // the user answered Cancel: the rest stay open
      closed = false;
      break;
    }
  window_->UpdateCommands();
  return closed;
}

void KartelloApp::PageSetup() {
  // Open labels take over the paper only when the dialog reports true; otherwise they stay as they
  // are.
  if (qt::RunPageSetup(window_.get())) ApplyPaperToLabelDocuments(*this);
}

void KartelloApp::ToggleClipboard() {
  clipboard_->setVisible(!clipboard_->isVisible());
  window_->UpdateCommands();
}

void KartelloApp::About() { SplashWindow::Show(window_.get(), 10); }

void KartelloApp::BuildInformation() { SplashWindow::Show(window_.get(), 10, true); }

}  // namespace kartello::app
