#pragma once

#include "labeldoc/DocRecords.h"

namespace kartello {

// What a change of the document's preferences asks of the document and its view.
struct PrefsChange {
  bool canvas = false;      // the pasteboard percentages: the canvas is recomputed
  bool textLayout = false;  // a text setting: every text frame is laid out again
  bool redraw = false;      // the guide colour or a reserved display value
  bool operator==(const PrefsChange&) const = default;
};
PrefsChange ComparePrefs(const DocPrefs& before, const DocPrefs& after);

}  // namespace kartello
