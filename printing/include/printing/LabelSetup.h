#pragma once

#include <cstdint>

#include "printing/LabelType.h"
#include "printing/PrintDevice.h"

namespace kartello {

// The parts of a label, in points measured inside it, that the printer
// cannot reach on the first (left, top) and last reachable (right, bottom)
// column and row of the sheet.
struct NonprintingMargins {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const NonprintingMargins&) const = default;
};

// At least 5 points of every label stay printable on the right and bottom.
// DefaultPrinterGeometry() stands for a missing printer.
NonprintingMargins ComputeNonprintingMargins(const LabelType& type, const PrinterGeometry& paper);

}  // namespace kartello
