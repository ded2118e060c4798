#pragma once

#include "labeldoc/CLabelsDoc.h"

namespace kartello::testing {

// A new frame of a kind, w × h points, at (x, y) from the top-left corner of
// the page shown in the first slot; nullptr when the document refuses it.
inline FrameObject* PlaceFrame(CLabelsDoc& doc, int kind, int x, int y, int w, int h) {
  FrameObject* f = doc.NewFrame(kind);
  if (!f) return nullptr;
  const Rect page = doc.GetBoundPG(0);
  FrameBox box = f->box();
  box.x = page.left + x;
  box.y = page.top + y;
  box.width = static_cast<std::int16_t>(w);
  box.height = static_cast<std::int16_t>(h);
  f->SetBox(box);
  return f;
}

}  // namespace kartello::testing
