#pragma once

#include "labeltools/LabelTools.h"
#include "render/ColorTable.h"

// "Create Color": the document's sixteen named colours are replaced as a whole.
namespace kartello::labeltools {

// Replaces the document's colour table and redraws, so every frame using a
// changed index shows its new colour. The undo record keeps only frames, so
// it is discarded, as with the other document-wide changes. A table equal to
// the current one changes nothing (the document stays unmodified). The
// colour separation in effect is kept. Returns whether the table changed.
bool ReplaceColorTable(LabelTools& tools, const render::ColorTable& table);

}  // namespace kartello::labeltools
