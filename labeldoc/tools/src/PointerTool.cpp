// The Pointer tool: selection (click, Shift, Ctrl, rubber band, groups),
// moving with snapping, resizing, the picture inside its frame, arrow keys
// and Delete, cursors and the right-button menu.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Messages.h"
#include "labeltools/Arrange.h"
#include "labeltools/ToolGeometry.h"
#include "labeltools/Tools.h"
#include "render/FrameDraw.h"

namespace kartello::labeltools {

namespace {

// Rounds the corners to whole points and adds dx and dy, also in points, before scaling. A rotated
// box keeps its slant in the outline.
std::array<draw::Point, 4> PixelCorners(const FrameBox& box, draw::Scale s, int dx = 0, int dy = 0) {
  Point c[4];
  box.Corners(c);
  std::array<draw::Point, 4> out{};
  for (int i = 0; i < 4; ++i) {
    const draw::Point p{static_cast<std::int32_t>(std::lround(c[i].x)) + dx,
                        static_cast<std::int32_t>(std::lround(c[i].y)) + dy};
    out[static_cast<std::size_t>(i)] = s.ToDevice(p);
  }
  return out;
}

std::array<draw::Point, 4> PixelCorners(const Rect& r, draw::Scale s) {
  return {s.ToDevice(draw::Point{r.left, r.top}), s.ToDevice(draw::Point{r.right, r.top}),
          s.ToDevice(draw::Point{r.right, r.bottom}), s.ToDevice(draw::Point{r.left, r.bottom})};
}

// Of the corrections that snapping gives the four corners, the smallest
// non-zero one; on equal sizes the later corner wins.
int PickCorrection(const int c[4]) {
  // Zero means that the corner did not snap, so it never beats a real correction. For 0, 4, -3, 3
  // the choice goes to 4, then -3, and ends at 3, because an equal size replaces the earlier one.
  int best = 0;
  for (int i = 0; i < 4; ++i)
    if (c[i] != 0 && (best == 0 || std::abs(c[i]) <= std::abs(best))) best = c[i];
  return best;
}

}  // namespace

// Works in client coordinates from the values at the press, as canvas positions shift while the
// page scrolls. Dragging 30 to the right from a scroll of 200 gives 170.
void ScrollOps::TrackStep(Tracker& t) {
  t.host().ScrollTo(t.startScroll.x - (t.client.x - t.startClient.x), t.startScroll.y - (t.client.y - t.startClient.y));
}

// --- moving the selection (mode 3) ---------------------------------------------------

class PointerTool::MoveOps : public TrackOps {
 public:
  explicit MoveOps(PointerTool& p) : p_(p) {}
  // The pointer is left unsnapped because TrackStep snaps the corners of the moved selection
  // instead.
  bool SnapsPointer() const override { return false; }

  // Three distances are kept: raw is the pointer's travel, dx_ and dy_ include the snapping, and
  // applied is what live frames have already moved. startBounds_ stays as it was at the press,
  // even when the frames follow live.
  void TrackStart(Tracker& t) override {
    decided_ = false;
    p_.live_ = false;
    rawX_ = rawY_ = 0;
    dx_ = dy_ = 0;
    appliedX_ = appliedY_ = 0;
    startBounds_ = p_.selection_.Bounds();
    Show(t);
  }

  void TrackStep(Tracker& t) override {
    // Decided once, at the first step. TrackFinish and TrackCancel read live_ to know whether the
    // frames have already moved.
    if (!decided_) {
      // Held still for the mouse wait before moving: the frames follow live.
      decided_ = true;
      p_.live_ = t.nowMs - t.pressMs >= kLiveDragWaitMs;
      if (p_.live_)
        for (FrameObject* f : p_.selection_.All()) f->BeginChange();
    }
    const draw::Scale s = p_.tools_.scale();
    // The sum takes in no snap corrections. Each step snaps afresh from it; otherwise corrections
    // would pile up and the frames would drift from the pointer.
    rawX_ += s.ToPoints(t.current.x - t.previous.x);
    rawY_ += s.ToPoints(t.current.y - t.previous.y);
    dx_ = rawX_;
    dy_ = rawY_;
    // Snapping: the moved bounding box's corners, each as a point.
    const Rect b = startBounds_.Offset(rawX_, rawY_);
    const draw::Point corners[4] = {{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
    int cx[4], cy[4];
    for (int i = 0; i < 4; ++i) {
      const draw::Point q = t.host().Snap(corners[i]);
      cx[i] = q.x - corners[i].x;
      cy[i] = q.y - corners[i].y;
    }
    // The axes are settled separately, so the horizontal and the vertical correction may come from
    // different corners.
    dx_ += PickCorrection(cx);
    dy_ += PickCorrection(cy);
    if (p_.live_) {
      // Moves by the difference only: with 10 applied and a new distance of 13, the frames move by
      // 3.
      for (FrameObject* f : p_.selection_.All()) f->MoveBy(dx_ - appliedX_, dy_ - appliedY_);
      appliedX_ = dx_;
      appliedY_ = dy_;
    }
    Show(t);
    p_.tools_.Redraw();
  }

  // Outlined frames move only now, while live ones are already in place. A total distance of zero
  // makes no undo record, even if the frames went out and came back.
  void TrackFinish(Tracker&) override {
    const std::vector<FrameObject*> all = p_.selection_.All();
    if (!p_.live_ && (dx_ != 0 || dy_ != 0)) {
      for (FrameObject* f : all) {
        f->BeginChange();
        f->MoveBy(dx_, dy_);
      }
    }
    if (dx_ != 0 || dy_ != 0) {
      // The record ends the frames' change, keeping their state from before.
      p_.tools_.doc().SetModified(true);
      p_.tools_.MakeUndoRecord(p_, kUndoMoveFrame, all);
    }
    // Also needed without a record, since a live drag opened the change at its first step.
    for (FrameObject* f : all) f->EndChange();
    p_.tools_.Redraw();
  }

  void TrackCancel(Tracker&) override {
    for (FrameObject* f : p_.selection_.All()) {
      // The applied distance is the sum of all live moves, so one move back returns the frames to
      // where they were at the press.
      if (p_.live_) f->MoveBy(-appliedX_, -appliedY_);
      f->EndChange();
    }
    p_.tools_.Redraw();
  }

  int dx() const { return dx_; }
  int dy() const { return dy_; }

 private:
  void Show(Tracker& t) const {
    Feedback& fb = t.feedback;
    fb = {};
    if (p_.live_) return;
    fb.shape = Feedback::Shape::Outlines;
    const draw::Scale s = p_.tools_.scale();
    // A single frame shows its own, possibly rotated, box; several frames share one upright
    // rectangle around them all.
    if (p_.selection_.count() == 1) fb.outlines.push_back(PixelCorners(p_.selection_.frames()[0]->box(), s, dx_, dy_));
    else fb.outlines.push_back(PixelCorners(startBounds_.Offset(dx_, dy_), s));
  }

  PointerTool& p_;
  bool decided_ = false;
  int rawX_ = 0, rawY_ = 0, dx_ = 0, dy_ = 0, appliedX_ = 0, appliedY_ = 0;
  Rect startBounds_;
};

// --- resizing one frame (mode 2) -----------------------------------------------------

class PointerTool::ResizeOps : public TrackOps {
 public:
  explicit ResizeOps(PointerTool& p) : p_(p) {}

  // Must run before tracking begins, because TrackStart already draws now_. The frame itself keeps
  // its box until TrackFinish.
  void Begin(FrameObject* f, int handle) {
    frame_ = f;
    handle_ = handle;
    start_ = now_ = f->box();
    changeW_ = changeH_ = 0;
  }

  void TrackStart(Tracker& t) override {
    press_ = t.ToPointsInt(t.start);
    Show(t);
  }

  void TrackStep(Tracker& t) override {
    const FrameBox before = now_;
    const draw::Point ptr = t.ToPointsInt(t.current);
    if (frame_->kind() == kLineFrame) {
      // Handle 1 moves the first end, handle 2 the second.
      const draw::Point fixed = handle_ == 1 ? LineSecond(start_) : LineFirst(start_);
      const draw::Point end = t.mods.shift ? LineConstraint(fixed, ptr) : ptr;
      now_ = start_;
      if (handle_ == 1) SetLineEnds(now_, end, fixed);
      else SetLineEnds(now_, fixed, end);
    } else {
      // Computed from the box and pointer at the press, so rounding does not build up from step to
      // step.
      now_ = ResizeBox(start_, handle_, ptr.x - press_.x, ptr.y - press_.y, t.mods.shift);
    }
    // Adds up only the growth made while Alt is down. Widening from 100 to 120 with Alt and on to
    // 150 without it leaves changeW_ at 20, and the picture is scaled for those 20 alone.
    if (t.mods.alt && (frame_->kind() == kPictureFrame || frame_->kind() == kFieldPictureFrame)) {
      changeW_ += now_.width - before.width;
      changeH_ += now_.height - before.height;
    }
    Show(t);
    p_.tools_.Redraw();
  }

  // A click on a handle, or a drag back to the starting box, leaves no change and no undo record.
  void TrackFinish(Tracker& t) override {
    if (!t.moved || now_ == start_) return;
    frame_->BeginChange();
    frame_->SetBox(now_);
    if (frame_->kind() == kLineFrame && now_.lineLength == 0) Beep(3);
    // Has to follow SetBox, because it reads the new box from the frame and compares it with
    // start_.
    PictureAfterResize(*frame_, start_, changeW_, changeH_);
    p_.tools_.doc().SetModified(true);
    p_.tools_.MakeUndoRecord(p_, kUndoResizeFrame, {frame_});
    frame_->EndChange();
    p_.tools_.Redraw();
  }

 private:
  void Show(Tracker& t) const {
    Feedback& fb = t.feedback;
    fb = {};
    const draw::Scale s = p_.tools_.scale();
    if (frame_->kind() == kLineFrame) {
      fb.shape = Feedback::Shape::Line;
      fb.a = s.ToDevice(LineFirst(now_));
      fb.b = s.ToDevice(LineSecond(now_));
    } else {
      fb.shape = Feedback::Shape::Outlines;
      fb.outlines.push_back(PixelCorners(now_, s));
    }
  }

  PointerTool& p_;
  FrameObject* frame_ = nullptr;
  int handle_ = 0;
  FrameBox start_, now_;
  draw::Point press_;
  int changeW_ = 0, changeH_ = 0;
};

// --- rubber band selection (mode 1) ------------------------------------------------------

class PointerTool::BandOps : public TrackOps {
 public:
  explicit BandOps(PointerTool& p) : p_(p) {}
  void TrackStart(Tracker& t) override { Show(t); }
  void TrackStep(Tracker& t) override {
    Show(t);
    p_.tools_.Redraw();
  }
  void TrackFinish(Tracker& t) override {
    const draw::Rect band = RectFromPoints(t.start, t.current);
    const draw::Scale s = p_.tools_.scale();
    for (FrameObject* f : p_.tools_.doc().currPage().displayList.frames()) {
      if (!f->selectable) continue;
      const Rect b = f->Bounds();
      const draw::Rect r = s.ToDevice(draw::Rect{b.left, b.top, b.right, b.bottom});
      // Overlap is enough; the frame need not lie inside the band. The comparisons are strict, so
      // a frame whose left edge is at 50 is not met by a band that ends at 50.
      const bool meets = r.left < band.right && band.left < r.right && r.top < band.bottom && band.top < r.bottom;
      if (meets) p_.selection_.Select(f);
    }
    p_.tools_.Redraw();
  }

 private:
  void Show(Tracker& t) const {
    t.feedback.shape = Feedback::Shape::Rect;
    t.feedback.a = t.start;
    t.feedback.b = t.current;
  }
  PointerTool& p_;
};

// --- the picture inside its frame (Alt, mode 3) -------------------------------------------

class PointerTool::PictureOps : public TrackOps {
 public:
  explicit PictureOps(PointerTool& p) : p_(p) {}
  bool SnapsPointer() const override { return false; }
  // The picture moves once, at the release, by the distance from the press in whole points. The
  // selection is counted again, as it may have changed during the drag.
  void TrackFinish(Tracker& t) override {
    if (p_.selection_.count() != 1) return;
    FrameObject* f = p_.selection_.frames()[0];
    const draw::Point a = t.ToPointsInt(t.start), b = t.ToPointsInt(t.current);
    if (a == b) return;
    f->BeginChange();
    MovePictureInFrame(*f, b.x - a.x, b.y - a.y);
    p_.tools_.MakeUndoRecord(p_, kUndoMovePicture, {f});
    f->EndChange();
    p_.tools_.Redraw();
  }

 private:
  PointerTool& p_;
};

// --- the tool ------------------------------------------------------------------------------

PointerTool::PointerTool(LabelTools& tools)
    : Tool(tools, kPointerTool, 0),
      selection_(tools.doc()),
      move_(std::make_unique<MoveOps>(*this)),
      resize_(std::make_unique<ResizeOps>(*this)),
      band_(std::make_unique<BandOps>(*this)),
      picture_(std::make_unique<PictureOps>(*this)) {}

PointerTool::~PointerTool() = default;

// Coming from a tool that makes frames, the frame it last worked on becomes the selection, ready
// to be moved or resized. From the Rotate tool the whole selection is taken over.
void PointerTool::Activate(int previous) {
  selection_.Clear();
  // The ranges depend on the order of the tool constants. A constant added between these bounds
  // counts as a frame maker unless it is excluded, as kHandTool is.
  const bool creator = (previous >= kTextTool && previous <= kCurveTool && previous != kHandTool) ||
                       (previous >= kBarcodeTool && previous <= kDatabaseFieldTool);
  if (creator) {
    Tool& before = tools_.tool(previous);
    FrameObject* last = before.last;
    // For the Text tool, the frame being edited is the one to select.
    if (previous == kTextTool) last = static_cast<TextTool&>(before).editing;
    // Only a frame that is still in view (undo may have removed it).
    if (last && tools_.doc().currPage().displayList.IndexOf(last) >= 0) selection_.Select(last);
  } else if (previous == kRotateTool) {
    tools_.rotate().selection().Prune();
    selection_.CopyFrom(tools_.rotate().selection());
  }
}

// Only the marks go. The selection itself is kept, because the Rotate and Text tools read it when
// they are activated after this one.
void PointerTool::Deactivate() {
  Tool::Deactivate();
  selection_.HideMarks();
}

void PointerTool::PageLeaves() {
  Tool::PageLeaves();
  selection_.Clear();
}

void PointerTool::FrameGoing(const FrameObject* f) {
  Tool::FrameGoing(f);
  selection_.Forget(f);
}

// Searches from the latest selected frame back, so that frame wins where handles overlap. The
// handle number is written only on a hit.
FrameObject* PointerTool::HandleAt(draw::Point canvas, int* handle) const {
  const auto& frames = selection_.frames();
  const FrameList& view = tools_.doc().currPage().displayList;
  for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
    if (view.IndexOf(*it) < 0) continue;  // gone meanwhile (undo, commands)
    const int h = render::HitHandle(**it, canvas, tools_.scale());
    if (h > 0) {
      *handle = h;
      return *it;
    }
  }
  return nullptr;
}

// The order is that of selecting, not of the page, so the result need not be the frontmost frame
// at this point.
FrameObject* PointerTool::SelectedAt(draw::Point canvas) const {
  const auto& frames = selection_.frames();
  const FrameList& view = tools_.doc().currPage().displayList;
  for (auto it = frames.rbegin(); it != frames.rend(); ++it)
    if (view.IndexOf(*it) >= 0 && render::HitTestFrame(**it, canvas, tools_.scale())) return *it;
  return nullptr;
}

// One locked frame holds the whole selection in place: the locked cursor shows and no tracking
// starts. The redraw comes first, so a selection just changed is visible even then.
void PointerTool::StartMove(const MouseEvent& e) {
  tools_.Redraw();
  if (selection_.AnyLocked()) {
    tools_.forcedCursor = kCursorLocked;
    return;
  }
  tools_.BeginTrack(*move_, kTrackMove, e);
}

// The order of the tests decides what a press means: double click, scrolling, Shift toggling,
// handles, selected frames, other frames, guides and at last the rubber band. Moving one changes
// which wins where they overlap.
bool PointerTool::MousePress(const MouseEvent& e) {
  selection_.Prune();
  if (e.clicks == 2) {
    if (selection_.count() == 1 && selection_.frames()[0]->kind() == kTextFrame) {
      tools_.SelectTool(kTextTool);
    } else if (FrameObject* first = selection_.first(); first && tools_.host()) {
      tools_.host()->OpenFrameInfo(*first);
    }
    return true;
  }
  // Tested before the branches for Ctrl alone and Alt alone, which would otherwise take this
  // press.
  if (e.mods.ctrl && e.mods.alt) {
    tools_.BeginTrack(scroll_, kTrackScroll, e);
    return true;
  }
  int handle = 0;
  FrameObject* handled = HandleAt(e.canvas, &handle);
  // A handle is exempt, so that Shift can constrain a resize instead of toggling the frame.
  if (e.mods.shift && !handled) {
    if (FrameObject* f = tools_.FrameAt(e.canvas)) {
      selection_.Select(f, /*toggle=*/true);
      tools_.Redraw();
      return true;
    }
  }
  if (handled) {
    resize_->Begin(handled, handle);
    tools_.BeginTrack(*resize_, kTrackResize, e);
    return true;
  }
  if (SelectedAt(e.canvas)) {
    if (e.mods.alt && selection_.count() == 1) {
      tools_.BeginTrack(*picture_, kTrackMove, e);
      return true;
    }
    if (e.mods.ctrl) {
      // Repeated Ctrl clicks reach frames further back.
      const auto& list = tools_.doc().currPage().displayList.frames();
      // Goes from the front backwards and adds the first frame under the pointer that is not yet
      // selected. With three frames stacked and the front one selected, the next Ctrl press adds
      // the middle one and another adds the last.
      for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (!selection_.Contains(*it) && render::HitTestFrame(**it, e.canvas, tools_.scale())) {
          selection_.Select(*it);
          break;
        }
      }
    } else if (FrameObject* front = tools_.FrameAt(e.canvas); front && !selection_.Contains(front)) {
      // An unselected frame lying in front of the selected one takes over, so the drag moves what
      // is seen under the pointer.
      selection_.Clear();
      selection_.Select(front);
    }
    StartMove(e);
    return true;
  }
  if (FrameObject* f = tools_.FrameAt(e.canvas)) {
    selection_.Clear();
    selection_.Select(f);
    StartMove(e);
    return true;
  }
  // Returns false before the selection is cleared, so a press near a guide leaves it as it is.
  if (tools_.host() && tools_.host()->NearGuide(tools_.scale().ToPoints(e.canvas))) return false;
  selection_.Clear();
  tools_.BeginTrack(*band_, kTrackRubberBand, e);
  tools_.Redraw();
  return true;
}

// A special menu appears only when all selected frames are of one kind; a mixed selection gets the
// general objects menu.
int PointerTool::RightRelease(const MouseEvent&) {
  selection_.Prune();
  const auto& frames = selection_.frames();
  if (frames.empty()) return selection_.groups().empty() ? kMenuEmptySelection : kMenuObjects;
  const int kind = frames.front()->kind();
  for (FrameObject* f : frames)
    if (f->kind() != kind) return kMenuObjects;
  switch (kind) {
    case kCounterFrame: return kMenuCounter;
    case kFieldFrame: return kMenuDatabaseField;
    case kQuickAddressFrame: return kMenuQuickAddress;
    case kBarcodeFrame: return kMenuBarcode;
    default: return kMenuObjects;
  }
}

// Each call makes one undo record for the whole selection, so every key press is undone on its
// own.
void PointerTool::Nudge(int dx, int dy) {
  const std::vector<FrameObject*> all = selection_.All();
  if (all.empty()) return;
  for (FrameObject* f : all) {
    f->BeginChange();
    f->MoveBy(dx, dy);
  }
  tools_.doc().SetModified(true);
  tools_.MakeUndoRecord(*this, kUndoMoveFrame, all);
  for (FrameObject* f : all) f->EndChange();
  tools_.Redraw();
}

void PointerTool::DeleteSelection() { DeleteSelected(tools_); }

// Without a selection the key is reported as not handled, even an arrow or Delete. Arrows move by
// 1, or by 10 with Shift.
bool PointerTool::Key(int key, Mods mods) {
  selection_.Prune();
  if (selection_.empty()) return false;
  const int step = mods.shift ? 10 : 1;
  switch (key) {
    case kKeyLeft: Nudge(-step, 0); return true;
    case kKeyRight: Nudge(step, 0); return true;
    case kKeyUp: Nudge(0, -step); return true;
    case kKeyDown: Nudge(0, step); return true;
    case kKeyDelete: DeleteSelection(); return true;
    default: return false;
  }
}

// Tests handles before frames, as MousePress does, so the cursor announces what a plain press
// would start.
int PointerTool::Cursor(draw::Point canvas, Mods) const {
  int handle = 0;
  if (HandleAt(canvas, &handle)) return kCursorHandle;
  if (FrameObject* f = SelectedAt(canvas)) return f->locked ? kCursorLocked : kCursorMove;
  return kCursorArrow;
}

}  // namespace kartello::labeltools
