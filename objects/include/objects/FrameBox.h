#pragma once

#include <cstdint>

namespace kartello {

// An upright rectangle in document points (right and bottom exclusive of the
// frame's interior only by convention of the caller).
struct Rect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;

  bool Empty() const { return right <= left || bottom <= top; }
  bool Intersects(const Rect& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
  bool Contains(std::int32_t x, std::int32_t y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
  Rect Union(const Rect& o) const;
  Rect Offset(std::int32_t dx, std::int32_t dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  bool operator==(const Rect&) const = default;
};

struct Point {
  double x = 0, y = 0;
};

// The geometry of a frame (28 bytes when stored):
//   off size field
//     0   4  origin across (int32)
//     4   4  origin down (int32)
//     8   2  height (int16)
//    10   2  width (int16)
//    12   4  angle, degrees counter-clockwise (float32)
//    16   4  line length, lines only (float32)
//    20   2  line width, 0 = no line (int16)
//    22   2  line style 1..9 (int16)
//    24   1  sides: 8 top, 4 right, 2 bottom, 1 left; all four (or 255) = full border
//    25   3  padding
struct FrameBox {
  static constexpr int kSize = 28;

  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int16_t height = 0;
  std::int16_t width = 0;
  float angle = 0;
  float lineLength = 0;
  std::int16_t lineWidth = 2;
  std::int16_t lineStyle = 1;
  std::uint8_t sides = 255;

  bool operator==(const FrameBox&) const = default;

  // Corners in order origin, along the width, opposite, along the height:
  // with c = cos a and s = sin a they are (x, y), (x + w c, y - w s),
  // (x + w c + h s, y - w s + h c), (x + h s, y + h c).
  void Corners(Point out[4]) const;
  // The upright rectangle around the (possibly rotated) box.
  Rect Bounds() const;
};

}  // namespace kartello
