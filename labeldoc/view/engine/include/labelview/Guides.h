#pragma once

#include <array>
#include <cstdint>

#include "labeldoc/DocRecords.h"

namespace kartello {
class CLabelsDoc;
}

// Guides of the displayed pages: placing, finding, snapping, regular sets.
namespace kartello::labelview {

using GuideSlots = std::array<Guide, kGuidesPerPage>;
inline constexpr std::uint8_t kVerticalGuide = 1;    // at x
inline constexpr std::uint8_t kHorizontalGuide = 2;  // at y

// Puts a guide into the first free slot; its index, or -1 when all 40 are used.
int AddGuide(GuideSlots& guides, std::uint8_t orientation, std::int16_t position);

// Drops a guide at a canvas point: onto the displayed page under it, in page
// coordinates. Returns the slot index used, -1 outside every page or with
// the page's slots full.
int DropGuide(CLabelsDoc& doc, std::uint8_t orientation, std::int32_t canvasX, std::int32_t canvasY);

// The guide within tolerance points of a page point (vertical guides by x,
// horizontal by y), nearest first; -1 for none.
int FindGuide(const GuideSlots& guides, std::int32_t pageX, std::int32_t pageY, int tolerance = 3);

// Snap distance: 9 points, 18 at zoom kind 1 (25 %).
int SnapDistance(int zoomKind);
// Moves a page point onto the nearest guide within the snap distance,
// separately for x (vertical guides) and y (horizontal guides).
void SnapToGuides(const GuideSlots& guides, int zoomKind, std::int32_t* pageX, std::int32_t* pageY);

// Refills the slots: horizontal guides every v points and vertical guides
// every h points, alternately, while inside the page, until both end or the
// 40 slots are used. A spacing of 0 (or less) gives none of that orientation.
void FillRegularGuides(GuideSlots& guides, int v, int h, int pageWidth, int pageHeight);

}  // namespace kartello::labelview
