/*
 * Builds the shape of a straight line with a cap at either end, as paths in device units.
 * BuildLine finds length and direction, takes the cap lengths off both ends and fills the stretch
 * between with a hairline, dashes, dots or parallel bands; the caps go into the space left. All of
 * this is worked out with u along the line and v across it, and LineFrame turns each point to the
 * device last. LineOutline wraps the same parts in one silhouette for hit tests and clipping.
 */
#include "render/LineShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/BorderLines.h"
#include "render/Outline.h"

namespace kartello::render {

using draw::Path;
using draw::Point;

namespace {

// Control points lie this share of the way from the corner to the tangent point: on a quarter of
// radius 16, 7 units from the corner.
constexpr double kQuarter = 0.4375;

// Points along the line (u from the first end, v across, y-down) to the
// device: the line lies on the x axis from its first end and is turned
// about that end by its direction.
class LineFrame {
 public:
  LineFrame(Point first, double angle) : sc_(AngleSinCos(angle)), cx_(first.x), cy_(first.y) {}
  Point operator()(double u, double v) const {
    return {Trunc(cx_ + sc_.cos * u + sc_.sin * v), Trunc(cy_ + sc_.cos * v - sc_.sin * u)};
  }

 private:
  static std::int32_t Trunc(double v) {
    // Casting a double that does not fit is undefined, so values are held to the int range; the
    // negated test also sends NaN to the minimum.
    if (!(v > -2147483648.0)) return INT32_MIN;
    if (v > 2147483647.0) return INT32_MAX;
    return static_cast<std::int32_t>(v);
  }
  SinCos sc_;
  double cx_;
  double cy_;
};

// The band across the line: from `top` to `top + width`, `top` being l − 1
// above the centre line.
struct Band {
  double top;
  double bottom;
  double Middle() const { return (top + bottom) / 2; }
};

// Width 4 gives half width 2 and a band from -1 to 3; width 1 gives 0 to 1.
Band LineBand(int w) {
  const int l = CapHalfWidth(w);
  const double top = w >= 2 ? -(l - 1) : 0;
  return {top, top + w};
}

template <class Map>
Path Quad(const Map& m, double u0, double v0, double u1, double v1) {
  Path path;
  const Point pts[4] = {m(u0, v0), m(u1, v0), m(u1, v1), m(u0, v1)};
  path.AddPolygon(pts, 4);
  return path;
}

// The ellipse inscribed in [u0, u1] × [v0, v1], four cubic quarters.
template <class Map>
Path LocalEllipse(const Map& m, double u0, double v0, double u1, double v1) {
  const double um = (u0 + u1) / 2, vm = (v0 + v1) / 2;
  auto quarter = [&](Path& p, double au, double av, double cu, double cv, double bu, double bv) {
    p.CubicTo(m(cu + (au - cu) * kQuarter, cv + (av - cv) * kQuarter),
              m(cu + (bu - cu) * kQuarter, cv + (bv - cv) * kQuarter), m(bu, bv));
  };
  Path path;
  path.MoveTo(m(um, v0));
  quarter(path, um, v0, u1, v0, u1, vm);
  quarter(path, u1, vm, u1, v1, um, v1);
  quarter(path, um, v1, u0, v1, u0, vm);
  quarter(path, u0, vm, u0, v0, um, v0);
  return path.Close();
}

// A cap in its own axes: t outward along the line (0 at the end point,
// negative towards the body), v across as the band.
template <class Map>
Path CapShape(int cap, int w, const Band& band, const Map& m) {
  const double o = CapUnit(w);
  const double top = band.top, bottom = band.bottom, mid = band.Middle();
  Path path;
  switch (cap) {
    case kCapRound:
      // The circle is w long, but CapLength takes only l - 1 off the body: at width 10 the body
      // stops 4 short of the end, about at the circle's centre, and the outer half makes the round
      // end.
      return LocalEllipse(m, -w, top, 0, top + w);
    case kCapArrow: {
      const Point pts[3] = {m(0, mid), m(-2 * o, top - o / 2), m(-2 * o, bottom + o / 2)};
      return path.AddPolygon(pts, 3);
    }
    case kCapBarbedArrow: {
      const Point pts[5] = {m(0, mid), m(-2 * o - o / 3, top - o / 2), m(-2 * o, top),
                            m(-2 * o, bottom), m(-2 * o - o / 3, bottom + o / 2)};
      return path.AddPolygon(pts, 5);
    }
    case kCapNotchedTail:
    case kCapBlockTail: {
      // At o = 12 the tail joins the body 20 back, its wings stand 4 out, and the notch reaches 7
      // in from the end.
      const double s = -(5 * o / 3), wing = o / 3;
      std::vector<Point> pts = {m(s, top), m(s + wing, top - wing), m(0, top - wing)};
      if (cap == kCapNotchedTail) pts.push_back(m(-(7 * o / 12), mid));
      pts.insert(pts.end(), {m(0, bottom + wing), m(s + wing, bottom + wing), m(s, bottom)});
      return path.AddPolygon(pts);
    }
    case kCapBall:
      return LocalEllipse(m, -2.0 * w, mid - w, 0, mid + w);
    default:
      return path;
  }
}

}  // namespace

int CapHalfWidth(int width) { return width / 2; }

int CapUnit(int width) { return static_cast<int>(DashFactor(width) * width); }

int CapLength(int cap, int width) {
  const int l = CapHalfWidth(width), o = CapUnit(width);
  int length = 0;
  switch (cap) {
    case kCapRound: length = l - 1; break;
    case kCapArrow:
    case kCapBarbedArrow: length = 2 * o; break;
    case kCapNotchedTail:
    // Rounded down in whole numbers, so the body reaches into the tail by a fraction instead of
    // leaving a gap: at o = 4 it stops 6 back while the tail starts at 6.67.
    case kCapBlockTail: length = 5 * o / 3; break;
    case kCapBall: length = 2 * l; break;
    default: break;
  }
  return std::max(length, 0);
}

LineShape BuildLine(const LineSpec& spec) {
  LineShape shape;
  const double dx = double(spec.second.x) - spec.first.x;
  const double dy = double(spec.second.y) - spec.first.y;
  shape.length = std::hypot(dx, dy);
  // In [0, 360), so that a line pointing straight down turns by the exact 270.
  shape.angle = shape.length == 0 ? 0.0 : std::atan2(-dy, dx) * 180.0 / std::numbers::pi;
  if (shape.angle < 0) shape.angle += 360.0;
  // A tiny negative angle plus 360 can round to exactly 360.
  if (shape.angle >= 360.0) shape.angle = 0.0;
  const int w = std::max(spec.width, 1);
  const LineFrame f(spec.first, shape.angle);
  const Band band = LineBand(w);
  const double L = shape.length;
  const double u0 = CapLength(spec.firstCap, w);
  const double u1 = L - CapLength(spec.secondCap, w);

  // When the caps meet or overlap there is no body, and just the caps are built.
  if (u1 > u0) {
    const int style = spec.style >= 1 && spec.style <= 9 ? spec.style : 1;
    if (style == 1 && w == 1) {
      shape.isHairline = true;
      shape.hairline.MoveTo(f(u0, 0)).LineTo(f(u1, 0));
    } else if (IsBrokenStyle(style)) {
      const DashPlan plan = PlanDashes(style, u1 - u0, w);
      for (int i = 0; i < plan.count; ++i) {
        const double s = u0 + plan.Start(i);
        if (style == 9) {
          const double c = s + plan.length / 2;
          shape.body.push_back(LocalEllipse(f, c - w / 2.0, band.top, c + w / 2.0, band.bottom));
        } else {
          shape.body.push_back(Quad(f, s, band.top, s + plan.length, band.bottom));
        }
      }
    } else {
      const BorderLineSet b = BorderLines(style, w);
      double v = band.top;
      const int widths[3] = {b.l1, b.l2, b.l3};
      const int gaps[2] = {b.g1, b.g2};
      // A width or gap of -1 ends the list. Zero widths draw nothing but their gap still counts:
      // 2, gap 1, 3 from v = -2 gives bands -2 to 0 and 1 to 4.
      for (int k = 0; k < 3 && widths[k] != -1; ++k) {
        if (widths[k] > 0) shape.body.push_back(Quad(f, u0, v, u1, v + widths[k]));
        v += widths[k];
        if (k == 2 || gaps[k] == -1) break;
        v += gaps[k];
      }
    }
  }

  // Both caps are drawn with t pointing out of the line, so the first end maps t backwards.
  auto second = [&](double t, double v) { return f(L + t, v); };
  auto first = [&](double t, double v) { return f(-t, v); };
  shape.secondCap = CapShape(spec.secondCap, w, band, second);
  shape.firstCap = CapShape(spec.firstCap, w, band, first);
  return shape;
}

Path LineOutline(const LineSpec& spec) {
  LineShape shape = BuildLine(spec);
  Path path;
  // Without a body the cap lengths would give a quad of zero or negative length, so it is left
  // out.
  if (shape.isHairline || !shape.body.empty()) {
    // The body's full band, so that gaps between bands and dashes count too.
    const int w = std::max(spec.width, 1);
    const Band band = LineBand(w);
    const LineFrame f(spec.first, shape.angle);
    path.Append(Quad(f, CapLength(spec.firstCap, w), band.top,
                     shape.length - CapLength(spec.secondCap, w), band.bottom));
  }
  path.Append(shape.firstCap).Append(shape.secondCap);
  return path;
}

}  // namespace kartello::render
