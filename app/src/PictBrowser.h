#pragma once

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace kartello::app {

class ThumbnailPane;

// The graphics file browser: a folder tree ("Drives" holding the mounted
// volumes and the home folder) beside the thumbnails of the chosen
// folder's pictures. OK, or a double-click on a thumbnail, chooses the
// selected file.
class PictBrowser : public QDialog {
  Q_OBJECT

 public:
  // Opens at the folder of `initialFile` with that file selected, or at the
  // home folder.
  explicit PictBrowser(QWidget* parent, const QString& initialFile = {});

  // Runs the browser; the chosen file's full path, empty when cancelled.
  static QString Open(QWidget* parent, const QString& initialFile);

  // Expands the tree down to `folder` and selects its node (the deepest
  // node that exists on the way); its pictures fill the pane.
  void ShowFolder(const QString& folder);
  QString chosenPath() const;

  QTreeWidget* tree() const { return tree_; }
  ThumbnailPane* pane() const { return pane_; }

 private:
  void AddVolumes();
  void Expand(QTreeWidgetItem* item);
  void FolderSelected(QTreeWidgetItem* item);

  QTreeWidget* tree_;
  ThumbnailPane* pane_;
  QDialogButtonBox* buttons_;
};

}  // namespace kartello::app
