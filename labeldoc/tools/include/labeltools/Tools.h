#pragma once

#include <functional>

#include "labeltools/LabelTools.h"
#include "labeltools/Selection.h"

namespace kartello::labeltools {

// The picture inside a picture frame: moved by (dx, dy) document points
// (Alt drags with the Pointer tool, the Hand tool); false for other kinds.
bool MovePictureInFrame(FrameObject& frame, int dx, int dy);
// After a picture frame was resized from start to its box now: with Alt the
// scales follow the summed size changes; without "Scale With Box" the
// picture stays where it was on the page.
void PictureAfterResize(FrameObject& frame, const FrameBox& start, int changeWidth, int changeHeight);

// Scrolls the view by the pointer's movement (Hand tool, Ctrl+Alt drags).
class ScrollOps : public TrackOps {
 public:
  void TrackStep(Tracker& t) override;
  bool SnapsPointer() const override { return false; }
};

// Tools 2, 4..8, 12..16: a rubber band (or a click) makes a frame.
class CreateTool : public Tool {
 public:
  CreateTool(LabelTools& tools, int index, int kind);
  int kindCreated() const override;
  bool MousePress(const MouseEvent& e) override;
  int Cursor(draw::Point canvas, Mods mods) const override;
  // Placed by a click, without a rubber band: barcodes, counters,
  // QuickAddress blocks, database fields other than Picture.
  bool ClickPlaced() const;
  // The Database field tool's field number.
  int field = 0;
  // Applies the defaults and the rectangle (canvas pixels) to a new frame.
  // nullptr when the rectangle is too small or the display list is full.
  FrameObject* CreateFrom(const draw::Rect& pixels, draw::Point first, draw::Point second);

  void TrackStart(Tracker& t) override;
  void TrackStep(Tracker& t) override;
  void TrackFinish(Tracker& t) override;

 private:
  draw::Point Constrained(const Tracker& t) const;
  void Show(Tracker& t) const;
};

// Selection, moving, resizing, deleting and nudging.
class PointerTool : public Tool {
 public:
  explicit PointerTool(LabelTools& tools);
  ~PointerTool() override;
  void Activate(int previous) override;
  void Deactivate() override;
  void PageLeaves() override;
  void FrameGoing(const FrameObject* f) override;
  bool MousePress(const MouseEvent& e) override;
  int RightRelease(const MouseEvent& e) override;
  bool Key(int key, Mods mods) override;
  int Cursor(draw::Point canvas, Mods mods) const override;

  Selection& selection() { return selection_; }
  // Moves the selection by (dx, dy) points and records "Move Frame".
  void Nudge(int dx, int dy);
  // Deletes the selected frames.
  void DeleteSelection();

  // Whether the last move was live (the button held still for a second first).
  bool lastMoveLive() const { return live_; }

 private:
  class MoveOps;
  class ResizeOps;
  class BandOps;
  class PictureOps;
  friend class MoveOps;
  friend class ResizeOps;
  friend class BandOps;
  friend class PictureOps;

  // The selected frame with a handle at a canvas pixel, and the handle.
  FrameObject* HandleAt(draw::Point canvas, int* handle) const;
  FrameObject* SelectedAt(draw::Point canvas) const;
  void StartMove(const MouseEvent& e);

  Selection selection_;
  std::unique_ptr<MoveOps> move_;
  std::unique_ptr<ResizeOps> resize_;
  std::unique_ptr<BandOps> band_;
  std::unique_ptr<PictureOps> picture_;
  ScrollOps scroll_;
  bool live_ = false;
};

// Turns the selection about the press point.
class RotateTool : public Tool {
 public:
  explicit RotateTool(LabelTools& tools);
  void Activate(int previous) override;
  void PageLeaves() override;
  void FrameGoing(const FrameObject* f) override;
  bool MousePress(const MouseEvent& e) override;
  int Cursor(draw::Point canvas, Mods mods) const override;
  Selection& selection() { return selection_; }
  // The angle of the last rotation.
  int lastAngle() const { return angle_; }

  void TrackStep(Tracker& t) override;
  void TrackFinish(Tracker& t) override;
  void TrackCancel(Tracker& t) override;

 private:
  void Restore();
  Selection selection_;
  std::vector<FrameBox> startBoxes_;
  Point pivot_;
  int angle_ = 0;
  bool beeped_ = false;
};

class HandTool : public Tool {
 public:
  explicit HandTool(LabelTools& tools);
  void FrameGoing(const FrameObject* f) override;
  bool MousePress(const MouseEvent& e) override;
  int Cursor(draw::Point canvas, Mods mods) const override;
  void TrackFinish(Tracker& t) override;

 private:
  ScrollOps scroll_;
  FrameObject* picture_ = nullptr;
  draw::Point pictureStart_;
  void TrackStep(Tracker& t) override;
};

class ZoomTool : public Tool {
 public:
  explicit ZoomTool(LabelTools& tools);
  void Activate(int previous) override;
  bool MousePress(const MouseEvent& e) override;
  int RightRelease(const MouseEvent& e) override;
  int Cursor(draw::Point canvas, Mods mods) const override;

  int step = 25;
  int percent = 100;
  draw::Point centre;  // document points
  // The toolbar's values: any but the step is applied at once.
  void SetValue(int which, int value);  // 0 centre x, 1 centre y, 2 step, 3 percent
  void Apply();

  void TrackStep(Tracker& t) override;
  void TrackFinish(Tracker& t) override;
};

class PreviewTool : public Tool {
 public:
  explicit PreviewTool(LabelTools& tools);
  bool MousePress(const MouseEvent& e) override;
  int Cursor(draw::Point canvas, Mods mods) const override;
  static bool Previewable(const FrameObject& f);
  void TrackFinish(Tracker& t) override;
  bool SnapsPointer() const override { return false; }
};

// Text editing belongs to the text engine (the host's TextInput); the tool
// takes its frame over from the Frame Text tool or the selection, hands
// presses on a text frame to the editor, and draws a new text frame with a
// rubber band elsewhere.
class TextTool : public Tool {
 public:
  explicit TextTool(LabelTools& tools);
  int kindCreated() const override { return 0; }  // its frames are the Frame Text tool's kind
  void Activate(int previous) override;
  void FrameGoing(const FrameObject* f) override;
  void Deactivate() override;
  bool MousePress(const MouseEvent& e) override;
  int RightRelease(const MouseEvent& e) override;
  int Cursor(draw::Point canvas, Mods mods) const override;
  FrameObject* editing = nullptr;

  void TrackStart(Tracker& t) override;
  void TrackStep(Tracker& t) override;
  void TrackFinish(Tracker& t) override;
  bool SnapsPointer() const override { return creating_; }

 private:
  void EditFrame(FrameObject* f);
  bool creating_ = false;
};

}  // namespace kartello::labeltools
