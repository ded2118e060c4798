/*
 * Turns zoom choices into ratios and works out scroll ranges and positions from plain numbers,
 * without touching a window or keeping state. Zoom results are ratios that ScaleOf hands to the
 * drawing scale, and ScrollRange uses the same scale, so scroll limits match the drawn canvas.
 * CentreOn relies on ClampScroll for its limits.
 */
#include "labelview/ViewMath.h"

#include <algorithm>

namespace kartello::labelview {

bool FixedZoom(int kind, Zoom* out) {
  static constexpr std::int16_t kRatios[][2] = {{1, 4}, {1, 2}, {3, 4}, {1, 1}, {2, 1}};
  // This check also keeps the table index within 0 to 4; on false, *out is left untouched.
  if (kind < kZoom25 || kind > kZoom200) return false;
  *out = {static_cast<std::int16_t>(kind), kRatios[kind - 1][0], kRatios[kind - 1][1]};
  return true;
}

bool PercentZoom(int kind, int percent, Zoom* out) {
  if (percent < kMinTypedZoom || percent > kMaxTypedZoom) return false;
  *out = {static_cast<std::int16_t>(kind), static_cast<std::int16_t>(percent), 100};
  return true;
}

int FitZoomPercent(int clientWidth, int clientHeight, int pageWidth, int pageHeight) {
  if (clientWidth <= 0 || clientHeight <= 0 || pageWidth <= 0 || pageHeight <= 0) return 0;
  const double byHeight = clientHeight * 100.0 / pageHeight;
  const double byWidth = clientWidth * 100.0 / pageWidth;
  // The tighter direction decides: a 400 × 300 client area and a 300 × 500 page give 133.3 by
  // width and 60 by height, so 60.
  const double smaller = std::min(byHeight, byWidth);
  // Both fit in a 16-bit numerator.
  return static_cast<int>(std::clamp(smaller, 1.0, 32767.0));
}

int ZoomPercent(const Zoom& z) { return ScaleOf(z).Percent(); }

std::string ZoomIndicatorText(const Zoom& z) {
  if (z.kind == kZoomFit) return "Fit";
  return std::to_string(ZoomPercent(z)) + "%";
}

Size ScrollRange(int canvasWidth, int canvasHeight, const Zoom& z) {
  const draw::Scale s = ScaleOf(z);
  return {s.ToDevice(canvasWidth) + 1, s.ToDevice(canvasHeight) + 1};
}

draw::Point ClampScroll(draw::Point p, Size client, Size range) {
  // When the client area is larger than the range the limit becomes 0, which also keeps the bounds
  // given to clamp in order.
  const int maxX = std::max(range.width - client.width, 0);
  const int maxY = std::max(range.height - client.height, 0);
  return {std::clamp(p.x, 0, maxX), std::clamp(p.y, 0, maxY)};
}

draw::Point CentreOn(const draw::Rect& target, Size client, Size range) {
  const int cx = target.left + target.Width() / 2;
  const int cy = target.top + target.Height() / 2;
  return ClampScroll({cx - client.width / 2, cy - client.height / 2}, client, range);
}

int LineStep(int scrollSpeed, int page) {
  const int step = std::min(scrollSpeed, page);
  // At least 1, so a line step still moves the view when the speed or the page is 0.
  return std::max(step, 1);
}

int ScrollPosition(int pos, ScrollAction action, int range, int page, int step, int thumb) {
  const int last = std::max(range - page, 0);
  switch (action) {
    case ScrollAction::LineBack: return pos < step ? 0 : pos - step;
    case ScrollAction::LineForward: return std::min(pos + step, std::max(range - page + 1, 0));
    case ScrollAction::PageBack: return pos < page ? 0 : pos - page;
    case ScrollAction::PageForward: return std::min(pos + page, std::max(range - page + 1, 0));
    case ScrollAction::Top: return 0;
    case ScrollAction::Bottom: return last;
    // A dragged thumb may report a place beyond either end, so it is held to the same last
    // position that Bottom uses.
    case ScrollAction::Thumb: return std::clamp(thumb, 0, last);
  }
  return pos;
}

draw::Point AutoscrollDelta(draw::Point p, Size client, int step) {
  draw::Point d;
  // The far edges are exclusive: in a 200 × 100 client area with step 10, the point (-3, 100)
  // gives (-10, 10).
  if (p.x < 0) d.x = -step;
  else if (p.x >= client.width) d.x = step;
  if (p.y < 0) d.y = -step;
  else if (p.y >= client.height) d.y = step;
  return d;
}

}  // namespace kartello::labelview
