#pragma once

#include "labeldoc/CLabelsDoc.h"
#include "printing/LabelSetup.h"
#include "printing/LabelType.h"

namespace kartello {

// Makes a document's page one label of type: page size, sheet margins and
// gaps in whole points, the grid, the type's name and unit (also the
// rulers'), page numbering from 1, no facing pages, and the copy of the
// whole record. The nonprinting margins are left to SetNonprintingMargins,
// which needs the printer.
void ApplyLabelType(CLabelsDoc& doc, const LabelType& type);

// The document's nonprinting margins for its label type on paper.
void SetNonprintingMargins(CLabelsDoc& doc, const PrinterGeometry& paper);

}  // namespace kartello

namespace kartello {

// Label Setup's change of a document's label type: the displayed page is
// left (its frames stored), the type applied, the canvas and pasteboard
// recomputed for the new page size, the same page shown again (the first
// when there are fewer now), the nonprinting margins recomputed and the
// document marked changed. The windows then follow with rulers, scroll
// range and a redraw.
void ChangeLabelType(CLabelsDoc& doc, const LabelType& type, const PrinterGeometry& paper);

}  // namespace kartello
