/*
 * Works out where a picture lies on the label, as a rectangle and an angle, from its record and
 * the box of its frame. Results too large for 32 bits stop at the limit.
 */
#include "objects/PicturePlacement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kartello {

namespace {

// value x scale % as a whole number of points; rounded, so that 0.29 x 100
// does not come out as 28.
std::int32_t Scaled(std::int64_t value, float percent) {
  const double v = std::round(static_cast<double>(value) * static_cast<double>(percent) * 0.01);
  return static_cast<std::int32_t>(std::clamp(v, -2147483647.0, 2147483647.0));
}

// Adds in 64 bits, so the sum of two 32-bit values is still exact when it is clamped.
std::int32_t Sum(std::int64_t a, std::int64_t b) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(a + b, INT32_MIN, INT32_MAX));
}

}  // namespace

PicturePlacement PlacePicture(const PictureRecord& picture, const FrameBox& box) {
  PicturePlacement place;
  // The picture fills the box here; offsets and scales count only in the other branch.
  if (picture.scaleWithBox) {
    place.rect = {box.x, box.y, Sum(box.x, box.width), Sum(box.y, box.height)};
  } else {
    const std::int64_t sourceWidth = std::int64_t{picture.source[2]} - picture.source[0];
    const std::int64_t sourceHeight = std::int64_t{picture.source[3]} - picture.source[1];
    const std::int32_t left = Sum(box.x, picture.offsetX), top = Sum(box.y, picture.offsetY);
    // A source 200 wide at 50 % with offset 10 in a box at x = 100 runs from 110 to 210.
    place.rect = {left, top, Sum(left, Scaled(sourceWidth, picture.scaleX)),
                  Sum(top, Scaled(sourceHeight, picture.scaleY))};
  }
  // fmod keeps the sign, hence the correction: 350 + 20 gives 10, and -30 becomes 330.
  double angle = std::fmod(static_cast<double>(box.angle) + picture.angle, 360.0);
  if (angle < 0) angle += 360.0;
  if (angle >= 360.0 || !std::isfinite(angle)) angle = 0;  // -1e-17 + 360 rounds up to 360
  place.angle = angle;
  place.turned = angle != 0;
  return place;
}

}  // namespace kartello
