#pragma once

#include <cstddef>
#include <vector>

#include "platform/draw/DrawTypes.h"

namespace kartello::draw {

// A path in device units: figures of straight and cubic Bézier segments.
// A figure starts with MoveTo; Close joins its last point to its first.
// Filling closes open figures implicitly.
class Path {
 public:
  enum class Op { Move, Line, Cubic, Close };
  struct Element {
    Op op;
    Point p[3];  // Move/Line: p[0]; Cubic: control 1, control 2, end
    friend bool operator==(const Element&, const Element&) = default;
  };

  Path& MoveTo(Point p);
  Path& LineTo(Point p);
  Path& CubicTo(Point c1, Point c2, Point end);
  Path& Close();
  // A closed polygon figure (nothing for fewer than 2 points).
  Path& AddPolygon(const Point* points, std::size_t count);
  Path& AddPolygon(const std::vector<Point>& points) {
    return AddPolygon(points.data(), points.size());
  }
  // Closed rectangle figure, clockwise on screen from the top left.
  Path& AddRect(const Rect& r);
  // Appends another path's figures.
  Path& Append(const Path& other);

  bool IsEmpty() const { return elements_.empty(); }
  const std::vector<Element>& Elements() const { return elements_; }
  void Clear() { elements_.clear(); }
  // The rectangle around every point, control points included.
  Rect Bounds() const;

  friend bool operator==(const Path&, const Path&) = default;

 private:
  std::vector<Element> elements_;
};

// Each figure as a list of points, Béziers replaced by straight segments
// (at most `maxSegments` per curve, fewer for small curves). Closed figures
// do not repeat their first point.
struct Polygon {
  std::vector<Point> points;
  bool closed = false;
};
std::vector<Polygon> Flatten(const Path& path, int maxSegments = 16);

// Whether p lies inside the filled path (figures closed implicitly).
// Points are taken at pixel centres, so Rect{0,0,10,10} holds (0,0) and
// (9,9) but not (10,10).
bool PathContains(const Path& path, Point p, FillRule rule = FillRule::Alternate);

}  // namespace kartello::draw
