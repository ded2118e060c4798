#pragma once

#include <array>
#include <functional>

#include "objects/FrameObject.h"
#include "platform/draw/DrawContext.h"
#include "render/ColorTable.h"
#include "render/Outline.h"

// The draw sequence of a frame on any device: visible/printable, clip, fill,
// content, line, selection and handles; the frame's outline for clipping and
// hit testing. Geometry is the frame's model box scaled to device units.
namespace kartello::render {

class RotatedContentCache;

// Draws a frame's content (text, bars, picture) upright or turned with the
// box given in device units. `colors` is the table to resolve colours with
// (the rotated-bitmap pipeline hands a modified copy).
using ContentDrawer = std::function<void(const FrameObject& frame, draw::DrawContext& dc,
                                         const ShapeBox& box, const ColorTable& colors)>;

struct DrawOptions {
  draw::Scale scale;           // points to device units
  bool printing = false;       // skip frames that are not printable, no screen marks
  bool printMode3 = false;     // clear-background patterns are copied, not masked
  bool dragging = false;       // feedback drawing with not-xor
  bool clip = false;           // clip every step to the frame's outline
  bool thickenHairlines = false;  // screen with "Show Guides": 1-pixel lines 2 wide above 50 %
  bool selection = true;       // draw selection feedback and handles
  bool editing = false;        // the Text tool edits this frame: content drawn directly
  ContentDrawer content;       // nothing when empty
  // Keeps the turned content bitmap between drawings (one per frame); when
  // null a temporary one is used.
  RotatedContentCache* rotatedCache = nullptr;
};

// The model box in device units; a non-zero line width never scales below 1.
ShapeBox DeviceBox(const FrameBox& box, draw::Scale scale);
int DeviceLineWidth(const FrameBox& box, draw::Scale scale);

// Which outline a frame kind draws with.
enum class FrameShape { Rectangle, RoundRect, Ellipse, Curve, Line, Group };
FrameShape ShapeOfKind(int kind);
// Kinds whose content is text-like and turns through the bitmap pipeline.
bool HasTurnedTextContent(int kind);

// The outline used for clipping, filling and hit testing, in device units.
// Lines use their drawn outline widened by 4 pixels so that thin lines can be hit.
draw::Path FrameOutline(const FrameObject& frame, draw::Scale scale);

// Whether a device point hits the frame: selectable frames only; upright
// rectangle-like frames by their rectangle, turned ones and ellipses, rounded
// rectangles, curves and lines by their outline.
bool HitTestFrame(const FrameObject& frame, draw::Point p, draw::Scale scale);

// Handles: 1 origin corner, 2..4 the other corners in order, 5..8 the edge
// midpoints; a line's handles 1 and 2 are its ends. None for locked,
// unselectable or unresizable frames and members of groups.
bool OffersHandles(const FrameObject& frame);
int HandleCount(const FrameObject& frame);  // 0..8
std::array<draw::Point, 8> HandlePoints(const FrameObject& frame, draw::Scale scale);
// The 4 × 4 square of a handle point.
draw::Rect HandleRect(draw::Point p);
// The first handle (1..8) within 4 pixels of p, 0 for none.
int HitHandle(const FrameObject& frame, draw::Point p, draw::Scale scale);

// Whether the frame is drawn at all on this device.
bool ShouldDraw(const FrameObject& frame, const DrawOptions& options);

// The whole sequence, and its steps on their own.
void DrawFrame(const FrameObject& frame, draw::DrawContext& dc, const ColorTable& colors,
               const DrawOptions& options);
void DrawFrameFill(const FrameObject& frame, draw::DrawContext& dc, const ColorTable& colors,
                   const DrawOptions& options);
void DrawFrameContent(const FrameObject& frame, draw::DrawContext& dc, const ColorTable& colors,
                      const DrawOptions& options);
void DrawFrameLine(const FrameObject& frame, draw::DrawContext& dc, const ColorTable& colors,
                   const DrawOptions& options);
void DrawFrameSelection(const FrameObject& frame, draw::DrawContext& dc, const DrawOptions& options);

}  // namespace kartello::render
