#pragma once

#include <cstdint>

#include "objects/FrameBox.h"
#include "platform/draw/DrawTypes.h"

// The arithmetic of drags: Shift constraints, resizing a box in its own
// axes, line ends, the rotation angle from the pointer, the Zoom tool's
// numbers. Pure functions, so that the rules can be checked one by one.
namespace kartello::labeltools {

// Shift with a rectangle-like rubber band: a square whose side is the larger
// of the two distances from the start, signs kept.
draw::Point SquareConstraint(draw::Point start, draw::Point p);
// Shift with a line: horizontal when the vertical distance is less than half
// the horizontal one, vertical in the opposite case, else diagonal with both
// distances equal to the larger one (signs kept).
draw::Point LineConstraint(draw::Point start, draw::Point p);

// A rectangle from two points, left <= right and top <= bottom.
draw::Rect RectFromPoints(draw::Point a, draw::Point b);

// Whether a dragged rectangle (pixels) makes a frame: at least 4 pixels wide
// or at least 4 pixels high.
bool BigEnough(const draw::Rect& r);

// Resizes a box by dragging one of its handles (1..4 corners from the
// origin on, 5..8 edge midpoints top, right, bottom, left) by (dx, dy)
// document points. A rotated box is resized in its own axes. With square
// set the box becomes a square anchored at the opposite corner (corner
// handles) or centred on the line through the two edge midpoints (edge
// handles). The box's angle and attributes are kept.
FrameBox ResizeBox(const FrameBox& start, int handle, double dx, double dy, bool square);

// The position of a handle of a box in document points.
Point HandlePoint(const FrameBox& box, int handle);

// Sets a line box from its two ends: origin = first end, width and height
// the signed distances, angle the direction, line length the distance.
// Returns false (angle and length 0) when the ends coincide.
bool SetLineEnds(FrameBox& box, draw::Point first, draw::Point second);
draw::Point LineFirst(const FrameBox& box);
draw::Point LineSecond(const FrameBox& box);

// The direction from a pivot to a point in degrees, counter-clockwise from
// pointing right, in -90 .. 270 (y grows downward). A zero distance gives 0
// and sets *zero.
double AngleFromPivot(Point pivot, Point p, bool* zero = nullptr);

// Turns a box about a point as the frame's rotate-about operation does
// (origin turned, angle in whole degrees, remainder of 360).
FrameBox RotatedBox(const FrameBox& box, double cx, double cy, double angle);
// The largest part of a requested angle (whole degrees, moved one degree at
// a time towards 0) for which the box turned about (cx, cy) stays inside
// the rectangle. Locked frames get 0 from their caller.
int RotateWithin(const FrameBox& box, double cx, double cy, double angle, const Rect& inside);

// A picture frame's scale percent after an Alt-resize: it grows by
// scale × (change × 100 / start size, truncated) × 0.01, truncated, and never
// falls below 10. A start size of 0 leaves the scale unchanged.
double PictureScaleAfterResize(double scale, int totalChange, int startSize);

// A movement in document points turned into a box's own axes (by minus its angle).
draw::Point IntoBoxAxes(double dx, double dy, double angle);

// The Zoom tool.
inline constexpr int kZoomMinPercent = 10;
inline constexpr int kZoomMaxPercent = 400;
int ClampZoomPercent(int percent);
// The percent that fits a band (document points, each side at least 1) into
// the client area (pixels): the smaller of the two ratios.
int FitBandPercent(int clientWidth, int clientHeight, int bandWidth, int bandHeight);
// The scroll position (pixels) that puts a centre point at the middle of the
// client area: centre − half the client, negative to 0, beyond the canvas's
// edge to that edge less half the client.
int ZoomScrollPosition(int centrePixels, int client, int canvasPixels);

}  // namespace kartello::labeltools
