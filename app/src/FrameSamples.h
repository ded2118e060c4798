#pragma once

#include <QIcon>
#include <QPixmap>

#include "labeltools/ObjectAttributes.h"
#include "render/ColorTable.h"

// Small drawings of frames for the object dialogs: style, pattern and cap
// lists and the "Sample" previews. They are drawn by the same code as the
// label, so they show what the frame will look like.
namespace kartello::app {

// A frame of kind filling size pixels (a line across its middle), with the
// given values of the style fields (lines, fills, colours, shades, caps).
QPixmap DrawFrameSample(int kind, const labeltools::FieldValues& values, const render::ColorTable& colors,
                        QSize size);

// The nine line styles, as lines of width 4.
QIcon LineStyleIcon(int style);
// A patch of the fill pattern (0..27).
QIcon PatternIcon(int pattern);
// A line ending in the cap, pointing left (the first end) or right.
QIcon CapIcon(int cap, bool left);

}  // namespace kartello::app
