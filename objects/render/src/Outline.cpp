/*
 * Computes the outlines of boxes that may be turned by an angle: rectangles, rounded rectangles,
 * ellipses, quarter curves and the rings that make up their borders. A box turns about its own
 * origin corner, and curved shapes are laid out in the box's axes before BoxFrame maps their
 * points to the device. Insets go through InsetBox first, so a border's inner and outer edge come
 * from the same path builders. RingPath joins two such edges, the inner one reversed by
 * ReversePath, so that filling leaves the middle open.
 */
#include "render/Outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kartello::render {

using draw::Path;
using draw::Point;

namespace {

// Control points of a quarter ellipse sit this far from the corner towards
// the tangent points.
constexpr double kQuarter = 0.4375;

std::int32_t Trunc(double v) {
  if (!(v > -2147483648.0)) return INT32_MIN;  // also NaN
  if (v > 2147483647.0) return INT32_MAX;
  return static_cast<std::int32_t>(v);  // towards zero
}

// Maps points of the box's own axes (u across, v down from the origin) to
// the device, turning them with the box.
class BoxFrame {
 public:
  explicit BoxFrame(const ShapeBox& box) : box_(box), sc_(AngleSinCos(box.angle)) {}
  Point operator()(double u, double v) const {
    return {Trunc(box_.x + sc_.cos * u + sc_.sin * v), Trunc(box_.y + sc_.cos * v - sc_.sin * u)};
  }

 private:
  ShapeBox box_;
  SinCos sc_;
};

struct Local {
  double u;
  double v;
};

// A quarter ellipse from a to b around corner c.
void Quarter(Path& path, const BoxFrame& f, Local a, Local c, Local b) {
  // The path must already stand at a, which enters here only through the first control point.
  path.CubicTo(f(c.u + (a.u - c.u) * kQuarter, c.v + (a.v - c.v) * kQuarter),
               f(c.u + (b.u - c.u) * kQuarter, c.v + (b.v - c.v) * kQuarter), f(b.u, b.v));
}

Path RectPath(const ShapeBox& b) {
  Path path;
  if (b.IsUpright()) {
    // Added as doubles and held to the int range, so a far-off box cannot wrap round.
    path.AddRect({b.x, b.y, Trunc(double(b.x) + b.width), Trunc(double(b.y) + b.height)});
  } else {
    auto corners = BoxCorners(b);
    path.AddPolygon(corners.data(), corners.size());
  }
  return path;
}

Path RoundRectPath(const ShapeBox& b, int radius) {
  const double w = b.width, h = b.height;
  // Held to half the shorter side, so neighbouring corners cannot overlap; a zero or negative
  // radius from RoundRectRadius falls back to square corners.
  const double r = std::min<double>(radius, std::min(w, h) / 2);
  if (r <= 0) return RectPath(b);
  const BoxFrame f(b);
  Path path;
  path.MoveTo(f(r, 0)).LineTo(f(w - r, 0));
  Quarter(path, f, {w - r, 0}, {w, 0}, {w, r});
  path.LineTo(f(w, h - r));
  Quarter(path, f, {w, h - r}, {w, h}, {w - r, h});
  path.LineTo(f(r, h));
  Quarter(path, f, {r, h}, {0, h}, {0, h - r});
  path.LineTo(f(0, r));
  Quarter(path, f, {0, r}, {0, 0}, {r, 0});
  return path.Close();
}

Path EllipsePath(const ShapeBox& b) {
  const double w = b.width, h = b.height;
  const BoxFrame f(b);
  const Local top{w / 2, 0}, right{w, h / 2}, bottom{w / 2, h}, left{0, h / 2};
  Path path;
  path.MoveTo(f(top.u, top.v));
  Quarter(path, f, top, {w, 0}, right);
  Quarter(path, f, right, {w, h}, bottom);
  Quarter(path, f, bottom, {0, h}, left);
  Quarter(path, f, left, {0, 0}, top);
  return path.Close();
}

ShapeBox PixelCentreBox(const ShapeBox& b) {
  ShapeBox out = b;
  // A one-pixel pen along x = width would touch the column past the box; at width 10 the stroke
  // runs at 0 and 9 instead.
  out.width = std::max(0, b.width - 1);
  out.height = std::max(0, b.height - 1);
  return out;
}

}  // namespace

SinCos AngleSinCos(double degrees) {
  if (!std::isfinite(degrees)) return {0, 1};
  // Cut to whole degrees just for the quarter-turn tests: 90.7 turns by exactly 90, while 45.7
  // keeps its fraction. The exact 0 and 1 matter because Trunc would turn a result like 9.9999
  // into 9.
  const double whole = std::trunc(degrees);
  if (whole == 0) return {0, 1};
  if (whole == 90) return {1, 0};
  if (whole == 180) return {0, -1};
  if (whole == 270) return {-1, 0};
  if (whole == -360) return {0, 1};
  const double radians = degrees * std::numbers::pi / 180.0;
  return {std::sin(radians), std::cos(radians)};
}

Point RotatePoint(Point p, Point centre, double degrees) {
  const SinCos sc = AngleSinCos(degrees);
  const double dx = double(p.x) - centre.x, dy = double(p.y) - centre.y;
  // Positive angles turn counterclockwise on a y-down device: (10, 0) about (0, 0) by 90 degrees
  // gives (0, -10).
  return {Trunc(centre.x + sc.cos * dx + sc.sin * dy), Trunc(centre.y + sc.cos * dy - sc.sin * dx)};
}

void RotatePoints(Point* points, std::size_t count, Point centre, double degrees) {
  if (!points) return;
  for (std::size_t i = 0; i < count; ++i) points[i] = RotatePoint(points[i], centre, degrees);
}

std::array<Point, 4> BoxCorners(const ShapeBox& box) {
  const BoxFrame f(box);
  // The order runs round the box from its origin; HandlePoints needs neighbours in sequence to
  // find the edge middles.
  return {f(0, 0), f(box.width, 0), f(box.width, box.height), f(0, box.height)};
}

draw::Rect BoundingRect(const ShapeBox& box) {
  const auto c = BoxCorners(box);
  draw::Rect r{c[0].x, c[0].y, c[0].x, c[0].y};
  for (const Point& p : c) {
    r.left = std::min(r.left, p.x);
    r.top = std::min(r.top, p.y);
    r.right = std::max(r.right, p.x);
    r.bottom = std::max(r.bottom, p.y);
  }
  return r;
}

ShapeBox InsetBox(const ShapeBox& box, int inset) {
  if (inset == 0) return box;
  ShapeBox out = box;
  // The origin moves along the box's own axes, so a turned box shrinks evenly from all four sides.
  // Sizes stop at zero: 20 by 6 with inset 4 becomes 12 by 0.
  const Point origin = BoxFrame(box)(inset, inset);
  out.x = origin.x;
  out.y = origin.y;
  out.width = std::max<std::int64_t>(0, std::int64_t(box.width) - 2 * std::int64_t(inset));
  out.height = std::max<std::int64_t>(0, std::int64_t(box.height) - 2 * std::int64_t(inset));
  return out;
}

Path RectangleOutline(const ShapeBox& box, int inset) { return RectPath(InsetBox(box, inset)); }

int RoundRectRadius(const ShapeBox& box, int inset) {
  // Taken from the full box: 80 by 40 gives 10, and inset 4 gives 7, so inner corners curve more
  // tightly. The result may be negative.
  int radius = std::min(box.width, box.height) / 4;
  if (inset >= 2) radius -= inset - 1;
  return radius;
}

Path RoundRectOutline(const ShapeBox& box, int inset) {
  return RoundRectPath(InsetBox(box, inset), RoundRectRadius(box, inset));
}

Path EllipseOutline(const ShapeBox& box, int inset) { return EllipsePath(InsetBox(box, inset)); }

Path CurveOutline(const ShapeBox& box) {
  const BoxFrame f(box);
  const double w = box.width, h = box.height;
  Path path;
  path.MoveTo(f(0, 0));
  // Left open for stroking; CurveFillOutline closes it by way of the bottom left corner.
  Quarter(path, f, {0, 0}, {w, 0}, {w, h});
  return path;
}

Path CurveFillOutline(const ShapeBox& box) {
  Path path = CurveOutline(box);
  path.LineTo(BoxFrame(box)(0, box.height));
  return path.Close();
}

int CurveQuadrant(Point from, Point to) {
  const std::int64_t dx = std::int64_t(to.x) - from.x, dy = std::int64_t(to.y) - from.y;
  if (dy < 0 && dx > 0) return 1;
  if (dy < 0 && dx < 0) return 2;
  if (dy > 0 && dx < 0) return 3;
  // Down and right, and also every horizontal or vertical direction and a zero distance.
  return 0;
}

Path BoxOutline(BoxShape shape, const ShapeBox& box, int inset) {
  switch (shape) {
    case BoxShape::Rectangle: return RectangleOutline(box, inset);
    case BoxShape::RoundRect: return RoundRectOutline(box, inset);
    case BoxShape::Ellipse: return EllipseOutline(box, inset);
  }
  return {};
}

RingOutline RingPath(BoxShape shape, const ShapeBox& box, int inset, int width) {
  RingOutline ring;
  if (width <= 0) return ring;
  if (width < 2) {
    const ShapeBox centre = PixelCentreBox(InsetBox(box, inset));
    ring.stroke = true;
    switch (shape) {
      case BoxShape::Rectangle: ring.path = RectPath(centre); break;
      case BoxShape::RoundRect: ring.path = RoundRectPath(centre, RoundRectRadius(box, inset)); break;
      case BoxShape::Ellipse: ring.path = EllipsePath(centre); break;
    }
    return ring;
  }
  ring.path = BoxOutline(shape, box, inset);
  const ShapeBox inner = InsetBox(box, inset + width);
  // If the width uses up the box there is no hole: 10 by 10 with width 6 is filled whole.
  if (inner.width > 0 && inner.height > 0) {
    ring.path.Append(ReversePath(BoxOutline(shape, box, inset + width)));
  }
  return ring;
}

Path ReversePath(const Path& path) {
  Path out;
  const auto& el = path.Elements();
  std::size_t i = 0;
  while (i < el.size()) {
    // One figure: a move (or an implied start) and its segments up to Close.
    std::size_t begin = i;
    Point start = el[i].op == Path::Op::Move ? el[i].p[0] : Point{};
    if (el[i].op == Path::Op::Move) ++i;
    std::size_t segBegin = i;
    while (i < el.size() && el[i].op != Path::Op::Move && el[i].op != Path::Op::Close) ++i;
    std::size_t segEnd = i;
    bool closed = i < el.size() && el[i].op == Path::Op::Close;
    if (closed) ++i;
    if (segBegin == segEnd && begin == segBegin) continue;  // a stray Close
    auto endOf = [&](std::size_t k) {
      return el[k].op == Path::Op::Cubic ? el[k].p[2] : el[k].p[0];
    };
    out.MoveTo(segEnd > segBegin ? endOf(segEnd - 1) : start);
    // Going backwards, a segment ends where the one before it ended, and a cubic swaps its control
    // points. Move A, line B, cubic c1 c2 C becomes move C, cubic c2 c1 B, line A.
    for (std::size_t k = segEnd; k-- > segBegin;) {
      const Point to = k > segBegin ? endOf(k - 1) : start;
      if (el[k].op == Path::Op::Cubic) out.CubicTo(el[k].p[1], el[k].p[0], to);
      else out.LineTo(to);
    }
    if (closed) out.Close();
  }
  return out;
}

}  // namespace kartello::render
