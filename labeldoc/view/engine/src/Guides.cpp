/*
 * Places guides in a page's fixed set of slots, finds them again near a point and pulls points
 * onto them. Orientation 0 marks a free slot, so adding takes the first such slot and the searches
 * pass over it. Guide positions are 16-bit distances from the page's own corner, not from the
 * canvas, which is why DropGuide converts the point before it calls AddGuide.
 */
#include "labelview/Guides.h"

#include <cstdlib>
#include <limits>

#include "labeldoc/CLabelsDoc.h"

namespace kartello::labelview {

int AddGuide(GuideSlots& guides, std::uint8_t orientation, std::int16_t position) {
  for (std::size_t i = 0; i < guides.size(); ++i) {
    if (guides[i].orientation == 0) {
      guides[i] = {position, orientation, 0};
      return static_cast<int>(i);
    }
  }
  // With no free slot the set stays as it was; DropGuide passes this -1 on, so its caller can't
  // tell a full page from a point off the pages.
  return -1;
}

int DropGuide(CLabelsDoc& doc, std::uint8_t orientation, std::int32_t canvasX, std::int32_t canvasY) {
  std::int32_t px = 0, py = 0;
  const int slot = doc.PointToPage(canvasX, canvasY, &px, &py);
  if (slot < 0 || slot > 1) return -1;
  const std::int32_t pos = orientation == kHorizontalGuide ? py : px;
  // Checked before the narrowing cast, which would otherwise wrap a far position round to a wrong
  // one.
  if (pos < std::numeric_limits<std::int16_t>::min() || pos > std::numeric_limits<std::int16_t>::max())
    return -1;
  return AddGuide(doc.currPage().pageSlots[slot].guides, orientation, static_cast<std::int16_t>(pos));
}

int FindGuide(const GuideSlots& guides, std::int32_t pageX, std::int32_t pageY, int tolerance) {
  int best = -1;
  long bestDistance = std::numeric_limits<long>::max();
  for (std::size_t i = 0; i < guides.size(); ++i) {
    const Guide& g = guides[i];
    long d;
    if (g.orientation == kVerticalGuide) d = std::labs(static_cast<long>(pageX) - g.position);
    else if (g.orientation == kHorizontalGuide) d = std::labs(static_cast<long>(pageY) - g.position);
    else continue;
    // The strict comparison leaves a tie with the guide in the lower slot.
    if (d <= tolerance && d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  return best;
}

int SnapDistance(int zoomKind) { return zoomKind == 1 ? 18 : 9; }

void SnapToGuides(const GuideSlots& guides, int zoomKind, std::int32_t* pageX, std::int32_t* pageY) {
  const long limit = SnapDistance(zoomKind);
  long bestX = limit + 1, bestY = limit + 1;
  // Snapped values are collected apart from the input, so later guides are still measured from the
  // original point; an axis with no guide in reach keeps its value.
  std::int32_t x = *pageX, y = *pageY;
  for (const Guide& g : guides) {
    if (g.orientation == kVerticalGuide) {
      const long d = std::labs(static_cast<long>(*pageX) - g.position);
      if (d <= limit && d < bestX) { bestX = d; x = g.position; }
    } else if (g.orientation == kHorizontalGuide) {
      const long d = std::labs(static_cast<long>(*pageY) - g.position);
      if (d <= limit && d < bestY) { bestY = d; y = g.position; }
    }
  }
  *pageX = x;
  *pageY = y;
}

void FillRegularGuides(GuideSlots& guides, int v, int h, int pageWidth, int pageHeight) {
  guides.fill(Guide{});
  std::size_t n = 0;
  long y = v, x = h;
  bool moreY = v > 0 && y < pageHeight, moreX = h > 0 && x < pageWidth;
  // The two directions take turns, so neither uses up the slots alone. With v = h = 100 on a page
  // 250 wide and 350 high the order is y 100, x 100, y 200, x 200, y 300.
  while ((moreY || moreX) && n < guides.size()) {
    if (moreY) {
      guides[n++] = {static_cast<std::int16_t>(y), kHorizontalGuide, 0};
      y += v;
      moreY = y < pageHeight;
    }
    if (moreX && n < guides.size()) {
      guides[n++] = {static_cast<std::int16_t>(x), kVerticalGuide, 0};
      x += h;
      moreX = x < pageWidth;
    }
  }
}

}  // namespace kartello::labelview
