// The one place where the tools make and clear undo records.
#include "labeltools/LabelTools.h"
#include "undo/Undo.h"

namespace kartello::labeltools {

void LabelTools::MakeUndoRecord(Tool& tool, int kind, const std::vector<FrameObject*>& frames) {
  std::vector<std::uint16_t> ids;
  ids.reserve(frames.size());
  for (const FrameObject* f : frames) ids.push_back(f->frameId());
  const int holder = tool.index();
  int code = 0;
  switch (kind) {
    case kUndoNewFrame: code = ids.empty() ? 1 : RecordNewFrame(doc_, holder, ids.front()); break;
    case kUndoResizeFrame: code = RecordResize(doc_, holder, ids); break;
    case kUndoMoveFrame: code = RecordMove(doc_, holder, ids); break;
    case kUndoRotateFrame: code = RecordRotate(doc_, holder, ids); break;
    case kUndoChangeFrame: code = RecordChange(doc_, holder, ids); break;
    // The record keeps the frame's entry and takes the frame out of view.
    case kUndoDeleteFrame: code = frames.size() == 1 ? RecordDelete(doc_, holder, frames.front()) : 1; break;
    case kUndoMovePicture: code = RecordMovePicture(doc_, holder, ids); break;
    case kUndoImportPicture: code = RecordImportPicture(doc_, holder, ids); break;
    default: return;
  }
  (void)code;  // a record that could not be made leaves nothing to undo
}

void LabelTools::ClearUndoRecord() { ClearUndo(doc_); }

}  // namespace kartello::labeltools
