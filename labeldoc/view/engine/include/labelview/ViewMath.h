#pragma once

#include <cstdint>
#include <string>

#include "labeldoc/DocRecords.h"
#include "platform/draw/Mapping.h"

// The label view's arithmetic: zoom kinds, points to pixels, scroll ranges,
// centring, scroll steps and autoscroll. No window system here.
namespace kartello::labelview {

// Zoom kinds and their commands.
enum ZoomKind : std::int16_t {
  kZoomFit = 0,
  kZoom25 = 1,
  kZoom50 = 2,
  kZoom75 = 3,
  kZoom100 = 4,
  kZoom200 = 5,
  kZoomOther = 6,
  kZoomTool = 7,
};
inline constexpr int kZoomCommandFirst = 32848;  // "Fit in Window" .. "Other..." = 32848..32854
inline constexpr int kMinTypedZoom = 10;
inline constexpr int kMaxTypedZoom = 400;

// The fixed ratio of kinds 1..5; false for the others.
bool FixedZoom(int kind, Zoom* out);
// A zoom of kind 6 or 7 from a percentage; false outside 10..400.
bool PercentZoom(int kind, int percent, Zoom* out);
// The fit zoom of a page in a client area: the smaller of the two
// percentages, truncated, never below 1. 0 when the client area or the page
// is empty: the caller keeps the zoom it has.
int FitZoomPercent(int clientWidth, int clientHeight, int pageWidth, int pageHeight);

inline draw::Scale ScaleOf(const Zoom& z) { return {z.numerator, z.denominator}; }
// numerator × 100 / denominator (100 for a damaged ratio).
int ZoomPercent(const Zoom& z);
// The zoom indicator: "Fit" for kind 0, else the percentage and "%".
std::string ZoomIndicatorText(const Zoom& z);

struct Size {
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool operator==(const Size&) const = default;
};
// canvas × num / den + 1 in each direction.
Size ScrollRange(int canvasWidth, int canvasHeight, const Zoom& z);

// The scroll position that puts a rectangle (pixels, unscrolled) in the
// middle of the client area, kept within 0 .. range − client.
draw::Point CentreOn(const draw::Rect& target, Size client, Size range);
// Keeps a scroll position within 0 .. max(range − client, 0).
draw::Point ClampScroll(draw::Point p, Size client, Size range);

// Scroll bar actions on one axis.
enum class ScrollAction { LineBack, LineForward, PageBack, PageForward, Top, Bottom, Thumb };
// The line step: the smaller of the scrolling speed and the page.
int LineStep(int scrollSpeed, int page);
// The new position for an action (thumb: to `thumb`).
int ScrollPosition(int pos, ScrollAction action, int range, int page, int step, int thumb = 0);

// Autoscroll: the scroll change for a point (client coordinates) outside the
// client area, one step per side it lies beyond; (0, 0) inside.
draw::Point AutoscrollDelta(draw::Point p, Size client, int step);

}  // namespace kartello::labelview
