#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// One level of undo with redo per label document.
//
// How a tool uses it: before it changes a frame it calls
// FrameObject::BeginChange() (the frame keeps its first 68 stored bytes as
// its undo copy); when the operation is finished it calls the Record...
// function of the operation with its own tool number. Undo and redo then
// exchange each frame's current bytes with its undo copy, so the record
// itself holds only frame ids. Activating any tool calls ClearUndo.
namespace kartello {

class CLabelsDoc;
class FrameObject;

// Undo kinds; the name of kind k is string 520 + k + 1.
enum UndoKind : std::int16_t {
  kUndoNone = 0,
  kUndoNewFrame = 1,
  kUndoResizeFrame = 2,
  kUndoMoveFrame = 3,
  kUndoChangeText = 4,  // made by text editing, not here
  kUndoRotateFrame = 5,
  kUndoChangeFrame = 6,
  kUndoDeleteFrame = 7,
  kUndoMovePicture = 8,
  kUndoImportPicture = 9,
};

// Tool number meaning "no tool holds the record".
inline constexpr int kNoUndoHolder = -1;

// What the view and the tools do around an undo; any of them may be empty.
struct UndoHooks {
  std::function<void()> hideSelectionMarks;
  std::function<void()> clearSelection;
  std::function<void(FrameObject*)> select;
  // Erases the frame where it was and draws it where it is now.
  std::function<void(FrameObject*)> redraw;
  // Called before a frame goes away (the Text tool stops editing it).
  std::function<void(FrameObject*)> beforeRemove;
  // Recomputes the screen rectangles of the frames in view and shows the
  // selection's attributes in the toolbars.
  std::function<void()> afterChange;
  // "Change Text": the editor's text position is exchanged with the recorded one.
  std::function<void(std::int32_t* paragraph, std::uint16_t* offset)> exchangeTextPosition;
};

using FrameIds = std::span<const std::uint16_t>;

// --- making records (each replaces the document's current record) ---------
// Every function returns 0, or a nonzero code when nothing was recorded; an
// empty id list (no selection, no working frame) clears the record instead.

// "New Frame": tool created frameId (kept only while that tool stays active).
int RecordNewFrame(CLabelsDoc& doc, int tool, std::uint16_t frameId);
// "Resize Frame": the frames tool resized.
int RecordResize(CLabelsDoc& doc, int tool, FrameIds ids);
// "Move Frame": the frames tool moved (Pointer drag, arrow keys).
int RecordMove(CLabelsDoc& doc, int tool, FrameIds ids);
// "Rotate Frame": the frames the Rotate tool turned.
int RecordRotate(CLabelsDoc& doc, int tool, FrameIds ids);
// "Change Frame": frames changed by a dialog or an attribute command.
int RecordChange(CLabelsDoc& doc, int tool, FrameIds ids);
// "Change Text": story was copied to copy (a story of the document's story
// table) before an edit at (paragraph, offset). Undo and redo switch every
// frame showing one of the two to the other. The copy not in use is deleted
// with the record.
int RecordChangeText(CLabelsDoc& doc, int tool, std::uint16_t story, std::uint16_t copy, std::int32_t paragraph,
                     std::uint16_t offset);
// The story the "Change Text" record is about (0 for another kind).
std::uint16_t ChangeTextStory(const CLabelsDoc& doc);

// "Delete Frame": deletes the one frame, keeping its table entry (location 3)
// so that undo can bring it back.
int RecordDelete(CLabelsDoc& doc, int tool, FrameObject* frame);
// "Move Picture": the picture frame whose content tool moved.
int RecordMovePicture(CLabelsDoc& doc, int tool, FrameIds ids);
// "Import Picture": the picture frame tool imported a picture into.
int RecordImportPicture(CLabelsDoc& doc, int tool, FrameIds ids);

// --- the record ----------------------------------------------------------------
// Makes tool the record holder; a record of another holder is discarded
// first. kNoUndoHolder discards the record.
void SetUndoHolder(CLabelsDoc& doc, int tool);
// Discards the record: tool activation, group, ungroup, stacking order,
// duplicate, deleting several frames. A frame kept for "Delete Frame" goes
// for good.
void ClearUndo(CLabelsDoc& doc);
// The tool holding the record, kNoUndoHolder for none.
int UndoHolder(const CLabelsDoc& doc);
// The current kind, kUndoNone for none.
UndoKind CurrentUndoKind(const CLabelsDoc& doc);
// The frames the record is about (for "Delete Frame" the deleted one).
std::vector<std::uint16_t> UndoFrameIds(const CLabelsDoc& doc);
// A record exists (the Edit menu's item is enabled).
bool CanUndo(const CLabelsDoc& doc);
// The record has been undone and can be redone.
bool CanRedo(const CLabelsDoc& doc);
// "Can't Undo", or "Undo "/"Redo " followed by the kind's name.
std::string UndoMenuText(const CLabelsDoc& doc);

// --- performing ----------------------------------------------------------------
// The Edit menu's command: undoes the record in effect or redoes an undone one.
// Returns 0 (also when there is nothing to do), or the code of a failure.
int UndoCommand(CLabelsDoc& doc, const UndoHooks& hooks = {});
// Undoes only a record in effect; 1 when there is none.
int Undo(CLabelsDoc& doc, const UndoHooks& hooks = {});
// Redoes only an undone record; 1 when there is none.
int Redo(CLabelsDoc& doc, const UndoHooks& hooks = {});

}  // namespace kartello
