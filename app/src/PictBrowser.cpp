/*
 * Lets the user pick a picture file from a folder tree beside a pane of thumbnails. The tree's
 * current item drives the rest: it sets the title and the pane's folder, and a selection in the
 * pane enables OK. Folders are read from disk only when expanded, with a placeholder child
 * standing in until then. The volumes have to be in the tree before ShowFolder can walk down to a
 * folder.
 */
#include "PictBrowser.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QStorageInfo>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ThumbnailPane.h"

namespace kartello::app {

namespace {

// Holds a folder item's full path. The "Drives" item has none and reads as an empty string.
constexpr int kPathRole = Qt::UserRole;
// Marks the empty child that tells an unread folder from one already listed.
constexpr int kPlaceholderRole = Qt::UserRole + 1;

// Kernel and memory file systems hold no user's pictures.
bool IsRealFileSystem(const QStorageInfo& volume) {
  static const QByteArray pseudo[] = {"proc",   "sysfs",   "devtmpfs", "devpts",   "tmpfs",  "cgroup",
                                      "cgroup2", "securityfs", "pstore", "debugfs", "tracefs", "mqueue",
                                      "hugetlbfs", "fusectl", "configfs", "bpf",   "autofs", "binfmt_misc",
                                      "rpc_pipefs", "nsfs",  "efivarfs", "ramfs",  "squashfs"};
  // Volumes that are not ready are left out before their type is looked at.
  if (!volume.isValid() || !volume.isReady()) return false;
  return std::find(std::begin(pseudo), std::end(pseudo), volume.fileSystemType()) == std::end(pseudo);
}

QIcon FolderIcon() {
  // Made once and shared, since it is asked for with each folder listed.
  static const QIcon icon = QFileIconProvider().icon(QFileIconProvider::Folder);
  return icon;
}

// Every unexpanded folder gets one empty child so that it can be expanded.
QTreeWidgetItem* AddFolder(QTreeWidgetItem* parent, const QString& text, const QString& path, const QIcon& icon) {
  auto* item = new QTreeWidgetItem(parent, {text});
  item->setIcon(0, icon);
  item->setData(0, kPathRole, path);
  auto* placeholder = new QTreeWidgetItem(item);
  placeholder->setData(0, kPlaceholderRole, true);
  return item;
}

// "/home/ann" lies inside "/" and "/home/ann" but not inside "/home/an".
bool Inside(const QString& path, const QString& root) {
  // The root needs its own case: adding a slash to it would give "//", which no cleaned path
  // starts with.
  if (root == "/") return path.startsWith('/');
  return path == root || path.startsWith(root + '/');
}

}  // namespace

PictBrowser::PictBrowser(QWidget* parent, const QString& initialFile)
    : QDialog(parent), tree_(new QTreeWidget), pane_(new ThumbnailPane), buttons_(new QDialogButtonBox) {
  setObjectName("PictBrowser");
  setSizeGripEnabled(true);
  tree_->setHeaderHidden(true);
  tree_->setIconSize(QSize(16, 16));
  auto* splitter = new QSplitter;
  splitter->addWidget(tree_);
  splitter->addWidget(pane_);
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  splitter->setChildrenCollapsible(false);
  splitter->setSizes({200, 420});
  buttons_->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  // Nothing is selected yet; the pane's selectionChanged turns OK on and off from here.
  buttons_->button(QDialogButtonBox::Ok)->setEnabled(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter, 1);
  layout->addWidget(buttons_);
  resize(640, 420);

  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Connected before the tree is filled, because ShowFolder relies on Expand and FolderSelected
  // running as it expands and selects items.
  connect(tree_, &QTreeWidget::itemExpanded, this, &PictBrowser::Expand);
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { FolderSelected(item); });
  connect(pane_, &ThumbnailPane::selectionChanged, this,
          [this](int index) { buttons_->button(QDialogButtonBox::Ok)->setEnabled(index >= 0); });
  connect(pane_, &ThumbnailPane::activated, this, &QDialog::accept);

  AddVolumes();
  const QFileInfo initial(initialFile);
  // Only the folder is checked, so a file that is gone still opens the place where it was.
  if (!initialFile.isEmpty() && initial.dir().exists()) {
    ShowFolder(initial.absolutePath());
    // The folder has to be shown first, as IndexOf looks in the pane's current folder.
    pane_->Select(pane_->IndexOf(initial.fileName()));
  } else {
    ShowFolder(QDir::homePath());
  }
}

void PictBrowser::AddVolumes() {
  // Has to stay the first top-level item, since ShowFolder takes item 0 as the parent of the
  // volumes.
  auto* drives = new QTreeWidgetItem(tree_, {"Drives"});
  drives->setIcon(0, QFileIconProvider().icon(QFileIconProvider::Computer));
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!IsRealFileSystem(volume)) continue;
    const QString root = volume.rootPath();
    AddFolder(drives, root, root, QFileIconProvider().icon(QFileIconProvider::Drive));
  }
  AddFolder(drives, QDir::homePath(), QDir::homePath(), style()->standardIcon(QStyle::SP_DirHomeIcon));
  drives->setExpanded(true);
}

void PictBrowser::Expand(QTreeWidgetItem* item) {
  // Only a single child that carries the mark means unread. A folder already listed is not read
  // again, even when it has just one real subfolder.
  if (item->childCount() != 1 || !item->child(0)->data(0, kPlaceholderRole).toBool()) return;
  // takeChild hands the item over to the caller, so it has to be deleted here. A folder without
  // subfolders is then left childless.
  delete item->takeChild(0);
  const QString path = item->data(0, kPathRole).toString();
  const QFileInfoList folders =
      QDir(path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& folder : folders) AddFolder(item, folder.fileName(), folder.absoluteFilePath(), FolderIcon());
}

void PictBrowser::ShowFolder(const QString& folder) {
  // Made absolute and freed of "." and ".." because the paths are compared as text.
  const QString target = QDir::cleanPath(QDir(folder).absolutePath());
  // Start from the most specific volume (or the home folder) holding it.
  QTreeWidgetItem* drives = tree_->topLevelItem(0);
  QTreeWidgetItem* node = nullptr;
  int rootLength = -1;
  for (int i = 0; i < drives->childCount(); ++i) {
    const QString root = drives->child(i)->data(0, kPathRole).toString();
    // The longest root wins: for "/home/ann/pics" the entry "/home/ann" beats "/", leaving "/pics"
    // to walk. On a tie the earlier entry stays.
    if (Inside(target, root) && root.size() > rootLength) {
      node = drives->child(i);
      rootLength = static_cast<int>(root.size());
    }
  }
  if (node) {
    const QString rest = target.mid(rootLength);
    // Skipping empty parts drops the leading slash, which is there for a root such as "/home/ann"
    // but not for "/".
    for (const QString& name : rest.split('/', Qt::SkipEmptyParts)) {
      node->setExpanded(true);  // lists its folders
      QTreeWidgetItem* next = nullptr;
      for (int i = 0; i < node->childCount() && !next; ++i)
        if (node->child(i)->text(0) == name) next = node->child(i);
      // A name that is not listed, such as a hidden folder's, ends the walk, and the deepest
      // folder reached is selected.
      if (!next) break;
      node = next;
    }
  }
  // Selecting the item also fills the pane, through FolderSelected. When no entry holds the
  // folder, "Drives" is selected.
  tree_->setCurrentItem(node ? node : drives);
  tree_->scrollToItem(tree_->currentItem());
}

void PictBrowser::FolderSelected(QTreeWidgetItem* item) {
  // The item is null when the tree has no current one. For "Drives" the path is empty, so the
  // title falls back to its text.
  const QString path = item ? item->data(0, kPathRole).toString() : QString();
  setWindowTitle(path.isEmpty() ? (item ? item->text(0) : QString()) : QDir::toNativeSeparators(path));
  pane_->SetFolder(path);
}

QString PictBrowser::chosenPath() const { return pane_->SelectedPath(); }

QString PictBrowser::Open(QWidget* parent, const QString& initialFile) {
  PictBrowser browser(parent, initialFile);
  // Cancelling gives an empty string. The path is read while the browser and its pane still exist.
  return browser.exec() == QDialog::Accepted ? browser.chosenPath() : QString();
}

}  // namespace kartello::app
