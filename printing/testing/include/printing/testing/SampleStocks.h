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

}  // namespace kartello::testing
