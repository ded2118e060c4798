#include <algorithm>
#include <cmath>

#include "render/BorderLines.h"
#include "render/SideBorder.h"

namespace kartello::render {

using draw::Path;
using draw::Point;

namespace {

constexpr double kQuarter = 0.4375;
// Sides clockwise from the top; side k runs from corner k to corner k + 1
// (top left, top right, bottom right, bottom left).
constexpr unsigned kClockwise[4] = {kSideTop, kSideRight, kSideBottom, kSideLeft};

class Frame {
 public:
  explicit Frame(const ShapeBox& box) : box_(box), sc_(AngleSinCos(box.angle)) {}
  Point operator()(double u, double v) const {
    return {Trunc(box_.x + sc_.cos * u + sc_.sin * v), Trunc(box_.y + sc_.cos * v - sc_.sin * u)};
  }
  double w() const { return box_.width; }
  double h() const { return box_.height; }

 private:
  static std::int32_t Trunc(double v) {
    if (!(v > -2147483648.0)) return INT32_MIN;
    if (v > 2147483647.0) return INT32_MAX;
    return static_cast<std::int32_t>(v);
  }
  ShapeBox box_;
  SinCos sc_;
};

// The corner where side k's line (at offset ok inside) meets side k + 1's
// line (at offset ok1), in the box's own axes.
void CornerPoint(const Frame& f, int k, double ok, double ok1, double* u, double* v) {
  switch (k & 3) {
    case 0: *u = f.w() - ok1; *v = ok; break;            // top meets right
    case 1: *u = f.w() - ok; *v = f.h() - ok1; break;    // right meets bottom
    case 2: *u = ok1; *v = f.h() - ok; break;            // bottom meets left
    default: *u = ok; *v = ok1; break;                   // left meets top
  }
}

// One band along the drawn sides first..first + count − 1 (clockwise),
// between the offsets inner and outer from those edges; its ends lie on the
// undrawn neighbours' edges.
Path ChainBand(const Frame& f, int first, int count, double outer, double inner) {
  std::vector<Point> pts;
  auto add = [&](double offset, bool forward) {
    std::vector<Point> line;
    // Start: where the previous (undrawn) side's edge meets the first side.
    double u, v;
    CornerPoint(f, first + 3, 0, offset, &u, &v);
    line.push_back(f(u, v));
    for (int i = 0; i + 1 < count; ++i) {
      CornerPoint(f, first + i, offset, offset, &u, &v);
      line.push_back(f(u, v));
    }
    CornerPoint(f, first + count - 1, offset, 0, &u, &v);
    line.push_back(f(u, v));
    if (!forward) std::reverse(line.begin(), line.end());
    pts.insert(pts.end(), line.begin(), line.end());
  };
  add(outer, true);
  add(inner, false);
  Path path;
  path.AddPolygon(pts);
  return path;
}

template <class Map>
Path Ellipse(const Map& m, double u0, double v0, double u1, double v1) {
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

// A broken line along side k: t runs along the edge from its first corner,
// s inward from the edge.
void BrokenSide(const Frame& f, int k, int style, int width, std::vector<Path>& out) {
  const double len = (k % 2 == 0) ? f.w() : f.h();
  auto map = [&](double t, double s) {
    switch (k) {
      case 0: return f(t, s);
      case 1: return f(f.w() - s, t);
      case 2: return f(f.w() - t, f.h() - s);
      default: return f(s, f.h() - t);
    }
  };
  const DashPlan plan = PlanDashes(style, len, width);
  for (int i = 0; i < plan.count; ++i) {
    const double t = plan.Start(i);
    if (style == 9) {
      out.push_back(Ellipse(map, t, 0, t + plan.length, width));
    } else {
      const Point pts[4] = {map(t, 0), map(t + plan.length, 0), map(t + plan.length, width),
                            map(t, width)};
      Path path;
      out.push_back(path.AddPolygon(pts, 4));
    }
  }
}

}  // namespace

std::vector<Path> RectangleBorder(const ShapeBox& box, unsigned sides, int style, int width) {
  std::vector<Path> out;
  if (width <= 0 || style < 1 || style > 9 || box.width <= 0 || box.height <= 0) return out;
  if ((sides & kAllSides) == 0) return out;
  const Frame f(box);
  if (IsBrokenStyle(style)) {
    for (int k = 0; k < 4; ++k) {
      if (sides & kClockwise[k]) BrokenSide(f, k, style, width, out);
    }
    return out;
  }
  BorderRing rings[3];
  const int ringCount = BorderRings(style, width, rings);
  if (IsFullBorder(sides)) {
    for (int r = 0; r < ringCount; ++r) {
      Path ring = RectangleOutline(box, rings[r].inset);
      const ShapeBox inner = InsetBox(box, rings[r].inset + rings[r].width);
      if (inner.width > 0 && inner.height > 0) {
        ring.Append(ReversePath(RectangleOutline(box, rings[r].inset + rings[r].width)));
      }
      out.push_back(ring);
    }
    return out;
  }
  // Chains of consecutive drawn sides, each starting after an undrawn side.
  for (int start = 0; start < 4; ++start) {
    if (!(sides & kClockwise[start]) || (sides & kClockwise[(start + 3) % 4])) continue;
    int count = 1;
    while (count < 4 && (sides & kClockwise[(start + count) % 4])) ++count;
    for (int r = 0; r < ringCount; ++r) {
      out.push_back(ChainBand(f, start, count, rings[r].inset, rings[r].inset + rings[r].width));
    }
  }
  return out;
}

}  // namespace kartello::render
