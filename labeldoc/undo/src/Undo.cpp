#include "undo/Undo.h"

#include <algorithm>
#include <vector>

#include "engine/LittleEndian.h"
#include "engine/Messages.h"
#include "labeldoc/CLabelsDoc.h"

namespace kartello {

// Record data. Every kind but "Delete Frame": the frame ids, int32 each.
// "Delete Frame" (16 bytes):
//   off size field
//     0   4  frame id
//     4   2  position in its list (display list, or group list for groups)
//     6   2  frame kind
//     8   2  location to restore (always 0, on a page)
//    10   2  previous frame of its text chain (0 none)
//    12   2  next frame of its text chain (0 none)
//    14   2  padding
namespace {

constexpr std::size_t kDeleteRecordSize = 16;
constexpr int kFrameLimitMessage = 1;  // 424, the display list is full
constexpr int kUndoPrefixString = 356;  // "Undo "
constexpr int kRedoPrefixString = 357;  // "Redo "
constexpr int kFrameNotFound = 427;

using UndoRecord = CLabelsDoc::UndoRecord;

bool IsFrameSwapKind(int kind) {
  return kind == kUndoResizeFrame || kind == kUndoMoveFrame || kind == kUndoRotateFrame ||
         kind == kUndoChangeFrame || kind == kUndoMovePicture || kind == kUndoImportPicture;
}

FrameList& ListFor(CLabelsDoc& doc, int kind) {
  return kind == kGroupFrame ? doc.currPage().groupList : doc.currPage().displayList;
}

// The live frame of an id when it is in view; ids not in view are skipped.
FrameObject* FrameInView(CLabelsDoc& doc, std::uint16_t id) {
  for (FrameList* list : {&doc.currPage().displayList, &doc.currPage().groupList})
    for (FrameObject* f : list->frames())
      if (f->frameId() == id) return f;
  return nullptr;
}

std::vector<std::uint16_t> RecordedIds(const UndoRecord& record) {
  std::vector<std::uint16_t> ids;
  for (std::size_t at = 0; at + 4 <= record.data.size(); at += 4)
    ids.push_back(static_cast<std::uint16_t>(le::GetI32(&record.data[at])));
  return ids;
}

struct DeletedPlace {
  std::uint16_t id = 0;
  std::int16_t position = 0;
  std::int16_t kind = 0;
  std::int16_t location = kLocationPage;
  std::uint16_t previous = 0;
  std::uint16_t next = 0;
};

std::vector<std::uint8_t> EncodeDeleted(const DeletedPlace& d) {
  le::Writer w(kDeleteRecordSize);
  w.I32(0, d.id);
  w.I16(4, d.position);
  w.I16(6, d.kind);
  w.I16(8, d.location);
  w.U16(10, d.previous);
  w.U16(12, d.next);
  return w.take();
}

DeletedPlace DecodeDeleted(const std::vector<std::uint8_t>& data) {
  le::Reader r(data.data(), data.size());
  DeletedPlace d;
  d.id = static_cast<std::uint16_t>(r.I32(0));
  d.position = r.I16(4);
  d.kind = r.I16(6);
  d.location = r.I16(8);
  d.previous = r.U16(10);
  d.next = r.U16(12);
  return d;
}

void Reset(UndoRecord& record) {
  record.kind = kUndoNone;
  record.redoState = 0;
  record.holder = kNoUndoHolder;
  record.data.clear();
}

// Takes the frame out of view and keeps its entry as deleted (location 3).
// Fills in where it was; the position stays as given when it was not in view.
int KeepDeleted(CLabelsDoc& doc, std::uint16_t id, DeletedPlace& place) {
  FrameEntry* e = doc.FindFrame(id);
  if (!e) return kFrameNotFound;
  place.id = id;
  place.kind = e->kind;
  place.location = kLocationPage;
  FrameObject* f = (e->flags & kEntryLoaded) ? e->data : nullptr;
  if (f) {
    FrameList& list = ListFor(doc, e->kind);
    int at = list.IndexOf(f);
    if (at >= 0) place.position = static_cast<std::int16_t>(at);
    list.Remove(f);
  }
  place.previous = e->previousText;
  place.next = e->nextText;
  if (e->kind == kTextFrame && (e->previousText || e->nextText)) {
    doc.UnlinkTextFrame(id);
    e = doc.FindFrame(id);
    if (e) e->storyId = 0;  // the story stays with the rest of its chain
  }
  if (!e) return kFrameNotFound;
  e->location = kLocationDeletedForUndo;
  e->flags &= static_cast<std::uint8_t>(~kEntryInView);
  if (f) f->SetOwner(f->ownerIndex(), kLocationDeletedForUndo);
  doc.SetModified(true);
  return 0;
}

// A chain neighbour to link to: present and not itself deleted.
bool LiveNeighbour(CLabelsDoc& doc, std::uint16_t id) {
  FrameEntry* e = id ? doc.FindFrame(id) : nullptr;
  return e && e->kind == kTextFrame && e->location != kLocationDeletedForUndo;
}

int RestoreDeleted(CLabelsDoc& doc, UndoRecord& record, const UndoHooks& hooks) {
  DeletedPlace place = DecodeDeleted(record.data);
  FrameEntry* e = doc.FindFrame(place.id);
  if (!e || e->location != kLocationDeletedForUndo) {
    // Gone with its page meanwhile: there is nothing left to bring back.
    Reset(record);
    return kFrameNotFound;
  }
  FrameList& list = ListFor(doc, e->kind);
  if (list.Full()) {
    ShowNumbered(MessageKind::Information, kFrameManagerGroup, kFrameLimitMessage, 0);
    return kFrameManagerGroup + kFrameLimitMessage;
  }
  if (hooks.clearSelection) hooks.clearSelection();
  if (int code = doc.frames().SwapIn(*e, kEntryInView)) return code;
  FrameObject* f = e->data;
  list.Insert(place.position, f);  // clamped to the list shown now
  e->location = kLocationPage;  // page assignment corrects it when the page is left
  e->pageId = doc.currPage().pageSlots[0].pageId;
  f->SetOwner(e->pageId, kLocationPage);
  std::uint16_t id = place.id;
  if (e->kind == kTextFrame) {
    if (LiveNeighbour(doc, place.previous)) doc.LinkTextFrame(id, place.previous);
    else if (LiveNeighbour(doc, place.next)) doc.LinkTextFrameBefore(id, place.next);
  }
  // Text flowing around it has to make room again.
  Rect bounds = f->Bounds();
  for (FrameObject* other : doc.currPage().displayList.frames()) {
    if (other == f || other->kind() != kTextFrame || !other->Bounds().Intersects(bounds)) continue;
    if (FrameEntry* oe = doc.FindFrame(other->frameId())) oe->flags |= kEntryRelayout;
    if (hooks.redraw) hooks.redraw(other);
  }
  if (hooks.redraw) hooks.redraw(f);
  if (hooks.select) hooks.select(f);
  if (hooks.afterChange) hooks.afterChange();
  doc.SetModified(true);
  record.redoState = 1;
  return 0;
}

int DeleteAgain(CLabelsDoc& doc, UndoRecord& record, const UndoHooks& hooks) {
  DeletedPlace place = DecodeDeleted(record.data);
  FrameEntry* e = doc.FindFrame(place.id);
  if (!e) {
    Reset(record);
    return kFrameNotFound;
  }
  if (hooks.clearSelection) hooks.clearSelection();
  if ((e->flags & kEntryLoaded) && e->data && hooks.beforeRemove) hooks.beforeRemove(e->data);
  if (int code = KeepDeleted(doc, place.id, place)) return code;
  record.data = EncodeDeleted(place);
  record.redoState = 0;
  if (hooks.afterChange) hooks.afterChange();
  return 0;
}

int SwapFrames(CLabelsDoc& doc, UndoRecord& record, const UndoHooks& hooks) {
  if (hooks.hideSelectionMarks) hooks.hideSelectionMarks();
  for (std::uint16_t id : RecordedIds(record)) {
    FrameObject* f = FrameInView(doc, id);
    if (!f) continue;
    f->SwapUndoCopy();
    f->EndChange();
    if (hooks.redraw) hooks.redraw(f);
  }
  doc.SetModified(true);
  record.redoState = record.redoState ? 0 : 1;
  if (hooks.afterChange) hooks.afterChange();
  return 0;
}

int RemoveNewFrame(CLabelsDoc& doc, UndoRecord& record, const UndoHooks& hooks) {
  std::vector<std::uint16_t> ids = RecordedIds(record);
  Reset(record);  // no redo of a creation
  if (ids.empty()) return 0;
  FrameObject* f = FrameInView(doc, ids.front());
  if (!f) return 0;
  if (hooks.hideSelectionMarks) hooks.hideSelectionMarks();
  if (hooks.beforeRemove) hooks.beforeRemove(f);
  int code = doc.DeleteFrame(f);
  if (hooks.afterChange) hooks.afterChange();
  return code;
}

// "Change Text" (10 bytes): uint16 story, uint16 copy, int32 paragraph, uint16 offset.
constexpr std::size_t kChangeTextSize = 10;

int SwapStories(CLabelsDoc& doc, UndoRecord& record, const UndoHooks& hooks) {
  if (record.data.size() != kChangeTextSize) return 1;
  le::Reader r(record.data.data(), record.data.size());
  const std::uint16_t story = r.U16(0), copy = r.U16(2);
  std::int32_t paragraph = r.I32(4);
  std::uint16_t offset = r.U16(8);
  if (hooks.hideSelectionMarks) hooks.hideSelectionMarks();
  for (FrameEntry& e : doc.frames().entries()) {
    if (e.kind != kTextFrame || e.storyId != story) continue;
    e.storyId = copy;
    e.flags |= kEntryRelayout;
    if ((e.flags & kEntryLoaded) && e.data) {
      e.data->storyIndex = static_cast<std::int16_t>(copy);
      if (hooks.redraw) hooks.redraw(e.data);
    }
  }
  if (hooks.exchangeTextPosition) hooks.exchangeTextPosition(&paragraph, &offset);
  le::Writer w(kChangeTextSize);
  w.U16(0, copy);
  w.U16(2, story);
  w.I32(4, paragraph);
  w.U16(8, offset);
  record.data = w.take();
  record.redoState = record.redoState ? 0 : 1;
  doc.SetModified(true);
  if (hooks.afterChange) hooks.afterChange();
  return 0;
}

int Perform(CLabelsDoc& doc, const UndoHooks& hooks) {
  UndoRecord& record = doc.undoRecord();
  if (record.holder == kNoUndoHolder || record.kind == kUndoNone) return 0;
  if (IsFrameSwapKind(record.kind)) return SwapFrames(doc, record, hooks);
  if (record.kind == kUndoNewFrame) return RemoveNewFrame(doc, record, hooks);
  if (record.kind == kUndoDeleteFrame)
    return record.redoState == 0 ? RestoreDeleted(doc, record, hooks) : DeleteAgain(doc, record, hooks);
  if (record.kind == kUndoChangeText) return SwapStories(doc, record, hooks);
  return 1;
}

// Frees the record; a deletion that stands can no longer be undone.
void Discard(CLabelsDoc& doc) {
  UndoRecord& record = doc.undoRecord();
  if (record.kind == kUndoDeleteFrame && record.redoState == 0) doc.DeleteKeptFrame(DecodeDeleted(record.data).id);
  if (record.kind == kUndoChangeText && record.data.size() == kChangeTextSize)
    doc.stories().Delete(le::GetU16(&record.data[2]));  // the copy no frame shows
  Reset(record);
}

// Replaces the document's record by a new one of kind for the frames ids.
int MakeRecord(CLabelsDoc& doc, int tool, UndoKind kind, FrameIds ids) {
  Discard(doc);
  std::vector<std::uint16_t> unique;
  for (std::uint16_t id : ids)
    if (id != 0 && std::find(unique.begin(), unique.end(), id) == unique.end()) unique.push_back(id);
  if (unique.empty()) return 1;
  UndoRecord& record = doc.undoRecord();
  record.kind = kind;
  record.holder = tool;
  record.redoState = 0;
  record.data.resize(unique.size() * 4);
  for (std::size_t i = 0; i < unique.size(); ++i) {
    le::PutI32(&record.data[i * 4], unique[i]);
    if (FrameObject* f = FrameInView(doc, unique[i])) {
      // A frame changed without its change being begun has no copy of its
      // state before: undo leaves it as it is rather than restore old values.
      if (!f->inChange()) f->SaveUndoCopy();
      f->EndChange();
    }
  }
  return 0;
}

}  // namespace

int RecordNewFrame(CLabelsDoc& doc, int tool, std::uint16_t frameId) {
  return MakeRecord(doc, tool, kUndoNewFrame, FrameIds(&frameId, 1));
}
int RecordResize(CLabelsDoc& doc, int tool, FrameIds ids) { return MakeRecord(doc, tool, kUndoResizeFrame, ids); }
int RecordMove(CLabelsDoc& doc, int tool, FrameIds ids) { return MakeRecord(doc, tool, kUndoMoveFrame, ids); }
int RecordRotate(CLabelsDoc& doc, int tool, FrameIds ids) { return MakeRecord(doc, tool, kUndoRotateFrame, ids); }
int RecordChange(CLabelsDoc& doc, int tool, FrameIds ids) { return MakeRecord(doc, tool, kUndoChangeFrame, ids); }
int RecordMovePicture(CLabelsDoc& doc, int tool, FrameIds ids) {
  return MakeRecord(doc, tool, kUndoMovePicture, ids);
}
int RecordImportPicture(CLabelsDoc& doc, int tool, FrameIds ids) {
  return MakeRecord(doc, tool, kUndoImportPicture, ids);
}

int RecordDelete(CLabelsDoc& doc, int tool, FrameObject* frame) {
  Discard(doc);
  int index = frame ? doc.frames().FindByData(frame) : -1;
  if (index < 0) return kFrameNotFound;
  std::uint16_t id = doc.frames().at(index).id;
  DeletedPlace place;
  if (int code = KeepDeleted(doc, id, place)) return code;
  UndoRecord& record = doc.undoRecord();
  record.kind = kUndoDeleteFrame;
  record.holder = tool;
  record.redoState = 0;
  record.data = EncodeDeleted(place);
  return 0;
}

int RecordChangeText(CLabelsDoc& doc, int tool, std::uint16_t story, std::uint16_t copy, std::int32_t paragraph,
                     std::uint16_t offset) {
  Discard(doc);
  if (story == 0 || copy == 0) return 1;
  UndoRecord& record = doc.undoRecord();
  record.kind = kUndoChangeText;
  record.holder = tool;
  record.redoState = 0;
  le::Writer w(kChangeTextSize);
  w.U16(0, story);
  w.U16(2, copy);
  w.I32(4, paragraph);
  w.U16(8, offset);
  record.data = w.take();
  return 0;
}

std::uint16_t ChangeTextStory(const CLabelsDoc& doc) {
  const UndoRecord& record = doc.undoRecord();
  if (record.kind != kUndoChangeText || record.data.size() != kChangeTextSize) return 0;
  return le::GetU16(record.data.data());
}

void SetUndoHolder(CLabelsDoc& doc, int tool) {
  UndoRecord& record = doc.undoRecord();
  if (tool == kNoUndoHolder) {
    ClearUndo(doc);
    return;
  }
  if (record.holder != tool) Discard(doc);
  record.holder = tool;
}

void ClearUndo(CLabelsDoc& doc) {
  Discard(doc);
  // A change begun and never recorded (a cancelled drag) must not keep its
  // old copy: the next change of any frame takes a fresh one.
  for (FrameList* list : {&doc.currPage().displayList, &doc.currPage().groupList})
    for (FrameObject* f : list->frames()) f->EndChange();
}

int UndoHolder(const CLabelsDoc& doc) { return doc.undoRecord().holder; }

UndoKind CurrentUndoKind(const CLabelsDoc& doc) { return static_cast<UndoKind>(doc.undoRecord().kind); }

std::vector<std::uint16_t> UndoFrameIds(const CLabelsDoc& doc) {
  const UndoRecord& record = doc.undoRecord();
  if (record.kind == kUndoNone) return {};
  if (record.kind == kUndoDeleteFrame) return {DecodeDeleted(record.data).id};
  return RecordedIds(record);
}

bool CanUndo(const CLabelsDoc& doc) { return doc.undoRecord().kind != kUndoNone; }

bool CanRedo(const CLabelsDoc& doc) { return CanUndo(doc) && doc.undoRecord().redoState == 1; }

std::string UndoMenuText(const CLabelsDoc& doc) {
  const UndoRecord& record = doc.undoRecord();
  if (record.kind == kUndoNone) return LoadString(kFrameUndoGroup + 1);
  return LoadString(record.redoState ? kRedoPrefixString : kUndoPrefixString) +
         LoadString(kFrameUndoGroup + record.kind + 1);
}

int UndoCommand(CLabelsDoc& doc, const UndoHooks& hooks) { return Perform(doc, hooks); }

int Undo(CLabelsDoc& doc, const UndoHooks& hooks) {
  if (!CanUndo(doc) || CanRedo(doc)) return 1;
  return Perform(doc, hooks);
}

int Redo(CLabelsDoc& doc, const UndoHooks& hooks) {
  if (!CanRedo(doc)) return 1;
  return Perform(doc, hooks);
}

}  // namespace kartello
