#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "barcodes/BarcodeSpec.h"
#include "barcodes/Symbology.h"

// The geometry stage: where every bar, bearer and text of a barcode goes,
// in device units, before anything is drawn. The drawing stage only has to
// rotate these about the rotation centre and paint them.
namespace kartello::barcode {

// What the geometry needs to know about the frame's font. Sizes and results
// are device units.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  virtual double AverageWidth(int size) = 0;
  virtual double Ascent(int size) = 0;
  virtual double TextWidth(std::string_view cp1252, int size) = 0;
  // The width in Arial, whatever the frame's font: failing barcodes are
  // sized by a fixed text measured this way.
  virtual double ArialTextWidth(std::string_view cp1252, int size) { return TextWidth(cp1252, size); }
};

// A filled rectangle; x, y is its top-left corner relative to the symbol's
// top-left corner (the origin after the quiet margin).
struct BarRect {
  double x = 0, y = 0, width = 0, height = 0;
};

// Text drawn bottom-aligned: x is its left edge, bottom its baseline.
struct TextItem {
  double x = 0;
  double bottom = 0;
  int size = 0;
  std::string text;
};

struct BarcodeGeometry {
  EncodeResult result = EncodeResult::kUnknownSymbology;
  bool Placeholder() const { return result != EncodeResult::kOk; }

  double scale = 1;       // device units per point
  std::int32_t quiet = 0; // quiet margin q
  double width = 0;       // the symbol's box, without the quiet margins
  double height = 0;
  // (-q, -q, width + q, height + q), truncated: left, top, right, bottom.
  std::array<std::int32_t, 4> bounds{};

  std::vector<BarRect> bars;
  std::vector<BarRect> bearers;  // Interleaved 2 of 5 only
  std::vector<TextItem> texts;
  int textSize = 0;  // the human-readable size chosen, 0 when none

  // The placeholder: an outline of the box and one centred text.
  std::string placeholderText;
  Encoding encoding;
};

// Lays out spec (clamped first) at the zoom num / den. A zoom with a
// denominator or numerator of 0 or less draws at 1:1; parts above 32767
// count as 32767.
//
// The bounds are about the symbol's top-left corner, which the drawing
// stage puts one quiet margin in from the origin: the box a frame takes
// begins at the origin and is bounds' width by height.
//
// pixelGrid puts the edges of the bars of the linear and EAN/UPC codes on
// whole device units (for upright drawing on a raster or a printer).
BarcodeGeometry LayoutBarcode(const BarcodeSpec& spec, int zoomNum, int zoomDen, TextMetrics& metrics,
                              bool pixelGrid = false);

// The human-readable size: start at size, at most half the bar height, and
// smaller while the font's average character is wider than 3.5 x (bar +
// space).
int FitTextSize(int size, double barHeight, double barPlusSpace, TextMetrics& metrics);

}  // namespace kartello::barcode
