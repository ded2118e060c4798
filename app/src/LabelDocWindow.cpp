#include "LabelDocWindow.h"

#include <QPainter>
#include <QPainterPath>

namespace kartello::app {

LabelDocWindow::LabelDocWindow(std::unique_ptr<CLabelsDoc> doc, const QString& title, QWidget* parent)
    : QWidget(parent), doc_(std::move(doc)) {
  setWindowTitle(title);
  setAttribute(Qt::WA_DeleteOnClose);
}

QSize LabelDocWindow::sizeHint() const {
  return QSize(doc_->layout().canvasWidth, doc_->layout().canvasHeight);
}

void LabelDocWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(200, 200, 200));
  const DocLayout& d = doc_->layout();
  // Centre the canvas in the window; points are pixels at 100 %.
  QPoint origin((width() - d.canvasWidth) / 2, (height() - d.canvasHeight) / 2);
  Rect page = doc_->currPage().pageSlots[0].rect;
  QRectF pageRect(origin.x() + page.left, origin.y() + page.top, page.right - page.left, page.bottom - page.top);
  double radius = doc_->labelType().corner * 72.0;
  QPainterPath outline;
  outline.addRoundedRect(pageRect, radius, radius);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(outline.translated(4, 4), QColor(90, 90, 90));  // shadow
  p.fillPath(outline, Qt::white);
  p.setPen(QColor(60, 60, 60));
  p.drawPath(outline);
}

}  // namespace kartello::app
