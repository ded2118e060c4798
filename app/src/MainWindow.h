#pragma once

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "KeyboardLocks.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;

namespace kartello::app {

class KartelloApp;
class TextCommands;

// The main window: the document area, the menus with their command ids,
// the three bars and the status bar with its named panes.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(KartelloApp& app, QWidget* parent = nullptr);
  ~MainWindow() override;

  QMdiArea* documentArea() const { return documentArea_; }
  class PrintCommands* printCommands() const { return printCommands_; }
  // The action of a command id; nullptr for an unknown id.
  QAction* command(int id) const;
  // Enables and checks the commands for the current state.
  void UpdateCommands();
  void SetActiveDatabaseName(const QString& name);
  void SetLabelTypeName(const QString& name);
  QLabel* labelTypePane() const { return labelTypePane_; }
  QToolBar* toolBar(int commandId) const;
  // The CAP, NUM and SCRL panes: each names its key while the key's lock is
  // on, and is blank while it is off or the state is unknown.
  void ShowLockKeys(std::optional<LockKeys> locks);
  QLabel* lockPane(int index) const { return lockPanes_[index]; }
  // A menu item with its command id; an action made elsewhere (a bar's button).
  QAction* AddCommand(QMenu* menu, int id, const QString& text, const QKeySequence& keys = {});
  void RegisterCommand(int id, QAction* action) { commands_[id] = action; }
  // Runs a command as its menu item or key does: a label document's command
  // through the active view's table, when its update handler enables it.
  void RunCommand(int id);

 signals:
  void closing();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // An accelerator that runs id through RunCommand.
  void AddKey(int id, const QKeySequence& keys);
  // A label menu item whose id another kind's menu made already: the one action serves both.
  QAction* ShareCommand(QMenu* menu, int id, QAction* action);
  void BuildMenus();
  void BuildBars();
  void BuildStatusBar();
  // Checks the active label view's tool; follows its tool changes and menus.
  void UpdateToolPalette();
  void WatchLabelView();
  // The Edit menu's undo item: undoes or redoes the active label document's record.
  void UndoActive();

  KartelloApp& app_;
  QMdiArea* documentArea_;
  class BarcodeCommands* barcodeCommands_;
  class PrintCommands* printCommands_;
  class ObjectDialogs* objectDialogs_ = nullptr;
  std::map<int, QAction*> commands_;
  std::map<int, QToolBar*> bars_;
  std::set<int> labelCommands_;
  std::set<int> sharedCommands_;
  std::vector<QAction*> labelKeys_;
  QMenu* recentMenu_ = nullptr;
  TextCommands* textCommands_ = nullptr;
  QLabel* databasePane_ = nullptr;
  QLabel* labelTypePane_ = nullptr;
  std::array<QLabel*, 3> lockPanes_{};
  QTimer lockPoll_;
};

}  // namespace kartello::app
