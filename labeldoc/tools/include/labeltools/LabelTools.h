#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "labeldoc/CLabelsDoc.h"
#include "labeltools/Selection.h"
#include "labeltools/TextInput.h"
#include "labeltools/ToolHost.h"
#include "labeltools/ToolIds.h"
#include "labeltools/Tracker.h"
#include "platform/draw/Mapping.h"
#include "undo/Undo.h"

namespace kartello::labeltools {

class LabelTools;

// A mouse press handed to a tool: canvas pixels, modifiers, click count
// (1 press, 2 double click, 3 and 4 repeated clicks for the Text tool).
struct MouseEvent {
  draw::Point client;
  draw::Point canvas;
  Mods mods;
  int clicks = 1;
  std::int64_t ms = 0;
};

// The attributes a tool gives its next frame.
struct ToolDefaults {
  std::uint8_t lineColor = 15, lineShade = 100, fillColor = 0, fillShade = 100;
  std::uint8_t backgroundColor = 0, linePattern = 0, fillPattern = 0, contentPattern = 0;
  std::int16_t lineWidth = 2, lineStyle = 1;
  std::int16_t contentColor = 15, contentShade = 100;
  std::int16_t fontId = kUnsetAttribute, fontSize = kUnsetAttribute, fontStyle = kUnsetAttribute;
  std::int16_t recordField = kUnsetAttribute;
  std::int16_t textInset = 0;
  std::string barcodeData;  // the Barcode tool's default data
};

// Gives a new frame a tool's defaults (colours, patterns, font, line).
void ApplyToolDefaults(FrameObject& f, const ToolDefaults& d);

// One of the document's 17 tools.
class Tool : public TrackOps {
 public:
  Tool(LabelTools& tools, int index, int kindCreated);
  ~Tool() override = default;

  int index() const { return index_; }
  // The frame kind the tool creates, 0 for none.
  virtual int kindCreated() const { return kind_; }
  virtual void Activate(int previous) { (void)previous; }
  virtual void Deactivate() { working = nullptr; }
  // The displayed page is about to be left.
  virtual void PageLeaves() { Deactivate(); }
  // A frame object is about to be destroyed: forget it.
  virtual void FrameGoing(const FrameObject* f) {
    if (working == f) working = nullptr;
    if (last == f) last = nullptr;
  }
  // Whether the tool took the key.
  virtual bool Key(int key, Mods mods) { (void)key; (void)mods; return false; }
  // Whether the tool took the press (the view starts its own modes otherwise).
  virtual bool MousePress(const MouseEvent& e) { (void)e; return false; }
  // A right-button release: the menu to open (kMenuNone for none).
  virtual int RightRelease(const MouseEvent& e) { (void)e; return kMenuNone; }
  virtual int Cursor(draw::Point canvas, Mods mods) const { (void)canvas; (void)mods; return kCursorArrow; }

  ToolDefaults defaults;
  FrameObject* working = nullptr;  // the frame of the operation under way
  FrameObject* last = nullptr;     // the frame the tool created or edited last

 protected:
  LabelTools& tools_;

 private:
  int index_;
  int kind_;
};

// The tools of one document, the active one, and the drag in progress.
class LabelTools {
 public:
  explicit LabelTools(CLabelsDoc& doc);
  ~LabelTools();
  LabelTools(const LabelTools&) = delete;
  LabelTools& operator=(const LabelTools&) = delete;

  CLabelsDoc& doc() { return doc_; }
  void SetHost(ToolHost* host) { host_ = host; }
  // The text editor the Text tool feeds; none in documents without one.
  TextInput* textInput = nullptr;
  ToolHost* host() const { return host_; }

  int activeIndex() const { return active_; }
  Tool& active() { return *tools_[static_cast<std::size_t>(active_)]; }
  Tool& tool(int index) { return *tools_[static_cast<std::size_t>(index)]; }
  class PointerTool& pointer();
  class RotateTool& rotate();
  class ZoomTool& zoomTool();
  class CreateTool& databaseField();

  // Makes a tool active: the old one is deactivated, the new one activated
  // with the old one's index; the undo record is cleared. Nothing when it is
  // already active. False for an unknown index.
  bool SelectTool(int index);
  // After a frame was made: back to the Pointer tool unless Ctrl is down.
  void ReturnToPointer(Mods mods);
  // A tool command 33284..33295 or a "Place Database Field" command.
  bool Command(int id);

  // --- input from the view (client pixels) ---------------------------------
  bool MousePress(draw::Point client, Mods mods, int clicks, std::int64_t ms);
  void MouseMove(draw::Point client, Mods mods, std::int64_t ms);
  void MouseRelease(draw::Point client, Mods mods, std::int64_t ms);
  void Tick(std::int64_t ms);
  // Ends a drag without its effect (Escape, focus loss).
  void CancelDrag();
  // The menu a right-button release opens.
  int RightRelease(draw::Point client, Mods mods);
  bool Key(int key, Mods mods);
  int Cursor(draw::Point client, Mods mods) const;
  bool Dragging() const { return tracker_ && tracker_->active(); }
  const Feedback* feedback() const { return Dragging() ? &tracker_->feedback : nullptr; }
  // A cursor shown for the rest of a press (a locked selection: 4), -1 for none.
  int forcedCursor = -1;
  // Told of every frame a creation tool makes, before it is drawn (the
  // barcode-like kinds take their tool's settings and size there).
  std::function<void(FrameObject&)> frameCreated;

  // --- for the tools -------------------------------------------------------------
  // Starts a drag; the tracker lives until the release or a cancel.
  Tracker& BeginTrack(TrackOps& ops, int mode, const MouseEvent& e);
  Tracker* tracker() { return tracker_.get(); }
  // Canvas in pixels at the view's zoom: the clamp rectangle of drags.
  draw::Rect CanvasPixels() const;
  Rect Canvas() const;
  draw::Scale scale() const;
  draw::Point canvasOf(draw::Point client) const;
  // The frontmost frame of the display list under a canvas pixel.
  FrameObject* FrameAt(draw::Point canvas) const;
  void Redraw() const;
  std::int64_t lastMs() const { return lastMs_; }

  // Undo records made by the tools: all of them go through here.
  void MakeUndoRecord(Tool& tool, int kind, const std::vector<FrameObject*>& frames);
  void ClearUndoRecord();

 private:
  void EndTrack();

  CLabelsDoc& doc_;
  ToolHost* host_ = nullptr;
  std::vector<std::unique_ptr<Tool>> tools_;
  int active_ = kPointerTool;
  std::unique_ptr<Tracker> tracker_;
  std::int64_t lastMs_ = 0;
  std::function<void()> previousLeaving_;
  std::function<void(const FrameObject*)> previousReleased_;
};

// The items of a right-button menu: command ids with their texts (0 = separator).
struct MenuItem {
  int command = 0;
  const char* text = "";
};
std::vector<MenuItem> MenuItems(int menu);

}  // namespace kartello::labeltools
