#pragma once

#include "objects/FrameObject.h"
#include "platform/draw/DrawContext.h"
#include "render/ColorTable.h"
#include "render/FrameDraw.h"

// Turned text content: text is never drawn turned directly. It is drawn
// upright into an off-screen bitmap of the frame's upright device box, the
// bitmap is turned with the frame and painted into the frame's bounding
// rectangle, clipped to its outline.
namespace kartello::render {

// The background the content is drawn on in the off-screen bitmap.
struct TurnedBackground {
  draw::Color color = draw::kWhite;
  // See-through fills: white is transparent when painting, and the
  // content's colour 0 is drawn as (255, 255, 254) so white text stays.
  bool seeThrough = true;
};
TurnedBackground TurnedContentBackground(const FrameObject& frame, const ColorTable& colors);

// The colour white text is drawn in on a see-through turned bitmap.
inline constexpr draw::Color kNearWhite{255, 255, 254};

// src turned by degrees (counter-clockwise, y downward) about its centre.
// The result is the upright rectangle around the turned picture (clamped
// like every bitmap); uncovered corners are white.
draw::Bitmap RotateBitmap(const draw::Bitmap& src, double degrees);

// One frame's turned content bitmap and the angle it was built for. Outside
// a drag it is rebuilt at every drawing; during a drag it is kept until the
// angle changes.
class RotatedContentCache {
 public:
  // Draws the frame's content through the bitmap when the frame is turned or
  // dragged (and not being edited), otherwise directly. Returns whether the
  // bitmap was used.
  bool Draw(const FrameObject& frame, draw::DrawContext& dc, const ShapeBox& box,
            const ColorTable& colors, const DrawOptions& options);

  bool HasBitmap() const { return !bitmap_.IsEmpty(); }
  double BuiltAngle() const { return angle_; }
  int BuildCount() const { return builds_; }
  const draw::Bitmap& bitmap() const { return bitmap_; }
  void Release();

 private:
  void Build(const FrameObject& frame, draw::DrawContext& dc, const ShapeBox& box,
             const ColorTable& colors, const DrawOptions& options);

  draw::Bitmap bitmap_;
  double angle_ = 0;
  bool builtForDrag_ = false;
  int builds_ = 0;
};

}  // namespace kartello::render
