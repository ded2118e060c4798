#pragma once

#include <optional>
#include <vector>

#include "labeltools/LabelTools.h"
#include "labeltools/ObjectAttributes.h"

// The Graphics attribute menus (colour, shade, fill, pattern, background,
// line width, line style) on the Pointer tool's selection.
namespace kartello::labeltools {

// The frames the attribute commands go to: the Pointer tool's selected frames.
std::vector<FrameObject*> AttributeFrames(LabelTools& tools);
// The common value of the frames, nothing when they differ or none is selected.
std::optional<int> CurrentAttribute(const std::vector<FrameObject*>& frames, MenuAttribute attribute);
// Enabled and check mark of a menu id (an id that is not an attribute entry
// is disabled).
struct AttributeEntryState {
  bool enabled = false;
  bool checked = false;
};
AttributeEntryState AttributeEntry(LabelTools& tools, int id);
// Sets the value on every selected frame as one "Change Frame" step.
void ApplyAttribute(LabelTools& tools, MenuAttribute attribute, int value);
// Any dialog's touched values, as one "Change Frame" step.
void ApplyFieldEdit(LabelTools& tools, const std::vector<FrameObject*>& frames, const FieldEdit& edit);

}  // namespace kartello::labeltools
