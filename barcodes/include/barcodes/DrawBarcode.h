#pragma once

#include "barcodes/BarcodeGeometry.h"
#include "barcodes/BarcodeSpec.h"
#include "platform/draw/DrawContext.h"

// The drawing stage: paints a barcode's geometry on a drawing context,
// rotated about the BarcodeSpec's rotation centre. The caller has set the BarcodeSpec's
// origin and rotation centre (device units) and selected the frame's font,
// brush and text colour.
namespace kartello::barcode {

// Measures with the context's current font at other heights; the font is
// put back after every question.
class ContextTextMetrics : public TextMetrics {
 public:
  explicit ContextTextMetrics(draw::DrawContext& dc) : dc_(dc) {}
  double AverageWidth(int size) override;
  double Ascent(int size) override;
  double TextWidth(std::string_view cp1252, int size) override;
  double ArialTextWidth(std::string_view cp1252, int size) override;

 private:
  const draw::FontMetrics& At(int size, const char* face = nullptr);
  draw::DrawContext& dc_;
  draw::FontMetrics metrics_;
};

// Draws the barcode, or the placeholder when its data cannot be encoded
// (then returns false). Works on a copy of spec: check characters and
// prefixes never reach the stored data. Bars are filled with the current
// brush; bars one device unit wide, and the placeholder's outline, are
// drawn in textColor (the context cannot be asked for its text colour).
bool DrawBarcode(draw::DrawContext& dc, const BarcodeSpec& spec, int zoomNum, int zoomDen,
                 draw::Color textColor = draw::kBlack);

// The bounding rectangle, quiet margins included, about the symbol's
// corner (see LayoutBarcode): its width and height are the box the barcode
// covers from the origin. Also stored in spec.bounds.
draw::Rect BarcodeBounds(draw::DrawContext& dc, BarcodeSpec& spec, int zoomNum, int zoomDen);

}  // namespace kartello::barcode
