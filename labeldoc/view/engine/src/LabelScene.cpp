/*
 * Paints a label document into a draw context and finds the frame under a point. DrawLabelScene is
 * the screen path: it shifts the origin by the scroll position, draws the canvas and page
 * outlines, then the frames, with the nonprinting areas and guides either below or above them. The
 * helpers it calls work in zoomed canvas pixels and rely on that origin being set first.
 * DrawPageFrames is a second path that puts the first page slot at the device origin and leaves
 * out the outlines, guides and selection.
 */
#include "labelview/LabelScene.h"

#include <algorithm>
#include <cmath>

#include "render/Outline.h"

namespace kartello::labelview {

using draw::Brush;
using draw::Path;
using draw::Pen;
using draw::Point;

namespace {

draw::Rect ToPixels(const Rect& r, draw::Scale s) {
  return {s.ToDevice(r.left), s.ToDevice(r.top), s.ToDevice(r.right), s.ToDevice(r.bottom)};
}

const render::ColorTable& Colors(CLabelsDoc& doc, const SceneOptions& o) {
  return o.colors ? *o.colors : doc.colors();
}

}  // namespace

// Builds the page outline in pixels, clockwise from the top left; a corner that is zero, negative
// or not finite gives a plain rectangle. A corner of 0.125 inch is 9 points, so at 100% rad is 9
// and k is 4.
Path PageShape(const draw::Rect& r, double cornerInches, draw::Scale scale) {
  Path path;
  const double radiusPoints = std::isfinite(cornerInches) && cornerInches > 0 ? cornerInches * 72 : 0;
  // The cap comes before the cast because a huge double doesn't fit an int32.
  int rad = scale.ToDevice(static_cast<std::int32_t>(std::min(radiusPoints, 10000.0)));
  // Half the shorter side is the limit, so that opposite arcs meet at most and never cross.
  rad = std::min({rad, r.Width() / 2, r.Height() / 2});
  if (rad <= 0) return path.AddRect(r);
  // k is measured from the sharp corner, not from the arc's centre, hence the small factor.
  const int k = static_cast<int>(rad * 0.4477);  // Bézier quarter circle: control at 1 − 0.5523
  const int L = r.left, T = r.top, R = r.right, B = r.bottom;
  path.MoveTo({L + rad, T}).LineTo({R - rad, T});
  path.CubicTo({R - k, T}, {R, T + k}, {R, T + rad}).LineTo({R, B - rad});
  path.CubicTo({R, B - k}, {R - k, B}, {R - rad, B}).LineTo({L + rad, B});
  path.CubicTo({L + k, B}, {L, B - k}, {L, B - rad}).LineTo({L, T + rad});
  path.CubicTo({L, T + k}, {L + k, T}, {L + rad, T}).Close();
  return path;
}

void DrawCanvasAndPages(CLabelsDoc& doc, draw::DrawContext& dc, const SceneOptions& o) {
  const draw::Scale s = ScaleOf(o.zoom);
  dc.SetPen({draw::kBlack, 1, draw::PenStyle::Null});
  dc.SetBrush(Brush::Solid(draw::kWhite));
  // The origin is already moved by the scroll position, so the visible window starts at o.scroll
  // in these coordinates; filling from (0, 0) would miss part of a scrolled view.
  dc.FillRect({o.scroll.x, o.scroll.y, o.scroll.x + o.client.width, o.scroll.y + o.client.height});
  dc.SetPen({draw::kBlack, 1});
  dc.SetBrush(Brush::Null());
  dc.Rectangle({0, 0, s.ToDevice(doc.layout().canvasWidth), s.ToDevice(doc.layout().canvasHeight)});

  const double corner = doc.labelType().corner;
  const bool rounded = std::isfinite(corner) && corner > 0;
  draw::Rect last;
  bool any = false;
  for (const auto& slot : doc.currPage().pageSlots) {
    if (slot.Empty()) continue;
    const draw::Rect r = ToPixels(slot.rect, s);
    dc.SetPen({draw::kBlack, 2});
    dc.SetBrush(Brush::Null());
    if (rounded) {
      dc.StrokePath(PageShape(r, corner, s));
    } else {
      // The outline lies just outside the page so that nothing drawn on the
      // page covers it.
      dc.Rectangle({r.left - 2, r.top - 2, r.right + 2, r.bottom + 2});
      dc.MoveTo({r.left + 1, r.bottom + 2});  // shadow along the bottom
      dc.LineTo({r.right + 2, r.bottom + 2});
    }
    last = r;
    any = true;
  }
  // `last` is the last slot that isn't empty, so with two pages side by side only the second gets
  // the right-hand shadow, while the bottom shadow is drawn for both.
  if (any && !rounded) {  // and along the right edge of the last page
    dc.MoveTo({last.right + 2, last.top + 1});
    dc.LineTo({last.right + 2, last.bottom + 2});
  }
}

void DrawNonprintingAreas(CLabelsDoc& doc, draw::DrawContext& dc, const SceneOptions& o) {
  if (!o.showNonprinting) return;
  const auto& slot = doc.currPage().pageSlots[0];
  if (slot.Empty()) return;
  const draw::Scale s = ScaleOf(o.zoom);
  const DocLayout& d = doc.layout();
  const Rect page = slot.rect;
  // The margins are stored in the order left, top, right, bottom and are taken off in document
  // units, before scaling.
  const Rect printable{page.left + d.margins[0], page.top + d.margins[1], page.right - d.margins[2],
                       page.bottom - d.margins[3]};
  Path area = PageShape(ToPixels(page, s), doc.labelType().corner, s);
  // Under the alternate rule a point inside both outlines counts as outside, so the printable
  // rectangle stays a hole and only the band around it is grey. If the margins leave no printable
  // area, the whole page is filled.
  if (!printable.Empty()) area.Append(render::ReversePath(Path().AddRect(ToPixels(printable, s))));
  dc.SetPen({draw::kBlack, 1, draw::PenStyle::Null});
  dc.SetBrush(Brush::Solid({192, 192, 192}));
  dc.FillPath(area, draw::FillRule::Alternate);
}

void DrawGuides(CLabelsDoc& doc, draw::DrawContext& dc, const SceneOptions& o) {
  if (!o.showGuides) return;
  const draw::Scale s = ScaleOf(o.zoom);
  const draw::Color color = draw::Color::FromValue(static_cast<std::uint32_t>(doc.prefs()[DocPrefs::kGuideColor]));
  dc.SetPen({color, 1});
  for (const auto& slot : doc.currPage().pageSlots) {
    if (slot.Empty()) continue;
    const Rect& r = slot.rect;
    for (const Guide& g : slot.guides) {
      if (g.orientation == 1) {
        // The guide's position is relative to the page, so the page edge is added first and the
        // sum is scaled once; scaling the two parts separately could round to a neighbouring
        // pixel.
        const int x = s.ToDevice(r.left + g.position);
        dc.MoveTo({x, s.ToDevice(r.top)});
        dc.LineTo({x, s.ToDevice(r.bottom) - 1});
      } else if (g.orientation == 2) {
        const int y = s.ToDevice(r.top + g.position);
        dc.MoveTo({s.ToDevice(r.left), y});
        dc.LineTo({s.ToDevice(r.right) - 1, y});
      }
    }
  }
}

void DrawLabelScene(CLabelsDoc& doc, draw::DrawContext& dc, const SceneOptions& o) {
  dc.Save();
  dc.SetOrigin({-o.scroll.x, -o.scroll.y});
  dc.SetScale(ScaleOf(o.zoom));
  DrawCanvasAndPages(doc, dc, o);
  const bool guidesInBack = doc.prefs()[DocPrefs::kGuidesInBack] != 0;
  // Painting order decides what covers what: drawn here, the grey areas and guides lie under the
  // frames; drawn after the loop, they lie over them.
  if (guidesInBack) {
    DrawNonprintingAreas(doc, dc, o);
    DrawGuides(doc, dc, o);
  }
  render::DrawOptions fo;
  fo.scale = ScaleOf(o.zoom);
  fo.thickenHairlines = o.showGuides;
  fo.content = o.content;
  for (FrameObject* f : doc.currPage().displayList.frames()) render::DrawFrame(*f, dc, Colors(doc, o), fo);
  if (!guidesInBack) {
    DrawNonprintingAreas(doc, dc, o);
    DrawGuides(doc, dc, o);
  }
  // Groups are not in the display list; a selected group shows its outline.
  for (FrameObject* g : doc.currPage().groupList.frames()) render::DrawFrameSelection(*g, dc, fo);
  dc.Restore();
}

FrameObject* FrameAt(CLabelsDoc& doc, draw::Point canvasPixel, draw::Scale scale) {
  const auto& frames = doc.currPage().displayList.frames();
  // Frames are painted from first to last, so the search runs backwards and the first hit is the
  // topmost frame. Invisible frames are skipped and let the click through to the one below.
  for (auto it = frames.rbegin(); it != frames.rend(); ++it)
    if ((*it)->visible && render::HitTestFrame(**it, canvasPixel, scale)) return *it;
  return nullptr;
}

// Returns how many frames were drawn; 0 means either an empty first slot or no frame that passes
// ShouldDraw.
int DrawPageFrames(CLabelsDoc& doc, draw::DrawContext& dc, draw::Scale scale, const render::ColorTable& colors,
                   const render::ContentDrawer& content, bool printing) {
  const auto& slot = doc.currPage().pageSlots[0];
  if (slot.Empty()) return 0;
  dc.Save();
  // Moves the page's top left corner to device (0, 0), since frame positions are counted from the
  // canvas corner.
  dc.SetOrigin({-scale.ToDevice(slot.rect.left), -scale.ToDevice(slot.rect.top)});
  dc.SetScale(scale);
  render::DrawOptions fo;
  fo.scale = scale;
  fo.selection = false;
  fo.printing = printing;
  fo.content = content;
  int drawn = 0;
  for (FrameObject* f : doc.currPage().displayList.frames()) {
    // The same options go to this test and to DrawFrame, so the count follows the printing
    // setting.
    if (!render::ShouldDraw(*f, fo)) continue;
    render::DrawFrame(*f, dc, colors, fo);
    ++drawn;
  }
  dc.Restore();
  return drawn;
}

}  // namespace kartello::labelview
