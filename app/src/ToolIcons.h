#pragma once

#include <QIcon>

namespace kartello::app {

// The pictures of the tool palette's buttons, drawn in code so that they
// follow the palette's size: tool index 0 (Pointer) to 11 (Preview).
QIcon ToolIcon(int toolIndex);

}  // namespace kartello::app
