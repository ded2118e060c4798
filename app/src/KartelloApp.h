#pragma once

#include <QObject>
#include <QStringList>
#include <memory>
#include <string>

#include "Startup.h"
#include "WindowPlacement.h"
#include "printing/LabelType.h"

class QSettings;

namespace kartello {
class CLabelsDoc;
}

namespace kartello::db {
class ReturnAddress;
}

namespace kartello::app {

class AutoSaveDriver;
class ClipboardWindow;
class MainWindow;

// The application object: settings, document kinds, the main window, the
// clipboard store, and the application's own commands.
class KartelloApp : public QObject, public StartupSteps {
  Q_OBJECT

 public:
  explicit KartelloApp(QStringList arguments);
  ~KartelloApp() override;

  // Start-up in its fixed order; false when the program cannot start.
  bool Start() { return RunStartup(*this); }

  MainWindow* mainWindow() const { return window_.get(); }
  AutoSaveDriver* autoSave() const { return autoSave_.get(); }
  ClipboardWindow* clipboardWindow() const { return clipboard_; }
  const LabelType& currentLabelType() const { return currentLabelType_; }
  void SetCurrentLabelType(const LabelType& type);
  bool busy() const { return busy_; }
  void SetBusy(bool busy) { busy_ = busy; }
  int OpenDocumentCount() const;
  const QStringList& recentFiles() const { return recentFiles_; }
  // The return-address values, kept in the program's folder.
  static db::ReturnAddress& returnAddresses();

  // Commands.
  void NewLabel();
  // Creates a label document for a label type in its own child window.
  bool CreateLabelDocument(const LabelType& type);
  void NewDatabase();
  void OpenLabel();
  void OpenDatabase();
  // Opens a file by any route; refused silently when the limit is reached.
  bool OpenFile(const QString& path);
  void CloseAll();
  // Asks about each modified document and closes it; stops at the first
  // Cancel. True when every document was closed.
  bool CloseAllDocuments();
  // Save and Save As of the active label document; false when it was not saved.
  bool SaveActive(bool askForName);
  // The active label document's window, or nullptr.
  class LabelDocWindow* ActiveLabelWindow() const;
  // The active database's window, or nullptr.
  class CChFrameDB* ActiveDatabaseWindow() const;
  void PageSetup();
  void ToggleClipboard();
  void About();
  void BuildInformation();

  // The window's placement as kept in the settings.
  void StorePlacement();
  WindowPlacement placement() const { return placement_; }

  // StartupSteps
  void ParseCommandLine() override;
  void LoadRecentFiles() override;
  void BuildFontList() override;
  bool CreateMainWindow() override;
  void PrepareMainWindow() override;
  void ReadReturnAddresses() override;
  void RestorePlacement() override;
  bool CreateClipboardStore() override;
  void FinishMenus() override;
  void ProcessCommandLine() override;

 private:
  void AddRecentFile(const QString& path);
  bool SaveWindow(class LabelDocWindow* window, bool askForName);
  // What a label document's auto-save timer does.
  void AutoSaveDocument(CLabelsDoc* doc);
  void AddDocumentWindow(QWidget* window);
  bool OpenDatabaseFile(const QString& path);
  bool eventFilter(QObject* watched, QEvent* event) override;

  QStringList arguments_;
  QString fileToOpen_;
  bool printRequested_ = false;  // -p or -pt
  QString printerName_;          // -pt's printer
  std::unique_ptr<QSettings> settings_;
  std::unique_ptr<MainWindow> window_;
  // After the window: it goes first, before the document windows it watches.
  std::unique_ptr<AutoSaveDriver> autoSave_;
  ClipboardWindow* clipboard_ = nullptr;
  QStringList recentFiles_;
  LabelType currentLabelType_;
  WindowPlacement placement_;
  bool busy_ = false;
  int untitledLabels_ = 0;
};

}  // namespace kartello::app
