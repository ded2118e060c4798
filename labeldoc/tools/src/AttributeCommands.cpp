/*
 * Ties attribute menu entries to the selected frames. AttributeEntry decodes a menu id and
 * compares it with the value the frames share, giving the enabled and checked state.
 * ApplyAttribute and ApplyFieldEdit write new values to the frames as one undoable change. Frames
 * are offered only while the pointer tool is active; with another tool the list is empty and the
 * edits do nothing.
 */
#include "labeltools/AttributeCommands.h"

#include "labeltools/Arrange.h"
#include "labeltools/FrameText.h"
#include "labeltools/Tools.h"

namespace kartello::labeltools {

std::vector<FrameObject*> AttributeFrames(LabelTools& tools) {
  if (tools.activeIndex() != kPointerTool) return {};
  Selection& s = tools.pointer().selection();
  s.Prune();
  return s.frames();
}

std::optional<int> CurrentAttribute(const std::vector<FrameObject*>& frames, MenuAttribute attribute) {
  if (frames.empty()) return std::nullopt;
  const SelectionSummary s = Summarize(frames);
  const FrameField field = FieldOf(attribute);
  // Frames that differ give no value, so no entry of that attribute is checked.
  if (!s.common[field]) return std::nullopt;
  return static_cast<int>(s.values[field]);
}

AttributeEntryState AttributeEntry(LabelTools& tools, int id) {
  const std::optional<MenuCommand> entry = DecodeAttributeMenuId(id);
  const std::vector<FrameObject*> frames = AttributeFrames(tools);
  if (!entry || frames.empty()) return {};
  AttributeEntryState state{true, MenuEntryChecked(*entry, CurrentAttribute(frames, entry->attribute))};
  // The first frame's kind decides for the whole selection.
  if (entry->attribute == MenuAttribute::LineStyle && !LineStyleAllowed(frames.front()->kind(), entry->value))
    state.enabled = false;
  return state;
}

void ApplyFieldEdit(LabelTools& tools, const std::vector<FrameObject*>& frames, const FieldEdit& edit) {
  if (frames.empty() || edit.touched.none()) return;
  for (FrameObject* f : frames) f->BeginChange();
  ApplyEdit(frames, edit);
  // Group bounds follow from their members, which ApplyEdit may just have moved or resized.
  for (FrameObject* g : tools.pointer().selection().groups()) RecomputeGroupBounds(tools.doc(), *g);
  tools.doc().SetModified(true);
  tools.MakeUndoRecord(tools.pointer(), kUndoChangeFrame, frames);
  for (FrameObject* f : frames) f->EndChange();
  tools.Redraw();
}

void ApplyAttribute(LabelTools& tools, MenuAttribute attribute, int value) {
  const std::vector<FrameObject*> frames = AttributeFrames(tools);
  const FrameField field = FieldOf(attribute);
  ChangeFrames(tools, frames, [field, value](FrameObject& f) { WriteField(f, field, value); }, {});
}

}  // namespace kartello::labeltools
