/*
 * Draws a reduced sheet of labels and, when a start position is set, lets the user click the first
 * label to use. Measurements come in as points for the paper and inches for the label type; scale,
 * paperRect and labelRect turn them into pixels. Painting and clicking both go through labelRect,
 * so a click hits exactly what was drawn. The setters store their value and ask for a repaint, and
 * nothing else is cached.
 */
#include "printing/qt/LabelSheetPreview.h"

#include "printing/qt/AppPrinter.h"

#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>

namespace kartello::qt {

namespace {
const QColor kBand(192, 192, 192);
const QColor kLabelPen(0, 255, 0);

// With any of these at zero there is nothing to lay out, and only the empty paper is drawn.
bool HasGrid(const LabelType& t) { return t.across != 0 && t.down != 0 && t.width != 0 && t.height != 0; }
}  // namespace

SheetPaper DefaultPrinterPaper() {
  const PrinterGeometry g = ApplicationPaper();
  SheetPaper paper;
  paper.width = g.paperWidth;
  paper.height = g.paperHeight;
  paper.printable = QRectF(g.printableLeft, g.printableTop, g.printableWidth, g.printableHeight);
  return paper;
}

LabelSheetPreview::LabelSheetPreview(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  setMinimumSize(60, 60);
}

void LabelSheetPreview::setPaper(const SheetPaper& paper) {
  paper_ = paper;
  update();
}

void LabelSheetPreview::setLabelType(const LabelType& type) {
  // The widget works from this stored value, so after editing a record its owner must call this
  // again to refresh the picture.
  type_ = type;
  update();
}

void LabelSheetPreview::clearLabelType() {
  type_.reset();
  update();
}

void LabelSheetPreview::setStartPosition(int column, int row) {
  // Columns and rows count from 1 here, and 0 in either means that no start position is shown.
  startColumn_ = std::max(column, 0);
  startRow_ = std::max(row, 0);
  update();
}

// Points per pixel, with 15 pixels kept free on each side; the larger ratio wins so that the whole
// paper fits. Letter paper of 612 by 792 points in a widget of 183 by 294 pixels gives 612/153 = 4
// and 792/264 = 3, so the scale is 4 and the page is 153 by 198 pixels. The lower bound of 1
// avoids dividing by zero in a tiny widget.
double LabelSheetPreview::scale() const {
  double w = std::max(width() - 30, 1);
  double h = std::max(height() - 30, 1);
  return std::max(paper_.width / w, paper_.height / h);
}

QRect LabelSheetPreview::paperRect() const {
  double s = scale();
  int w = static_cast<int>(paper_.width / s);
  int h = static_cast<int>(paper_.height / s);
  return QRect((width() - w) / 2, (height() - h) / 2, w, h);
}

// Columns are placed until one starts beyond the paper's width; rows likewise.
int LabelSheetPreview::drawnColumns() const {
  if (!type_ || !HasGrid(*type_)) return 0;
  int n = 0;
  while (n < type_->across && InchesToPoints(LabelRectangle(*type_, n, 0).left) <= paper_.width) ++n;
  return n;
}

int LabelSheetPreview::drawnRows() const {
  if (!type_ || !HasGrid(*type_)) return 0;
  int n = 0;
  while (n < type_->down && InchesToPoints(LabelRectangle(*type_, 0, n).top) <= paper_.height) ++n;
  return n;
}

// Column and row count from 0. A position that is not drawn gives a null rectangle, which contains
// no point. Sizes are cut to whole pixels separately from positions, so labels all have equal size
// while the gaps may differ by a pixel.
QRect LabelSheetPreview::labelRect(int column, int row) const {
  if (column < 0 || row < 0 || column >= drawnColumns() || row >= drawnRows()) return {};
  double s = scale();
  QRect page = paperRect();
  InchRect r = LabelRectangle(*type_, column, row);
  auto px = [s](double inches) { return static_cast<int>(InchesToPoints(inches) / s); };
  return QRect(page.left() + px(r.left), page.top() + px(r.top), px(r.width), px(r.height));
}

void LabelSheetPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  QRect page = paperRect();
  double s = scale();

  // The unprintable band, then the printable area in white.
  p.fillRect(page, kBand);
  const QRectF& pr = paper_.printable;
  QRect printable(page.left() + static_cast<int>(pr.left() / s), page.top() + static_cast<int>(pr.top() / s),
                  static_cast<int>(pr.width() / s), static_cast<int>(pr.height() / s));
  p.fillRect(printable.intersected(page), Qt::white);

  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::NoBrush);
  // A one pixel pen draws the right and bottom edges just outside the rectangle, hence the
  // reduction by 1.
  p.drawRect(page.adjusted(0, 0, -1, -1));
  p.fillRect(QRect(page.right() + 1, page.top() + 2, 2, page.height()), Qt::black);
  p.fillRect(QRect(page.left() + 2, page.bottom() + 1, page.width(), 2), Qt::black);

  int columns = drawnColumns(), rows = drawnRows();
  if (columns == 0 || rows == 0) return;
  // Counts the labels already used, row by row, with the type's full number of columns even if
  // some fall off the paper. With 3 across, a start at column 2, row 3 gives 2 * 3 + 1 = 7, so
  // labels 0 to 6 are greyed.
  const int startIndex = startColumn_ > 0 && startRow_ > 0
                             ? (startRow_ - 1) * type_->across + (startColumn_ - 1)
                             : 0;
  // This is the diameter of the corner arc, halved again when drawing.
  const double cornerPx = 2.0 * type_->corner * 72.0 / s;
  p.setPen(QPen(kLabelPen, 1));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      QRect label = labelRect(c, r);
      QRect outline = label.adjusted(0, 0, -1, -1);
      if (type_->corner != 0) {
        p.setBrush(Qt::white);
        p.drawRoundedRect(outline, cornerPx / 2, cornerPx / 2);
      } else {
        p.setBrush(Qt::NoBrush);
        p.drawRect(outline);
      }
      // The inset of 2 pixels keeps the green outline visible around a used label.
      if (r * type_->across + c < startIndex) p.fillRect(label.adjusted(2, 2, -2, -2), kBand);
    }
}

void LabelSheetPreview::mousePressEvent(QMouseEvent* event) {
  // Without a start position the preview is only a picture, and the click is handled as in a plain
  // widget.
  if (startColumn_ == 0 || startRow_ == 0) return QWidget::mousePressEvent(event);
  for (int r = 0; r < drawnRows(); ++r)
    for (int c = 0; c < drawnColumns(); ++c)
      if (labelRect(c, r).contains(event->position().toPoint())) {
        setStartPosition(c + 1, r + 1);
        emit startPositionChanged(c + 1, r + 1);
        return;
      }
}

}  // namespace kartello::qt
