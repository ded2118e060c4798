/*
 * A line edit whose text passes through the entry rules of the database code. State copies text
 * and selection into an EditState, a rule function changes that copy, and Apply writes it back.
 * Typing and pasting take this path, while edits left to QLineEdit are compared with the earlier
 * text and reformatted afterwards. All of them end in Changed, which drops the hint and reports
 * the text. Leaving the field runs Verify, unless the switch shared by all fields has suspended
 * it.
 */
#include "dbwin/CFilteredEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTimer>

#include "database/DbStrings.h"
#include "dbwin/EngineText.h"
#include "engine/Cp1252.h"
#include "engine/Messages.h"
#include "platform/Clock.h"

namespace kartello::app {

namespace {
// A plain switch, not a counter: after two calls with true, a single false turns the checks on
// again.
bool suspended = false;

}  // namespace

void CFilteredEdit::SuspendVerification(bool on) { suspended = on; }

CFilteredEdit::CFilteredEdit(db::EditKind kind, int maxLength, QWidget* parent) : QLineEdit(parent), kind_(kind) {
  setMaxLength(maxLength);
  // A dropped text would go around the typing and paste rules.
  setAcceptDrops(false);
  // The context menu's paste would go around the paste rule.
  setContextMenuPolicy(Qt::NoContextMenu);
}

void CFilteredEdit::SetHint(const QString& hint) {
  hint_ = hint;
  update();
}

db::EditState CFilteredEdit::State() const {
  db::EditState s;
  s.text = ToEngine(text());
  // Positions in characters equal bytes in the single-byte code page.
  if (hasSelectedText()) {
    s.selStart = selectionStart();
    s.selEnd = selectionEnd();
  } else {
    // Without a selection both ends are the caret, so the rules need only one case.
    s.selStart = s.selEnd = cursorPosition();
  }
  return s;
}

void CFilteredEdit::Apply(const db::EditState& s) {
  setText(FromEngine(s.text));
  // setText leaves the caret at the end, so it has to be placed afterwards.
  setCursorPosition(s.selEnd);
  Changed();
}

void CFilteredEdit::PutText(const QString& text) {
  db::EditState s;
  s.text = ToEngine(text);
  // The caret goes behind the last character, as after typing: "Smith" gives 5.
  s.selStart = s.selEnd = static_cast<int>(s.text.size());
  Apply(s);
}

void CFilteredEdit::Changed() {
  // Cleared before the signal, so that a hint set by a listener in reply is not wiped out.
  if (!hint_.isEmpty()) SetHint({});
  emit textChangedByUser(text());
}

bool CFilteredEdit::IsNavigationKey(const QKeyEvent* e) const {
  if (!dataEntry_) return false;
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down: return true;
    // Brackets and braces are ordinary characters and navigate only with Ctrl.
    case Qt::Key_BracketLeft:
    case Qt::Key_BracketRight:
    case Qt::Key_BraceLeft:
    case Qt::Key_BraceRight: return ctrl;
    default: return false;
  }
}

bool CFilteredEdit::event(QEvent* event) {
  // Tab reaches the form before the focus chain takes it.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && IsNavigationKey(key)) {
      emit navigationKey(key->key(), key->modifiers());
      // Reporting the event as handled keeps Qt from moving the focus itself.
      return true;
    }
  }
  return QLineEdit::event(event);
}

void CFilteredEdit::keyPressEvent(QKeyEvent* e) {
  // The order matters: navigation keys must not reach the editing code, and Paste must be caught
  // before QLineEdit inserts the clipboard unchecked.
  if (IsNavigationKey(e)) {
    emit navigationKey(e->key(), e->modifiers());
    return;
  }
  if (e->matches(QKeySequence::Paste)) {
    Edit(EditAction::kPaste);
    return;
  }
  const QString typed = e->text();
  const bool printable = typed.size() == 1 && typed[0].isPrint() && !(e->modifiers() & Qt::ControlModifier);
  if (printable) {
    db::EditState s = State();
    const std::string c = ToEngine(typed);
    // A character that converts to nothing is offered to the rule as '?'. A refused one beeps,
    // while one too many is dropped silently.
    switch (db::TypeChar(kind_, s, c.empty() ? '?' : c[0], maxLength(), international_)) {
      case db::KeyResult::kTaken: Apply(s); break;
      case db::KeyResult::kRefused: Beep(1); break;
      case db::KeyResult::kTooLong: break;
    }
    return;
  }
  const QString before = text();
  QLineEdit::keyPressEvent(e);  // deleting, caret moves, cut, undo
  ReformatIfChanged(before);
}

void CFilteredEdit::ReformatIfChanged(const QString& before) {
  // Caret moves and copying end here, so they send no change signal.
  if (text() == before) return;
  db::EditState s = State();
  db::Reformat(kind_, s, international_);
  // The text is set only if the rule altered it, because setting it would move the caret for
  // nothing.
  if (FromEngine(s.text) != text()) {
    setText(FromEngine(s.text));
    setCursorPosition(s.selEnd);
  }
  Changed();
}

bool CFilteredEdit::CanEdit(EditAction action) const {
  switch (action) {
    case EditAction::kCut:
    case EditAction::kClear: return hasSelectedText() && !isReadOnly();
    case EditAction::kCopy: return hasSelectedText();
    case EditAction::kPaste: return !isReadOnly() && !QApplication::clipboard()->text().isEmpty();
    case EditAction::kSelectAll: return !text().isEmpty();
  }
  return false;
}

void CFilteredEdit::Edit(EditAction action) {
  const QString before = text();
  switch (action) {
    // Copy and Select All leave the text alone and return. Cut and Clear go on to the reformatting
    // below, and Paste has a rule of its own.
    case EditAction::kCopy: copy(); return;
    case EditAction::kSelectAll: selectAll(); return;
    case EditAction::kPaste: {
      db::EditState s = State();
      if (db::Paste(kind_, s, ToEngine(QApplication::clipboard()->text()), maxLength(), international_)) Apply(s);
      else Beep(1);
      return;
    }
    case EditAction::kCut: cut(); break;
    case EditAction::kClear: del(); break;
  }
  ReformatIfChanged(before);
}

bool CFilteredEdit::Verify(bool showMessage) {
  if (suspended) return true;
  const db::Verdict v = db::Verify(kind_, ToEngine(text()), international_, Clock().Today());
  // The corrected text is written back even when the verdict is a failure.
  if (FromEngine(v.text) != text()) {
    setText(FromEngine(v.text));
    Changed();
  }
  if (v.message == 0) return true;
  if (showMessage) {
    // After the focus change has settled, not inside it.
    const int message = v.message;
    const bool warning = v.warningOnly;
    // The values are captured by copy since the verdict is gone by then; with the field as
    // context, the call is dropped if the field is deleted first.
    QTimer::singleShot(0, this, [message, warning] {
      ShowMessage(warning ? MessageKind::Information : MessageKind::Error, db::DbText(message), 0);
    });
  }
  return v.warningOnly;
}

void CFilteredEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // A popup or a switch to another window is not leaving the field, so nothing is checked.
  if (suspended || event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
  if (Verify(true)) return;
  emit verifyFailed();
  const bool byKeyboard = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
                          event->reason() == Qt::OtherFocusReason;
  auto* next = qobject_cast<CFilteredEdit*>(QApplication::focusWidget());
  // The cursor is brought back only after a keyboard or program move to another filtered field of
  // the same window; a mouse click may leave. The call is queued because the focus change is still
  // under way.
  if (byKeyboard && next && next->window() == window()) QTimer::singleShot(0, this, [this] { setFocus(); });
}

void CFilteredEdit::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  if (hint_.isEmpty()) return;
  QPainter p(this);
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
  // The hint starts just behind the typed text and is only painted, so text() and the checks do
  // not see it.
  const int x = r.left() + 2 + fontMetrics().horizontalAdvance(text());
  p.setPen(QColor(255, 0, 0));
  p.drawText(QRect(x, r.top(), r.right() - x, r.height()), Qt::AlignVCenter | Qt::AlignLeft, hint_);
}

}  // namespace kartello::app
