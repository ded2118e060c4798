/*
 * Draws page frames on a device and tells whether a point hits a frame or one of its handles.
 * DrawFrame runs the steps in order: fill, content, border, then selection marks, working from the
 * frame's box scaled to device units. ShapeOfKind reduces the frame kind to a few shapes, and that
 * choice picks the outline for filling, clipping and hit testing as well as the way DrawBorder
 * builds the line. Raster operation, brush and pen live in the shared draw context, so the fill
 * and line steps put the raster operation back to Copy for whatever is drawn next.
 */
#include "render/FrameDraw.h"

#include <cmath>
#include <cstdlib>

#include "render/BorderLines.h"
#include "render/LineShape.h"
#include "render/Patterns.h"
#include "render/RotatedContent.h"
#include "render/SideBorder.h"

namespace kartello::render {

using draw::Brush;
using draw::Color;
using draw::DrawContext;
using draw::Path;
using draw::Point;
using draw::RasterOp;

namespace {

constexpr int kClearBackground = 255;

double SafeAngle(float a) { return std::isfinite(a) ? static_cast<double>(a) : 0.0; }

LineSpec DeviceLine(const FrameObject& f, draw::Scale scale, int extraWidth = 0) {
  const FrameBox& b = f.box();
  LineSpec spec;
  spec.first = {scale.ToDevice(b.x), scale.ToDevice(b.y)};
  spec.second = {spec.first.x + scale.ToDevice(b.width), spec.first.y + scale.ToDevice(b.height)};
  spec.width = DeviceLineWidth(b, scale) + extraWidth;
  if (spec.width < 1) spec.width = 1;
  spec.style = (b.lineStyle >= 1 && b.lineStyle <= 9) ? b.lineStyle : 1;
  // For a line frame the sides byte holds the two cap numbers instead of border sides: 0x25 gives
  // cap 2 at the first end and cap 5 at the second.
  spec.firstCap = (b.sides >> 4) & 15;
  spec.secondCap = b.sides & 15;
  return spec;
}

// The fill shape of box-like frames.
Path FillOutline(FrameShape shape, const ShapeBox& box) {
  switch (shape) {
    case FrameShape::Rectangle: return RectangleOutline(box);
    case FrameShape::RoundRect: return RoundRectOutline(box);
    case FrameShape::Ellipse: return EllipseOutline(box);
    case FrameShape::Curve: return CurveFillOutline(box);
    default: return {};
  }
}

draw::PenStyle BrokenPenStyle(int style) {
  return style == 9 ? draw::PenStyle::Dot : draw::PenStyle::Dash;
}

// The border of a frame in its style, filled or stroked with what is
// selected (brush and 1-pixel pen of the line colour).
void DrawBorder(const FrameObject& f, DrawContext& dc, const ShapeBox& box, FrameShape shape,
                int style, int width, Color color, draw::Scale scale) {
  switch (shape) {
    case FrameShape::Rectangle:
      for (const Path& p : RectangleBorder(box, f.box().sides, style, width)) dc.FillPath(p);
      return;
    case FrameShape::RoundRect:
    case FrameShape::Ellipse: {
      const BoxShape bs = shape == FrameShape::Ellipse ? BoxShape::Ellipse : BoxShape::RoundRect;
      if (IsBrokenStyle(style)) {
        // A broken round border is one thick stroke along its middle, so the outline moves in by
        // half the width: a 6-pixel line runs 3 pixels inside the edge. This replaces the pen and
        // brush the caller selected, so anything drawn afterwards must select its own.
        dc.SetPen({color, width, BrokenPenStyle(style)});
        dc.SetBrush(Brush::Null());
        dc.StrokePath(BoxOutline(bs, InsetBox(box, width / 2)));
        return;
      }
      BorderRing rings[3];
      const int n = BorderRings(style, width, rings);
      for (int i = 0; i < n; ++i) {
        RingOutline ring = RingPath(bs, box, rings[i].inset, rings[i].width);
        // A one-pixel ring comes back as a path for the pen, a wider one as an area for the brush,
        // which is why both must be selected in the line colour.
        if (ring.stroke) dc.StrokePath(ring.path); else dc.FillPath(ring.path);
      }
      return;
    }
    case FrameShape::Curve:
      dc.SetPen({color, width, IsBrokenStyle(style) ? BrokenPenStyle(style) : draw::PenStyle::Solid});
      dc.StrokePath(CurveOutline(box));
      return;
    case FrameShape::Line: {
      LineSpec spec = DeviceLine(f, scale);
      // DeviceLine worked out width and style from the frame again; the passed values win, since
      // DrawFrameLine may have thickened a hairline to 2 or may want solid style 1 under the real
      // line.
      spec.width = width;
      spec.style = style;
      LineShape line = BuildLine(spec);
      if (line.isHairline) {
        dc.StrokePath(line.hairline);
      } else {
        for (const Path& p : line.body) dc.FillPath(p);
      }
      if (!line.secondCap.IsEmpty()) dc.FillPath(line.secondCap);
      if (!line.firstCap.IsEmpty()) dc.FillPath(line.firstCap);
      return;
    }
    case FrameShape::Group: return;
  }
}

}  // namespace

ShapeBox DeviceBox(const FrameBox& box, draw::Scale scale) {
  ShapeBox out;
  out.x = scale.ToDevice(box.x);
  out.y = scale.ToDevice(box.y);
  out.width = scale.ToDevice(box.width);
  out.height = scale.ToDevice(box.height);
  out.angle = SafeAngle(box.angle);
  return out;
}

// Zero or less means no border, while a positive width never falls below one pixel, however small
// the scale.
int DeviceLineWidth(const FrameBox& box, draw::Scale scale) {
  if (box.lineWidth <= 0) return 0;
  const int w = scale.ToDevice(box.lineWidth);
  return w < 1 ? 1 : w;
}

FrameShape ShapeOfKind(int kind) {
  switch (kind) {
    case kRoundRectFrame: return FrameShape::RoundRect;
    case kEllipseFrame: return FrameShape::Ellipse;
    case kLineFrame: return FrameShape::Line;
    case kCurveFrame: return FrameShape::Curve;
    case kGroupFrame: return FrameShape::Group;
    default: return FrameShape::Rectangle;
  }
}

bool HasTurnedTextContent(int kind) {
  return kind == kTextFrame || kind == kBarcodeFrame || kind == kCounterFrame ||
         kind == kQuickAddressFrame || kind == kFieldFrame;
}

static bool HasContent(int kind) {
  return HasTurnedTextContent(kind) || kind == kPictureFrame || kind == kFieldPictureFrame;
}

Path FrameOutline(const FrameObject& frame, draw::Scale scale) {
  const FrameShape shape = ShapeOfKind(frame.kind());
  // The extra 4 pixels give thin lines a wider target: a 1-pixel line is hit as if it were 5 wide.
  // DrawFrame clips to this same outline.
  if (shape == FrameShape::Line) return LineOutline(DeviceLine(frame, scale, 4));
  const ShapeBox box = DeviceBox(frame.box(), scale);
  if (shape == FrameShape::Curve) return CurveFillOutline(box);
  // FillOutline would return an empty path for a group, so its box is used here to keep groups
  // clickable.
  if (shape == FrameShape::Group) return RectangleOutline(box);
  return FillOutline(shape, box);
}

bool HitTestFrame(const FrameObject& frame, Point p, draw::Scale scale) {
  if (!frame.selectable) return false;
  const FrameShape shape = ShapeOfKind(frame.kind());
  const ShapeBox box = DeviceBox(frame.box(), scale);
  if ((shape == FrameShape::Rectangle || shape == FrameShape::Group) && box.IsUpright())
    return draw::Rect{box.x, box.y, box.x + box.width, box.y + box.height}.Contains(p);
  return draw::PathContains(FrameOutline(frame, scale), p);
}

bool OffersHandles(const FrameObject& frame) {
  return !frame.locked && frame.selectable && frame.resizable && !frame.InGroup() &&
         frame.kind() != kGroupFrame;
}

int HandleCount(const FrameObject& frame) {
  if (!OffersHandles(frame)) return 0;
  // HandlePoints returns eight entries, so a larger count would index past them.
  return frame.handleCount > 8 ? 8 : frame.handleCount;
}

std::array<Point, 8> HandlePoints(const FrameObject& frame, draw::Scale scale) {
  // A line fills only entries 0 and 1 and leaves the others at zero. For other frames 0 to 3 are
  // the corners in BoxCorners order and 4 to 7 the middles of the edges that start at those
  // corners, so entry 7 lies between corner 3 and corner 0.
  std::array<Point, 8> h{};
  if (frame.kind() == kLineFrame) {
    const LineSpec spec = DeviceLine(frame, scale);
    h[0] = spec.first;
    h[1] = spec.second;
    return h;
  }
  const auto c = BoxCorners(DeviceBox(frame.box(), scale));
  for (int i = 0; i < 4; ++i) {
    h[static_cast<std::size_t>(i)] = c[static_cast<std::size_t>(i)];
    const Point a = c[static_cast<std::size_t>(i)];
    const Point b = c[static_cast<std::size_t>((i + 1) % 4)];
    h[static_cast<std::size_t>(4 + i)] = {a.x + (b.x - a.x) / 2, a.y + (b.y - a.y) / 2};
  }
  return h;
}

draw::Rect HandleRect(Point p) { return {p.x - 2, p.y - 2, p.x + 2, p.y + 2}; }

// Returns a handle's number counted from 1, or 0 for none. The target is the drawn square grown by
// 2 pixels on each side, so a handle at x = 100 reaches from 96 to 104; where targets overlap, the
// lowest number wins.
int HitHandle(const FrameObject& frame, Point p, draw::Scale scale) {
  const int n = HandleCount(frame);
  const auto pts = HandlePoints(frame, scale);
  for (int i = 0; i < n; ++i) {
    const draw::Rect r = HandleRect(pts[static_cast<std::size_t>(i)]);
    if (draw::Rect{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2}.Contains(p)) return i + 1;
  }
  return 0;
}

bool ShouldDraw(const FrameObject& frame, const DrawOptions& options) {
  if (!frame.visible) return false;
  return !options.printing || frame.printable;
}

void DrawFrameFill(const FrameObject& f, DrawContext& dc, const ColorTable& colors,
                   const DrawOptions& o) {
  const FrameShape shape = ShapeOfKind(f.kind());
  if (shape == FrameShape::Line || shape == FrameShape::Group) return;
  const ShapeBox box = DeviceBox(f.box(), o.scale);
  const Path outline = FillOutline(shape, box);
  if (outline.IsEmpty()) return;
  const Color fill = ShadeColor(colors, f.fillColor, f.fillShade);
  dc.SetPen({draw::kBlack, 1, draw::PenStyle::Null});
  // While dragging, the shape is combined by NotXor, so painting it a second time at the same spot
  // brings the old pixels back; the background is skipped.
  if (o.dragging) {
    if (auto brush = PatternBrush(f.fillPattern, fill, draw::kWhite)) dc.SetBrush(*brush);
    dc.SetRasterOp(RasterOp::NotXor);
    dc.FillPath(outline);
    dc.SetRasterOp(RasterOp::Copy);
    return;
  }
  const bool background = f.backgroundColor != kClearBackground;
  const Color bg = background ? ShadeColor(colors, f.backgroundColor, 100) : draw::kWhite;
  if (background) {
    dc.SetRasterOp(RasterOp::Copy);
    if (o.printing) {
      dc.SetBrush(Brush::Solid(draw::kWhite));
      dc.FillPath(outline);
    }
    dc.SetBrush(Brush::Solid(bg));
    dc.FillPath(outline);
  }
  // The colour numbers are compared, not the shades; with both at 255 nothing is painted at all.
  if (f.backgroundColor != f.fillColor && f.fillPattern != kHollowPattern) {
    auto brush = PatternBrush(f.fillPattern, fill, bg);
    if (!brush) return;  // no such pattern: nothing new to paint with
    dc.SetBrush(*brush);
    dc.SetBackgroundMode(background ? draw::BackgroundMode::Opaque
                                    : draw::BackgroundMode::Transparent);
    // Mask combines the brush with the pixels already there, so white parts of the pattern leave
    // them unchanged and a frame without background stays see-through. printMode3 overwrites
    // instead.
    dc.SetRasterOp(background || o.printMode3 ? RasterOp::Copy : RasterOp::Mask);
    dc.FillPath(outline);
    dc.SetRasterOp(RasterOp::Copy);
  }
}

void DrawFrameContent(const FrameObject& f, DrawContext& dc, const ColorTable& colors,
                      const DrawOptions& o) {
  if (!HasContent(f.kind()) || !o.content) return;
  const Color c = ShadeColor(colors, f.contentColor & 0xFF, f.contentShade);
  dc.SetTextColor(c);
  if (auto brush = PatternBrush(f.contentPattern, c, draw::kWhite)) dc.SetBrush(*brush);
  const ShapeBox box = DeviceBox(f.box(), o.scale);
  if (HasTurnedTextContent(f.kind())) {
    if (o.rotatedCache) {
      o.rotatedCache->Draw(f, dc, box, colors, o);
    } else {
      RotatedContentCache once;
      once.Draw(f, dc, box, colors, o);
    }
    return;
  }
  o.content(f, dc, box, colors);
}

void DrawFrameLine(const FrameObject& f, DrawContext& dc, const ColorTable& colors,
                   const DrawOptions& o) {
  const FrameShape shape = ShapeOfKind(f.kind());
  if (shape == FrameShape::Group) return;
  const bool background = f.backgroundColor != kClearBackground;
  if (f.linePattern == kHollowPattern && !background) return;
  int width = DeviceLineWidth(f.box(), o.scale);
  if (width <= 0) return;
  if (o.thickenHairlines && !o.printing && width == 1 && o.scale.Percent() > 50) width = 2;
  const int style = f.box().lineStyle;
  if (style < 1 || style > 9) return;  // no such style: no line
  const ShapeBox box = DeviceBox(f.box(), o.scale);

  dc.SetRasterOp(o.dragging ? RasterOp::NotXor : background ? RasterOp::Copy : RasterOp::Mask);
  dc.SetBackgroundMode(draw::BackgroundMode::Transparent);
  // With a background, a solid white line of the full width goes down first, so gaps between
  // dashes or between the parts of a multiple line show white instead of the frame's fill.
  if (background || o.dragging) {
    dc.SetBrush(Brush::Solid(draw::kWhite));
    dc.SetPen({draw::kWhite, 1});
    DrawBorder(f, dc, box, shape, 1, width, draw::kWhite, o.scale);
  }
  const Color color = ShadeColor(colors, f.lineColor, f.lineShade);
  if (auto brush = PatternBrush(f.linePattern, color, draw::kWhite)) dc.SetBrush(*brush);
  dc.SetPen({color, 1});
  DrawBorder(f, dc, box, shape, style, width, color, o.scale);
  dc.SetRasterOp(RasterOp::Copy);
}

void DrawFrameSelection(const FrameObject& f, DrawContext& dc, const DrawOptions& o) {
  if (!o.selection || o.printing || !f.selected) return;
  dc.Save();
  // NotXor with black inverts what is there, so the marks show on light and dark frames alike and
  // drawing them twice removes them.
  dc.SetRasterOp(RasterOp::NotXor);
  dc.SetPen({draw::kBlack, 1, draw::PenStyle::Null});
  const int handles = HandleCount(f);
  if (handles == 0) {
    // Groups and frames without handles: a 1-pixel checkerboard outline.
    const draw::Rect r = BoundingRect(DeviceBox(f.box(), o.scale));
    Path ring;
    ring.AddRect(r);
    // The inner rectangle runs the opposite way, which leaves it as a hole, so only the one-pixel
    // rim is painted.
    ring.Append(ReversePath(Path().AddRect({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1})));
    dc.SetBrush(Brush::Patterned(CheckerboardPattern(), draw::kBlack, draw::kWhite));
    dc.FillPath(ring);
  } else {
    dc.SetBrush(Brush::Solid(draw::kBlack));
    const auto pts = HandlePoints(f, o.scale);
    for (int i = 0; i < handles; ++i) dc.FillRect(HandleRect(pts[static_cast<std::size_t>(i)]));
  }
  dc.Restore();
}

void DrawFrame(const FrameObject& f, DrawContext& dc, const ColorTable& colors,
               const DrawOptions& o) {
  if (!ShouldDraw(f, o)) return;
  dc.Save();
  if (o.clip) {
    const Path outline = FrameOutline(f, o.scale);
    // An empty outline would clip everything away, so clipping is skipped for it.
    if (!outline.IsEmpty()) dc.IntersectClip(outline);
  }
  DrawFrameFill(f, dc, colors, o);
  DrawFrameContent(f, dc, colors, o);
  DrawFrameLine(f, dc, colors, o);
  dc.Restore();
  // Drawn after Restore: handles reach 2 pixels beyond the corner points, and the clip would cut
  // them off.
  DrawFrameSelection(f, dc, o);
}

}  // namespace kartello::render
