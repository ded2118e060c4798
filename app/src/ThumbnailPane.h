#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QString>
#include <string>
#include <unordered_map>
#include <vector>

#include "objects/PictureBrowserLayout.h"

namespace kartello::app {

// A picture file shrunk to fit `box`, keeping its aspect ratio; null when it
// cannot be read. Raster files are decoded at the small size directly,
// metafiles and EPS go through the picture import.
QImage LoadThumbnail(const QString& path, QSize box);

// The graphics file browser's right side: the thumbnails of one folder's
// picture files in rows of cells, scrolled vertically a row at a time.
// Thumbnails are decoded when their cell is first painted and kept until
// another folder is shown.
class ThumbnailPane : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit ThumbnailPane(QWidget* parent = nullptr);

  // Shows the picture files of `folder` (nothing for an empty path or a
  // folder that cannot be listed); no thumbnail is selected.
  void SetFolder(const QString& folder);
  const QString& folder() const { return folder_; }
  int count() const { return static_cast<int>(names_.size()); }
  QString FileName(int index) const;
  // The index of a file of the folder, -1 when it is not shown.
  int IndexOf(const QString& fileName) const;

  ThumbnailLayout layout() const;
  int scroll() const;
  int selected() const { return selected_; }
  // Selects a thumbnail (-1 none) and scrolls it into view.
  void Select(int index);
  // The selected file's full path, empty when none is selected.
  QString SelectedPath() const;

 signals:
  void selectionChanged(int index);
  // A double-click on a thumbnail.
  void activated(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void UpdateScrollBar();
  const QImage& Thumbnail(int index);
  void PaintCell(QPainter& p, int index, const QRect& cell);

  QString folder_;
  std::vector<std::string> names_;  // as the file system spells them
  std::unordered_map<int, QImage> thumbnails_;
  int selected_ = -1;
  int wheelRest_ = 0;
};

}  // namespace kartello::app
