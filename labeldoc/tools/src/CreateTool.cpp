// Creation tools: a rubber band in the shape of the kind, or a click for
// the kinds whose size is computed, makes a frame with the tool's defaults.
#include <algorithm>
#include <utility>

#include "engine/Messages.h"
#include "labeltools/ToolGeometry.h"
#include "labeltools/Tools.h"

namespace kartello::labeltools {

namespace {

// A curve is a quarter ellipse turned to the quadrant it was dragged into:
// 1 up and right, 2 up and left, 3 down and left, 0 otherwise. The box turns
// by 90 degrees per quadrant about its origin, which moves so that the box
// still covers the dragged rectangle.
void CurveQuadrant(FrameBox& box, int dx, int dy) {
  // Canvas y grows downwards, so a negative dy is an upward drag. For example dx -40 with dy -60
  // gives 2, and a drag that is exactly horizontal or vertical gives 0.
  const int q = dy < 0 ? (dx > 0 ? 1 : dx < 0 ? 2 : 0) : (dy > 0 && dx < 0 ? 3 : 0);
  const std::int32_t left = box.x, top = box.y, right = box.x + box.width, bottom = box.y + box.height;
  switch (q) {
    // A box turned by 90 or 270 degrees has its width running vertically, so the sides change
    // places. A 30 by 50 box at (10, 20) dragged up and right gets its origin at (10, 70), width
    // 50, height 30 and angle 90.
    case 1: box.x = left; box.y = bottom; std::swap(box.width, box.height); break;
    case 2: box.x = right; box.y = bottom; break;
    case 3: box.x = right; box.y = top; std::swap(box.width, box.height); break;
    default: break;
  }
  box.angle = static_cast<float>(90 * q);
}

}  // namespace

CreateTool::CreateTool(LabelTools& tools, int index, int kind) : Tool(tools, index, kind) {}

int CreateTool::kindCreated() const {
  if (index() == kDatabaseFieldTool) return field == kPictureField ? kFieldPictureFrame : kFieldFrame;
  return Tool::kindCreated();
}

// The database field tool is placed by a click except for the picture field, which needs a dragged
// rectangle.
bool CreateTool::ClickPlaced() const {
  switch (index()) {
    case kBarcodeTool:
    case kCounterTool:
    case kQuickAddressTool: return true;
    case kDatabaseFieldTool: return field != kPictureField;
    default: return false;
  }
}

int CreateTool::Cursor(draw::Point, Mods) const { return kCursorCross; }

bool CreateTool::MousePress(const MouseEvent& e) {
  tools_.BeginTrack(*this, kTrackRubberBand, e);
  return true;
}

// Used both for the feedback and for the finished frame, so Shift gives the same end point in
// each.
draw::Point CreateTool::Constrained(const Tracker& t) const {
  if (!t.mods.shift) return t.current;
  return index() == kLineTool ? LineConstraint(t.start, t.current) : SquareConstraint(t.start, t.current);
}

void CreateTool::Show(Tracker& t) const {
  Feedback& f = t.feedback;
  if (ClickPlaced()) {
    f.shape = Feedback::Shape::None;
    return;
  }
  switch (kindCreated()) {
    case kRoundRectFrame: f.shape = Feedback::Shape::RoundRect; break;
    case kEllipseFrame: f.shape = Feedback::Shape::Ellipse; break;
    case kCurveFrame: f.shape = Feedback::Shape::Curve; break;
    case kLineFrame: f.shape = Feedback::Shape::Line; break;
    default: f.shape = Feedback::Shape::Rect; break;
  }
  f.a = t.start;
  f.b = Constrained(t);
}

void CreateTool::TrackStart(Tracker& t) { Show(t); }

void CreateTool::TrackStep(Tracker& t) {
  Show(t);
  tools_.Redraw();
}

void CreateTool::TrackFinish(Tracker& t) {
  FrameObject* f = nullptr;
  if (ClickPlaced()) {
    // The release point counts, not the press. The 5 pixel square only feeds the shared
    // CreateFrom: a release at (40, 60) passes the corners (40, 60) and (45, 65).
    const draw::Point p = t.current;
    f = CreateFrom({p.x, p.y, p.x + 5, p.y + 5}, p, {p.x + 5, p.y + 5});
  } else {
    const draw::Point end = Constrained(t);
    f = CreateFrom(RectFromPoints(t.start, end), t.start, end);
  }
  // Too small a drag, or a document that takes no further frame, leaves the tool active and
  // records no undo step.
  if (!f) return;
  if (tools_.frameCreated) tools_.frameCreated(*f);
  working = last = f;
  tools_.MakeUndoRecord(*this, kUndoNewFrame, {f});
  tools_.Redraw();
  tools_.ReturnToPointer(t.mods);
}

void ApplyToolDefaults(FrameObject& f, const ToolDefaults& d) {
  f.lineColor = d.lineColor;
  f.lineShade = d.lineShade;
  f.fillColor = d.fillColor;
  f.fillShade = d.fillShade;
  f.backgroundColor = d.backgroundColor;
  f.linePattern = d.linePattern;
  f.fillPattern = d.fillPattern;
  f.contentPattern = d.contentPattern;
  f.contentColor = d.contentColor;
  f.contentShade = d.contentShade;
  f.fontId = d.fontId;
  f.fontSize = d.fontSize;
  f.fontStyle = d.fontStyle;
  f.textInset = d.textInset;
  f.recordField = d.recordField;
  // Line width and style belong to the box, so they go through a copy and SetBox instead of a
  // plain assignment.
  FrameBox box = f.box();
  box.lineWidth = d.lineWidth;
  box.lineStyle = d.lineStyle;
  f.SetBox(box);
}

// All three arguments are canvas pixels. The points keep the direction of the drag, which the
// rectangle has lost and which line ends and curve quadrants depend on.
FrameObject* CreateTool::CreateFrom(const draw::Rect& px, draw::Point first, draw::Point second) {
  if (!BigEnough(px)) return nullptr;
  FrameObject* f = tools_.doc().NewFrame(kindCreated());  // says so when the view is full
  if (!f) return nullptr;
  if (f->kind() == kTextFrame && tools_.textInput) tools_.textInput->NewTextFrame(*f);
  const ToolDefaults& d = defaults;
  ApplyToolDefaults(*f, d);
  // Must follow ApplyToolDefaults, which has just copied the default record field.
  if (index() == kDatabaseFieldTool) f->recordField = static_cast<std::int16_t>(field);
  const draw::Scale s = tools_.scale();
  // Read after the defaults are applied, so that writing this box back keeps their line width and
  // style.
  FrameBox box = f->box();
  if (kindCreated() == kLineFrame) {
    if (!SetLineEnds(box, s.ToPoints(first), s.ToPoints(second))) Beep(3);
  } else {
    const draw::Rect r = s.ToPoints(px);
    box.x = r.left;
    box.y = r.top;
    // Box sides are 16 bits wide; a width of 40000 points is held at 32767 instead of wrapping to
    // a negative number.
    box.width = static_cast<std::int16_t>(std::min(r.Width(), 32767));
    box.height = static_cast<std::int16_t>(std::min(r.Height(), 32767));
    box.angle = 0;
    if (kindCreated() == kCurveFrame) CurveQuadrant(box, second.x - first.x, second.y - first.y);
  }
  f->SetBox(box);
  // Comes last, so the saved copy already has the defaults and the final box.
  f->SaveUndoCopy();
  return f;
}

}  // namespace kartello::labeltools
