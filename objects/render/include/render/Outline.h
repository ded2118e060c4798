#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/draw/DrawTypes.h"
#include "platform/draw/Path.h"

// Outlines of the box-shaped figures in device units, as free functions
// over plain geometry. A box covers the pixels [x, x + width) ×
// [y, y + height) before it is turned by its angle (degrees,
// counter-clockwise positive, y downward) about its origin.
namespace kartello::render {

struct ShapeBox {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  double angle = 0.0;
  bool IsUpright() const { return angle == 0.0; }
};

// Sine and cosine of an angle in degrees; angles whose integer part is 0,
// 90, 180, 270 or -360 get the exact values 0 and ±1, so right-angle turns
// never drift.
struct SinCos {
  double sin = 0;
  double cos = 1;
};
SinCos AngleSinCos(double degrees);

// Turns points about centre by degrees (counter-clockwise on screen):
// x' = cx + cos·(x − cx) + sin·(y − cy), y' = cy + cos·(y − cy) − sin·(x − cx),
// truncated towards zero.
void RotatePoints(draw::Point* points, std::size_t count, draw::Point centre, double degrees);
draw::Point RotatePoint(draw::Point p, draw::Point centre, double degrees);

// The corners origin, end of the first edge, opposite, end of the last edge:
// (x, y), (x + w·c, y − w·s), (x + w·c + h·s, y − w·s + h·c), (x + h·s, y + h·c).
std::array<draw::Point, 4> BoxCorners(const ShapeBox& box);
// The upright rectangle around the turned box.
draw::Rect BoundingRect(const ShapeBox& box);
// The box shrunk by inset on every side in its own axes (origin moved along
// the turned axes); sides never below 0.
ShapeBox InsetBox(const ShapeBox& box, int inset);

// Rectangle: upright boxes as the rectangle, turned ones as the closed
// polygon of their four corners.
draw::Path RectangleOutline(const ShapeBox& box, int inset = 0);

// Rounded rectangle: corner radius a quarter of the smaller side, less
// (inset − 1) for insets of 2 or more; a radius of 0 or less gives the plain
// rectangle. Corners are Béziers (control points 0.4375 of the way from the
// corner to the tangent points), turned with the box.
int RoundRectRadius(const ShapeBox& box, int inset);
draw::Path RoundRectOutline(const ShapeBox& box, int inset = 0);

// Ellipse: four cubic quarters through the midpoints of the box's edges,
// control points C + (A − C)·0.4375 and C + (B − C)·0.4375 for the quarter
// from midpoint A to midpoint B around corner C; turned with the box.
draw::Path EllipseOutline(const ShapeBox& box, int inset = 0);

// Quarter-ellipse curve: the arc from the box's origin corner to the
// opposite corner, bulging towards the end of the first edge (corner 1 of
// BoxCorners). The fill form closes the arc through corner 3.
draw::Path CurveOutline(const ShapeBox& box);
draw::Path CurveFillOutline(const ShapeBox& box);

// The quadrant of a dragged rectangle from (x0, y0) to (x1, y1): 1 up and
// right, 2 up and left, 3 down and left, 0 otherwise.
int CurveQuadrant(draw::Point from, draw::Point to);

enum class BoxShape { Rectangle, RoundRect, Ellipse };
draw::Path BoxOutline(BoxShape shape, const ShapeBox& box, int inset = 0);

// One ring of a border: a ring narrower than 2 is the outline through the
// ring's pixel centres, to be stroked with a 1-pixel pen; a wider one the
// outline at the inset followed by the reversed outline at inset + width,
// to be filled (the middle stays empty).
struct RingOutline {
  draw::Path path;
  bool stroke = false;
};
RingOutline RingPath(BoxShape shape, const ShapeBox& box, int inset, int width);

// A path's figures in reverse order of their points.
draw::Path ReversePath(const draw::Path& path);

}  // namespace kartello::render
