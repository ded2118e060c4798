#pragma once

#include <functional>

#include "labeldoc/DocRecords.h"

class QWidget;

namespace kartello::labelview {

// "Preferences": edits *prefs (a copy of the document's); true on OK.
// "Make Default" hands the values shown at that moment to makeDefault,
// which keeps them as the defaults of new documents.
bool AskPreferences(QWidget* parent, DocPrefs* prefs, const std::function<void(const DocPrefs&)>& makeDefault);

}  // namespace kartello::labelview
