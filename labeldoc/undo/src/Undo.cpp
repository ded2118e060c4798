#include "undo/Undo.h"

#include "engine/Messages.h"
#include "labeldoc/CLabelsDoc.h"

namespace kartello {

int RecordNewFrame(CLabelsDoc&, int, std::uint16_t) { return 1; }
int RecordResize(CLabelsDoc&, int, FrameIds) { return 1; }
int RecordMove(CLabelsDoc&, int, FrameIds) { return 1; }
int RecordRotate(CLabelsDoc&, int, FrameIds) { return 1; }
int RecordChange(CLabelsDoc&, int, FrameIds) { return 1; }
int RecordDelete(CLabelsDoc& doc, int, FrameObject* frame) { return frame ? doc.DeleteFrame(frame) : 1; }
int RecordMovePicture(CLabelsDoc&, int, FrameIds) { return 1; }
int RecordImportPicture(CLabelsDoc&, int, FrameIds) { return 1; }

void SetUndoHolder(CLabelsDoc&, int) {}
void ClearUndo(CLabelsDoc&) {}
int UndoHolder(const CLabelsDoc&) { return kNoUndoHolder; }
UndoKind CurrentUndoKind(const CLabelsDoc&) { return kUndoNone; }
bool CanUndo(const CLabelsDoc&) { return false; }
bool CanRedo(const CLabelsDoc&) { return false; }
std::string UndoMenuText(const CLabelsDoc&) { return LoadString(kFrameUndoGroup + 1); }

int UndoCommand(CLabelsDoc&, const UndoHooks&) { return 0; }
int Undo(CLabelsDoc&, const UndoHooks&) { return 1; }
int Redo(CLabelsDoc&, const UndoHooks&) { return 1; }

}  // namespace kartello
