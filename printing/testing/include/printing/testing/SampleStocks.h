#pragma once

#include "printing/LabelType.h"

namespace kartello::testing {

// The 3 x 10 address-label sheet most tests use: 2.625 x 1 inch labels.
inline LabelType Avery5160(const char* name = "Avery 5160 Address Labels") {
  LabelType t;
  t.SetName(name);
  t.width = 2.625;
  t.height = 1.0;
  t.top = 0.5;
  t.left = 0.1875;
  t.vertical = 0.0;
  t.horizontal = 0.125;
  t.category = 1;
  t.across = 3;
  t.down = 10;
  t.units = 1;
  return t;
}

// A sheet of one label of the given size (inches) half an inch from the
// sheet's top-left corner, with an optional corner radius.
inline LabelType OneLabelSheet(const char* name, double width, double height, double corner = 0) {
  LabelType t;
  t.SetName(name);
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

}  // namespace kartello::testing
