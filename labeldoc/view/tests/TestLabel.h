#pragma once

#include "printing/testing/SampleStocks.h"

namespace kartello::labelview {

// A valid one-label sheet of the given size (inches).
inline LabelType TestLabel(double width, double height, double corner = 0) {
  return testing::OneLabelSheet("Test label", width, height, corner);
}

}  // namespace kartello::labelview
