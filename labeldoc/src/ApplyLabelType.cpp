/*
 * Turns a label type, whose sizes are in inches, into the point-based page layout a document works
 * with. ApplyLabelType fills in the layout, the display units and the stored type, and touches
 * neither pages nor canvas. ChangeLabelType puts the steps of an open document around it, in an
 * order where the canvas is recomputed before a page is shown again.
 */
#include "labeldoc/ApplyLabelType.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace kartello {

namespace {
// A size outside the 16-bit range stops at its end, such as 32767, instead of wrapping to the
// opposite sign.
std::int16_t Points16(double inches) {
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(InchesToPoints(inches), std::numeric_limits<std::int16_t>::min(),
                                                            std::numeric_limits<std::int16_t>::max()));
}
}  // namespace

void ApplyLabelType(CLabelsDoc& doc, const LabelType& type) {
  DocLayout& d = doc.layout();
  d.pageWidth = Points16(type.width);
  d.pageHeight = Points16(type.height);
  d.leftMargin = Points16(type.left);
  d.topMargin = Points16(type.top);
  d.verticalGap = Points16(type.vertical);
  d.horizontalGap = Points16(type.horizontal);
  d.columns = static_cast<std::int16_t>(type.across);
  d.rows = static_cast<std::int16_t>(type.down);
  // The whole field is copied, so a name that fills it loses its last byte to the terminator.
  std::memcpy(d.labelName.data(), type.name.data(), d.labelName.size());
  d.labelName.back() = 0;
  d.measureUnit = static_cast<std::int16_t>(type.units);
  // Page numbers start at 1; a document's pages keep theirs (its pages
  // carry them).
  if (doc.PageCount() == 0) d.firstPageNumber = 1;
  d.startPageCount = 1;
  d.reserved24 = 0;
  d.facingPages = 0;
  d.reloadAfterInsert = 0;
  d.reserved28 = {};
  doc.prefs()[DocPrefs::kHorizontalUnit] = type.units;
  doc.prefs()[DocPrefs::kVerticalUnit] = type.units;
  doc.SetLabelType(type);
}

void SetNonprintingMargins(CLabelsDoc& doc, const PrinterGeometry& paper) {
  const NonprintingMargins m = ComputeNonprintingMargins(doc.labelType(), paper);
  std::int32_t* margins = doc.layout().margins;
  margins[0] = m.left;
  margins[1] = m.top;
  margins[2] = m.right;
  margins[3] = m.bottom;
}

}  // namespace kartello

namespace kartello {

void ChangeLabelType(CLabelsDoc& doc, const LabelType& type, const PrinterGeometry& paper) {
  const int page = doc.CurrentPageNumber();
  doc.LeaveCurrentPage();
  ApplyLabelType(doc, type);
  doc.ComputeCanvas();
  // With pages 1 to 3, page 2 is shown again; a number outside that range falls back to page 1.
  const bool stillThere = page >= doc.FirstPageNumber() && page <= doc.LastPageNumber();
  doc.GoToPage(stillThere ? page : doc.FirstPageNumber());
  SetNonprintingMargins(doc, paper);
  doc.SetModified(true);
}

}  // namespace kartello
