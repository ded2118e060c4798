/*
 * Connects one label view to a text editor: keys, presses and drags go in, and the caret, the
 * selection and scrolling come out on the view. Keys arrive through an event filter, and the mouse
 * through the view's text input pointer; both are turned into the editor's key codes or frame
 * coordinates. The editor answers through its changed callback, which restarts the blink, repaints
 * and emits textChanged. An undo is bracketed by AddUndoHooks before it and AfterUndo behind it,
 * which share undoneAt_ and undone_.
 */
#include "TextEditHost.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>

#include "CLabelsView.h"
#include "engine/Cp1252.h"
#include "labeltools/ToolIds.h"

namespace kartello::app {

namespace {

constexpr int kCaretBlinkMs = 530;
constexpr int kCaretMargin = 20;  // pixels kept between a scrolled-to caret and the edge

}  // namespace

TextEditHost::TextEditHost(CLabelsDoc& doc, text::DocumentText& text, labelview::CLabelsView& view)
    : doc_(doc), text_(text), view_(view), editor_(doc, text, labeltools::kTextTool) {
  view_.tools().textInput = this;
  view_.installEventFilter(this);
  view_.overlay = [this](QPainter& p) { Paint(p); };
  // Restarting the timer gives the caret a full interval of being shown after each change, so it
  // does not blink off in the middle of typing.
  editor_.changed = [this] {
    caretOn_ = true;
    blink_.start();
    view_.viewport()->update();
    emit textChanged();
  };
  blink_.setInterval(kCaretBlinkMs);
  connect(&blink_, &QTimer::timeout, this, [this] {
    caretOn_ = !caretOn_;
    view_.viewport()->update();
  });
}

// The view holds a bare pointer to this host and a paint callback capturing it. Both are cleared
// through view_, so the view must still exist here.
TextEditHost::~TextEditHost() {
  view_.tools().textInput = nullptr;
  view_.overlay = nullptr;
}

bool TextEditHost::active() const {
  return editor_.editing() && view_.tools().activeIndex() == labeltools::kTextTool;
}

void TextEditHost::NewTextFrame(FrameObject& frame) { text_.GiveNewStory(frame, nullptr); }

// A null frame is passed on as id 0. The timer is stopped after Begin, so a change reported from
// inside Begin cannot leave it running.
void TextEditHost::Edit(FrameObject* frame) {
  editor_.Begin(frame ? frame->frameId() : 0);
  if (frame) blink_.start();
  else blink_.stop();
  view_.viewport()->update();
  emit textChanged();
}

void TextEditHost::Press(FrameObject& frame, draw::Point canvas, int clicks, labeltools::Mods mods) {
  editor_.Press(frame.frameId(), text::FramePointOf(frame, view_.ToPoints(canvas)), clicks, mods.shift);
}

void TextEditHost::Drag(FrameObject& frame, draw::Point canvas) {
  editor_.DragTo(frame.frameId(), text::FramePointOf(frame, view_.ToPoints(canvas)));
}

// The hook swaps positions: with the caret at paragraph 3, offset 7 and 1, 2 passed in, undoneAt_
// becomes 1, 2 and the caller gets 3, 7 back. Clearing undone_ first means that AfterUndo does
// nothing if the hook is not called.
void TextEditHost::AddUndoHooks(UndoHooks& hooks) {
  undone_ = false;
  if (!active()) return;
  hooks.exchangeTextPosition = [this](std::int32_t* paragraph, std::uint16_t* offset) {
    const text::TextPosition now = editor_.caret();
    undoneAt_ = {*paragraph, *offset};
    undone_ = true;
    *paragraph = now.paragraph;
    *offset = static_cast<std::uint16_t>(now.offset);
  };
}

void TextEditHost::AfterUndo() {
  if (undone_) editor_.AfterUndo(undoneAt_);
  undone_ = false;
}

bool TextEditHost::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &view_ && event->type() == QEvent::KeyPress && active())
    return Key(static_cast<QKeyEvent*>(event));
  return QObject::eventFilter(watched, event);
}

// Returns false for keys the view should handle itself. virtualKey is set for the movement keys
// and Delete, and stays clear for Backspace, Enter, Tab and typed characters.
bool TextEditHost::Key(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers();
  text::KeyEvent k;
  k.shift = mods & Qt::ShiftModifier;
  k.control = mods & Qt::ControlModifier;
  switch (event->key()) {
    case Qt::Key_Left: k.code = text::kKeyLeft, k.virtualKey = true; break;
    case Qt::Key_Right: k.code = text::kKeyRight, k.virtualKey = true; break;
    case Qt::Key_Up: k.code = text::kKeyUp, k.virtualKey = true; break;
    case Qt::Key_Down: k.code = text::kKeyDown, k.virtualKey = true; break;
    case Qt::Key_Home: k.code = text::kKeyHome, k.virtualKey = true; break;
    case Qt::Key_End: k.code = text::kKeyEnd, k.virtualKey = true; break;
    case Qt::Key_Delete: k.code = text::kKeyDelete, k.virtualKey = true; break;
    case Qt::Key_Backspace: k.code = text::kKeyBackspace; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: k.code = text::kKeyEnter; break;
    case Qt::Key_Tab: k.code = text::kKeyTab; break;
    case Qt::Key_Escape: return false;
    default: {
      if (k.control || (mods & Qt::AltModifier)) return false;  // the menus' keys
      const std::string bytes = cp1252::FromUtf8(event->text().toStdString());
      if (bytes.empty()) return false;  // Shift, Caps Lock and the like alone
      bool any = false;
      for (char c : bytes) {
        // Without the cast, a signed char would make bytes from 128 up negative, and letters such
        // as é (233) would be skipped as control codes.
        if (static_cast<unsigned char>(c) < 32) continue;
        k.code = static_cast<unsigned char>(c);
        // The editor's Key stands first so that it runs for each byte; the other way round, ||
        // would skip it after the first accepted one.
        any = editor_.Key(k) || any;
      }
      if (any) ShowCaret();
      return true;  // a refused character beeped; it goes nowhere else
    }
  }
  // Control with Backspace, Enter or Tab is left to the view, while Control with an arrow, Home,
  // End or Delete goes to the editor.
  if (k.control && !k.virtualKey) return false;
  editor_.Key(k);
  ShowCaret();
  return true;
}

// Looks on the current page, then on the pasteboard. Null means that the frame is on neither, as a
// frame of the chain on another page would be, so callers must test for it.
FrameObject* TextEditHost::InView(std::uint16_t frameId) const {
  for (FrameObject* f : doc_.currPage().displayList.frames())
    if (f->frameId() == frameId) return f;
  for (FrameObject* f : doc_.pasteboard().frames.frames())
    if (f->frameId() == frameId) return f;
  return nullptr;
}

draw::Point TextEditHost::CanvasPixels(const FrameObject& frame, text::LPoint local) const {
  const draw::Point px = view_.ToPixels(text::CanvasPointOf(frame, local));
  const draw::Point scroll = view_.scrollPosition();
  return {px.x - scroll.x, px.y - scroll.y};
}

void TextEditHost::ShowCaret() {
  std::uint16_t id = 0;
  text::LPoint base;
  int ascent = 0, descent = 0;
  if (!editor_.CaretAt(&id, &base, &ascent, &descent)) return;
  const FrameObject* f = InView(id);
  if (!f) return;
  const draw::Point top = CanvasPixels(*f, {base.x, base.y - ascent});
  const draw::Point bottom = CanvasPixels(*f, {base.x, base.y + descent});
  const QRect client = view_.viewport()->rect();
  int dx = 0, dy = 0;
  // In a view 400 wide, a caret at 410 gives 410 - 400 + 20 = 30, which brings it to 380.
  if (top.x < 0) dx = top.x - kCaretMargin;
  else if (top.x >= client.width()) dx = top.x - client.width() + kCaretMargin;
  if (top.y < 0) dy = top.y - kCaretMargin;
  else if (bottom.y >= client.height()) dy = bottom.y - client.height() + kCaretMargin;
  if (dx || dy) view_.ScrollBy(dx, dy);
}

void TextEditHost::Paint(QPainter& painter) {
  if (!active()) return;
  painter.save();
  // This mode flips the pixels already there, so brush and pen colours have no effect; they just
  // mark which pixels to invert.
  painter.setCompositionMode(QPainter::RasterOp_NotDestination);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  for (std::uint16_t id : editor_.chain().ids) {
    const FrameObject* f = InView(id);
    if (!f) continue;
    for (const text::LRect& r : editor_.SelectionRects(id)) {
      QPolygon poly;
      // Mapping the corners one by one lets the shape follow the frame even where it is not
      // upright on the screen.
      for (text::LPoint corner : {text::LPoint{r.left, r.top}, text::LPoint{r.right, r.top},
                                  text::LPoint{r.right, r.bottom}, text::LPoint{r.left, r.bottom}}) {
        const draw::Point p = CanvasPixels(*f, corner);
        poly << QPoint(p.x, p.y);
      }
      painter.drawPolygon(poly);
    }
  }
  std::uint16_t id = 0;
  text::LPoint base;
  int ascent = 0, descent = 0;
  if (caretOn_ && !editor_.HasSelection() && editor_.CaretAt(&id, &base, &ascent, &descent)) {
    if (const FrameObject* f = InView(id)) {
      const draw::Point a = CanvasPixels(*f, {base.x, base.y - ascent});
      const draw::Point b = CanvasPixels(*f, {base.x, base.y + descent});
      painter.setPen(QPen(Qt::black, 1));
      painter.drawLine(a.x, a.y, b.x, b.y);
    }
  }
  painter.restore();
}

}  // namespace kartello::app
