// The Rotate, Hand, Zoom, Preview and Text tools.
#include <algorithm>
#include <cmath>

#include "engine/Messages.h"
#include "labeltools/ToolGeometry.h"
#include "labeltools/Tools.h"
#include "render/FrameDraw.h"

namespace kartello::labeltools {

namespace {
// Searches the current page's display list for the pointer itself, so a frame that a tool
// remembers is acted on only while that page still holds it.
bool InView(CLabelsDoc& doc, const FrameObject* f) { return doc.currPage().displayList.IndexOf(f) >= 0; }
}  // namespace

// --- Rotate ------------------------------------------------------------------------------

RotateTool::RotateTool(LabelTools& tools) : Tool(tools, kRotateTool, 0), selection_(tools.doc()) {}

// Rotation starts with the frames the Pointer tool had selected, if that was the tool before;
// otherwise the first press has to pick a frame. The pointer's selection is pruned first so that
// no stale entry is copied.
void RotateTool::Activate(int previous) {
  selection_.Clear();
  if (previous == kPointerTool) {
    tools_.pointer().selection().Prune();
    selection_.CopyFrom(tools_.pointer().selection());
  }
}

void RotateTool::FrameGoing(const FrameObject* f) {
  Tool::FrameGoing(f);
  selection_.Forget(f);
}

void RotateTool::PageLeaves() {
  Tool::PageLeaves();
  selection_.Clear();
}

int RotateTool::Cursor(draw::Point, Mods) const { return kCursorRotate; }

// With nothing selected, the press picks the frame under it and rotation starts at once. With a
// selection, the press may land anywhere, since its point only sets the pivot; Shift replaces the
// selection with the frame under the pointer, or leaves it empty when there is none.
bool RotateTool::MousePress(const MouseEvent& e) {
  selection_.Prune();
  if (!selection_.empty()) {
    if (e.mods.shift) {
      selection_.Clear();
      if (FrameObject* f = tools_.FrameAt(e.canvas)) selection_.Select(f);
    }
  } else if (FrameObject* f = tools_.FrameAt(e.canvas)) {
    selection_.Select(f);
  }
  tools_.Redraw();
  if (selection_.empty()) return true;
  // One locked or non-rotatable frame refuses the rotation for the whole selection. The test runs
  // before any change is begun or tracking starts, so a refusal leaves nothing to close.
  for (FrameObject* f : selection_.All()) {
    if (f->locked || !f->rotatable) {
      Beep(0);
      return true;
    }
  }
  // Boxes are matched to frames by index: entry i belongs to frame i of selection_.All(). Restore
  // and TrackStep rely on that order.
  startBoxes_.clear();
  for (FrameObject* f : selection_.All()) startBoxes_.push_back(f->box());
  // The pivot is kept in points, the unit of the frame boxes, while the tracker's start and
  // current are device pixels.
  const draw::Point p = tools_.scale().ToPoints(e.canvas);
  pivot_ = {static_cast<double>(p.x), static_cast<double>(p.y)};
  angle_ = 0;
  beeped_ = false;
  Tracker& t = tools_.BeginTrack(*this, kTrackMove, e);
  t.feedback.shape = Feedback::Shape::Line;
  t.feedback.pivot = true;
  t.feedback.a = t.feedback.b = t.start;
  // Opens a change on each frame; TrackFinish or TrackCancel closes it.
  for (FrameObject* f : selection_.All()) f->BeginChange();
  return true;
}

void RotateTool::Restore() {
  const std::vector<FrameObject*> all = selection_.All();
  for (std::size_t i = 0; i < all.size() && i < startBoxes_.size(); ++i) all[i]->SetBox(startBoxes_[i]);
}

// Computes the angle from the whole drag, not from the last step, then turns the real frames so
// that the result shows live. With Shift the end point is first put through LineConstraint.
void RotateTool::TrackStep(Tracker& t) {
  const draw::Point end = t.mods.shift ? LineConstraint(t.start, t.current) : t.current;
  bool zero = false;
  double a = AngleFromPivot({static_cast<double>(t.start.x), static_cast<double>(t.start.y)},
                            {static_cast<double>(end.x), static_cast<double>(end.y)}, &zero);
  // The flag is cleared at the press, so a drag that reports zero at many steps beeps only once.
  if (zero && !beeped_) {
    Beep(3);
    beeped_ = true;
  }
  // Each frame may reduce the angle so that it stays inside the canvas.
  const std::vector<FrameObject*> all = selection_.All();
  const Rect canvas = tools_.Canvas();
  int angle = static_cast<int>(std::lround(a));
  // The angle left by one frame is the input for the next, so the whole selection turns by one
  // common angle.
  for (std::size_t i = 0; i < all.size() && i < startBoxes_.size(); ++i)
    angle = RotateWithin(startBoxes_[i], pivot_.x, pivot_.y, angle, canvas);
  // Always from the geometry at the press.
  Restore();
  // If one step gives 10 and the next 15, the frames stand at 15. Without the restore before this
  // loop they would have turned by 25.
  for (FrameObject* f : all) f->RotateAbout(pivot_.x, pivot_.y, angle);
  angle_ = angle;
  t.feedback.shape = Feedback::Shape::Line;
  t.feedback.pivot = true;
  t.feedback.a = t.start;
  t.feedback.b = end;
  tools_.Redraw();
}

// The frames already hold the rotated geometry from the last step, so only the bookkeeping is
// left. When nothing turned there is no undo record, and the EndChange loop closes the change
// opened at the press.
void RotateTool::TrackFinish(Tracker& t) {
  const std::vector<FrameObject*> all = selection_.All();
  if (t.moved && angle_ != 0) {
    tools_.doc().SetModified(true);
    tools_.MakeUndoRecord(*this, kUndoRotateFrame, all);  // ends the frames' change
  }
  for (FrameObject* f : all) f->EndChange();
  tools_.Redraw();
}

// The boxes go back before the change is closed, and no undo record is made.
void RotateTool::TrackCancel(Tracker&) {
  Restore();
  for (FrameObject* f : selection_.All()) f->EndChange();
  angle_ = 0;
  tools_.Redraw();
}

// --- Hand ----------------------------------------------------------------------------------

HandTool::HandTool(LabelTools& tools) : Tool(tools, kHandTool, 0) {}

// With picture_ null, a drag that is still running ends without effect in TrackFinish.
void HandTool::FrameGoing(const FrameObject* f) {
  Tool::FrameGoing(f);
  if (picture_ == f) picture_ = nullptr;
}

int HandTool::Cursor(draw::Point, Mods) const { return kCursorHand; }

// On a picture frame the drag moves the picture inside it; anywhere else scroll_ takes over the
// tracking and the page scrolls.
bool HandTool::MousePress(const MouseEvent& e) {
  FrameObject* f = tools_.FrameAt(e.canvas);
  if (f && (f->kind() == kPictureFrame || f->kind() == kFieldPictureFrame)) {
    picture_ = f;
    tools_.BeginTrack(*this, kTrackMove, e);
    return true;
  }
  picture_ = nullptr;
  tools_.BeginTrack(scroll_, kTrackScroll, e);
  return true;
}

// The picture stays where it is during the drag. TrackFinish applies the full distance in one
// move.
void HandTool::TrackStep(Tracker&) {}

void HandTool::TrackFinish(Tracker& t) {
  if (!picture_ || !InView(tools_.doc(), picture_)) return;
  const draw::Point a = t.ToPointsInt(t.start), b = t.ToPointsInt(t.current);
  // Compared in whole points, so a drag too short to change the point position leaves no undo
  // record.
  if (a == b) return;
  // The change must be open before the picture moves, and the record made before it is closed, so
  // that undo has the earlier state.
  picture_->BeginChange();
  MovePictureInFrame(*picture_, b.x - a.x, b.y - a.y);
  tools_.MakeUndoRecord(*this, kUndoMovePicture, {picture_});
  picture_->EndChange();
  tools_.Redraw();
}

// --- Zoom ----------------------------------------------------------------------------------

ZoomTool::ZoomTool(LabelTools& tools) : Tool(tools, kZoomTool, 0) {}

namespace {
// Integer division drops the fraction: 3/2 gives 150 and 2/3 gives 66. A zero or negative part
// counts as 100, which also keeps the division away from zero.
int PercentOf(const Zoom& z) {
  if (z.numerator <= 0 || z.denominator <= 0) return 100;
  return z.numerator * 100 / z.denominator;
}
}  // namespace

// Takes both values from the host's present view, so that SetValue can change one of them and
// apply it together with the other.
void ZoomTool::Activate(int) {
  ToolHost* host = tools_.host();
  if (!host) return;
  percent = PercentOf(host->zoom());
  centre = tools_.scale().ToPoints(host->scroll());
}

int ZoomTool::Cursor(draw::Point, Mods mods) const { return mods.ctrl ? kCursorZoomOut : kCursorZoomIn; }

// The percentage is read again at each press because the host's zoom may have changed since the
// tool was activated.
bool ZoomTool::MousePress(const MouseEvent& e) {
  percent = PercentOf(tools_.host()->zoom());
  Tracker& t = tools_.BeginTrack(*this, kTrackRubberBand, e);
  t.feedback.shape = Feedback::Shape::Rect;
  t.feedback.a = t.feedback.b = t.start;
  return true;
}

void ZoomTool::TrackStep(Tracker& t) {
  t.feedback.shape = Feedback::Shape::Rect;
  t.feedback.a = t.start;
  t.feedback.b = t.current;
  tools_.Redraw();
}

void ZoomTool::TrackFinish(Tracker& t) {
  const draw::Rect band = RectFromPoints(t.start, t.current);
  // Taken before Apply changes the zoom, since the tracker's points were measured at the old
  // scale.
  const draw::Scale s = tools_.scale();
  // Both sides must be under 6 device pixels for a click. A band 20 wide and 3 high still counts
  // as a band.
  if (band.Width() < 6 && band.Height() < 6) {
    // A click: zoom in (out with Ctrl) about the point.
    centre = s.ToPoints(t.start);
    // May leave the allowed range here; Apply clamps it.
    percent += t.mods.ctrl ? -step : step;
  } else {
    const draw::Rect points = s.ToPoints(band);
    const draw::Point client = tools_.host()->clientSize();
    percent = FitBandPercent(client.x, client.y, points.Width(), points.Height());
    // The middle of the band in points, which stays valid after the zoom changes.
    centre = {points.left + points.Width() / 2, points.top + points.Height() / 2};
  }
  Apply();
}

// Zooms out by one step about the pointer and returns kMenuNone in place of a menu.
int ZoomTool::RightRelease(const MouseEvent& e) {
  percent = PercentOf(tools_.host()->zoom());
  centre = tools_.scale().ToPoints(e.canvas);
  percent -= step;
  Apply();
  return kMenuNone;
}

// The index picks the value: 0 and 1 the centre, 2 the step, 3 the percentage. A new step is only
// stored, as it matters to later clicks, while the others take effect at once. An unknown index is
// ignored.
void ZoomTool::SetValue(int which, int value) {
  switch (which) {
    case 0: centre.x = value; break;
    case 1: centre.y = value; break;
    case 2: step = value; return;
    case 3: percent = value; break;
    default: return;
  }
  Apply();
}

// The clamp comes before the host test, so percent is in range even without a host, and before the
// cast to 16 bits. The scroll position is worked out with a scale built from the new percentage,
// because it has to be in pixels of the new zoom.
void ZoomTool::Apply() {
  ToolHost* host = tools_.host();
  percent = ClampZoomPercent(percent);
  if (!host) return;
  host->SetZoom(Zoom{7, static_cast<std::int16_t>(percent), 100});
  const draw::Scale s{percent, 100};
  const draw::Point c = s.ToDevice(centre);
  const draw::Point client = host->clientSize();
  const Rect canvas = tools_.Canvas();
  host->ScrollTo(ZoomScrollPosition(c.x, client.x, s.ToDevice(canvas.right)),
                 ZoomScrollPosition(c.y, client.y, s.ToDevice(canvas.bottom)));
  host->Redraw();
}

// --- Preview -------------------------------------------------------------------------------

PreviewTool::PreviewTool(LabelTools& tools) : Tool(tools, kPreviewTool, 0) {}

// Cursor and MousePress share this test, so the preview cursor appears exactly over frames that
// react to a press. A plain kPictureFrame falls to the default, while kFieldPictureFrame passes.
bool PreviewTool::Previewable(const FrameObject& f) {
  switch (f.kind()) {
    case kTextFrame:
    case kCounterFrame:
    case kQuickAddressFrame:
    case kFieldFrame:
    case kFieldPictureFrame: return true;
    default: return false;
  }
}

int PreviewTool::Cursor(draw::Point canvas, Mods) const {
  const FrameObject* f = tools_.FrameAt(canvas);
  return f && Previewable(*f) ? kCursorPreview : kCursorArrow;
}

bool PreviewTool::MousePress(const MouseEvent& e) {
  FrameObject* f = tools_.FrameAt(e.canvas);
  // No tracking begins here, so TrackFinish will not run for this press.
  if (!f || !Previewable(*f)) return true;
  working = f;
  // The frame flashes (its outline inverted) until the button is released.
  Tracker& t = tools_.BeginTrack(*this, kTrackRubberBand, e);
  t.feedback.shape = Feedback::Shape::Outlines;
  const Rect b = f->Bounds();
  const draw::Scale s = tools_.scale();
  // The corners run from the top left round the bounding rectangle, so a rotated frame flashes as
  // its upright bounds.
  t.feedback.outlines.push_back({s.ToDevice(draw::Point{b.left, b.top}), s.ToDevice(draw::Point{b.right, b.top}),
                                 s.ToDevice(draw::Point{b.right, b.bottom}), s.ToDevice(draw::Point{b.left, b.bottom})});
  tools_.Redraw();
  return true;
}

// Toggles the frame chosen at the press; where the button is released is not looked at. The frame
// is checked again because it may have left the page during the press.
void PreviewTool::TrackFinish(Tracker&) {
  if (!working || !InView(tools_.doc(), working)) return;
  working->mergePreview = working->mergePreview ? 0 : 1;
  working->MarkModified();
  tools_.Redraw();
}

// --- Text ----------------------------------------------------------------------------------

TextTool::TextTool(LabelTools& tools) : Tool(tools, kTextTool, kTextFrame) {}

void TextTool::FrameGoing(const FrameObject* f) {
  Tool::FrameGoing(f);
  if (editing == f) editing = nullptr;
}

// Goes on with the frame just drawn by the Frame Text tool, along with that tool's defaults, or
// with the pointer's selection if it is exactly one text frame. In other cases EditFrame receives
// null, which also detaches the text input from an earlier frame.
void TextTool::Activate(int previous) {
  editing = nullptr;
  if (previous == kFrameTextTool) {
    Tool& frameText = tools_.tool(kFrameTextTool);
    defaults = frameText.defaults;
    if (frameText.last && InView(tools_.doc(), frameText.last)) editing = frameText.last;
  } else if (previous == kPointerTool) {
    Selection& s = tools_.pointer().selection();
    s.Prune();
    if (s.count() == 1 && s.frames()[0]->kind() == kTextFrame) editing = s.frames()[0];
  }
  EditFrame(editing);
}

void TextTool::Deactivate() {
  Tool::Deactivate();
  editing = last = nullptr;
  if (tools_.textInput) tools_.textInput->Edit(nullptr);
}

// Keeps the three pointers and the text input on the same frame. Null is allowed and means that
// nothing is being edited.
void TextTool::EditFrame(FrameObject* f) {
  editing = working = last = f;
  if (tools_.textInput) tools_.textInput->Edit(f);
}

// The kind of frame under the press settles creating_, and the tracking methods read it for the
// rest of the drag: on a text frame the drag goes to the text input, elsewhere it draws a new
// frame.
bool TextTool::MousePress(const MouseEvent& e) {
  FrameObject* f = tools_.FrameAt(e.canvas);
  creating_ = !(f && f->kind() == kTextFrame);
  if (!creating_) {
    // A press in the frame already being edited does not restart the edit.
    if (f != editing) EditFrame(f);
    if (tools_.textInput) tools_.textInput->Press(*f, e.canvas, e.clicks, e.mods);
  }
  tools_.BeginTrack(*this, creating_ ? kTrackRubberBand : kTrackMove, e);
  return true;
}

// A drag elsewhere draws a text frame as the Frame Text tool does.
void TextTool::TrackStart(Tracker& t) {
  // The cast needs the tool registered as kFrameTextTool to be a CreateTool. Only the drawing is
  // borrowed; the tracker still reports to this tool, so the finish comes back here.
  if (creating_) static_cast<CreateTool&>(tools_.tool(kFrameTextTool)).TrackStart(t);
}

void TextTool::TrackStep(Tracker& t) {
  if (creating_) static_cast<CreateTool&>(tools_.tool(kFrameTextTool)).TrackStep(t);
  else if (editing && tools_.textInput) tools_.textInput->Drag(*editing, t.current);
}

void TextTool::TrackFinish(Tracker& t) {
  if (!creating_) return;
  CreateTool& frameText = static_cast<CreateTool&>(tools_.tool(kFrameTextTool));
  // CreateFrom runs on the other tool, so this tool's defaults are copied there first. They stay
  // there afterwards.
  frameText.defaults = defaults;
  FrameObject* f = frameText.CreateFrom(RectFromPoints(t.start, t.current), t.start, t.current);
  // Without a new frame there is no undo record, and the frame being edited stays the same.
  if (!f) return;
  tools_.MakeUndoRecord(*this, kUndoNewFrame, {f});
  EditFrame(f);
  tools_.Redraw();
}

int TextTool::RightRelease(const MouseEvent&) { return kMenuText; }

int TextTool::Cursor(draw::Point, Mods) const { return kCursorText; }

}  // namespace kartello::labeltools
