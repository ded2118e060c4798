/*
 * Finds the outline, grown by a margin, that stands for a picture frame in runaround. A frame with
 * a border line or without a bitmap yields its box; otherwise the picture is rendered at its
 * placed size, cut to the frame's bounds and traced along its non-white pixels. The traced polygon
 * is kept by PictureCache::Outline under a key built from the geometry, so the costly rendering is
 * repeated only when that key changes.
 */
#include "render/PictureContour.h"

#include <algorithm>
#include <cmath>

#include "objects/PicturePlacement.h"
#include "render/Outline.h"
#include "render/PictureCache.h"
#include "render/PictureContent.h"
#include "render/RotatedContent.h"

namespace kartello::render {

using draw::Bitmap;
using draw::Point;

namespace {

// Both columns are inclusive, and −1 marks a row without any non-white pixel.
struct RowSpan {
  int left = -1;
  int right = -1;
  bool Found() const { return left >= 0; }
};

// Only the outermost non-white pixels count, so white gaps inside a row belong to the span; a
// pixel that is almost white already counts as picture.
RowSpan NonWhiteSpan(const Bitmap& bitmap, int y) {
  RowSpan span;
  const std::uint32_t* row = bitmap.Pixels().data() + static_cast<std::size_t>(y) * bitmap.Width();
  const std::uint32_t white = draw::kWhite.Value();
  for (int x = 0; x < bitmap.Width(); ++x)
    if (row[x] != white) {
      if (span.left < 0) span.left = x;
      span.right = x;
    }
  return span;
}

ShapeBox ShapeOf(const FrameBox& b) { return {b.x, b.y, b.width, b.height, static_cast<double>(b.angle)}; }

std::vector<Point> GrownBoxCorners(const FrameBox& b, int margin) {
  const auto corners = BoxCorners(InsetBox(ShapeOf(b), -margin));
  return {corners.begin(), corners.end()};
}

}  // namespace

// Runs down the left edge and back up the right one, then repeats the first point to close the
// polygon. An all-white bitmap gives no points.
std::vector<Point> TraceContour(const Bitmap& bitmap, Point origin, int margin) {
  const int height = bitmap.Height();
  int top = 0;
  while (top < height && !NonWhiteSpan(bitmap, top).Found()) ++top;
  // Beyond this test some row has a non-white pixel, which is what stops the upward search for the
  // bottom.
  if (top == height) return {};
  int bottom = height - 1;
  while (!NonWhiteSpan(bitmap, bottom).Found()) --bottom;

  const int span = bottom - top;
  // The last term is the span divided by kMaxContourRows − 1, rounded up, which limits the number
  // of sampled rows. With height 200 and span 90, if the tenth is the largest term, the step is 20
  // and rows 0, 20, 40, 60, 80 and 90 below the top are read.
  const int step = std::max({1, height / 10, (span + kMaxContourRows - 2) / (kMaxContourRows - 1)});
  std::vector<Point> left, right;
  for (int y = top;; y = std::min(y + step, bottom)) {
    const RowSpan s = NonWhiteSpan(bitmap, y);
    // A white row between two parts is left out on both sides, so left and right stay equally
    // long.
    if (s.Found()) {
      left.push_back({origin.x + s.left, origin.y + y});
      right.push_back({origin.x + s.right, origin.y + y});
    }
    if (y == bottom) break;
  }
  for (Point& p : left) p.x -= margin;
  for (Point& p : right) p.x += margin;
  // With a single row, front and back are the same point and the two shifts would cancel out.
  if (left.size() >= 2) {
    left.front().y -= margin, right.front().y -= margin;
    left.back().y += margin, right.back().y += margin;
  }
  std::vector<Point> outline = left;
  outline.insert(outline.end(), right.rbegin(), right.rend());
  outline.push_back(outline.front());
  return outline;
}

namespace {

std::vector<Point> TracePicture(const PictureFrame& frame, const PicturePlacement& place, int margin) {
  const Rect& r = place.rect;
  const long width = static_cast<long>(r.right) - r.left, height = static_cast<long>(r.bottom) - r.top;
  if (width <= 0 || height <= 0 || width * height > draw::kMaxBitmapPixels) return GrownBoxCorners(frame.box(), margin);
  Bitmap picture = UnpackDib(frame.bitmap());
  if (picture.IsEmpty()) return GrownBoxCorners(frame.box(), margin);
  // One pixel stands for one unit of the frame's coordinates, so traced points need only the
  // origin added.
  picture = StretchBitmap(picture, static_cast<int>(width), static_cast<int>(height));
  Point at{r.left, r.top};
  if (place.turned) {
    picture = RotateBitmap(picture, place.angle);
    const long cx = (static_cast<long>(r.left) + r.right) / 2, cy = (static_cast<long>(r.top) + r.bottom) / 2;
    // Turning changes the bitmap's size but not its centre: a 100 by 40 picture at 0, 0 turned by
    // 90 degrees is 40 by 100 and starts at 30, −30.
    at = {static_cast<std::int32_t>(cx - picture.Width() / 2), static_cast<std::int32_t>(cy - picture.Height() / 2)};
  }
  // The picture painted on white, only as far as the frame reaches.
  const draw::Rect frameRect = BoundingRect(ShapeOf(frame.box()));
  const long left = std::max<long>(frameRect.left, at.x), top = std::max<long>(frameRect.top, at.y);
  const long right = std::min<long>(frameRect.right, static_cast<long>(at.x) + picture.Width());
  const long bottom = std::min<long>(frameRect.bottom, static_cast<long>(at.y) + picture.Height());
  // The picture lies wholly outside the frame, so there is nothing to run around.
  if (right <= left || bottom <= top) return {};
  Bitmap shown(right - left, bottom - top);
  for (int y = 0; y < shown.Height(); ++y)
    for (int x = 0; x < shown.Width(); ++x)
      shown.Set(x, y, picture.At(static_cast<int>(left - at.x + x), static_cast<int>(top - at.y + y)));
  return TraceContour(shown, {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top)}, margin);
}

}  // namespace

std::vector<Point> PictureRunaroundOutline(const PictureFrame& frame) {
  const int margin = std::clamp<int>(frame.runaroundMargin, 0, 1000);
  const FrameBox& b = frame.box();
  if (b.lineWidth != 0 || frame.bitmap().empty()) return GrownBoxCorners(b, margin);
  const PicturePlacement place = PlacePicture(frame.picture(), b);
  const Rect& r = place.rect;
  // A value that alters the traced shape must also alter this key, or the old outline would stay
  // in use.
  const std::vector<std::int64_t> key{static_cast<std::int64_t>(frame.bitmapGeneration()),
                                      r.left, r.top, r.right, r.bottom,
                                      std::lround(place.angle * 100.0),
                                      b.x, b.y, b.width, b.height, std::lround(static_cast<double>(b.angle) * 100.0),
                                      margin};
  return PictureCache::Shared().Outline(frame, key, [&] { return TracePicture(frame, place, margin); });
}

}  // namespace kartello::render
