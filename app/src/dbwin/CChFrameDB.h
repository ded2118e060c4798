#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "dbwin/DbEngine.h"

class QAction;
class QDialog;
class QSplitter;

namespace kartello::app {

class CViewBrowser;
class CViewDataEntry;

// The child window of one address database: the browser list on the left,
// the data-entry form on the right, and the database's commands.
class CChFrameDB : public QWidget {
  Q_OBJECT

 public:
  // Asks for a new database's name and creates it; nullptr when cancelled or failed.
  static CChFrameDB* CreateNew(QWidget* dialogParent);
  static CChFrameDB* CreateAt(const std::string& path);
  // Opens a database file; nullptr when it cannot be opened (the reason was shown).
  static CChFrameDB* OpenFile(const std::string& path);
  ~CChFrameDB() override;

  db::DatabaseDocument& document() { return *doc_; }
  CViewBrowser* browser() const { return browser_; }
  CViewDataEntry* form() const { return form_; }

  // Runs a command of the window; false when it is not one of its own.
  bool RunCommand(int id);
  // The enabled, checked state and text of a command's item.
  bool Enabled(int id) const;
  bool Checked(int id) const;
  // Save As onto another file; otherPaths are the databases open elsewhere.
  bool SaveAs(const std::vector<std::string>& otherPaths);
  // The toolbar boxes.
  void QuickFind(const QString& text);
  void SortBy(int boxIndex);
  // The text the "Find:" box shows and the index the "Sort by:" box shows.
  QString FindBoxText() const;
  int SortBoxIndex() const;
  // After any change: the form, the list, the counters.
  void Refresh(bool viewChanged);
  QSize sizeHint() const override { return {760, 560}; }

 signals:
  void commandsChanged();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  explicit CChFrameDB(std::unique_ptr<db::DatabaseDocument> doc);
  void NavigationKey(int key, Qt::KeyboardModifiers modifiers);
  void AfterShow();

  std::unique_ptr<db::DatabaseDocument> doc_;
  QSplitter* splitter_;
  CViewBrowser* browser_;
  CViewDataEntry* form_;
  QPointer<QDialog> findOne_;
  QPointer<QDialog> searchAll_;
  bool shown_ = false;
};

}  // namespace kartello::app
