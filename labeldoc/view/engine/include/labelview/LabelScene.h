#pragma once

#include "labeldoc/CLabelsDoc.h"
#include "labelview/ViewMath.h"
#include "platform/draw/DrawContext.h"
#include "render/ColorTable.h"
#include "render/FrameDraw.h"

// What the label view paints, in order, on any DrawContext: the canvas, the
// displayed pages with their outline (rounded or with a shadow), nonprinting
// areas and guides behind or in front of the frames, and the frames back to
// front. The same frame drawing serves the window, batch rendering and printing.
namespace kartello::labelview {

struct SceneOptions {
  Zoom zoom{kZoom100, 1, 1};
  draw::Point scroll;   // view pixels
  Size client;          // the area filled white first
  bool showGuides = true;
  bool showNonprinting = false;
  const render::ColorTable* colors = nullptr;  // the document's when null
  render::ContentDrawer content;               // text, bars, pictures
};

void DrawLabelScene(CLabelsDoc& doc, draw::DrawContext& dc, const SceneOptions& options);

// Steps of the scene, for callers that draw parts of it.
void DrawCanvasAndPages(CLabelsDoc& doc, draw::DrawContext& dc, const SceneOptions& options);
void DrawNonprintingAreas(CLabelsDoc& doc, draw::DrawContext& dc, const SceneOptions& options);
void DrawGuides(CLabelsDoc& doc, draw::DrawContext& dc, const SceneOptions& options);

// The frames of the displayed page in slot 0 without screen-only marks,
// placed so that the page's top-left corner is at the device origin; when
// printing, frames that are not printable stay out. Returns how many frames
// were drawn.
int DrawPageFrames(CLabelsDoc& doc, draw::DrawContext& dc, draw::Scale scale, const render::ColorTable& colors,
                   const render::ContentDrawer& content = {}, bool printing = false);

// The frontmost frame of the display list that a canvas pixel (at the
// zoom, unscrolled) hits; nullptr for none.
FrameObject* FrameAt(CLabelsDoc& doc, draw::Point canvasPixel, draw::Scale scale);

// The page shape in view pixels: the rectangle, or with rounded corners of
// radius r × 72 points when the label type has a corner radius r (inches).
draw::Path PageShape(const draw::Rect& pagePixels, double cornerInches, draw::Scale scale);

}  // namespace kartello::labelview
