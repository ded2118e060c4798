/*
 * Provides basic drawing values: ordered rectangles, hatch patterns, text widths and bitmaps of
 * limited size. The sized Bitmap constructor takes its dimensions from ClampBitmapSize, so the
 * pixel buffer matches the stored width and height.
 */
#include "platform/draw/DrawTypes.h"

#include <algorithm>
#include <cmath>

namespace kartello::draw {

Rect Rect::Normalized() const {
  return {std::min(left, right), std::min(top, bottom), std::max(left, right),
          std::max(top, bottom)};
}

Pattern8 HatchPattern(HatchStyle style) {
  // Lines are 0 bits, one pixel wide, every 8 pixels.
  switch (style) {
    case HatchStyle::Horizontal:
      return {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}};
    case HatchStyle::Vertical:
      return {{0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE}};
    case HatchStyle::ForwardDiagonal:
      return {{0x7F, 0xBF, 0xDF, 0xEF, 0xF7, 0xFB, 0xFD, 0xFE}};
    case HatchStyle::BackwardDiagonal:
      return {{0xFE, 0xFD, 0xFB, 0xF7, 0xEF, 0xDF, 0xBF, 0x7F}};
    case HatchStyle::Cross:
      return {{0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0x00}};
    case HatchStyle::DiagonalCross:
      return {{0x7E, 0xBD, 0xDB, 0xE7, 0xE7, 0xDB, 0xBD, 0x7E}};
  }
  // A value outside the enumeration gets all 1 bits, a pattern without lines.
  return {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
}

long FontMetrics::TextWidth(std::string_view cp1252) const {
  long width = 0;
  // char may be signed, so without the cast a code such as 0xE9 would become a negative index.
  for (char c : cp1252) width += advance[static_cast<unsigned char>(c)];
  return width;
}

BitmapSize ClampBitmapSize(long width, long height) {
  // Negative sides become 0, which gives an empty bitmap.
  long w = std::clamp<long>(width, 0, kMaxBitmapSide);
  long h = std::clamp<long>(height, 0, kMaxBitmapSide);
  if (w > 0 && h > 0 && w * h > kMaxBitmapPixels) {
    // The square root shrinks both sides alike. If the limit were 100 pixels, 40 by 10 would get a
    // factor of 0.5 and become 20 by 5.
    double factor = std::sqrt(static_cast<double>(kMaxBitmapPixels) / (static_cast<double>(w) * h));
    // At least 1, since truncation could turn a thin side into 0.
    w = std::max<long>(1, static_cast<long>(w * factor));
    h = std::max<long>(1, static_cast<long>(h * factor));
    while (w * h > kMaxBitmapPixels) {  // rounding can leave one row too many
      if (w > h) --w;
      else --h;
    }
  }
  return {static_cast<int>(w), static_cast<int>(h)};
}

Bitmap::Bitmap(long width, long height) {
  BitmapSize size = ClampBitmapSize(width, height);
  width_ = size.width;
  height_ = size.height;
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                 kWhite.Value());
}

void Bitmap::Fill(Color c) { std::fill(pixels_.begin(), pixels_.end(), c.Value()); }

}  // namespace kartello::draw
