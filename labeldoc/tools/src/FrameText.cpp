/*
 * Changes the font, size, face, colour and shade that a frame holds as a whole. TextCommandFrames
 * picks the frames that qualify, and CommonTextValues finds the values they share. The setters
 * hand a small change to ChangeFrames, which applies it to every frame as one undo step. Callers
 * can pass a resize callback for the changes that may alter a frame's size; colour and shade use
 * none.
 */
#include "labeltools/FrameText.h"

#include <algorithm>

#include "labeltools/Tools.h"
#include "undo/Undo.h"

namespace kartello::labeltools {

namespace {

bool TakesText(int kind) {
  return kind == kBarcodeFrame || kind == kCounterFrame || kind == kQuickAddressFrame || kind == kFieldFrame;
}

// Unset reads as the default here, so a frame without a size and one set to kFrameUnsetSize do not
// count as mixed.
int SizeOf(const FrameObject& f) { return f.fontSize == kUnsetAttribute ? kFrameUnsetSize : f.fontSize; }
int FaceOf(const FrameObject& f) { return f.fontStyle == kUnsetAttribute ? 0 : f.fontStyle; }

}  // namespace

// One "Change Frame" step around a change of every frame.
void ChangeFrames(LabelTools& tools, const std::vector<FrameObject*>& frames,
                  const std::function<void(FrameObject&)>& change, const FrameResize& resize) {
  if (frames.empty()) return;
  for (FrameObject* f : frames) f->BeginChange();
  for (FrameObject* f : frames) {
    change(*f);
    f->MarkModified();
    // Runs after the change, to see the new font or size, and before the undo record, so that the
    // new box belongs to the same step.
    if (resize) resize(*f);
  }
  tools.doc().SetModified(true);
  tools.MakeUndoRecord(tools.pointer(), kUndoChangeFrame, frames);
  for (FrameObject* f : frames) f->EndChange();
  tools.Redraw();
}

// All or nothing: one group or one frame of another kind empties the list.
std::vector<FrameObject*> TextCommandFrames(const Selection& selection) {
  const std::vector<FrameObject*>& frames = selection.frames();
  if (frames.empty() || !selection.groups().empty()) return {};
  for (const FrameObject* f : frames)
    if (!TakesText(f->kind())) return {};
  return frames;
}

FrameTextValues CommonTextValues(const std::vector<FrameObject*>& frames) {
  FrameTextValues v;
  if (frames.empty()) return v;
  const FrameObject& first = *frames.front();
  v = {first.fontId, SizeOf(first), FaceOf(first), first.contentColor, first.contentShade};
  for (const FrameObject* f : frames) {
    // A mixed value stays mixed. Sizes 12, 14, 12 become mixed at the second frame, and the third
    // differs from the marker and sets it again.
    if (f->fontId != v.font) v.font = kMixedFrameValue;
    if (SizeOf(*f) != v.size) v.size = kMixedFrameValue;
    if (FaceOf(*f) != v.face) v.face = kMixedFrameValue;
    if (f->contentColor != v.color) v.color = kMixedFrameValue;
    if (f->contentShade != v.shade) v.shade = kMixedFrameValue;
  }
  return v;
}

void SetFramesFont(LabelTools& tools, const std::vector<FrameObject*>& frames, int fontId, const FrameResize& resize) {
  ChangeFrames(tools, frames, [&](FrameObject& f) { f.fontId = static_cast<std::int16_t>(fontId); }, resize);
}

void SetFramesSize(LabelTools& tools, const std::vector<FrameObject*>& frames, int size, const FrameResize& resize) {
  const auto held = static_cast<std::int16_t>(std::clamp(size, kFrameMinSize, kFrameMaxSize));
  ChangeFrames(tools, frames, [&](FrameObject& f) { f.fontSize = held; }, resize);
}

void StepFramesSize(LabelTools& tools, const std::vector<FrameObject*>& frames, int step, const FrameResize& resize) {
  const int size = CommonTextValues(frames).size;
  // A mixed selection steps from kFrameUnsetSize, so sizes 10 and 14 both end at one common size,
  // within the limits SetFramesSize keeps.
  SetFramesSize(tools, frames, (size == kMixedFrameValue ? kFrameUnsetSize : size) + step, resize);
}

void SetFramesPlain(LabelTools& tools, const std::vector<FrameObject*>& frames, const FrameResize& resize) {
  ChangeFrames(tools, frames, [](FrameObject& f) { f.fontStyle = 0; }, resize);
}

void ToggleFramesFace(LabelTools& tools, const std::vector<FrameObject*>& frames, int bit, const FrameResize& resize) {
  if (frames.empty()) return;
  // The first frame decides for the rest, so they end up alike. With bit 1, faces 0 and 3 become 1
  // and 3, while faces 3 and 0 become 2 and 0.
  const bool set = !(FaceOf(*frames.front()) & bit);
  ChangeFrames(tools, frames, [&](FrameObject& f) {
    f.fontStyle = static_cast<std::int16_t>(set ? (FaceOf(f) | bit) : (FaceOf(f) & ~bit));
  }, resize);
}

void SetFramesColor(LabelTools& tools, const std::vector<FrameObject*>& frames, int color) {
  // Keeps the low byte, so 256 becomes 0, whereas a shade is clamped and 130 becomes 100.
  ChangeFrames(tools, frames, [&](FrameObject& f) { f.contentColor = static_cast<std::int16_t>(color & 0xFF); }, {});
}

void SetFramesShade(LabelTools& tools, const std::vector<FrameObject*>& frames, int shade) {
  ChangeFrames(tools, frames, [&](FrameObject& f) { f.contentShade = static_cast<std::int16_t>(std::clamp(shade, 0, 100)); }, {});
}

}  // namespace kartello::labeltools
