#pragma once

#include <cstdint>

#include "objects/FrameBox.h"

namespace kartello::testing {

// A frame box at (x, y), w × h, turned by angle, with a line lineWidth wide.
inline FrameBox TestBox(int x, int y, int w, int h, float angle = 0, int lineWidth = 2) {
  FrameBox b;
  b.x = x;
  b.y = y;
  b.width = static_cast<std::int16_t>(w);
  b.height = static_cast<std::int16_t>(h);
  b.angle = angle;
  b.lineWidth = static_cast<std::int16_t>(lineWidth);
  return b;
}

}  // namespace kartello::testing
