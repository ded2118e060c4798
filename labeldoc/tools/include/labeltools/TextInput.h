#pragma once

#include "labeltools/ToolIds.h"
#include "platform/draw/DrawTypes.h"

namespace kartello {
class FrameObject;
}

namespace kartello::labeltools {

// The text editor behind the Text tool, as the tools see it. Points are
// canvas pixels at the view's zoom.
class TextInput {
 public:
  virtual ~TextInput() = default;
  // A text frame was just made by a tool: it gets a story of its own.
  virtual void NewTextFrame(FrameObject& frame) = 0;
  // The frame whose text is edited from now on; nullptr stops editing.
  virtual void Edit(FrameObject* frame) = 0;
  // A press on the edited frame (clicks 1 to 4), and the drag after it.
  virtual void Press(FrameObject& frame, draw::Point canvas, int clicks, Mods mods) = 0;
  virtual void Drag(FrameObject& frame, draw::Point canvas) = 0;
};

}  // namespace kartello::labeltools
