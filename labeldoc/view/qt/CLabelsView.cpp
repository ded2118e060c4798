#include "CLabelsView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "CRuler.h"
#include "ZoomDialog.h"
#include "labelview/Guides.h"
#include "labelview/RulerTicks.h"
#include "platform/qt/draw/QtDraw.h"

namespace kartello::labelview {

CLabelsView::CLabelsView(CLabelsDoc* doc, QWidget* parent) : QAbstractScrollArea(parent), doc_(doc) {
  viewport()->setMouseTracking(true);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setFrameShape(QFrame::NoFrame);
  askZoom = [this](int current, int* typed) { return RunZoomDialog(this, current, typed); };
  Zoom& z = doc_->currPage().zoom;
  // A new document starts at 100 %; a damaged ratio too.
  if (doc_->state() == CLabelsDoc::kCreated || z.numerator <= 0 || z.denominator <= 0) z = {kZoom100, 1, 1};
  UpdateScrollBars();
}

void CLabelsView::SetRulers(CRuler* horizontal, CRuler* vertical) {
  hRuler_ = horizontal;
  vRuler_ = vertical;
  // The rulers count from the first page's top-left corner in the label's unit.
  const Rect page = doc_->currPage().pageSlots[0].rect;
  const int unit = doc_->labelType().units >= 0 && doc_->labelType().units < kMeasureUnitCount
                       ? static_cast<int>(doc_->labelType().units) : kUnitInches;
  if (hRuler_) { hRuler_->SetOrigin(page.left); hRuler_->SetUnit(unit); }
  if (vRuler_) { vRuler_->SetOrigin(page.top); vRuler_->SetUnit(unit); }
  UpdateRulers();
}

// --- zoom -------------------------------------------------------------------------

int CLabelsView::FitPercent() const {
  const QSize c = viewport()->size();
  return FitZoomPercent(c.width(), c.height(), doc_->layout().pageWidth, doc_->layout().pageHeight);
}

bool CLabelsView::SetZoomKind(int kind) {
  Zoom z;
  if (FixedZoom(kind, &z)) {
    ApplyZoom(z);
    return true;
  }
  if (kind == kZoomOther) {
    int typed = 0;
    if (!askZoom || !askZoom(ZoomPercent(zoom()), &typed)) return false;
    if (!PercentZoom(kZoomOther, typed, &z)) return false;
    ApplyZoom(z);
    return true;
  }
  if (kind == kZoomFit) {
    const int percent = FitPercent();
    z = {kZoomFit, zoom().numerator, zoom().denominator};
    if (percent > 0) z = {kZoomFit, static_cast<std::int16_t>(percent), 100};
    ApplyZoom(z);
    return true;
  }
  return false;
}

void CLabelsView::SetZoom(const Zoom& z) {
  if (z.numerator <= 0 || z.denominator <= 0) return;
  ApplyZoom(z);
}

void CLabelsView::ApplyZoom(const Zoom& z) {
  doc_->currPage().previousZoom = doc_->currPage().zoom;
  doc_->currPage().zoom = z;
  UpdateScrollBars();
  CentreOnPage();
  UpdateRulers();
  viewport()->update();
  emit zoomChanged(ZoomIndicator());
}

QString CLabelsView::ZoomIndicator() const { return QString::fromStdString(ZoomIndicatorText(zoom())); }

// --- coordinates and scrolling --------------------------------------------------------

draw::Point CLabelsView::ViewportToCanvas(QPoint p) const {
  const draw::Point s = scrollPosition();
  return ToPoints({p.x() + s.x, p.y() + s.y});
}

Size CLabelsView::ClientSize() const { return {viewport()->width(), viewport()->height()}; }

draw::Point CLabelsView::scrollPosition() const {
  return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void CLabelsView::ScrollTo(int x, int y) {
  horizontalScrollBar()->setValue(x);
  verticalScrollBar()->setValue(y);
}

void CLabelsView::ScrollBy(int dx, int dy) {
  const draw::Point s = scrollPosition();
  ScrollTo(s.x + dx, s.y + dy);
}

void CLabelsView::CentreOnPage() {
  Rect target{0, 0, doc_->layout().canvasWidth, doc_->layout().canvasHeight};
  if (doc_->currPage().Showing()) target = doc_->currPage().pageSlots[0].rect;
  const draw::Rect px = scale().ToDevice(draw::Rect{target.left, target.top, target.right, target.bottom});
  const draw::Point p = CentreOn(px, ClientSize(), range_);
  ScrollTo(p.x, p.y);
}

bool CLabelsView::Autoscroll(QPoint p, bool doIt) {
  const draw::Point d = AutoscrollDelta({p.x(), p.y()}, ClientSize(), autoscrollStep_);
  if (d.x == 0 && d.y == 0) return false;
  const draw::Point before = scrollPosition();
  if (doIt) ScrollBy(d.x, d.y);
  return !doIt || scrollPosition() != before;
}

void CLabelsView::UpdateScrollBars() {
  range_ = ScrollRange(doc_->layout().canvasWidth, doc_->layout().canvasHeight, zoom());
  const Size c = ClientSize();
  const int speed = doc_->prefs()[DocPrefs::kScrollSpeed];
  autoscrollStep_ = speed > 0 ? speed : 5;
  horizontalScrollBar()->setRange(0, std::max(range_.width - c.width, 0));
  verticalScrollBar()->setRange(0, std::max(range_.height - c.height, 0));
  horizontalScrollBar()->setPageStep(std::max(c.width, 1));
  verticalScrollBar()->setPageStep(std::max(c.height, 1));
  horizontalScrollBar()->setSingleStep(LineStep(autoscrollStep_, std::max(c.width, 1)));
  verticalScrollBar()->setSingleStep(LineStep(autoscrollStep_, std::max(c.height, 1)));
}

void CLabelsView::UpdateRulers() {
  const int z = ZoomPercent(zoom());
  const draw::Point s = scrollPosition();
  if (hRuler_) {
    hRuler_->SetZoom(z);
    hRuler_->SetScroll(s.x);
    hRuler_->SetOffset(0);
  }
  if (vRuler_) {
    vRuler_->SetZoom(z);
    vRuler_->SetScroll(s.y);
    vRuler_->SetOffset(0);
  }
}

void CLabelsView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  if (zoom().kind == kZoomFit) {
    const int percent = FitPercent();  // nothing while the client area is empty
    if (percent > 0) doc_->currPage().zoom = {kZoomFit, static_cast<std::int16_t>(percent), 100};
    UpdateScrollBars();
    CentreOnPage();
    UpdateRulers();
    emit zoomChanged(ZoomIndicator());
  } else {
    UpdateScrollBars();
    if (!centred_ && viewport()->width() > 0 && viewport()->height() > 0) {
      CentreOnPage();
      centred_ = true;
    }
    UpdateRulers();
  }
}

void CLabelsView::scrollContentsBy(int, int) {
  UpdateRulers();
  viewport()->update();
}

// --- display options -------------------------------------------------------------------

void CLabelsView::SetShowGuides(bool on) { showGuides_ = on; viewport()->update(); }
void CLabelsView::SetShowNonprinting(bool on) { showNonprinting_ = on; viewport()->update(); }

draw::Point CLabelsView::Snap(draw::Point c) const {
  if (!snap_) return c;
  std::int32_t px = 0, py = 0;
  const int slot = doc_->PointToPage(c.x, c.y, &px, &py);
  if (slot < 0) return c;
  const auto& s = doc_->currPage().pageSlots[slot];
  SnapToGuides(s.guides, zoom().kind, &px, &py);
  return {s.rect.left + px, s.rect.top + py};
}

// --- painting ----------------------------------------------------------------------------

void CLabelsView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  if (doc_->state() == CLabelsDoc::kConstructed) {
    painter.fillRect(viewport()->rect(), Qt::white);
    return;
  }
  qt::QtPainterContext dc(&painter, draw::DeviceKind::Screen);
  SceneOptions o;
  o.zoom = zoom();
  o.scroll = scrollPosition();
  o.client = ClientSize();
  o.showGuides = showGuides_;
  o.showNonprinting = showNonprinting_;
  o.content = content_;
  DrawLabelScene(*doc_, dc, o);
  // Feedback of a guide or origin drag.
  if (mode_ == kModeGuide && dragPoint_.x() >= 0) {
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    if (dragOrientation_ == kHorizontalGuide) painter.drawLine(0, dragPoint_.y(), width(), dragPoint_.y());
    else painter.drawLine(dragPoint_.x(), 0, dragPoint_.x(), height());
  } else if (mode_ == kModeOrigin && dragPoint_.x() >= 0) {
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.drawLine(0, dragPoint_.y(), width(), dragPoint_.y());
    painter.drawLine(dragPoint_.x(), 0, dragPoint_.x(), height());
  }
}

// --- guides and origin -------------------------------------------------------------------

void CLabelsView::SetRulerMarkers(QPoint p) {
  if (hRuler_) hRuler_->SetMarker(p.x() >= 0 ? p.x() : -1);
  if (vRuler_) vRuler_->SetMarker(p.y() >= 0 ? p.y() : -1);
}

void CLabelsView::BeginGuideDrag(int orientation, QPoint global) {
  mode_ = kModeGuide;
  dragOrientation_ = orientation;
  GuideDragTo(global);
}

void CLabelsView::GuideDragTo(QPoint global) {
  if (mode_ != kModeGuide) return;
  dragPoint_ = viewport()->mapFromGlobal(global);
  // Outside the client area the view scrolls towards the mouse, except
  // while the mouse is still over the ruler the guide comes from.
  const bool onRuler = (dragOrientation_ == kHorizontalGuide && dragPoint_.y() < 0) ||
                       (dragOrientation_ == kVerticalGuide && dragPoint_.x() < 0);
  if (!onRuler) Autoscroll(dragPoint_);
  SetRulerMarkers(dragPoint_);
  viewport()->update();
}

int CLabelsView::EndGuideDrag(QPoint global) {
  if (mode_ != kModeGuide) return -1;
  mode_ = kModeNone;
  const QPoint p = viewport()->mapFromGlobal(global);
  dragPoint_ = {-1, -1};
  int slot = -1;
  if (viewport()->rect().contains(p)) {
    const draw::Point c = ViewportToCanvas(p);
    slot = DropGuide(*doc_, static_cast<std::uint8_t>(dragOrientation_), c.x, c.y);
    if (slot >= 0) doc_->SetModified(true);
  }
  viewport()->update();
  return slot;
}

void CLabelsView::BeginOriginDrag(QPoint global) {
  mode_ = kModeOrigin;
  OriginDragTo(global);
}

void CLabelsView::OriginDragTo(QPoint global) {
  if (mode_ != kModeOrigin) return;
  dragPoint_ = viewport()->mapFromGlobal(global);
  SetRulerMarkers(dragPoint_);
  viewport()->update();
}

void CLabelsView::EndOriginDrag(QPoint global) {
  if (mode_ != kModeOrigin) return;
  mode_ = kModeNone;
  const QPoint p = viewport()->mapFromGlobal(global);
  dragPoint_ = {-1, -1};
  const draw::Point s = scrollPosition();
  const int z = ZoomPercent(zoom());
  if (hRuler_) hRuler_->SetOrigin(RulerOriginAt(p.x(), 0, s.x, z));
  if (vRuler_) vRuler_->SetOrigin(RulerOriginAt(p.y(), 0, s.y, z));
  viewport()->update();
}

// --- mouse -------------------------------------------------------------------------------

void CLabelsView::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() != Qt::LeftButton) return;
  const auto mods = event->modifiers();
  if ((mods & Qt::ControlModifier) && (mods & Qt::AltModifier)) {
    mode_ = kModeHandScroll;
    handStart_ = p;
    handScroll_ = scrollPosition();
    return;
  }
  // Pressing within 3 points of a guide picks it up.
  if (showGuides_) {
    const draw::Point c = ViewportToCanvas(p);
    std::int32_t px = 0, py = 0;
    const int slot = doc_->PointToPage(c.x, c.y, &px, &py);
    if (slot >= 0) {
      auto& guides = doc_->currPage().pageSlots[slot].guides;
      const int g = FindGuide(guides, px, py, 3);
      if (g >= 0) {
        const int orientation = guides[static_cast<std::size_t>(g)].orientation;
        guides[static_cast<std::size_t>(g)] = Guide{};
        BeginGuideDrag(orientation, event->globalPosition().toPoint());
      }
    }
  }
}

void CLabelsView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  SetRulerMarkers(p);
  switch (mode_) {
    case kModeHandScroll:
      ScrollTo(handScroll_.x - (p.x() - handStart_.x()), handScroll_.y - (p.y() - handStart_.y()));
      break;
    case kModeGuide: GuideDragTo(event->globalPosition().toPoint()); break;
    default: break;
  }
}

void CLabelsView::mouseReleaseEvent(QMouseEvent* event) {
  if (mode_ == kModeGuide) EndGuideDrag(event->globalPosition().toPoint());
  else if (mode_ == kModeHandScroll) mode_ = kModeNone;
}

void CLabelsView::leaveEvent(QEvent*) { SetRulerMarkers({-1, -1}); }

// --- state ---------------------------------------------------------------------------------

DocViewState CLabelsView::CaptureState(const std::string& path) const {
  DocViewState s;
  s.path = path;
  s.pageNumber = static_cast<std::int16_t>(doc_->CurrentPageNumber());
  s.zoomKind = zoom().kind;
  s.zoomNumerator = zoom().numerator;
  s.zoomDenominator = zoom().denominator;
  const draw::Point p = scrollPosition();
  s.scrollX = p.x;
  s.scrollY = p.y;
  if (hRuler_) { s.horizontalOrigin = hRuler_->origin(); s.horizontalUnit = hRuler_->unit(); }
  if (vRuler_) { s.verticalOrigin = vRuler_->origin(); s.verticalUnit = vRuler_->unit(); }
  return s;
}

void CLabelsView::ApplyState(const DocViewState& s) {
  if (s.noRecord) return;
  if (doc_->CurrentPageNumber() != s.pageNumber) doc_->GoToPage(s.pageNumber);
  SetZoom({s.zoomKind, s.zoomNumerator, s.zoomDenominator});
  auto unit = [](std::int32_t u) { return u >= 0 && u < kMeasureUnitCount ? static_cast<int>(u) : kUnitInches; };
  if (hRuler_) { hRuler_->SetOrigin(s.horizontalOrigin); hRuler_->SetUnit(unit(s.horizontalUnit)); }
  if (vRuler_) { vRuler_->SetOrigin(s.verticalOrigin); vRuler_->SetUnit(unit(s.verticalUnit)); }
  ScrollTo(s.scrollX, s.scrollY);
  centred_ = true;  // the stored position wins over the first centring
}

}  // namespace kartello::labelview
