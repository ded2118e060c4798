#include "printing/LabelSetup.h"

#include <algorithm>

namespace kartello {

namespace {

// Walks labels of size `size` from `margin`, `gap` apart, `count` of them:
// the far edge of the first one that reaches beyond `printableEnd`, or of
// the last one. Every step is in whole points.
std::int64_t FarEdge(double margin, double size, double gap, int count, double printableEnd) {
  const std::int64_t start = InchesToPoints(margin) + InchesToPoints(size);
  const std::int64_t step = InchesToPoints(size) + InchesToPoints(gap);
  std::int64_t edge = start;
  for (int i = 0; i < std::max(count, 1); ++i) {
    edge = start + i * step;
    if (static_cast<double>(edge) > printableEnd) break;
  }
  return edge;
}

std::int32_t Positive(double value) { return value > 0 ? static_cast<std::int32_t>(value) : 0; }

// The far margin, leaving at least 5 points of the label printable.
std::int32_t FarMargin(std::int64_t edge, double printableEnd, double size, std::int32_t nearMargin) {
  const std::int32_t margin = Positive(static_cast<double>(edge) - printableEnd);
  const std::int64_t limit = static_cast<std::int64_t>(InchesToPoints(size)) - nearMargin - 5;
  return margin >= limit ? static_cast<std::int32_t>(limit) : margin;
}

}  // namespace

NonprintingMargins ComputeNonprintingMargins(const LabelType& type, const PrinterGeometry& paper) {
  NonprintingMargins m;
  m.top = Positive(paper.printableTop - type.top * 72.0);
  m.left = Positive(paper.printableLeft - type.left * 72.0);
  const double right = paper.printableLeft + paper.printableWidth;
  const double bottom = paper.printableTop + paper.printableHeight;
  m.right = FarMargin(FarEdge(type.left, type.width, type.horizontal, type.across, right), right, type.width, m.left);
  m.bottom = FarMargin(FarEdge(type.top, type.height, type.vertical, type.down, bottom), bottom, type.height, m.top);
  return m;
}

}  // namespace kartello
