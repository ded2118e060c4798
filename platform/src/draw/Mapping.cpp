/*
 * Converts coordinates between points and device units by the ratio num/den, and angles between
 * opposite directions of rotation. Coordinates pass unchanged through an invalid scale; otherwise
 * they are computed in 64 bits and clamped to the 32-bit range.
 */
#include "platform/draw/Mapping.h"

#include <cmath>
#include <limits>

namespace kartello::draw {

namespace {
std::int32_t Saturate(std::int64_t v) {
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}
}  // namespace

std::int32_t Scale::ToDevice(std::int32_t points) const {
  if (!IsValid()) return points;
  // Division drops the fraction toward zero. With a ratio of 3/4, 10 becomes 7 and converting back
  // gives 9, so round trips can lose a unit.
  return Saturate(static_cast<std::int64_t>(points) * num / den);
}

std::int32_t Scale::ToPoints(std::int32_t device) const {
  if (!IsValid()) return device;
  return Saturate(static_cast<std::int64_t>(device) * den / num);
}

Rect Scale::ToDevice(const Rect& r) const {
  return {ToDevice(r.left), ToDevice(r.top), ToDevice(r.right), ToDevice(r.bottom)};
}

Rect Scale::ToPoints(const Rect& r) const {
  return {ToPoints(r.left), ToPoints(r.top), ToPoints(r.right), ToPoints(r.bottom)};
}

std::int32_t Scale::Percent() const {
  if (!IsValid()) return 100;
  return Saturate(static_cast<std::int64_t>(num) * 100 / den);
}

// The result lies in [0, 360): -90 becomes 270 and 720 becomes 0.
double NormalizeDegrees(double degrees) {
  if (!std::isfinite(degrees)) return 0.0;
  double a = std::fmod(degrees, 360.0);
  if (a < 0) a += 360.0;
  if (a >= 360.0) a -= 360.0;  // -tiny + 360 can round up to 360
  return a == 0.0 ? 0.0 : a;   // no negative zero
}

// Negating is its own inverse, so both directions use the same formula: 90 gives 270 and 270 gives
// 90.
double ToQtRotation(double ccwDegrees) { return NormalizeDegrees(-ccwDegrees); }

double FromQtRotation(double qtDegrees) { return NormalizeDegrees(-qtDegrees); }

}  // namespace kartello::draw
