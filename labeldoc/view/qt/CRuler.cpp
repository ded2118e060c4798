/*
 * Draws the rulers beside the label view and the corner box between them, and starts guide and
 * origin drags from them. The view pushes in origin, unit, zoom, scroll and marker, and painting
 * computes the ticks afresh from these. Drags go the other way: a press, its moves and its release
 * are passed to the view in global coordinates, because the pointer leaves the small widget while
 * Qt keeps sending it the events.
 */
#include "CRuler.h"

#include <QMouseEvent>
#include <QPainter>

#include "CLabelsView.h"
#include "labelview/RulerTicks.h"

namespace kartello::labelview {

CRuler::CRuler(Orientation orientation, QWidget* parent) : QWidget(parent), orientation_(orientation) {
  // Only the thickness is fixed; the length is left to the layout.
  if (orientation_ == kHorizontal) setFixedHeight(kThickness);
  else setFixedWidth(kThickness);
  setCursor(Qt::ArrowCursor);
}

QSize CRuler::sizeHint() const { return {kThickness, kThickness}; }

void CRuler::SetOrigin(double points) { origin_ = points; update(); }
void CRuler::SetUnit(int unit) { unit_ = unit; update(); }
void CRuler::SetZoom(int percent) { zoom_ = percent; update(); }
void CRuler::SetOffset(int pixels) { offset_ = pixels; update(); }
void CRuler::SetScroll(int pixels) { scroll_ = pixels; update(); }
void CRuler::SetMarker(int pixel) {
  // Both markers are set on every mouse move, though a purely vertical move leaves the horizontal
  // one unchanged, so this saves a repaint.
  if (marker_ == pixel) return;
  marker_ = pixel;
  update();
}

void CRuler::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(240, 240, 240));
  const bool horizontal = orientation_ == kHorizontal;
  const int length = horizontal ? width() : height();
  const int depth = horizontal ? height() : width();
  p.setPen(Qt::black);
  if (horizontal) p.drawLine(0, depth - 1, length, depth - 1);
  else p.drawLine(depth - 1, 0, depth - 1, length);
  QFont font("Arial");
  font.setPixelSize(9);
  p.setFont(font);
  // Kept fractional, so rounding is left to the tick computation.
  const double originPx = OriginPixel(origin_, offset_, scroll_, zoom_);
  for (const RulerTick& t : RulerTicks(unit_, zoom_, originPx, 0, length - 1)) {
    if (horizontal) {
      // Both ends are drawn: with a depth of 20, a tick of length 5 covers pixels 19 to 15.
      p.drawLine(t.pixel, depth - 1, t.pixel, depth - t.length);
      if (t.numbered) {
        const QString text = QString::number(t.number);
        // The box reaches 30 pixels to either side, which centres the number on its tick.
        p.drawText(QRect(t.pixel - 30, 0, 60, depth - 8), Qt::AlignHCenter | Qt::AlignBottom, text);
      }
    } else {
      p.drawLine(depth - 1, t.pixel, depth - t.length, t.pixel);
      if (t.numbered) {
        const QString text = QString::number(t.number);
        p.drawText(QRect(0, t.pixel - 10, depth - 9, 20), Qt::AlignRight | Qt::AlignVCenter, text);
      }
    }
  }
  if (marker_ >= 0) {
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    if (horizontal) p.drawLine(marker_, 0, marker_, depth - 1);
    else p.drawLine(0, marker_, depth - 1, marker_);
  }
}

void CRuler::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !view_) return;
  dragging_ = true;
  // The number is the guide orientation the view expects: 2 from the horizontal ruler, 1 from the
  // vertical one.
  view_->BeginGuideDrag(orientation_ == kHorizontal ? 2 : 1, event->globalPosition().toPoint());
}

void CRuler::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ && view_) view_->GuideDragTo(event->globalPosition().toPoint());
}

void CRuler::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragging_ || !view_) return;
  dragging_ = false;
  // If the view has cancelled the drag meanwhile, this call does nothing and returns -1.
  view_->EndGuideDrag(event->globalPosition().toPoint());
}

CRulerCorner::CRulerCorner(QWidget* parent) : QWidget(parent) {
  setFixedSize(CRuler::kThickness, CRuler::kThickness);
  setToolTip("Set ruler origin");
}

void CRulerCorner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(240, 240, 240));
  p.setPen(Qt::black);
  const int m = CRuler::kThickness / 2;
  p.drawLine(m, 4, m, height() - 4);
  p.drawLine(4, m, width() - 4, m);
}

void CRulerCorner::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !view_) return;
  pressed_ = true;
  view_->BeginOriginDrag(event->globalPosition().toPoint());
}

void CRulerCorner::mouseMoveEvent(QMouseEvent* event) {
  if (pressed_ && view_) view_->OriginDragTo(event->globalPosition().toPoint());
}

void CRulerCorner::mouseReleaseEvent(QMouseEvent* event) {
  if (!pressed_ || !view_) return;
  // Cleared before the view is called, so later moves without a new press are ignored.
  pressed_ = false;
  view_->EndOriginDrag(event->globalPosition().toPoint());
}

}  // namespace kartello::labelview
