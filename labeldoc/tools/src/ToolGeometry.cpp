/*
 * Works out points, boxes, angles and zoom values for the tools from plain numbers, without
 * touching a document. Page y grows downwards while angles grow counter-clockwise, which is why
 * sines and y differences change sign throughout. Results are computed in double and go through
 * Clamp16 or Clamp32 when stored in a box, so huge drags saturate and non-finite values become 0.
 */
#include "labeltools/ToolGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace kartello::labeltools {

namespace {

// Degrees per radian: multiply to get degrees, divide to get radians.
constexpr double kDegrees = 180.0 / std::numbers::pi;

// Zero counts as positive, so a drag with dx 0 still gives a square, growing to the right.
int Sign(int v) { return v < 0 ? -1 : 1; }
double SignD(double v) { return v < 0 ? -1.0 : 1.0; }

std::int16_t Clamp16(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<std::int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
}
std::int32_t Clamp32(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<std::int32_t>(std::clamp(std::llround(v), -2147483648LL, 2147483647LL));
}

}  // namespace

// The longer side wins: from (0,0), the point (3,-8) becomes (8,-8).
draw::Point SquareConstraint(draw::Point start, draw::Point p) {
  const int dx = p.x - start.x, dy = p.y - start.y;
  const int side = std::max(std::abs(dx), std::abs(dy));
  return {start.x + Sign(dx) * side, start.y + Sign(dy) * side};
}

// Snaps to horizontal, vertical or diagonal by comparing slopes with 1:2. A drag of (10,4) turns
// horizontal since 8 < 10, while (10,6) passes both tests and becomes (10,10).
draw::Point LineConstraint(draw::Point start, draw::Point p) {
  const int dx = p.x - start.x, dy = p.y - start.y;
  const int ax = std::abs(dx), ay = std::abs(dy);
  if (ay * 2 < ax) return {p.x, start.y};
  if (ax * 2 < ay) return {start.x, p.y};
  const int side = std::max(ax, ay);
  return {start.x + Sign(dx) * side, start.y + Sign(dy) * side};
}

draw::Rect RectFromPoints(draw::Point a, draw::Point b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool BigEnough(const draw::Rect& r) { return r.Width() >= 4 || r.Height() >= 4; }

Point HandlePoint(const FrameBox& box, int handle) {
  Point c[4];
  box.Corners(c);
  if (handle >= 1 && handle <= 4) return c[handle - 1];
  if (handle >= 5 && handle <= 8) {
    // Handles 5 to 8 are midpoints of the sides; the modulo closes the ring, so handle 8 lies
    // between corners 3 and 0.
    const Point a = c[handle - 5], b = c[(handle - 4) % 4];
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
  }
  return c[0];
}

// Resizes in the box's own axes, where the start box spans 0..w by 0..h, then turns the new
// top-left corner back into page coordinates. An unknown handle or a non-finite movement returns
// the start box unchanged.
FrameBox ResizeBox(const FrameBox& start, int handle, double dx, double dy, bool square) {
  if (handle < 1 || handle > 8 || !std::isfinite(dx) || !std::isfinite(dy)) return start;
  const double a = std::isfinite(start.angle) ? start.angle / kDegrees : 0.0;
  const double c = std::cos(a), s = std::sin(a);
  // The movement in the box's own axes: u along the width, v along the height.
  const double du = dx * c - dy * s;
  const double dv = dx * s + dy * c;
  const double w = start.width, h = start.height;
  double u0 = 0, v0 = 0, u1 = w, v1 = h;
  if (handle <= 4) {
    // Corner k moves; the opposite corner stays.
    const double cu[4] = {0, w, w, 0}, cv[4] = {0, 0, h, h};
    // The opposite corner is two steps round the ring: handle 1 gives k 0 and o 2.
    const int k = handle - 1, o = (k + 2) % 4;
    double mu = cu[k] + du, mv = cv[k] + dv;
    const double ou = cu[o], ov = cv[o];
    if (square) {
      const double side = std::max(std::abs(mu - ou), std::abs(mv - ov));
      mu = ou + SignD(mu - ou) * side;
      mv = ov + SignD(mv - ov) * side;
    }
    // Ordering the two corners lets the moving one cross the fixed one without a negative size.
    u0 = std::min(ou, mu); u1 = std::max(ou, mu);
    v0 = std::min(ov, mv); v1 = std::max(ov, mv);
  } else {
    switch (handle) {
      case 5: v0 += dv; break;
      case 6: u1 += du; break;
      case 7: v1 += dv; break;
      case 8: u0 += du; break;
    }
    if (handle == 5 || handle == 7) {
      if (square) {
        const double side = std::abs(v1 - v0);
        // The dragged side sets the size and the other dimension is centred on the old middle: w
        // 20 and side 30 give u from -5 to 25.
        u0 = w / 2 - side / 2;
        u1 = u0 + side;
      }
    } else if (square) {
      const double side = std::abs(u1 - u0);
      v0 = h / 2 - side / 2;
      v1 = v0 + side;
    }
    if (u1 < u0) std::swap(u0, u1);
    if (v1 < v0) std::swap(v0, v1);
  }
  FrameBox out = start;
  // Reverses the rotation above. At 90 degrees c is 0 and s is 1, so u0 = 5 moves the origin 5 up
  // the page.
  out.x = Clamp32(start.x + u0 * c + v0 * s);
  out.y = Clamp32(start.y - u0 * s + v0 * c);
  out.width = Clamp16(u1 - u0);
  out.height = Clamp16(v1 - v0);
  return out;
}

// Width and height stay signed so that LineSecond can find the second end again. From (0,0) to
// (10,-10) the angle is 45. Coincident ends have no direction, so angle and length become 0 and
// the result is false.
bool SetLineEnds(FrameBox& box, draw::Point first, draw::Point second) {
  box.x = first.x;
  box.y = first.y;
  const double dx = static_cast<double>(second.x) - first.x;
  const double dy = static_cast<double>(second.y) - first.y;
  box.width = Clamp16(dx);
  box.height = Clamp16(dy);
  if (dx == 0 && dy == 0) {
    box.angle = 0;
    box.lineLength = 0;
    return false;
  }
  box.angle = static_cast<float>(std::atan2(-dy, dx) * kDegrees);
  box.lineLength = static_cast<float>(std::hypot(dx, dy));
  return true;
}

draw::Point LineFirst(const FrameBox& box) { return {box.x, box.y}; }
draw::Point LineSecond(const FrameBox& box) { return {box.x + box.width, box.y + box.height}; }

double AngleFromPivot(Point pivot, Point p, bool* zero) {
  const double dx = p.x - pivot.x;
  const double up = pivot.y - p.y;
  if (zero) *zero = false;
  if (dx == 0 && up == 0) {
    if (zero) *zero = true;
    return 0;
  }
  double a = std::atan2(up, dx) * kDegrees;
  // Moves the range to -90 up to but not including 270: -135 becomes 225, and exactly -90 stays.
  if (a < -90) a += 360;
  return a;
}

FrameBox RotatedBox(const FrameBox& box, double cx, double cy, double angle) {
  FrameBox out = box;
  if (!std::isfinite(angle)) return out;
  const double r = angle / kDegrees;
  const double dx = box.x - cx, dy = box.y - cy;
  out.x = Clamp32(cx + dx * std::cos(r) + dy * std::sin(r));
  out.y = Clamp32(cy - dx * std::sin(r) + dy * std::cos(r));
  // Only whole degrees are kept: a box at 350.7 turned by 15 gives 365, then 5. Negative sums stay
  // negative.
  const double whole = std::trunc(std::fmod(angle + std::trunc(static_cast<double>(box.angle)), 360.0));
  out.angle = static_cast<float>(static_cast<long long>(whole) % 360);
  return out;
}

// Returns the angle nearest the wanted one, on the way to 0, at which the turned box fits inside.
// 0 is returned without a test, so it does not prove that the unturned box fits.
int RotateWithin(const FrameBox& box, double cx, double cy, double angle, const Rect& inside) {
  if (!std::isfinite(angle)) return 0;
  int a = static_cast<int>(std::lround(std::fmod(angle, 360.0)));
  // At most 360 tries: the angle moves one degree towards 0 each time.
  while (a != 0) {
    const Rect b = RotatedBox(box, cx, cy, a).Bounds();
    if (b.left >= inside.left && b.top >= inside.top && b.right <= inside.right && b.bottom <= inside.bottom)
      return a;
    a += a > 0 ? -1 : 1;
  }
  return 0;
}

double PictureScaleAfterResize(double scale, int totalChange, int startSize) {
  if (!std::isfinite(scale)) return scale;
  if (startSize == 0) return scale;  // nothing to scale against
  // Whole percent first, then whole growth: scale 50, change 30 and start size 200 give 15
  // percent, 7.5 cut to 7, and 57. The result never falls below 10.
  const long long percent = static_cast<long long>(totalChange) * 100 / startSize;
  const double grow = std::trunc(scale * static_cast<double>(percent) * 0.01);
  return std::max(scale + grow, 10.0);
}

draw::Point IntoBoxAxes(double dx, double dy, double angle) {
  const double a = std::isfinite(angle) ? angle / kDegrees : 0.0;
  const double c = std::cos(a), s = std::sin(a);
  return {Clamp32(dx * c - dy * s), Clamp32(dx * s + dy * c)};
}

int ClampZoomPercent(int percent) { return std::clamp(percent, kZoomMinPercent, kZoomMaxPercent); }

int FitBandPercent(int clientWidth, int clientHeight, int bandWidth, int bandHeight) {
  const long long bw = std::max(bandWidth, 1), bh = std::max(bandHeight, 1);
  // The tighter direction decides: an 800 by 600 client and a 400 by 200 band give 200 and 300, so
  // 200. The zoom limits are not applied here.
  const long long p = std::min(clientWidth * 100LL / bw, clientHeight * 100LL / bh);
  return static_cast<int>(std::clamp(p, -2147483647LL, 2147483647LL));
}

int ZoomScrollPosition(int centrePixels, int client, int canvasPixels) {
  int pos = centrePixels - client / 2;
  if (pos < 0) return 0;
  // Only a position beyond the whole canvas is pulled back: centre 1500, client 400 and canvas
  // 1000 give 1300, then 800.
  if (pos > canvasPixels) pos = canvasPixels - client / 2;
  return std::max(pos, 0);
}

}  // namespace kartello::labeltools
