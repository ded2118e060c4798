#pragma once

#include "printing/LabelType.h"

namespace kartello::labelview {

// A valid one-label sheet of the given size (inches).
inline LabelType TestLabel(double width, double height, double corner = 0) {
  LabelType t;
  t.SetName("Test label");
  t.width = width;
  t.height = height;
  t.top = 0.5;
  t.left = 0.5;
  t.category = 1;
  t.across = 1;
  t.down = 1;
  t.units = kUnitInches;
  t.corner = corner;
  return t;
}

}  // namespace kartello::labelview
