/*
 * Builds paths as a list of elements and turns them into polygons for hit testing. The building
 * methods append and return the same path, so calls can be chained. Flatten replays the elements
 * with a current point and replaces curves by short lines, and PathContains counts how a ray
 * crosses the resulting edges.
 */
#include "platform/draw/Path.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kartello::draw {

Path& Path::MoveTo(Point p) {
  elements_.push_back({Op::Move, {p, {}, {}}});
  return *this;
}

Path& Path::LineTo(Point p) {
  elements_.push_back({Op::Line, {p, {}, {}}});
  return *this;
}

Path& Path::CubicTo(Point c1, Point c2, Point end) {
  elements_.push_back({Op::Cubic, {c1, c2, end}});
  return *this;
}

Path& Path::Close() {
  elements_.push_back({Op::Close, {}});
  return *this;
}

Path& Path::AddPolygon(const Point* points, std::size_t count) {
  if (!points || count < 2) return *this;
  MoveTo(points[0]);
  for (std::size_t i = 1; i < count; ++i) LineTo(points[i]);
  return Close();
}

Path& Path::AddRect(const Rect& r) {
  // The corners run in one fixed direction, which the winding rule depends on where figures
  // overlap.
  const Point pts[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
  return AddPolygon(pts, 4);
}

Path& Path::Append(const Path& other) {
  elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
  return *this;
}

// Curve control points are included, so the box may be larger than the curve itself. A path
// without points returns a default Rect.
Rect Path::Bounds() const {
  bool any = false;
  Rect r;
  auto add = [&](Point p) {
    if (!any) {
      r = {p.x, p.y, p.x, p.y};
      any = true;
      return;
    }
    r.left = std::min(r.left, p.x);
    r.top = std::min(r.top, p.y);
    r.right = std::max(r.right, p.x);
    r.bottom = std::max(r.bottom, p.y);
  };
  for (const Element& e : elements_) {
    if (e.op == Op::Move || e.op == Op::Line) add(e.p[0]);
    if (e.op == Op::Cubic) {
      add(e.p[0]);
      add(e.p[1]);
      add(e.p[2]);
    }
  }
  return r;
}

namespace {


// The four weights add up to 1. At t = 0.5 they are 1/8, 3/8, 3/8 and 1/8, so x values 0, 0, 80,
// 80 give 40.
Point CubicAt(Point p0, Point p1, Point p2, Point p3, double t) {
  double u = 1 - t;
  double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {static_cast<std::int32_t>(std::lround(a * p0.x + b * p1.x + c * p2.x + d * p3.x)),
          static_cast<std::int32_t>(std::lround(a * p0.y + b * p1.y + c * p2.y + d * p3.y))};
}

}  // namespace

std::vector<Polygon> Flatten(const Path& path, int maxSegments) {
  maxSegments = std::clamp(maxSegments, 1, 256);
  std::vector<Polygon> out;
  Point start{}, current{};
  // A line or curve with no open figure starts one at the current point, which after a Close is
  // the start of the closed figure.
  auto figure = [&]() -> Polygon& {
    if (out.empty() || out.back().closed) {
      out.push_back({{current}, false});
    }
    return out.back();
  };
  for (const Path::Element& e : path.Elements()) {
    switch (e.op) {
      case Path::Op::Move:
        // A Move begins a new figure even if the last one was left open.
        out.push_back({{e.p[0]}, false});
        start = current = e.p[0];
        break;
      case Path::Op::Line:
        figure().points.push_back(e.p[0]);
        current = e.p[0];
        break;
      case Path::Op::Cubic: {
        // Segment count from the control polygon's length: about one per
        // 4 device units, within the limit.
        double len = std::hypot(e.p[0].x - current.x, e.p[0].y - current.y) +
                     std::hypot(e.p[1].x - e.p[0].x, e.p[1].y - e.p[0].y) +
                     std::hypot(e.p[2].x - e.p[1].x, e.p[2].y - e.p[1].y);
        // A length of 100 gives 25 segments, and one below 4 still gives 1.
        int n = std::clamp(static_cast<int>(len / 4.0), 1, maxSegments);
        Polygon& poly = figure();
        for (int i = 1; i <= n; ++i) {
          // The last point is taken directly so that rounding can't shift the end. current must
          // stay at the curve's start until the loop is done.
          poly.points.push_back(
              i == n ? e.p[2] : CubicAt(current, e.p[0], e.p[1], e.p[2], double(i) / n));
        }
        current = e.p[2];
        break;
      }
      case Path::Op::Close:
        if (!out.empty() && !out.back().closed) {
          Polygon& poly = out.back();
          // The closed flag already implies the final edge, so a repeated first point is dropped.
          if (poly.points.size() > 1 && poly.points.back() == poly.points.front()) {
            poly.points.pop_back();
          }
          poly.closed = true;
        }
        current = start;
        break;
    }
  }
  return out;
}

bool PathContains(const Path& path, Point p, FillRule rule) {
  // Ray cast to the right from the pixel centre.
  const double px = p.x + 0.5, py = p.y + 0.5;
  int crossings = 0;
  int winding = 0;
  for (const Polygon& poly : Flatten(path, 64)) {
    const std::size_t n = poly.points.size();
    // Fewer than three points enclose no area.
    if (n < 3) continue;
    for (std::size_t i = 0; i < n; ++i) {
      const Point a = poly.points[i];
      // The index wraps round, so open figures are tested as if closed.
      const Point b = poly.points[(i + 1) % n];
      // Only edges with ends on different sides of the ray count. This also skips horizontal
      // edges, which would divide by zero below.
      if ((a.y <= py) == (b.y <= py)) continue;
      const double x = a.x + (py - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
      if (x <= px) continue;
      ++crossings;
      // Two nested squares drawn in the same direction give 2 crossings and a winding of 2 or -2:
      // outside under Alternate, inside under the winding rule.
      winding += b.y > a.y ? 1 : -1;
    }
  }
  return rule == FillRule::Alternate ? (crossings & 1) != 0 : winding != 0;
}

}  // namespace kartello::draw
