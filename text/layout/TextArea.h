#pragma once

#include <algorithm>
#include <cstdint>

#include "layout/LineLayout.h"

namespace kartello::text {

// The rectangle a text frame's lines fill: the upright box shrunk by the
// text inset (limited to half the width, then half the height), then by the
// line width: on all sides when all four side bits are set (limited the
// same way), else by the full width on each side whose bit is set
// (8 top, 4 right, 2 bottom, 1 left).
inline LRect TextArea(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, int inset,
                      int lineWidth, std::uint8_t sides) {
  LRect r{std::min(x, x + width), std::min(y, y + height), std::max(x, x + width), std::max(y, y + height)};
  auto shrinkAll = [&r](int by) {
    by = std::max(0, by);
    by = std::min(by, (r.right - r.left) / 2);
    by = std::min(by, (r.bottom - r.top) / 2);
    r.left += by, r.top += by, r.right -= by, r.bottom -= by;
  };
  shrinkAll(inset);
  if ((sides & 15) == 15) {
    shrinkAll(lineWidth);
  } else if (lineWidth > 0) {
    // A side never moves past the opposite one.
    if (sides & 8) r.top = std::min(r.top + lineWidth, r.bottom);
    if (sides & 4) r.right = std::max(r.right - lineWidth, r.left);
    if (sides & 2) r.bottom = std::max(r.bottom - lineWidth, r.top);
    if (sides & 1) r.left = std::min(r.left + lineWidth, r.right);
  }
  return r;
}

}  // namespace kartello::text
