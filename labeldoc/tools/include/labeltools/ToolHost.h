#pragma once

#include <cstdint>

#include "labeldoc/DocRecords.h"
#include "platform/draw/DrawTypes.h"

namespace kartello {
class FrameObject;
}

namespace kartello::labeltools {

// What the tools need of the view that shows their document. Points handed
// over are view pixels ("client": the window's area, "canvas": client plus
// the scroll position) or document points, as each operation says.
class ToolHost {
 public:
  virtual ~ToolHost() = default;
  virtual Zoom zoom() const = 0;
  virtual draw::Point scroll() const = 0;  // canvas pixels at the client's top-left
  virtual draw::Point clientSize() const = 0;  // width, height in pixels
  virtual void ScrollTo(int x, int y) = 0;
  // Scrolls one autoscroll step towards a client point outside the client
  // area; whether the view scrolled.
  virtual bool Autoscroll(draw::Point client) = 0;
  // A canvas point (document points) moved onto a nearby guide while
  // "Snap to Guide" is on; unchanged otherwise.
  virtual draw::Point Snap(draw::Point canvasPoints) const = 0;
  // Whether a canvas point (points) lies within 3 points of a guide that the
  // view would pick up.
  virtual bool NearGuide(draw::Point canvasPoints) const { (void)canvasPoints; return false; }
  virtual void SetZoom(const Zoom& z) = 0;
  // Something changed: repaint (frames, feedback, selection marks).
  virtual void Redraw() = 0;
  // The active tool changed (palette check marks, cursor).
  virtual void ToolChanged(int index) { (void)index; }
  // Double click with the Pointer tool on something that is not one text frame.
  virtual void OpenFrameInfo(FrameObject& frame) { (void)frame; }
};

}  // namespace kartello::labeltools
