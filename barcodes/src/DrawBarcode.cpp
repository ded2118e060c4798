#include "barcodes/DrawBarcode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kartello::barcode {

const draw::FontMetrics& ContextTextMetrics::At(int size, const char* face) {
  draw::FontSpec saved = dc_.GetFont();
  draw::FontSpec font = saved;
  if (face) font = draw::FontSpec{face};
  font.height = size;
  font.angle = 0;
  dc_.SetFont(font);
  metrics_ = dc_.GetFontMetrics();
  dc_.SetFont(saved);
  return metrics_;
}

double ContextTextMetrics::AverageWidth(int size) { return At(size).averageWidth; }
double ContextTextMetrics::Ascent(int size) { return At(size).ascent; }
double ContextTextMetrics::TextWidth(std::string_view text, int size) {
  return static_cast<double>(At(size).TextWidth(text));
}
double ContextTextMetrics::ArialTextWidth(std::string_view text, int size) {
  return static_cast<double>(At(size, "Arial").TextWidth(text));
}

namespace {

// Places symbol coordinates on the device: moved to the origin plus the
// quiet margin, then turned counter-clockwise about the rotation centre.
class Placement {
 public:
  Placement(const BarcodeSpec& spec, std::int32_t quiet)
      : x0_(static_cast<double>(spec.originX) + quiet),
        y0_(static_cast<double>(spec.originY) + quiet),
        cx_(spec.centreX),
        cy_(spec.centreY) {
    double radians = spec.angle * std::numbers::pi / 180;
    rotated_ = std::fmod(spec.angle, 360.0) != 0;
    cos_ = std::cos(radians);
    sin_ = std::sin(radians);
  }

  bool Rotated() const { return rotated_; }

  draw::Point operator()(double x, double y) const {
    x += x0_;
    y += y0_;
    if (rotated_) {
      double dx = x - cx_, dy = y - cy_;
      x = cx_ + dx * cos_ + dy * sin_;
      y = cy_ - dx * sin_ + dy * cos_;
    }
    return {Device(x), Device(y)};
  }

 private:
  static std::int32_t Device(double v) {
    constexpr double kLimit = 2.0e9;
    return static_cast<std::int32_t>(std::floor(std::clamp(v, -kLimit, kLimit)));
  }
  double x0_, y0_, cx_, cy_;
  double cos_ = 1, sin_ = 0;
  bool rotated_ = false;
};

// boxWidth: the symbol's width, whose last whole device unit is the last
// one the bounds hold.
void DrawBar(draw::DrawContext& dc, const Placement& at, const BarRect& bar, draw::Color textColor,
             double boxWidth) {
  if (!(bar.height > 0)) return;
  draw::Point topLeft = at(bar.x, bar.y);
  draw::Point bottomRight = at(bar.x + bar.width, bar.y + bar.height);
  // Whole device units: a bar that comes out one unit wide (or less) is a
  // line in the text colour, so that thin bars never vanish.
  draw::Point a = at(bar.x, 0), b = at(bar.x + bar.width, 0);
  double wide = std::hypot(b.x - a.x, b.y - a.y);
  if (wide <= 1) {
    // On the unit a fill would paint, even for a sliver after the last
    // whole unit of the symbol; the line paints its end point, so it stops
    // one unit short of the bar's bottom as a fill does.
    dc.SetPen(draw::Pen{textColor, 1});
    double x = bar.x;
    if (boxWidth >= 1) x = std::min(x, std::floor(boxWidth) - 1);
    dc.MoveTo(at(x, bar.y));
    dc.LineTo(at(x, std::max(bar.y, bar.y + bar.height - 1)));
    return;
  }
  if (!at.Rotated()) {
    dc.FillRect(draw::Rect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
    return;
  }
  draw::Path path;
  path.AddPolygon({topLeft, at(bar.x + bar.width, bar.y), bottomRight, at(bar.x, bar.y + bar.height)});
  dc.FillPath(path);
}

void DrawText(draw::DrawContext& dc, const Placement& at, const TextItem& text, double angle) {
  draw::FontSpec font = dc.GetFont();
  font.height = text.size;
  font.angle = angle;
  dc.SetFont(font);
  dc.TextOut(at(text.x, text.bottom), text.text);
}

}  // namespace

bool DrawBarcode(draw::DrawContext& dc, const BarcodeSpec& stored, int zoomNum, int zoomDen,
                 draw::Color textColor) {
  const BarcodeSpec spec = ClampBarcodeSpec(stored);
  ContextTextMetrics metrics(dc);
  // Turned bars cannot follow the grid; upright ones always can.
  const bool upright = std::fmod(spec.angle, 360.0) == 0;
  const BarcodeGeometry g = LayoutBarcode(spec, zoomNum, zoomDen, metrics, upright);
  const Placement at(spec, g.quiet);

  dc.Save();
  dc.SetBackgroundMode(draw::BackgroundMode::Transparent);
  dc.SetTextAlign(draw::kAlignLeft | draw::kAlignBottom);
  if (g.Placeholder()) {
    // Along the inside of the bounds: a line paints both of its ends.
    const double q = g.quiet;
    const double l = -q, t = -q, r = std::floor(g.width) + q - 1, b = std::floor(g.height) + q - 1;
    dc.SetPen(draw::Pen{textColor, 1});
    dc.Polyline({at(l, t), at(r, t), at(r, b), at(l, b), at(l, t)});
  } else {
    // Bars with the caller's brush; the brush is not changed by thin bars.
    for (const BarRect& bar : g.bars) DrawBar(dc, at, bar, textColor, g.width);
    for (const BarRect& bar : g.bearers) DrawBar(dc, at, bar, textColor, g.width);
  }
  for (const TextItem& text : g.texts) DrawText(dc, at, text, spec.angle);
  dc.Restore();
  return !g.Placeholder();
}

draw::Rect BarcodeBounds(draw::DrawContext& dc, BarcodeSpec& spec, int zoomNum, int zoomDen) {
  ContextTextMetrics metrics(dc);
  BarcodeGeometry g = LayoutBarcode(spec, zoomNum, zoomDen, metrics);
  spec.bounds = g.bounds;
  return draw::Rect{g.bounds[0], g.bounds[1], g.bounds[2], g.bounds[3]};
}

}  // namespace kartello::barcode
