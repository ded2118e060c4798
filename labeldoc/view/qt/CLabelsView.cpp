/*
 * Shows one label document in a scrollable Qt viewport and turns mouse, key and menu input into
 * tool calls, commands, guide drags and scrolling. Canvas positions are in points; adding the
 * scroll position to a viewport pixel and dividing out the zoom leads from one to the other. The
 * zoom lives in the document's current page, while the scroll position lives in the scroll bars.
 * After a zoom or canvas change the scroll ranges must be updated first, then the page centred,
 * then the rulers, because each step reads what the one before it set. The tools reach the view
 * through a small host object, and a mouse press is offered to them before the view's own modes.
 */
#include "CLabelsView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "CRuler.h"
#include "ViewCommands.h"
#include "ZoomDialog.h"
#include "labelview/Guides.h"
#include "labelview/RulerTicks.h"
#include "platform/qt/draw/QtDraw.h"

namespace kartello::labelview {

// What the tools see of the view.
class ViewToolHost : public labeltools::ToolHost {
 public:
  // Keeps only a reference, so it can be built while the view's constructor is still initialising
  // members. The view owns this object, so the reference stays valid as long as the host does.
  explicit ViewToolHost(CLabelsView& view) : v_(view) {}
  Zoom zoom() const override { return v_.zoom(); }
  draw::Point scroll() const override { return v_.scrollPosition(); }
  draw::Point clientSize() const override {
    const Size c = v_.ClientSize();
    return {c.width, c.height};
  }
  void ScrollTo(int x, int y) override { v_.ScrollTo(x, y); }
  bool Autoscroll(draw::Point client) override { return v_.Autoscroll({client.x, client.y}); }
  draw::Point Snap(draw::Point canvasPoints) const override { return v_.Snap(canvasPoints); }
  bool NearGuide(draw::Point c) const override {
    // Hidden guides never count as near. The reach of 3 is the same as in
    // CLabelsView::mousePressEvent, so the two agree on when a guide is under the pointer; change
    // them together.
    if (!v_.showGuides()) return false;
    std::int32_t px = 0, py = 0;
    const int slot = v_.document().PointToPage(c.x, c.y, &px, &py);
    return slot >= 0 && FindGuide(v_.document().currPage().pageSlots[slot].guides, px, py, 3) >= 0;
  }
  void SetZoom(const Zoom& z) override { v_.SetZoom(z); }
  void Redraw() override { v_.viewport()->update(); }
  void ToolChanged(int index) override { emit v_.toolChanged(index); }
  void OpenFrameInfo(FrameObject& frame) override { emit v_.frameInfoRequested(&frame); }

 private:
  CLabelsView& v_;
};

namespace {

labeltools::Mods ModsOf(Qt::KeyboardModifiers m) {
  return {(m & Qt::ShiftModifier) != 0, (m & Qt::ControlModifier) != 0, (m & Qt::AltModifier) != 0};
}

// The tools' cursor numbers as the platform's shapes.
Qt::CursorShape CursorShapeOf(int id) {
  // Several tool cursors share the cross, so the shape cannot be mapped back to a number. An
  // unknown number gives the arrow.
  switch (id) {
    case labeltools::kCursorCross: return Qt::CrossCursor;
    case labeltools::kCursorText: return Qt::IBeamCursor;
    case labeltools::kCursorMove: return Qt::SizeAllCursor;
    case labeltools::kCursorLocked: return Qt::ForbiddenCursor;
    case labeltools::kCursorHandle: return Qt::SizeFDiagCursor;
    case labeltools::kCursorHand: return Qt::OpenHandCursor;
    case labeltools::kCursorRotate: return Qt::CrossCursor;
    case labeltools::kCursorZoomIn:
    case labeltools::kCursorZoomOut: return Qt::CrossCursor;
    case labeltools::kCursorPreview: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
  }
}

}  // namespace

CLabelsView::CLabelsView(CLabelsDoc* doc, QWidget* parent)
    : QAbstractScrollArea(parent),
      doc_(doc),
      host_(std::make_unique<ViewToolHost>(*this)),
      tools_(std::make_unique<labeltools::LabelTools>(*doc)) {
  tools_->SetHost(host_.get());
  // Now() reads this clock, so it has to run before any mouse event or tick passes a time to the
  // tools.
  clock_.start();
  // Ticks every 50 ms, 20 times a second, let a drag go on while the pointer is still and no move
  // events arrive. The timer stops itself on the first tick that finds no drag.
  dragTicks_.setInterval(50);
  connect(&dragTicks_, &QTimer::timeout, this, [this] {
    if (tools_->Dragging()) tools_->Tick(Now());
    else dragTicks_.stop();
  });
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, Qt sends moves only while a button is down, and the cursor shape and ruler
  // markers would not follow a free pointer.
  viewport()->setMouseTracking(true);
  // Qt no longer clears the background before painting, so paintEvent has to cover the whole
  // viewport itself.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setFrameShape(QFrame::NoFrame);
  askZoom = [this](int current, int* typed) { return RunZoomDialog(this, current, typed); };
  // A reference into the current page, so the reset below changes the document's own zoom and not
  // a copy.
  Zoom& z = doc_->currPage().zoom;
  // A new document starts at 100 %; a damaged ratio too.
  if (doc_->state() == CLabelsDoc::kCreated || z.numerator <= 0 || z.denominator <= 0) z = {kZoom100, 1, 1};
  UpdateScrollBars();
  AddViewCommands(*this);
}

bool CLabelsView::RunCommand(int id) {
  // Listeners hear stateChanged only when the command really ran; a refused one leaves the windows
  // alone.
  const bool ran = commands_.Execute(id);
  if (ran) emit stateChanged();
  return ran;
}

CLabelsView::~CLabelsView() {
  // The document is not owned and lives on after the view, so the callback is cleared before it
  // could call into a destroyed object.
  doc_->onPageShown = nullptr;
  // The tools go before the host they point to.
  tools_.reset();
}

void CLabelsView::SetRulers(CRuler* horizontal, CRuler* vertical) {
  hRuler_ = horizontal;
  vRuler_ = vertical;
  // The rulers count from the first page's top-left corner in the units of
  // the preferences.
  const Rect page = doc_->currPage().pageSlots[0].rect;
  // Either ruler may be null; every use in this class checks for it.
  if (hRuler_) hRuler_->SetOrigin(page.left);
  if (vRuler_) vRuler_->SetOrigin(page.top);
  ApplyPrefs();
}

int CLabelsView::PrefsUnit(DocPrefs::Field field) const {
  // Both candidates are range checked: first the preference, then the label type's unit, and
  // inches when neither is a known unit. The result can therefore go to a ruler unchecked.
  const std::int32_t unit = doc_->prefs()[field];
  if (unit >= 0 && unit < kMeasureUnitCount) return unit;
  const int label = doc_->labelType().units;
  return label >= 0 && label < kMeasureUnitCount ? label : kUnitInches;
}

void CLabelsView::ApplyPrefs() {
  UpdateScrollBars();
  if (hRuler_) hRuler_->SetUnit(PrefsUnit(DocPrefs::kHorizontalUnit));
  if (vRuler_) vRuler_->SetUnit(PrefsUnit(DocPrefs::kVerticalUnit));
  UpdateRulers();
}

void CLabelsView::RecomputeCanvas() {
  // The old origin and the page number are read before LeaveCurrentPage and ComputeCanvas replace
  // them.
  const std::int32_t oldX = doc_->layout().originX, oldY = doc_->layout().originY;
  const bool showing = doc_->currPage().Showing();
  const int page = doc_->CurrentPageNumber();
  if (showing) doc_->LeaveCurrentPage();
  doc_->ComputeCanvas();
  if (showing) doc_->GoToPage(page);
  // Moves the ruler's zero by the same distance as the layout origin. If originX goes from 100 to
  // 150, a ruler origin of 120 becomes 170 and still marks the same spot on the page.
  if (hRuler_) hRuler_->SetOrigin(hRuler_->origin() + doc_->layout().originX - oldX);
  if (vRuler_) vRuler_->SetOrigin(vRuler_->origin() + doc_->layout().originY - oldY);
  UpdateScrollBars();
  CentreOnPage();
  UpdateRulers();
  viewport()->update();
}

// --- zoom -------------------------------------------------------------------------

int CLabelsView::FitPercent() const {
  // Callers take a result of 0 or less as "no fit possible" and keep the present ratio.
  const QSize c = viewport()->size();
  return FitZoomPercent(c.width(), c.height(), doc_->layout().pageWidth, doc_->layout().pageHeight);
}

bool CLabelsView::SetZoomKind(int kind) {
  // Fixed kinds need no further input and are tried first. Cancelling the dialog or typing a
  // percentage that PercentZoom refuses returns false before anything is changed.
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
    // The kind becomes Fit even when no percentage can be computed yet. The old ratio stays in use
    // until resizeEvent sees the Fit kind and works out the real one.
    z = {kZoomFit, zoom().numerator, zoom().denominator};
    if (percent > 0) z = {kZoomFit, static_cast<std::int16_t>(percent), 100};
    ApplyZoom(z);
    return true;
  }
  return false;
}

void CLabelsView::SetZoom(const Zoom& z) {
  // Stored states come through here too, so a ratio that is zero or negative is dropped and the
  // present zoom stays.
  if (z.numerator <= 0 || z.denominator <= 0) return;
  ApplyZoom(z);
}

void CLabelsView::ApplyZoom(const Zoom& z) {
  // The old zoom must be saved before the next line overwrites it. resizeEvent writes the zoom
  // directly instead of calling this method, so resizing a fitted view leaves previousZoom as it
  // was.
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
  // The scroll position is in pixels at the current zoom, so it is added before the conversion.
  // Viewport x 50 with a scroll of 150 is canvas pixel 200, and that value goes to ToPoints.
  const draw::Point s = scrollPosition();
  return ToPoints({p.x() + s.x, p.y() + s.y});
}

Size CLabelsView::ClientSize() const { return {viewport()->width(), viewport()->height()}; }

draw::Point CLabelsView::scrollPosition() const {
  return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void CLabelsView::ScrollTo(int x, int y) {
  // The scroll bars clamp to their range, so callers may pass positions beyond either end. A value
  // that really changes comes back through scrollContentsBy, which updates the rulers and
  // repaints.
  horizontalScrollBar()->setValue(x);
  verticalScrollBar()->setValue(y);
}

void CLabelsView::ScrollBy(int dx, int dy) {
  const draw::Point s = scrollPosition();
  ScrollTo(s.x + dx, s.y + dy);
}

void CLabelsView::CentreOnPage() {
  // With no page showing, the whole canvas is the target. Either rectangle is in points and is
  // scaled to pixels before CentreOn compares it with the client size and range_, so range_ must
  // already match the zoom.
  Rect target{0, 0, doc_->layout().canvasWidth, doc_->layout().canvasHeight};
  if (doc_->currPage().Showing()) target = doc_->currPage().pageSlots[0].rect;
  const draw::Rect px = scale().ToDevice(draw::Rect{target.left, target.top, target.right, target.bottom});
  const draw::Point p = CentreOn(px, ClientSize(), range_);
  ScrollTo(p.x, p.y);
}

bool CLabelsView::Autoscroll(QPoint p, bool doIt) {
  // A zero step in both directions means there is nothing to scroll towards.
  const draw::Point d = AutoscrollDelta({p.x(), p.y()}, ClientSize(), autoscrollStep_);
  if (d.x == 0 && d.y == 0) return false;
  const draw::Point before = scrollPosition();
  if (doIt) ScrollBy(d.x, d.y);
  // When scrolling, true means the position really moved; at the end of the range the scroll bars
  // clamp and the result is false. With doIt off, it only tells that a step would be tried.
  return !doIt || scrollPosition() != before;
}

void CLabelsView::UpdateScrollBars() {
  // range_ is the canvas size in pixels at the current zoom; CentreOnPage uses it later.
  range_ = ScrollRange(doc_->layout().canvasWidth, doc_->layout().canvasHeight, zoom());
  const Size c = ClientSize();
  const int speed = doc_->prefs()[DocPrefs::kScrollSpeed];
  // A scroll speed of zero or less in the preferences falls back to 5.
  autoscrollStep_ = speed > 0 ? speed : 5;
  // The largest scroll value is what does not fit: a range of 1000 pixels in a 400 pixel client
  // gives 600, in a 1200 pixel client 0. Shrinking the range can pull the current value down with
  // it.
  horizontalScrollBar()->setRange(0, std::max(range_.width - c.width, 0));
  verticalScrollBar()->setRange(0, std::max(range_.height - c.height, 0));
  horizontalScrollBar()->setPageStep(std::max(c.width, 1));
  verticalScrollBar()->setPageStep(std::max(c.height, 1));
  horizontalScrollBar()->setSingleStep(LineStep(autoscrollStep_, std::max(c.width, 1)));
  verticalScrollBar()->setSingleStep(LineStep(autoscrollStep_, std::max(c.height, 1)));
}

void CLabelsView::UpdateRulers() {
  const int z = ZoomPercent(zoom());
  // Reads the scroll bars as they stand, so callers finish scrolling before they come here.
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
  // A fitted zoom follows the window: each resize computes a new percentage and centres the page
  // again.
  if (zoom().kind == kZoomFit) {
    const int percent = FitPercent();  // nothing while the client area is empty
    if (percent > 0) doc_->currPage().zoom = {kZoomFit, static_cast<std::int16_t>(percent), 100};
    UpdateScrollBars();
    CentreOnPage();
    UpdateRulers();
    emit zoomChanged(ZoomIndicator());
  } else {
    UpdateScrollBars();
    // Outside Fit the view centres itself once, at the first resize that leaves a client area.
    // Later resizes keep the user's position, and ApplyState sets the flag to keep a restored one.
    if (!centred_ && viewport()->width() > 0 && viewport()->height() > 0) {
      CentreOnPage();
      centred_ = true;
    }
    UpdateRulers();
  }
}

void CLabelsView::scrollContentsBy(int, int) {
  // The deltas are ignored and the whole viewport is repainted, since the scene is drawn from the
  // scroll position each time.
  UpdateRulers();
  viewport()->update();
}

// --- display options -------------------------------------------------------------------

void CLabelsView::SetShowGuides(bool on) { showGuides_ = on; viewport()->update(); }
void CLabelsView::SetShowNonprinting(bool on) { showNonprinting_ = on; viewport()->update(); }

draw::Point CLabelsView::Snap(draw::Point c) const {
  if (!snap_) return c;
  // Guides are stored relative to their page, so the point is taken into page coordinates, snapped
  // and moved back. With the page at left 100, canvas x 172 is page x 72; if a guide pulls it to
  // 70, the result is 170. Points outside a page come back unchanged.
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
  // A document in this state has no scene drawn, but the viewport still has to be filled because
  // Qt does not clear it.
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
  // The order gives the stacking: the overlay lies over the scene, and the inverting feedback
  // comes last so that nothing covers it.
  if (overlay) overlay(painter);
  PaintFeedback(painter);
  // Feedback of a guide or origin drag.
  if (mode_ == kModeGuide && dragPoint_.x() >= 0) {
    // Inverting the pixels below keeps the line visible on light and dark content. A dragPoint_ of
    // -1 means there is no line to draw.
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
  // A position left of or above the viewport becomes -1, which the rulers take as "no marker".
  if (hRuler_) hRuler_->SetMarker(p.x() >= 0 ? p.x() : -1);
  if (vRuler_) vRuler_->SetMarker(p.y() >= 0 ? p.y() : -1);
}

void CLabelsView::BeginGuideDrag(int orientation, QPoint global) {
  // The mode has to be set first, because GuideDragTo returns at once in any other mode.
  mode_ = kModeGuide;
  dragOrientation_ = orientation;
  GuideDragTo(global);
}

void CLabelsView::GuideDragTo(QPoint global) {
  // After CancelMouse a ruler may still be sending moves until its button goes up; this check
  // drops them.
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
  // Only a release inside the viewport creates a guide. Dropping it back on the ruler or outside
  // the view returns -1 and leaves the document unmodified.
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
  // The same check as for guides, but an origin drag does not scroll the view.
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
  // The release point is turned into points with the scroll and zoom of this moment. The origin
  // belongs to the rulers, so the document is not marked as modified.
  if (hRuler_) hRuler_->SetOrigin(RulerOriginAt(p.x(), 0, s.x, z));
  if (vRuler_) vRuler_->SetOrigin(RulerOriginAt(p.y(), 0, s.y, z));
  viewport()->update();
}

// --- mouse and keys ------------------------------------------------------------------------

void CLabelsView::PaintFeedback(QPainter& painter) {
  const labeltools::Feedback* f = tools_->feedback();
  if (!f) return;
  using Shape = labeltools::Feedback::Shape;
  const draw::Point s = scrollPosition();
  // The tools give feedback in canvas pixels, so only the scroll position is subtracted and no
  // zoom is applied.
  auto at = [&](draw::Point p) { return QPoint(p.x - s.x, p.y - s.y); };
  painter.save();
  painter.setCompositionMode(QPainter::RasterOp_NotDestination);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::NoBrush);
  // Normalised so that a drag up or to the left gives the same band as one down and to the right.
  const QRect band = QRect(at(f->a), at(f->b)).normalized();
  switch (f->shape) {
    case Shape::Rect: painter.drawRect(band); break;
    case Shape::RoundRect: painter.drawRoundedRect(band, 8, 8); break;
    case Shape::Ellipse: painter.drawEllipse(band); break;
    // Qt counts arcs in sixteenths of a degree: 90 * 16 is a quarter turn, counterclockwise from
    // three o'clock.
    case Shape::Curve: painter.drawArc(band, 0, 90 * 16); break;
    case Shape::Line: painter.drawLine(at(f->a), at(f->b)); break;
    case Shape::Outlines:
      for (const auto& o : f->outlines) {
        // Four separate corners rather than a rectangle, so an outline need not be upright.
        const QPoint poly[4] = {at(o[0]), at(o[1]), at(o[2]), at(o[3])};
        painter.drawPolygon(poly, 4);
      }
      break;
    case Shape::None: break;
  }
  if (f->pivot) {
    const QPoint p = at(f->a);
    painter.drawEllipse(p, 3, 3);
  }
  painter.restore();
}

void CLabelsView::ShowCursor(QPoint p, Qt::KeyboardModifiers mods) {
  viewport()->setCursor(CursorShapeOf(tools_->Cursor({p.x(), p.y()}, ModsOf(mods))));
}

void CLabelsView::ShowMenu(int menu, QPoint global) {
  const std::vector<labeltools::MenuItem> items = labeltools::MenuItems(menu);
  if (items.empty()) return;
  QMenu popup(this);
  for (const labeltools::MenuItem& item : items) {
    // Command 0 stands for a separator and never reaches the command table.
    if (item.command == 0) {
      popup.addSeparator();
      continue;
    }
    QAction* a = popup.addAction(QString::fromLatin1(item.text));
    a->setData(item.command);
    // Entries without a handler in the table stay enabled and leave through commandRequested when
    // chosen.
    if (commands_.Has(item.command)) {
      const labeltools::CommandState state = commands_.State(item.command);
      a->setEnabled(state.enabled);
      a->setCheckable(state.checked);
      a->setChecked(state.checked);
    }
  }
  viewport()->setCursor(Qt::ArrowCursor);
  // exec runs its own event loop until the menu closes and returns null when nothing was chosen.
  if (QAction* chosen = popup.exec(global)) {
    const int id = chosen->data().toInt();
    if (commands_.Has(id)) RunCommand(id);
    else emit commandRequested(id);
  }
  // The pointer and the modifier keys may have changed while the menu was open, so both are asked
  // for again.
  ShowCursor(viewport()->mapFromGlobal(QCursor::pos()), QApplication::keyboardModifiers());
}

void CLabelsView::CancelMouse() {
  // The timer stops before the drag is cancelled, and the modes are reset without passing through
  // the End methods, so no guide is dropped and no origin set.
  dragTicks_.stop();
  tools_->CancelDrag();
  if (mode_ == kModeGuide || mode_ == kModeOrigin || mode_ == kModeHandScroll) {
    mode_ = kModeNone;
    dragPoint_ = {-1, -1};
  }
  // Releases only a grab held by this viewport; another widget's grab is left alone.
  if (QWidget::mouseGrabber() == viewport()) viewport()->releaseMouse();
  viewport()->update();
}

void CLabelsView::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  const auto mods = event->modifiers();
  // The tools have first claim on a press. Only one they refuse can start hand scrolling with
  // Ctrl+Alt, and only after that can it pick up a guide.
  if (doc_->state() != CLabelsDoc::kConstructed &&
      tools_->MousePress({p.x(), p.y()}, ModsOf(mods), 1, Now())) {
    if (tools_->Dragging()) dragTicks_.start();
    ShowCursor(p, mods);
    return;
  }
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
        // The orientation is read before the slot is emptied. From then on the guide exists only
        // as the drag line, until EndGuideDrag drops it into a slot again.
        const int orientation = guides[static_cast<std::size_t>(g)].orientation;
        guides[static_cast<std::size_t>(g)] = Guide{};
        BeginGuideDrag(orientation, event->globalPosition().toPoint());
      }
    }
  }
}

void CLabelsView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint p = event->position().toPoint();
  // Qt sends a double click in place of the second press, so the tools get it here with a click
  // count of 2. It can start a drag too, which needs the timer.
  tools_->MousePress({p.x(), p.y()}, ModsOf(event->modifiers()), 2, Now());
  if (tools_->Dragging()) dragTicks_.start();
}

void CLabelsView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  SetRulerMarkers(p);
  switch (mode_) {
    case kModeHandScroll:
      // Measured from the press and not from the last move, so clamping at an edge adds no drift.
      // Pressed at x 200 with a scroll of 300, a pointer at 150 gives 350: the canvas follows the
      // hand.
      ScrollTo(handScroll_.x - (p.x() - handStart_.x()), handScroll_.y - (p.y() - handStart_.y()));
      return;
    case kModeGuide: GuideDragTo(event->globalPosition().toPoint()); return;
    default: break;
  }
  if (tools_->Dragging()) {
    // A drag whose button went up unseen (the grab was lost) ends here.
    if (!(event->buttons() & Qt::LeftButton)) {
      tools_->MouseRelease({p.x(), p.y()}, ModsOf(event->modifiers()), Now());
      dragTicks_.stop();
    } else {
      tools_->MouseMove({p.x(), p.y()}, ModsOf(event->modifiers()), Now());
    }
  }
  ShowCursor(p, event->modifiers());
}

void CLabelsView::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::RightButton) {
    const int menu = tools_->RightRelease({p.x(), p.y()}, ModsOf(event->modifiers()));
    ShowMenu(menu, event->globalPosition().toPoint());
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  if (mode_ == kModeGuide) EndGuideDrag(event->globalPosition().toPoint());
  else if (mode_ == kModeHandScroll) mode_ = kModeNone;
  else if (tools_->Dragging() || tools_->forcedCursor >= 0) {
    tools_->MouseRelease({p.x(), p.y()}, ModsOf(event->modifiers()), Now());
    dragTicks_.stop();
  }
  ShowCursor(p, event->modifiers());
}

void CLabelsView::keyPressEvent(QKeyEvent* event) {
  const labeltools::Mods mods = ModsOf(event->modifiers());
  int key = 0;
  switch (event->key()) {
    case Qt::Key_Escape:
      // Escape is used up only when there is something to cancel; otherwise it goes on to the base
      // class.
      if (tools_->Dragging() || mode_ != kModeNone) {
        CancelMouse();
        return;
      }
      break;
    case Qt::Key_Left: key = labeltools::kKeyLeft; break;
    case Qt::Key_Up: key = labeltools::kKeyUp; break;
    case Qt::Key_Right: key = labeltools::kKeyRight; break;
    case Qt::Key_Down: key = labeltools::kKeyDown; break;
    case Qt::Key_Delete: key = labeltools::kKeyDelete; break;
    case Qt::Key_Home: key = labeltools::kKeyHome; break;
    case Qt::Key_End: key = labeltools::kKeyEnd; break;
    default: break;
  }
  // Keys the tools do not take reach the scroll area, where the arrow keys scroll by one line
  // step.
  if (key != 0 && tools_->Key(key, mods)) return;
  QAbstractScrollArea::keyPressEvent(event);
}

void CLabelsView::focusOutEvent(QFocusEvent* event) {
  // A popup menu of our own takes the focus without ending anything.
  if (event->reason() != Qt::PopupFocusReason) CancelMouse();
  QAbstractScrollArea::focusOutEvent(event);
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
  // Scroll values are pixels at the captured zoom and mean little without it, so the two are
  // stored together.
  const draw::Point p = scrollPosition();
  s.scrollX = p.x;
  s.scrollY = p.y;
  if (hRuler_) { s.horizontalOrigin = hRuler_->origin(); s.horizontalUnit = hRuler_->unit(); }
  if (vRuler_) { s.verticalOrigin = vRuler_->origin(); s.verticalUnit = vRuler_->unit(); }
  return s;
}

void CLabelsView::ApplyState(const DocViewState& s) {
  if (s.noRecord) return;
  // The order matters: the zoom belongs to the current page, so the page comes first. Setting the
  // zoom centres the page and sets the scroll range, so the stored scroll position has to come
  // last.
  if (doc_->CurrentPageNumber() != s.pageNumber) doc_->GoToPage(s.pageNumber);
  SetZoom({s.zoomKind, s.zoomNumerator, s.zoomDenominator});
  // Stored units are checked like those in PrefsUnit, but a bad one becomes inches directly,
  // without trying the label's unit.
  auto unit = [](std::int32_t u) { return u >= 0 && u < kMeasureUnitCount ? static_cast<int>(u) : kUnitInches; };
  if (hRuler_) { hRuler_->SetOrigin(s.horizontalOrigin); hRuler_->SetUnit(unit(s.horizontalUnit)); }
  if (vRuler_) { vRuler_->SetOrigin(s.verticalOrigin); vRuler_->SetUnit(unit(s.verticalUnit)); }
  ScrollTo(s.scrollX, s.scrollY);
  centred_ = true;  // the stored position wins over the first centring
}

}  // namespace kartello::labelview
