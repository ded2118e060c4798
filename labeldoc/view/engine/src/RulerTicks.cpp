/*
 * Computes where a ruler's ticks fall, how long they are and which carry a number. TickSpacing
 * widens the step as the zoom falls, and the Mark functions pick a tick's look from its place k in
 * a repeating cycle. Both switch on zoom, so their thresholds must be changed together, or numbers
 * land on the wrong ticks. RulerTicks combines them, counting ticks from the origin, with negative
 * indices before it.
 */
#include "labelview/RulerTicks.h"

#include <cmath>

#include "printing/LabelType.h"

namespace kartello::labelview {

namespace {

struct Mark {
  int length;
  bool numbered;
};

Mark PointsMark(int k, int z) {
  if (k == 0) return {5, true};
  // From 21 to 24 percent ten ticks span 100 units, so leaving this tick bare puts the numbers 200
  // units apart.
  if (k == 10) return (z >= 21 && z <= 24) ? Mark{4, false} : Mark{5, true};
  if (k == 5 || k == 15) return z < 50 ? Mark{4, false} : Mark{5, true};
  return {2, false};
}

Mark InchesMark(int k, int z) {
  const bool a = z <= 50;
  if (k == 0) return {a ? 5 : 7, true};
  // Above 100% a tick is 1/32 inch and k = 16 is a half inch, so it has no number; from 26 to 100%
  // a tick is 1/16 inch and k = 16 is a whole inch.
  if (k == 16) return z > 100 ? Mark{a ? 4 : 6, false} : Mark{a ? 5 : 7, true};
  if (k == 8 || k == 24) return {a ? 4 : 6, false};
  if (k % 8 == 4) return {a ? 3 : 5, false};
  if (k % 2 == 0) return {a ? 2 : 4, false};
  return {a ? 0 : 2, false};
}

Mark CentimetersMark(int k, int) {
  if (k == 0) return {5, true};
  if (k == 5) return {4, false};
  return {2, false};
}

Mark PicasMark(int k, int z) {
  if (k == 0) return {5, true};
  if (k == 9) return z > 100 ? Mark{4, false} : Mark{5, true};
  if (k == 3 || k == 6 || k == 12 || k == 15) return {4, false};
  return {2, false};
}

}  // namespace

int TickCycle(int unit) {
  switch (unit) {
    case kUnitInches: return 32;
    case kUnitCentimeters: return 10;
    case kUnitPicas: return 18;
    default: return 20;
  }
}

double TickSpacing(int unit, int z) {
  if (z <= 0) return 0;
  const double p = GetMeasureUnit(unit).pointsPerUnit;
  switch (unit) {
    case kUnitInches: {
      // The length of one whole unit in pixels, which the zoom steps below divide or multiply.
      const double s = z * p * 0.01;
      if (z > 100) return s / 32;
      if (z > 25) return s / 16;
      return s / 8;
    }
    case kUnitCentimeters: {
      const double s = z * p * 0.01;
      if (z >= 100) return s * 0.1;
      if (z > 35) return s * 0.2;
      return s;
    }
    case kUnitPicas: {
      const double s = z * p * 0.01;
      if (z > 100) return s / 3;
      if (z < 9) return s * 9;
      if (z <= 16) return s * 6;
      if (z < 50) return s * 3;
      return s;
    }
    default: {
      // Here the base is five units, not one: at 100% a tick stands for 5, from 21 to 99% for 10,
      // then for 20 and at last 40.
      const double s = z * p * 0.05;
      if (z <= 15) return s * 8;
      if (z <= 20) return s * 4;
      if (z < 100) return s * 2;
      return s;
    }
  }
}

int RulerNumber(double distance) {
  // Products of tick index and spacing can fall just short of a whole number: 2.99999 becomes
  // 3.00009 and reads 3, while -2.5 still reads -2.
  const double whole = std::trunc(std::fabs(distance) + 0.0001);
  return static_cast<int>(distance < 0 ? -whole : whole);
}

std::vector<RulerTick> RulerTicks(int unit, int z, double originPixel, int first, int last) {
  std::vector<RulerTick> ticks;
  const double s = TickSpacing(unit, z);
  if (!(s > 0) || last < first || !std::isfinite(originPixel)) return ticks;
  const int cycle = TickCycle(unit);
  const double pixelsPerUnit = z * GetMeasureUnit(unit).pointsPerUnit / 100.0;
  // Tick indices count from the origin, and rounding inwards keeps them within the range. With
  // spacing 5, origin 12 and pixels 0 to 30, from is -2 and to is 3, giving pixels 2 to 27.
  const double from = std::ceil((first - originPixel) / s);
  const double to = std::floor((last - originPixel) / s);
  // A stored origin far outside any canvas gives no ticks (and no overflow).
  if (to < from || std::fabs(from) > 1e15 || std::fabs(to) > 1e15) return ticks;
  const double count = std::min(to - from + 1, static_cast<double>(kMaxTicks));
  const long long i0 = static_cast<long long>(from);
  for (long long n = 0; n < static_cast<long long>(count); ++n) {
    const long long i = i0 + n;
    // In C++ the remainder of a negative number is negative; adding the cycle brings it back into
    // range, so i = -3 in a cycle of 20 gives 17.
    const int k = static_cast<int>(((i % cycle) + cycle) % cycle);
    Mark m{};
    switch (unit) {
      case kUnitInches: m = InchesMark(k, z); break;
      case kUnitCentimeters: m = CentimetersMark(k, z); break;
      case kUnitPicas: m = PicasMark(k, z); break;
      default: m = PointsMark(k, z); break;
    }
    RulerTick t;
    t.pixel = static_cast<int>(std::floor(originPixel + static_cast<double>(i) * s));
    t.length = m.length + 1;
    t.numbered = m.numbered;
    if (m.numbered) t.number = RulerNumber(static_cast<double>(i) * s / pixelsPerUnit);
    ticks.push_back(t);
  }
  return ticks;
}

double RulerOriginAt(int pixel, int rulerOffset, int scroll, int z) {
  if (z <= 0) return 0;
  return (pixel - rulerOffset + scroll) * 100.0 / z;
}

// The inverse of RulerOriginAt: at 50%, offset 20 and scroll 70, pixel 150 gives 400 points, and
// 400 × 50 / 100 + 20 - 70 is 150 again.
double OriginPixel(double originPoints, int rulerOffset, int scroll, int z) {
  return originPoints * z / 100.0 + rulerOffset - scroll;
}

}  // namespace kartello::labelview
