#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "labeltools/ToolHost.h"
#include "labeltools/ToolIds.h"
#include "platform/draw/DrawTypes.h"

namespace kartello::labeltools {

class Tracker;

// What a drag shows while it runs, in canvas pixels; the view draws it with
// an inverting pen.
struct Feedback {
  enum class Shape { None, Rect, RoundRect, Ellipse, Curve, Line, Outlines };
  Shape shape = Shape::None;
  draw::Point a, b;  // rubber band or line from a to b
  std::vector<std::array<draw::Point, 4>> outlines;  // moved or resized boxes
  bool pivot = false;  // the Rotate tool's mark at a
};

// The per-mode operations of a drag.
class TrackOps {
 public:
  virtual ~TrackOps() = default;
  virtual void TrackStart(Tracker& t) { (void)t; }
  // Called when the point changed; t.current is the new point.
  virtual void TrackStep(Tracker& t) { (void)t; }
  virtual void TrackFinish(Tracker& t) { (void)t; }
  // The drag ends without its effect (Escape, focus loss, a lost grab).
  virtual void TrackCancel(Tracker& t) { (void)t; }
  // Whether the pointer itself is snapped to guides (not for moves, which
  // snap the selection's corners).
  virtual bool SnapsPointer() const { return true; }
};

// One drag, from press to release, fed by the view's mouse events, time
// ticks and modifier states instead of a polling loop. Points are client
// pixels; the tracker turns them into canvas pixels, clamps them to the
// canvas and snaps them.
class Tracker {
 public:
  // result values
  static constexpr int kNothing = 0;
  static constexpr int kMoved = 1;
  static constexpr int kMovedAndScrolled = 3;

  Tracker(ToolHost& host, TrackOps& ops, int mode, const draw::Rect& clampPixels);

  void Press(draw::Point client, Mods mods, std::int64_t ms);
  void Move(draw::Point client, Mods mods, std::int64_t ms);
  // Keeps autoscrolling while the pointer stays outside the client area.
  void Tick(std::int64_t ms);
  void Release(draw::Point client, Mods mods, std::int64_t ms);
  void Cancel();
  bool active() const { return active_; }

  ToolHost& host() const { return host_; }
  int mode() const { return mode_; }
  // Canvas pixels, clamped and snapped.
  draw::Point start, previous, current;
  // Client pixels of the press and of the last pointer position.
  draw::Point startClient, client;
  draw::Point startScroll;
  bool moved = false;
  int result = kNothing;
  Mods mods;
  std::int64_t pressMs = 0;
  std::int64_t nowMs = 0;
  Feedback feedback;

  // Canvas pixels ↔ document points at the host's zoom.
  Point ToPoints(draw::Point canvasPixels) const;
  draw::Point ToPointsInt(draw::Point canvasPixels) const;

 private:
  draw::Point Process(draw::Point client) const;
  void Step(draw::Point client, Mods mods, bool pointerMoved);

  ToolHost& host_;
  TrackOps& ops_;
  int mode_;
  draw::Rect clamp_;
  bool active_ = false;
};

}  // namespace kartello::labeltools
