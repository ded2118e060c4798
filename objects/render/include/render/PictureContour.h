#pragma once

#include <vector>

#include "objects/PictureFrame.h"
#include "platform/draw/DrawTypes.h"

// The outline text runs around when a picture's runaround is "Actual Shape
// of Object": traced from the picture's pixels rather than its box.
namespace kartello::render {

// The most rows a traced outline samples: 2 x 11 + 1 = 23 points at most.
inline constexpr int kMaxContourRows = 11;

// Traces what is not white in bitmap, whose top-left pixel lies at origin.
// Rows are sampled from the top-most non-white row down, every height / 10
// rows (at least 1; more when the rows would exceed kMaxContourRows), the
// last step shortened to reach the bottom-most non-white row. The left-most
// non-white pixel of each sampled row gives a left point, the right-most a
// right point; the outline runs down the left points and up the right ones
// and closes on its first point: 2k + 1 points for k rows that hold a
// non-white pixel. margin moves left points left, right points right, and
// (from two rows on) the top row's points up and the bottom row's down.
// Empty when every pixel is white.
std::vector<draw::Point> TraceContour(const draw::Bitmap& bitmap, draw::Point origin, int margin);

// A picture frame's runaround outline for "Actual Shape of Object", in
// document points: the picture drawn at 1:1 on white, limited to the
// frame's bounding rectangle, traced with the frame's runaround margin.
// A frame with a border line, or whose bitmap cannot be drawn, gives its
// turned box grown by the margin (4 corners). Empty for an all-white
// picture. Kept per frame until the picture, placement, box or margin
// changes.
std::vector<draw::Point> PictureRunaroundOutline(const PictureFrame& frame);

}  // namespace kartello::render
