/*
 * Turns a symbology code into rules for a barcode dialog: which controls are on and how wide a bar
 * may be. The width adjustment and height lookup take plain numbers, and no state is kept between
 * calls.
 */
#include "barcodeframes/DialogRules.h"

#include <algorithm>
#include <cmath>

#include "barcodes/Symbology.h"

namespace kartello::barcodeframes {

using namespace barcode;

BarcodeControls EnabledControls(int code) {
  BarcodeControls c;
  switch (code) {
    case kPostNet:
      c.barHeight = c.barWidth = c.humanReadable = false;
      break;
    case kFimA:
    case kFimB:
    case kFimC:
      c = BarcodeControls{false, false, false, false, false};
      break;
    case kHorBars:
      c = BarcodeControls{false, false, true, false, false};
      break;
    case kInterleaved2of5: c.bearers = true; break;
    case kCode39: c.startEndAndGap = c.checkSymbol = true; break;
    case kCode128: c.checkSymbol = true; break;
    case kUpcA:
    case kUpcE: c.systemAndCheckChar = true; break;
    default: break;  // EAN 13, EAN 8, ISBN, ISSN, CodeBar
  }
  // Set after the switch, because some cases replace the whole of c.
  c.isbnPrefix = code == kIsbn;
  return c;
}

BarWidthLimits BarWidthLimitsOf(int code) {
  // Relies on the codes from kUpcA to kIssn being consecutive.
  return code >= kUpcA && code <= kIssn ? BarWidthLimits{5, 26} : BarWidthLimits{4, 50};
}

int ClampBarWidth(int mils, int code) {
  const BarWidthLimits l = BarWidthLimitsOf(code);
  return std::clamp(mils, l.low, l.high);
}

double ClampWidthAdjust(double adjust, double barWidth) {
  // std::clamp would let NaN through, so non-finite input becomes 0.
  if (!std::isfinite(adjust)) return 0;
  return std::clamp(adjust, -barWidth / 2, 0.0);
}

int BarHeightEntry(double points) {
  int best = 0;
  for (int i = 1; i < static_cast<int>(std::size(kBarHeights)); ++i)
    if (std::fabs(kBarHeights[i] - points) < std::fabs(kBarHeights[best] - points)) best = i;
  return best;
}

}  // namespace kartello::barcodeframes
