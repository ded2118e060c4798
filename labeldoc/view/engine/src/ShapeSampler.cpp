#include "labelview/ShapeSampler.h"

#include "labeldoc/CLabelsDoc.h"
#include "labelview/Guides.h"

namespace kartello::labelview {

namespace {

struct Spec {
  int kind;
  int x, y, w, h;  // in 1/12 of the page's width and height
  float angle;
  int lineWidth, lineStyle, sides;
  int lineColor, lineShade, fillColor, fillShade, background, linePattern, fillPattern;
  bool selected;
};

}  // namespace

int BuildShapeSampler(CLabelsDoc& doc) {
  if (!doc.currPage().Showing()) return 0;
  const Rect page = doc.currPage().pageSlots[0].rect;
  const int pw = page.right - page.left, ph = page.bottom - page.top;
  static const Spec kSpecs[] = {
      // Rectangle: double border over a checkerboard of dark blue on yellow.
      {kRectangleFrame, 1, 1, 3, 4, 0, 6, 2, 255, 15, 100, 5, 100, 1, 0, 12, false},
      // Rounded rectangle: triple border, red at half shade.
      {kRoundRectFrame, 5, 1, 3, 4, 0, 10, 5, 255, 5, 100, 3, 50, 0, 0, 0, false},
      // Ellipse: thin-thick border, cross hatch in dark green.
      {kEllipseFrame, 9, 1, 3, 4, 0, 8, 3, 255, 9, 100, 9, 100, 255, 0, 6, false},
      // Turned rectangle: long dashes, a bitmap pattern in orange.
      {kRectangleFrame, 2, 10, 3, 3, 30, 3, 7, 255, 14, 100, 2, 100, 0, 0, 20, true},
      // Plain frame: dots, top and left sides only.
      {kPlainFrame, 5, 6, 3, 3, 0, 3, 9, 8 | 1, 6, 100, 7, 40, 0, 0, 0, false},
      // Curve: dashes.
      {kCurveFrame, 9, 6, 2, 4, 0, 3, 8, 255, 10, 100, 11, 30, 255, 0, 1, false},
      // Line with an arrowhead and a notched tail.
      {kLineFrame, 5, 10, 6, -1, 0, 4, 1, 0x42, 15, 100, 0, 100, 0, 0, 0, false},
  };
  int placed = 0;
  for (const Spec& s : kSpecs) {
    FrameObject* f = doc.NewFrame(s.kind);
    if (!f) break;
    FrameBox b;
    b.x = page.left + s.x * pw / 12;
    b.y = page.top + s.y * ph / 12;
    b.width = static_cast<std::int16_t>(s.w * pw / 12);
    b.height = static_cast<std::int16_t>(s.h * ph / 12);
    b.angle = s.angle;
    b.lineWidth = static_cast<std::int16_t>(s.lineWidth);
    b.lineStyle = static_cast<std::int16_t>(s.lineStyle);
    b.sides = static_cast<std::uint8_t>(s.sides);
    f->SetBox(b);
    f->lineColor = static_cast<std::uint8_t>(s.lineColor);
    f->lineShade = static_cast<std::uint8_t>(s.lineShade);
    f->fillColor = static_cast<std::uint8_t>(s.fillColor);
    f->fillShade = static_cast<std::uint8_t>(s.fillShade);
    f->backgroundColor = static_cast<std::uint8_t>(s.background);
    f->linePattern = static_cast<std::uint8_t>(s.linePattern);
    f->fillPattern = static_cast<std::uint8_t>(s.fillPattern);
    f->selected = s.selected ? 1 : 0;
    ++placed;
  }
  auto& guides = doc.currPage().pageSlots[0].guides;
  AddGuide(guides, kVerticalGuide, static_cast<std::int16_t>(pw / 12));
  AddGuide(guides, kVerticalGuide, static_cast<std::int16_t>(pw / 2));
  AddGuide(guides, kHorizontalGuide, static_cast<std::int16_t>(ph / 12));
  AddGuide(guides, kHorizontalGuide, static_cast<std::int16_t>(ph * 9 / 12));
  return placed;
}

}  // namespace kartello::labelview
