#pragma once

#include <functional>
#include <vector>

#include "labeltools/LabelTools.h"

// The text commands with the Pointer tool: barcode, counter, QuickAddress
// and database-field frames (kinds 11 to 14) take a font, size, style,
// content colour and content shade of their own, each change one "Change
// Frame" undo step over the selected frames.
namespace kartello::labeltools {

inline constexpr int kMixedFrameValue = 0xFBA9;  // the frames differ
inline constexpr int kFrameMinSize = 6, kFrameMaxSize = 400, kFrameUnsetSize = 12;

// The selected frames when there are some and every one is of kind 11 to 14;
// empty otherwise (the commands are then not the Pointer tool's).
std::vector<FrameObject*> TextCommandFrames(const Selection& selection);

struct FrameTextValues {
  int font = kMixedFrameValue, size = kMixedFrameValue, face = kMixedFrameValue;
  int color = kMixedFrameValue, shade = kMixedFrameValue;
};
// Common values of frames; an unset size or style counts as 12 and plain.
FrameTextValues CommonTextValues(const std::vector<FrameObject*>& frames);

// A change of the frames, recorded for undo first; resize recomputes a
// frame's size after its font changed.
using FrameResize = std::function<void(FrameObject&)>;
// Any change of the frames (several values at once, as a dialog makes it).
void ChangeFrames(LabelTools& tools, const std::vector<FrameObject*>& frames,
                  const std::function<void(FrameObject&)>& change, const FrameResize& resize);
void SetFramesFont(LabelTools& tools, const std::vector<FrameObject*>& frames, int fontId, const FrameResize& resize);
// Held between 6 and 400 points.
void SetFramesSize(LabelTools& tools, const std::vector<FrameObject*>& frames, int size, const FrameResize& resize);
// Larger / Smaller: the common size + 2 / - 2, a mixed size counting as 12.
void StepFramesSize(LabelTools& tools, const std::vector<FrameObject*>& frames, int step, const FrameResize& resize);
void SetFramesPlain(LabelTools& tools, const std::vector<FrameObject*>& frames, const FrameResize& resize);
// Bold 1, italic 2, underline 4, toggled as the first frame has it: a bit
// set there is cleared on every frame, otherwise set; other bits stay.
void ToggleFramesFace(LabelTools& tools, const std::vector<FrameObject*>& frames, int bit, const FrameResize& resize);
void SetFramesColor(LabelTools& tools, const std::vector<FrameObject*>& frames, int color);
void SetFramesShade(LabelTools& tools, const std::vector<FrameObject*>& frames, int shade);

}  // namespace kartello::labeltools
