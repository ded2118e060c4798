#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw/Path.h"
#include "render/Outline.h"

namespace kartello::render {

// Side bits of a box's border: 8 top, 4 right, 2 bottom, 1 left; all four
// (or any value with all four bits, such as 255) is the full border.
inline constexpr unsigned kSideTop = 8;
inline constexpr unsigned kSideRight = 4;
inline constexpr unsigned kSideBottom = 2;
inline constexpr unsigned kSideLeft = 1;
inline constexpr unsigned kAllSides = 15;
inline bool IsFullBorder(unsigned sides) { return (sides & kAllSides) == kAllSides; }

// The border of a rectangle as paths to fill with the line's brush, in
// device units, turned with the box.
// Styles 1..6: the drawn sides that follow each other (clockwise from the
// top) form one connected band per BorderLines ring, each ring inset from
// the drawn edges; a band ends flush with the box where its neighbouring
// side is not drawn. A lone side is a straight band along its edge, two
// opposite sides two separate bands; all four sides give the closed rings.
// Styles 7..9: every drawn side is a broken line of its own (dashes as
// rectangles, dots as circles about as wide as the line).
std::vector<draw::Path> RectangleBorder(const ShapeBox& box, unsigned sides, int style,
                                        int width);

}  // namespace kartello::render
