#pragma once

#include <functional>
#include <vector>

#include "labeltools/Arrange.h"

class QComboBox;
class QWidget;

namespace kartello::labelview {

// "Align Object": the two axes, "To First Selected Frame" and a preview of
// the selection as it would be aligned.
bool AskAlign(QWidget* parent, const labeltools::Selection& selection, labeltools::AlignSpec* spec);

// "Guide settings": spacings in points (0 for none), shown in a chosen unit.
struct GuideSettings {
  int horizontalSpacing = 0;  // between horizontal guides
  int verticalSpacing = 0;    // between vertical guides
  bool show = true;
  bool snap = false;
  int unit = 1;
};
bool AskGuideSettings(QWidget* parent, GuideSettings* settings);

// A list of the measure units (plural names), showing unit (inches when
// it is not one of them).
QComboBox* MeasureUnitBox(QWidget* parent, int unit);

// "Ruler Settings": the horizontal and vertical measure units.
bool AskRulerSettings(QWidget* parent, int* horizontalUnit, int* verticalUnit);

}  // namespace kartello::labelview
