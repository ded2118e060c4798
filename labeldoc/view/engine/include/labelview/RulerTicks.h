#pragma once

#include <string>
#include <vector>

// The rulers' scales: tick spacing and pattern per measure unit and zoom,
// numbers as the distance from the ruler's origin.
namespace kartello::labelview {

struct RulerTick {
  int pixel = 0;        // along the ruler
  int length = 0;       // drawn length in pixels (one more than the table's)
  bool numbered = false;
  int number = 0;       // distance from the origin in the unit
};

// Spacing of the ticks in pixels for a unit (MeasureUnit index) at a zoom
// percentage; 0 for a zoom of 0 or less.
double TickSpacing(int unit, int zoomPercent);
// Ticks per cycle: 20 points, 32 inches, 10 centimeters, 18 picas.
int TickCycle(int unit);

// The ticks between first and last pixel (inclusive) on both sides of the
// origin, which lies at originPixel. At most kMaxTicks.
inline constexpr int kMaxTicks = 20000;
std::vector<RulerTick> RulerTicks(int unit, int zoomPercent, double originPixel, int first, int last);

// The number shown for a distance in units: truncated after adding 0.0001,
// away from zero on both sides so that −25 reads −25.
int RulerNumber(double distance);

// The ruler origin (points) that puts zero at a pixel of the view:
// (pixel − ruler offset + scroll) × 100 / zoom.
double RulerOriginAt(int pixel, int rulerOffset, int scroll, int zoomPercent);
// Where the origin lies on the ruler, in ruler pixels.
double OriginPixel(double originPoints, int rulerOffset, int scroll, int zoomPercent);

}  // namespace kartello::labelview
