/*
 * Loads picture files as small images and shows those of one folder in a scrolling grid. SetFolder
 * lists the names and drops the old images; painting then asks for the image of each cell it
 * touches, which is decoded on first use and stored under the cell's index. Painting, hit testing
 * and scrolling take their geometry from a layout computed afresh from the viewport width and the
 * number of names, so they agree after a resize. A change of selection is announced through
 * selectionChanged.
 */
#include "ThumbnailPane.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <span>

#include "MetafileRender.h"
#include "PictureImport.h"
#include "objects/PictureFiles.h"
#include "platform/draw/DrawTypes.h"
#include "platform/qt/draw/QtDraw.h"
#include "render/PictureContent.h"

namespace kartello::app {

namespace {

// Files larger than this get an empty cell without being read.
constexpr qint64 kMaxThumbnailFileBytes = 256LL * 1024 * 1024;

// A picture exactly at a limit still passes.
bool TooLarge(QSize size) {
  return size.width() > draw::kMaxBitmapSide || size.height() > draw::kMaxBitmapSide ||
         static_cast<long>(size.width()) * size.height() > draw::kMaxBitmapPixels;
}

QImage RasterThumbnail(QFile& file, QSize box) {
  QImageReader reader(&file);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  // Without a size from the header, the picture is read in full and checked afterwards. With one,
  // the scaled size is kept at 1 pixel or more: 4000 by 10 in a box of 100 by 80 would come to 100
  // by 0, and becomes 100 by 1. The size is that before any rotation on reading, so a turned
  // picture may not fit the box yet; LoadThumbnail fits it again.
  if (size.isValid()) {
    if (size.isEmpty() || TooLarge(size)) return {};
    // JPEG and others decode straight at the small size.
    reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
  }
  QImage image;
  if (!reader.read(&image) || image.isNull() || TooLarge(image.size())) return {};
  return image;
}

// Metafiles, SVG and EPS: whatever the picture import makes of them.
QImage ImportedThumbnail(const std::string& path) {
  // Just a temporary holder for the import's result; the image is converted from its bitmap before
  // it goes.
  PictureFrame scratch;
  if (!qtpictures::ImportPictureFile(scratch, path)) return {};
  return kartello::qt::ToQImage(render::UnpackDib(scratch.bitmap()));
}

}  // namespace

QImage LoadThumbnail(const QString& path, QSize box) {
  const std::string native = QFile::encodeName(path).toStdString();
  // Tested before opening, because opening a FIFO can block until something writes to it.
  if (!IsRegularPictureFile(native)) return {};  // never a FIFO or device
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.isSequential() || file.size() > kMaxThumbnailFileBytes) return {};
  // Peeking leaves the read position at the start, where RasterThumbnail needs it when it reads
  // from the same file.
  const QByteArray head = file.peek(static_cast<qint64>(kPictureSniffSize));
  const auto format = DetectPictureFormat(
      native, std::span(reinterpret_cast<const std::uint8_t*>(head.constData()), static_cast<std::size_t>(head.size())));
  if (!format) return {};
  // SVG goes through the import too, which does not follow its links to
  // outside files.
  const bool raster = format->pictureType == PictureRecord::kRaster && format->fileType == PictureTypeCode("PICT") &&
                      !qtpictures::IsVectorPicture(*format, native, head);
  const QImage image = raster ? RasterThumbnail(file, box) : ImportedThumbnail(native);
  // An image that already fits exactly is returned without resampling: 90 by 60 in a box of 90 by
  // 80 scales to itself. Others are resized, and smaller ones are enlarged.
  if (image.isNull() || image.size() == image.size().scaled(box, Qt::KeepAspectRatio)) return image;
  return image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

ThumbnailPane::ThumbnailPane(QWidget* parent) : QAbstractScrollArea(parent) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  verticalScrollBar()->setSingleStep(kThumbCellStepY);
  verticalScrollBar()->setPageStep(kThumbCellStepY);
  setFocusPolicy(Qt::StrongFocus);
}

void ThumbnailPane::SetFolder(const QString& folder) {
  folder_ = folder;
  names_ = folder.isEmpty() ? std::vector<std::string>{} : ListBrowserPictures(QFile::encodeName(folder).toStdString());
  // The images are keyed by index, so they must go with the names, or the new folder's first file
  // would show the old one's picture.
  thumbnails_.clear();
  selected_ = -1;
  verticalScrollBar()->setValue(0);
  UpdateScrollBar();
  viewport()->update();
  emit selectionChanged(-1);
}

QString ThumbnailPane::FileName(int index) const {
  return index >= 0 && index < count() ? QFile::decodeName(names_[static_cast<std::size_t>(index)].c_str())
                                       : QString();
}

// Compares the names in the file system's encoding, byte for byte, so a difference in case is a
// mismatch.
int ThumbnailPane::IndexOf(const QString& fileName) const {
  const std::string native = QFile::encodeName(fileName).toStdString();
  for (int i = 0; i < count(); ++i)
    if (names_[static_cast<std::size_t>(i)] == native) return i;
  return -1;
}

ThumbnailLayout ThumbnailPane::layout() const { return ThumbnailLayout(viewport()->width(), count()); }

int ThumbnailPane::scroll() const { return verticalScrollBar()->value(); }

// An index out of range counts as -1, no selection. Scrolling comes before the test for an
// unchanged selection, so selecting the current thumbnail again still brings it into view, but
// emits no signal.
void ThumbnailPane::Select(int index) {
  if (index < -1 || index >= count()) index = -1;
  if (index >= 0) {
    const draw::Rect cell = layout().Cell(index);
    if (cell.top - kThumbTop < scroll()) verticalScrollBar()->setValue(cell.top - kThumbTop);
    else if (cell.bottom > scroll() + viewport()->height())
      verticalScrollBar()->setValue(cell.bottom + kThumbTop - viewport()->height());
  }
  if (index == selected_) return;
  selected_ = index;
  viewport()->update();
  emit selectionChanged(index);
}

QString ThumbnailPane::SelectedPath() const {
  return selected_ >= 0 ? QDir(folder_).filePath(FileName(selected_)) : QString();
}

// The largest value is the height that does not fit: a range of 500 in a viewport 300 high gives
// 200, and a range that fits gives 0.
void ThumbnailPane::UpdateScrollBar() {
  const int range = layout().ScrollRange();
  verticalScrollBar()->setRange(0, std::max(0, range - viewport()->height()));
}

void ThumbnailPane::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBar();
}

// A failed load is stored as a null image too, so an unreadable file is not tried again at each
// repaint. The returned reference stays valid when other images are added, but not past the
// clearing in SetFolder.
const QImage& ThumbnailPane::Thumbnail(int index) {
  auto it = thumbnails_.find(index);
  if (it == thumbnails_.end()) {
    // The picture takes the cell above the line that holds the name.
    const QSize box(kThumbCellStepX - kThumbLeft, 100 - fontMetrics().height() - 2);
    it = thumbnails_.emplace(index, LoadThumbnail(QDir(folder_).filePath(FileName(index)), box)).first;
  }
  return it->second;
}

void ThumbnailPane::PaintCell(QPainter& p, int index, const QRect& cell) {
  const int nameHeight = p.fontMetrics().height();
  const QRect pictureArea(cell.left(), cell.top(), cell.width(), cell.height() - nameHeight - 2);
  const QImage& image = Thumbnail(index);
  if (!image.isNull()) {
    // The longer side fills the area, the shorter one is centred.
    QRect target(QPoint(), image.size().scaled(pictureArea.size(), Qt::KeepAspectRatio));
    target.moveCenter(pictureArea.center());
    p.drawImage(target, image);
  }
  // QRect::bottom() is the last row inside, hence the + 1. In a cell of rows 0 to 99 with a name
  // 14 high, the name takes rows 86 to 99 and the picture 0 to 83, with two rows between.
  const QRect nameArea(cell.left(), cell.bottom() - nameHeight + 1, cell.width(), nameHeight);
  p.setPen(palette().color(QPalette::Text));
  p.drawText(nameArea, Qt::AlignHCenter | Qt::AlignVCenter,
             p.fontMetrics().elidedText(FileName(index), Qt::ElideMiddle, cell.width()));
}

void ThumbnailPane::paintEvent(QPaintEvent* event) {
  QPainter p(viewport());
  p.setFont(QFont("Arial", 8));
  const ThumbnailLayout cells = layout();
  const int dy = scroll();
  auto visible = [&](int index) {
    const draw::Rect r = cells.Cell(index);
    return QRect(r.left, r.top - dy, r.Width(), r.Height());
  };
  for (int i = 0; i < cells.count(); ++i) {
    const QRect cell = visible(i);
    // Skipping cells outside the exposed area also keeps their files from being decoded.
    if (cell.intersects(event->rect())) PaintCell(p, i, cell);
  }
  // Drawn after the cells, so that no neighbour's picture covers the outline.
  if (selected_ >= 0) {
    // Inverted, 2 pixels wide, just outside the cell.
    p.setCompositionMode(QPainter::CompositionMode_Difference);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    const QRect cell = visible(selected_);
    p.drawRect(QRectF(cell).adjusted(-1, -1, 1, 1));
  }
}

void ThumbnailPane::wheelEvent(QWheelEvent* event) {
  // One row a notch; a touchpad's small steps add up to notches.
  wheelRest_ += event->angleDelta().y();
  // Three steps of 50 make 150: one notch, with 30 kept for later. Division rounds towards zero,
  // so -150 gives -1 and keeps -30.
  const int notches = wheelRest_ / 120;
  wheelRest_ -= notches * 120;
  verticalScrollBar()->setValue(scroll() - notches * kThumbCellStepY);
  event->accept();
}

void ThumbnailPane::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  Select(layout().CellAt({event->position().toPoint().x(), event->position().toPoint().y()}, scroll()));
}

void ThumbnailPane::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int index = layout().CellAt({event->position().toPoint().x(), event->position().toPoint().y()}, scroll());
  // Selecting first means that SelectedPath already names this file when activated is emitted.
  Select(index);
  if (index >= 0) emit activated(index);
}

}  // namespace kartello::app
