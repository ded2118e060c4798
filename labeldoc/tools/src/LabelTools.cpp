/*
 * Owns the tools of one label document and passes input to the active one. A press goes to the
 * active tool, which may call BeginTrack; from then on moves, ticks and the release go to the
 * tracker until the drag finishes or is cancelled. Changing the tool or leaving the page cancels a
 * running drag first. The constructor chains itself into the document's page and frame callbacks
 * and the destructor restores the earlier ones, so the document has to outlive this object.
 */
#include "labeltools/LabelTools.h"

#include "labeltools/Tools.h"
#include "render/FrameDraw.h"

namespace kartello::labeltools {

namespace {

// Reads the values off a temporary frame, so a tool starts with the look CreateFrame gives that
// kind. When no frame can be made, the plain ToolDefaults remain.
ToolDefaults DefaultsOf(int kind) {
  ToolDefaults d;
  std::unique_ptr<FrameObject> f = CreateFrame(kind);
  if (!f) return d;
  d.lineColor = f->lineColor;
  d.lineShade = f->lineShade;
  d.fillColor = f->fillColor;
  d.fillShade = f->fillShade;
  d.backgroundColor = f->backgroundColor;
  d.linePattern = f->linePattern;
  d.fillPattern = f->fillPattern;
  d.contentPattern = f->contentPattern;
  d.lineWidth = f->box().lineWidth;
  d.lineStyle = f->box().lineStyle;
  d.contentColor = f->contentColor;
  d.contentShade = f->contentShade;
  d.fontId = f->fontId;
  d.fontSize = f->fontSize;
  d.fontStyle = f->fontStyle;
  d.recordField = f->recordField;
  d.textInset = f->textInset;
  return d;
}

}  // namespace

Tool::Tool(LabelTools& tools, int index, int kindCreated) : tools_(tools), index_(index), kind_(kindCreated) {
  if (kindCreated > 0) defaults = DefaultsOf(kindCreated);
}

LabelTools::LabelTools(CLabelsDoc& doc) : doc_(doc) {
  // The order is the tool numbering: Cursor indexes this vector with active_, so each tool has to
  // stand at the position of its index constant.
  tools_.push_back(std::make_unique<PointerTool>(*this));
  tools_.push_back(std::make_unique<TextTool>(*this));
  tools_.push_back(std::make_unique<CreateTool>(*this, kFrameTextTool, kTextFrame));
  tools_.push_back(std::make_unique<HandTool>(*this));
  tools_.push_back(std::make_unique<CreateTool>(*this, kRectangleTool, kRectangleFrame));
  tools_.push_back(std::make_unique<CreateTool>(*this, kRoundRectTool, kRoundRectFrame));
  tools_.push_back(std::make_unique<CreateTool>(*this, kEllipseTool, kEllipseFrame));
  tools_.push_back(std::make_unique<CreateTool>(*this, kLineTool, kLineFrame));
  tools_.push_back(std::make_unique<CreateTool>(*this, kCurveTool, kCurveFrame));
  tools_.push_back(std::make_unique<RotateTool>(*this));
  tools_.push_back(std::make_unique<ZoomTool>(*this));
  tools_.push_back(std::make_unique<PreviewTool>(*this));
  tools_.push_back(std::make_unique<CreateTool>(*this, kBarcodeTool, kBarcodeFrame));
  tools_.push_back(std::make_unique<CreateTool>(*this, kCounterTool, kCounterFrame));
  tools_.push_back(std::make_unique<CreateTool>(*this, kQuickAddressTool, kQuickAddressFrame));
  tools_.push_back(std::make_unique<CreateTool>(*this, kPictureTool, kPictureFrame));
  tools_.push_back(std::make_unique<CreateTool>(*this, kDatabaseFieldTool, kFieldFrame));
  tool(kBarcodeTool).defaults.barcodeData = "0123456789123";
  // Every tool hears first that the displayed page is left.
  std::function<void()> before = doc_.onLeavingPage;
  previousLeaving_ = before;
  // The drag ends before the tools are told, and the handler that was installed earlier runs last.
  doc_.onLeavingPage = [this, before] {
    CancelDrag();
    for (auto& t : tools_) t->PageLeaves();
    if (before) before();
  };
  previousReleased_ = doc_.onFrameReleased;
  // Tools hold raw frame pointers, such as working and last in CreateTool, so they are told before
  // the earlier handler runs.
  doc_.onFrameReleased = [this, released = previousReleased_](const FrameObject* f) {
    for (auto& t : tools_) t->FrameGoing(f);
    if (released) released(f);
  };
}

LabelTools::~LabelTools() {
  // A drag still running (the window closes under it) ends without its effect.
  host_ = nullptr;
  CancelDrag();
  // Without this the document would keep calling lambdas that hold a destroyed object.
  doc_.onLeavingPage = previousLeaving_;
  doc_.onFrameReleased = previousReleased_;
}

PointerTool& LabelTools::pointer() { return static_cast<PointerTool&>(tool(kPointerTool)); }
RotateTool& LabelTools::rotate() { return static_cast<RotateTool&>(tool(kRotateTool)); }
ZoomTool& LabelTools::zoomTool() { return static_cast<ZoomTool&>(tool(kZoomTool)); }
CreateTool& LabelTools::databaseField() { return static_cast<CreateTool&>(tool(kDatabaseFieldTool)); }

bool LabelTools::SelectTool(int index) {
  if (index < 0 || index >= kToolCount) return false;
  if (index != active_) {
    // The drag is cancelled and the old tool deactivated while active_ still names it. The new
    // tool is activated once the switch is made and the undo record cleared, and it is given the
    // previous index.
    CancelDrag();
    active().Deactivate();
    const int previous = active_;
    active_ = index;
    ClearUndoRecord();
    active().Activate(previous);
  }
  // The host is told even when the tool was already active.
  if (host_) {
    host_->ToolChanged(active_);
    host_->Redraw();
  }
  return true;
}

// Ctrl keeps the creating tool for another frame. After a text frame the text tool follows instead
// of the pointer.
void LabelTools::ReturnToPointer(Mods mods) {
  if (mods.ctrl) return;
  SelectTool(active_ == kFrameTextTool ? kTextTool : kPointerTool);
}

bool LabelTools::Command(int id) {
  if (id >= kToolCommandFirst && id <= kToolCommandLast) return SelectTool(id - kToolCommandFirst);
  if (id >= kFieldCommandFirst && id <= kFieldCommandLast) {
    // Set before the tool is selected, so that its activation sees the new field. It also takes
    // effect when the database field tool is already active, because SelectTool then skips
    // activation.
    databaseField().field = id - kFieldCommandFirst;
    return SelectTool(kDatabaseFieldTool);
  }
  return false;
}

draw::Scale LabelTools::scale() const {
  // Without a host, the zoom stored with the page is used.
  const Zoom z = host_ ? host_->zoom() : doc_.currPage().zoom;
  return draw::Scale{z.numerator, z.denominator};
}

Rect LabelTools::Canvas() const { return {0, 0, doc_.layout().canvasWidth, doc_.layout().canvasHeight}; }

draw::Rect LabelTools::CanvasPixels() const {
  const Rect c = Canvas();
  return scale().ToDevice(draw::Rect{c.left, c.top, c.right, c.bottom});
}

// Client points are relative to the window and canvas points to the label: client x 10 with a
// scroll of 200 is canvas x 210.
draw::Point LabelTools::canvasOf(draw::Point client) const {
  const draw::Point s = host_ ? host_->scroll() : draw::Point{};
  return {client.x + s.x, client.y + s.y};
}

FrameObject* LabelTools::FrameAt(draw::Point canvas) const {
  // Searched from the end, so where frames overlap the last one in the list wins.
  const auto& list = doc_.currPage().displayList.frames();
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (render::HitTestFrame(**it, canvas, scale())) return *it;
  return nullptr;
}

void LabelTools::Redraw() const {
  if (host_) host_->Redraw();
}

Tracker& LabelTools::BeginTrack(TrackOps& ops, int mode, const MouseEvent& e) {
  // Needs a host. MousePress returns before reaching the tool when there is none, so tools that
  // start a drag from their press handler meet this.
  tracker_ = std::make_unique<Tracker>(*host_, ops, mode, CanvasPixels());
  tracker_->Press(e.client, e.mods, e.ms);
  return *tracker_;
}

bool LabelTools::MousePress(draw::Point client, Mods mods, int clicks, std::int64_t ms) {
  lastMs_ = ms;
  if (!host_) return false;
  // A tool that wants a forced cursor has to set it during or after its own press handler, since
  // the value is reset just before.
  CancelDrag();  // a press while a drag runs ends that drag first
  forcedCursor = -1;
  MouseEvent e{client, canvasOf(client), mods, clicks, ms};
  return active().MousePress(e);
}

void LabelTools::MouseMove(draw::Point client, Mods mods, std::int64_t ms) {
  lastMs_ = ms;
  if (Dragging()) tracker_->Move(client, mods, ms);
}

void LabelTools::MouseRelease(draw::Point client, Mods mods, std::int64_t ms) {
  lastMs_ = ms;
  forcedCursor = -1;
  if (!Dragging()) return;
  // The tracker may be replaced by what the finishing tool does; keep it alive.
  std::unique_ptr<Tracker> t = std::move(tracker_);
  t->Release(client, mods, ms);
  Redraw();
}

void LabelTools::Tick(std::int64_t ms) {
  lastMs_ = ms;
  if (Dragging()) tracker_->Tick(ms);
}

void LabelTools::CancelDrag() {
  forcedCursor = -1;
  if (!tracker_) return;
  // Taken out of tracker_ first, so a further CancelDrag reached from within Cancel finds nothing
  // and returns. A tracker that is no longer active is simply dropped, without Cancel or a redraw.
  std::unique_ptr<Tracker> t = std::move(tracker_);
  if (t->active()) {
    t->Cancel();
    Redraw();
  }
}

int LabelTools::RightRelease(draw::Point client, Mods mods) {
  if (!host_ || Dragging()) return kMenuNone;
  // The caller gives no time here, so that of the latest mouse event or tick is used.
  MouseEvent e{client, canvasOf(client), mods, 1, lastMs_};
  return active().RightRelease(e);
}

bool LabelTools::Key(int key, Mods mods) {
  // Keys are refused during a drag, so they cannot alter what the tracker is working on.
  if (Dragging()) return false;
  return active().Key(key, mods);
}

int LabelTools::Cursor(draw::Point client, Mods mods) const {
  // A negative value means no forced cursor; press, release and cancel reset it to -1.
  if (forcedCursor >= 0) return forcedCursor;
  return tools_[static_cast<std::size_t>(active_)]->Cursor(canvasOf(client), mods);
}

std::vector<MenuItem> MenuItems(int menu) {
  // Commands of the label document; 0 is a separator.
  static const std::vector<MenuItem> kFrameInfo = {
      {32881, "Object Info..."}, {32882, "Frame Info..."}, {32883, "Fill Info..."},
      {32884, "Text Runaround..."}};
  static const std::vector<MenuItem> kFrameEdit = {
      {0, ""}, {57635, "Cut"}, {57634, "Copy"}, {57637, "Paste"}, {0, ""},
      {32885, "Duplicate"}, {32886, "Delete"}, {32887, "Group"}, {32888, "UnGroup"}};
  std::vector<MenuItem> items;
  switch (menu) {
    case kMenuCounter:
    case kMenuDatabaseField:
    case kMenuQuickAddress:
    case kMenuBarcode:
    case kMenuObjects:
      // The edit items begin with a 0 entry, which becomes the separator between the two parts.
      items = kFrameInfo;
      items.insert(items.end(), kFrameEdit.begin(), kFrameEdit.end());
      break;
    case kMenuEmptySelection:
      items = {{57637, "Paste"}, {32842, "Select All"}, {0, ""}, {32856, "Show Guides"},
               {32857, "Show Nonprinting Areas"}, {0, ""}, {32954, "Guide Settings..."},
               {32953, "Ruler Settings..."}};
      break;
    case kMenuText:
      items = {{57635, "Cut"}, {57634, "Copy"}, {57637, "Paste"}, {0, ""},
               {32833, "Import Text..."}, {57636, "Find\\Replace Text..."}};
      break;
    default:
      break;
  }
  return items;
}

}  // namespace kartello::labeltools
