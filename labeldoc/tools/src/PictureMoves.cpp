// The picture inside its frame follows Alt drags, the Hand tool and resizing.
#include "labeltools/ToolGeometry.h"
#include "labeltools/Tools.h"
#include "objects/PictureFrame.h"

namespace kartello::labeltools {

// Changes a local copy of the picture record and stores it once. Other kinds of frame return false
// untouched. Opening the change and recording undo is the caller's part.
bool MovePictureInFrame(FrameObject& frame, int dx, int dy) {
  auto* p = dynamic_cast<PictureFrame*>(&frame);
  if (!p) return false;
  PictureRecord r = p->picture();
  // The offset counts in the box's own axes.
  const draw::Point d = IntoBoxAxes(dx, dy, frame.box().angle);
  r.offsetX += d.x;
  r.offsetY += d.y;
  p->SetPicture(r);
  return true;
}

// Call it after the frame has its new box, since start is compared with frame.box().
void PictureAfterResize(FrameObject& frame, const FrameBox& start, int changeWidth, int changeHeight) {
  auto* p = dynamic_cast<PictureFrame*>(&frame);
  if (!p) return;
  PictureRecord r = p->picture();
  if (changeWidth != 0 || changeHeight != 0) {
    r.scaleX = static_cast<float>(PictureScaleAfterResize(r.scaleX, changeWidth, start.width));
    r.scaleY = static_cast<float>(PictureScaleAfterResize(r.scaleY, changeHeight, start.height));
  }
  // Makes up for a moved box origin: if x goes from 100 to 90 in an unrotated box, offsetX grows
  // by 10.
  if (!r.scaleWithBox) {
    const FrameBox& now = frame.box();
    const draw::Point d = IntoBoxAxes(static_cast<double>(start.x) - now.x, static_cast<double>(start.y) - now.y, start.angle);
    r.offsetX += d.x;
    r.offsetY += d.y;
  }
  p->SetPicture(r);
}

}  // namespace kartello::labeltools
