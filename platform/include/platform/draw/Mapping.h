#pragma once

#include <cstdint>

#include "platform/draw/DrawTypes.h"

// Points to device units and angles. Document lengths are whole points;
// a view or printer maps them with a ratio numerator/denominator:
// device = points × num ÷ den, multiply first, truncating division.
namespace kartello::draw {

struct Scale {
  std::int32_t num = 1;
  std::int32_t den = 1;

  // A ratio with a zero or negative part is treated as 1/1, so a damaged
  // zoom can never divide by zero.
  bool IsValid() const { return num > 0 && den > 0; }
  std::int32_t ToDevice(std::int32_t points) const;
  std::int32_t ToPoints(std::int32_t device) const;
  Point ToDevice(Point p) const { return {ToDevice(p.x), ToDevice(p.y)}; }
  Point ToPoints(Point p) const { return {ToPoints(p.x), ToPoints(p.y)}; }
  Rect ToDevice(const Rect& r) const;
  Rect ToPoints(const Rect& r) const;
  // Less than one device unit per point (a reduced screen zoom).
  bool Reduces() const { return IsValid() && num < den; }
  // num × 100 ÷ den.
  std::int32_t Percent() const;
  friend bool operator==(const Scale&, const Scale&) = default;
};

// Our angles are degrees, counter-clockwise positive on a y-down device.
// Qt's rotate() turns clockwise on such a device; this gives the Qt angle
// for one of ours, in [0, 360). Non-finite angles give 0.
double ToQtRotation(double ccwDegrees);
// The reverse: a Qt clockwise angle as ours, in [0, 360).
double FromQtRotation(double qtDegrees);
// An angle reduced to [0, 360); non-finite angles give 0.
double NormalizeDegrees(double degrees);

}  // namespace kartello::draw
