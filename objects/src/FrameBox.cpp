/*
 * Joins rectangles and works out where a possibly rotated frame box lies: Corners turns the box
 * about its own x, y point, and Bounds gives the whole-number rectangle around it.
 */
#include "objects/FrameBox.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kartello {

Rect Rect::Union(const Rect& o) const {
  // An empty rectangle adds nothing, so a running union can start from one.
  if (Empty()) return o;
  if (o.Empty()) return *this;
  return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
}

// Turns counter-clockwise on a y-down page. A box at 0, 0 with width 10, height 4 and angle 90 has
// its corners at (0,0), (0,-10), (4,-10) and (4,0), apart from rounding.
void FrameBox::Corners(Point out[4]) const {
  double a = static_cast<double>(angle) * std::numbers::pi / 180.0;
  double c = std::isfinite(a) ? std::cos(a) : 1.0;
  double s = std::isfinite(a) ? std::sin(a) : 0.0;
  double w = width, h = height;
  out[0] = {static_cast<double>(x), static_cast<double>(y)};
  out[1] = {x + w * c, y - w * s};
  out[2] = {x + w * c + h * s, y - w * s + h * c};
  out[3] = {x + h * s, y + h * c};
}

namespace {
// Boxes come from files: far-out coordinates saturate instead of overflowing.
std::int32_t Saturate(double v) {
  // Only NaN differs from itself. Clamping would let it through, and casting it to an integer is
  // undefined.
  if (!(v == v)) return 0;
  return static_cast<std::int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}
}  // namespace

Rect FrameBox::Bounds() const {
  if (angle == 0.0f) {
    // Upright: exact, and a line's negative width or height still gives a proper rectangle.
    std::int64_t x2 = static_cast<std::int64_t>(x) + width, y2 = static_cast<std::int64_t>(y) + height;
    return {Saturate(std::min<double>(x, x2)), Saturate(std::min<double>(y, y2)), Saturate(std::max<double>(x, x2)),
            Saturate(std::max<double>(y, y2))};
  }
  Point p[4];
  Corners(p);
  double minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (int i = 1; i < 4; ++i) {
    minX = std::min(minX, p[i].x);
    maxX = std::max(maxX, p[i].x);
    minY = std::min(minY, p[i].y);
    maxY = std::max(maxY, p[i].y);
  }
  // Rounded outwards, so no part of a slanted edge falls outside the rectangle.
  return {Saturate(std::floor(minX)), Saturate(std::floor(minY)), Saturate(std::ceil(maxX)), Saturate(std::ceil(maxY))};
}

}  // namespace kartello
