/*
 * Holds an open label document in memory: its pages, layout and preferences, the frame and story
 * tables, and the handle of its file. Frame objects belong to the frame table, while the display,
 * group and pasteboard lists only point at them, so a deletion clears the lists before the table
 * entry goes. Text frames form chains through ids in their table entries, and the frames of a
 * chain share one story. The canvas geometry is derived from page size and preferences, and must
 * be recomputed when either changes.
 */
#include "labeldoc/CLabelsDoc.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "engine/LittleEndian.h"
#include "engine/Messages.h"
#include "labeldoc/ApplyLabelType.h"

namespace kartello {

namespace {
// Message indexes within their groups.
constexpr int kFrameLimitMessage = 1;      // 424
constexpr int kGroupLimitMessage = 2;      // 425
constexpr int kFrameAllocationMessage = 3; // 426
constexpr int kFrameNotFoundMessage = 4;   // 427

std::int16_t ClampToInt16(std::int64_t v) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, INT16_MIN, INT16_MAX));
}
}  // namespace

// The hook reads onFrameReleased at the time of each call, so a listener set after construction is
// still reached and an unset one is skipped.
CLabelsDoc::CLabelsDoc() : prefs_(DefaultDocPrefs()) {
  frames_.adapter().onRelease = [this](const FrameObject* f) {
    if (onFrameReleased) onFrameReleased(f);
  };
}

// The settings are kept as raw little-endian bytes at fixed offsets, which go to the file
// unchanged; bytes not set here stay zero.
CLabelsDoc::PrintSettings CLabelsDoc::DefaultPrintSettings() {
  PrintSettings s{};
  le::PutI32(&s[12], 2);
  le::PutF64(&s[16], 25.0);  // overlap between tiles, points
  le::PutI32(&s[24], 1);     // tiling allowed
  return s;
}

// The document owns the handle from here on. Passing the handle it already holds only updates the
// path, where closing it first would leave a dead handle.
void CLabelsDoc::AdoptDocumentFile(FileHandle handle, const std::string& path) {
  if (handle != documentFile_) CloseDocumentFile();
  documentFile_ = handle;
  documentPath_ = path;
}

void CLabelsDoc::CloseDocumentFile() {
  FileClose(documentFile_);
  documentFile_ = kNoFile;
  documentPath_.clear();
}

CLabelsDoc::~CLabelsDoc() {
  // Members are destroyed after this body, the frame table among them, so the listener is dropped
  // first and hears of no frame during teardown.
  onFrameReleased = nullptr;
  CloseDocumentFile();
  // Live frames belong to the frame table; the lists only point at them.
  currPage_.displayList.Clear();
  currPage_.groupList.Clear();
  pasteboard_.frames.Clear();
  pasteboard_.groups.Clear();
}

// Returns 0 or an error code. The type is checked before a swap file is created, and the state
// becomes kCreated only at the end, so a failed call leaves it alone.
int CLabelsDoc::NewDocument(const LabelType& type, const std::string& swapFolder) {
  if (CheckLabelType(type) != LabelTypeProblem::kLabelTypeOk) return err::kInvalidParameter;
  if (int code = files_.CreateSwapFile(swapFolder)) return code;
  layout_ = DocLayout{};
  ApplyLabelType(*this, type);
  // The default font, as a TrueType record (the window replaces it by the
  // installed font's record when it sets up its view).
  FontEntry arial;
  le::PutI32(&arial.record[0], 4);
  arial.record[4] = 1;    // character set
  arial.record[5] = 34;   // pitch and family
  std::memcpy(&arial.record[6], "Arial", 5);
  fonts_ = {arial};
  nextFontId_ = 1;

  // The page count and first number used here were set by ApplyLabelType, and a page must exist
  // before GoToPage can show it.
  InsertPages(InsertWhere::End, 0, layout_.startPageCount);
  ComputeCanvas();
  GoToPage(layout_.firstPageNumber);
  state_ = kCreated;
  return 0;
}

// The pasteboard percentage is added on both sides of the page. A page 200 wide at 100 percent
// gives a canvas of 600 with the page at 200 to 400. With facing pages the canvas is 800 wide, the
// first slot lies at 300 to 500 and the second at 500 to 700.
void CLabelsDoc::ComputeCanvas() {
  std::int64_t w = layout_.pageWidth;
  std::int64_t h = layout_.pageHeight;
  // Percentages come from files: keep the canvas within its 16-bit fields.
  std::int64_t pw = std::clamp<std::int64_t>(prefs_[DocPrefs::kPasteboardWidth], 0, 10000);
  std::int64_t ph = std::clamp<std::int64_t>(prefs_[DocPrefs::kPasteboardHeight], 0, 10000);
  std::int64_t canvasW = static_cast<std::int64_t>(static_cast<double>(w) * (1.0 + 2.0 * static_cast<double>(pw) / 100.0));
  std::int64_t canvasH = static_cast<std::int64_t>(static_cast<double>(h) * (1.0 + 2.0 * static_cast<double>(ph) / 100.0));
  if (layout_.facingPages) canvasW += w;
  // Even clamped percentages can overflow the field: 200 points at 10000 percent make 40200,
  // stored as 32767.
  layout_.canvasWidth = ClampToInt16(canvasW);
  layout_.canvasHeight = ClampToInt16(canvasH);
  layout_.originX = (layout_.canvasWidth - layout_.pageWidth) >> 1;
  layout_.originY = (layout_.canvasHeight - layout_.pageHeight) >> 1;
  Rect first{layout_.originX, layout_.originY, layout_.originX + layout_.pageWidth,
             layout_.originY + layout_.pageHeight};
  layout_.slotRects[0] = first;
  layout_.slotRects[1] = layout_.facingPages ? first.Offset(layout_.pageWidth, 0) : Rect{};
  // Hit tests and GetBoundPG read the rectangles from the current page's slots, so these must
  // follow the layout.
  for (int s = 0; s < 2; ++s) currPage_.pageSlots[s].rect = layout_.slotRects[s];
}

Rect CLabelsDoc::GetBoundPG(int slot) {
  if (slot != 0 && slot != 1) {
    ShowMessage(MessageKind::Information, "GetBoundPG Error -1", 0);
    return {};
  }
  return currPage_.pageSlots[slot].rect;
}

// Returns the slot and the position relative to that page, or -1 with the outputs untouched.
// Either output may be null. With a page starting at 200, x = 250 gives 50.
int CLabelsDoc::PointToPage(std::int32_t x, std::int32_t y, std::int32_t* pageX, std::int32_t* pageY) const {
  for (int s = 0; s < 2; ++s) {
    const auto& slot = currPage_.pageSlots[s];
    if (slot.Empty() || !slot.rect.Contains(x, y)) continue;
    if (pageX) *pageX = x - slot.rect.left;
    if (pageY) *pageY = y - slot.rect.top;
    return s;
  }
  return -1;
}

// An id that is not showing brings up a message and yields 0, the same value as a hit in the first
// slot.
int CLabelsDoc::GetIndex(std::int32_t pageId) {
  for (int s = 0; s < 2; ++s)
    if (!currPage_.pageSlots[s].Empty() && currPage_.pageSlots[s].pageId == pageId) return s;
  ShowMessage(MessageKind::Information, " GetIndex Error .....", 0);
  return 0;
}

std::int16_t CLabelsDoc::GetPageNumber(std::int32_t pageId) {
  for (const auto& slot : currPage_.pageSlots)
    if (!slot.Empty() && slot.pageId == pageId) return slot.pageNumber;
  ShowMessage(MessageKind::Information, " GetPageNumber Error .....", 0);
  return kNoPageNumber;
}

int CLabelsDoc::GetPIndex(std::int16_t pageNumber) {
  for (int s = 0; s < 2; ++s)
    if (!currPage_.pageSlots[s].Empty() && currPage_.pageSlots[s].pageNumber == pageNumber) return s;
  ShowMessage(MessageKind::Information, " GetPIndex Error .....", 0);
  return 0;
}

// Searches all pages of the document, not just the two slots, and answers -1 without a message.
int CLabelsDoc::PageIndexOfId(std::int32_t pageId) const {
  for (std::size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i].pageId == pageId) return static_cast<int>(i);
  return -1;
}

// The unique_ptr owns the new object until the table has accepted it, so each early return
// destroys it. Afterwards the table owns it and the list only points at it.
FrameObject* CLabelsDoc::NewFrame(int kind) {
  std::unique_ptr<FrameObject> frame = CreateFrame(kind);
  if (!frame) {
    ShowNumbered(MessageKind::Error, kFrameManagerGroup, kFrameAllocationMessage, 0);
    return nullptr;
  }
  bool group = kind == kGroupFrame;
  FrameList& list = group ? currPage_.groupList : currPage_.displayList;
  if (list.Full()) {
    std::uint8_t said = group ? CurrPageManager::kGroupListFullSaid : CurrPageManager::kDisplayListFullSaid;
    // The flag keeps a full list from repeating its message on every further attempt; the two
    // lists have separate flags.
    if (!(currPage_.saidFlags & said)) {
      currPage_.saidFlags |= said;
      ShowNumbered(MessageKind::Information, kFrameManagerGroup, group ? kGroupLimitMessage : kFrameLimitMessage, 0);
    }
    return nullptr;
  }
  FrameEntry proto;
  proto.kind = static_cast<std::uint8_t>(kind);
  proto.pageId = currPage_.pageSlots[0].pageId;
  proto.location = kLocationPage;
  int index = frames().AddEntry(-1, frame.get(), /*inView=*/true, proto);
  if (index < 0) {  // every frame id is in use
    ShowNumbered(MessageKind::Error, kFrameManagerGroup, kFrameAllocationMessage, 0);
    return nullptr;
  }
  FrameObject* f = frame.release();
  f->SetFrameId(frames().at(index).id);
  f->SaveUndoCopy();
  list.Append(f);
  modified_ = true;
  return f;
}

// The chain code passes link value 0 straight in and relies on getting null back for it. A
// mismatch with the expected object is only reported: the entry found by id is returned anyway.
FrameEntry* CLabelsDoc::FindFrame(std::uint16_t id, const FrameObject* expected) {
  int index = frames().FindById(id);
  if (index < 0) return nullptr;
  FrameEntry& e = frames().at(index);
  if (expected && (e.flags & kEntryLoaded) && e.data != expected)
    ShowMessage(MessageKind::Information, " Error FindFrame inFrame != FAFRAME", 0);
  return &e;
}

// Null means either an unknown id or a frame that could not be read in.
FrameObject* CLabelsDoc::LoadFrame(std::uint16_t id) {
  int index = frames().FindById(id);
  if (index < 0) return nullptr;
  if (frames().SwapIn(frames().at(index), kEntryInView) != 0) return nullptr;
  return frames().at(index).data;
}

// A story goes only with the last frame that is linked to it. In the chain 3, 5, 7, deleting 5 and
// then 3 just closes the gaps; 7 then has no links left, so deleting it deletes the story too.
void CLabelsDoc::DeleteEntryForGood(std::uint16_t id) {
  FrameEntry* e = FindFrame(id);
  if (!e) return;
  if (e->kind == kTextFrame) {
    if (e->previousText || e->nextText) {
      UnlinkTextFrame(id);
    } else if (e->storyId) {
      stories().Delete(e->storyId);
    }
  }
  // Picture data goes with the frame object itself.
  frames().Delete(id);
}

int CLabelsDoc::DeleteFrame(FrameObject* frame) {
  int index = frames().FindByData(frame);
  if (!frame || index < 0) {
    ShowNumbered(MessageKind::Error, kFrameManagerGroup, kFrameNotFoundMessage, -12345);
    return 427;
  }
  // The frame may be in any of these lists, and its pointer must leave them before the entry and
  // its object are deleted.
  currPage_.displayList.Remove(frame);
  currPage_.groupList.Remove(frame);
  pasteboard_.frames.Remove(frame);
  pasteboard_.groups.Remove(frame);
  DeleteEntryForGood(frames().at(index).id);
  modified_ = true;
  return 0;
}

// Accepts only frames already marked as deleted for undo; for others it returns 427 without a
// message and changes nothing.
int CLabelsDoc::DeleteKeptFrame(std::uint16_t id) {
  FrameEntry* e = FindFrame(id);
  if (!e || e->location != kLocationDeletedForUndo) return 427;
  // It left every list when it was deleted; only its entry remains.
  DeleteEntryForGood(id);
  modified_ = true;
  return 0;
}

// Inserts the frame behind afterId: linking 5 after 3 in the chain 3, 7 gives 3, 5, 7. The frame
// should be in no chain beforehand, since its links and story id are overwritten without telling
// its former neighbours.
void CLabelsDoc::LinkTextFrame(std::uint16_t frameId, std::uint16_t afterId) {
  FrameEntry* frame = FindFrame(frameId);
  FrameEntry* after = FindFrame(afterId);
  if (!frame || !after || frame == after) return;
  std::uint16_t next = after->nextText;
  frame->previousText = afterId;
  frame->nextText = next;
  frame->storyId = after->storyId;
  after->nextText = frameId;
  after->flags |= kEntryRelayout;
  frame->flags |= kEntryRelayout;
  if (FrameEntry* n = FindFrame(next)) {
    n->previousText = frameId;
    n->flags |= kEntryRelayout;
  }
}

void CLabelsDoc::LinkTextFrameBefore(std::uint16_t frameId, std::uint16_t beforeId) {
  FrameEntry* frame = FindFrame(frameId);
  FrameEntry* before = FindFrame(beforeId);
  if (!frame || !before || frame == before) return;
  // After the frame's present previous one, when it has one, is the same place.
  if (FrameEntry* previous = FindFrame(before->previousText)) {
    LinkTextFrame(frameId, previous->id);
    return;
  }
  // No frame precedes beforeId here, so the new frame becomes the head of the chain and takes over
  // its story.
  frame->previousText = 0;
  frame->nextText = beforeId;
  frame->storyId = before->storyId;
  before->previousText = frameId;
  before->flags |= kEntryRelayout;
  frame->flags |= kEntryRelayout;
}

// Joins the two neighbours and marks the following frame for layout. The removed frame keeps its
// story id, although the story stays with the rest of the chain.
void CLabelsDoc::UnlinkTextFrame(std::uint16_t frameId) {
  FrameEntry* frame = FindFrame(frameId);
  if (!frame) return;
  std::uint16_t previous = frame->previousText;
  std::uint16_t next = frame->nextText;
  if (FrameEntry* p = FindFrame(previous)) p->nextText = next;
  if (FrameEntry* n = FindFrame(next)) {
    n->previousText = previous;
    n->flags |= kEntryRelayout;
  }
  frame->previousText = 0;
  frame->nextText = 0;
}

// Walks back to the head, then forward, so asking for 5 in 3, 5, 7 returns all three in reading
// order. An unknown id gives an empty list.
std::vector<std::uint16_t> CLabelsDoc::Chain(std::uint16_t frameId) {
  std::vector<std::uint16_t> chain;
  FrameEntry* e = FindFrame(frameId);
  if (!e) return chain;
  // Links come from files: walk each way at most once around.
  std::unordered_set<std::uint16_t> seen{frameId};
  std::uint16_t first = frameId;
  for (FrameEntry* p = FindFrame(e->previousText); p && seen.insert(p->id).second; p = FindFrame(p->previousText))
    first = p->id;
  // The forward walk passes the same frames again and would stop at once if their ids were still
  // marked.
  seen.clear();
  for (FrameEntry* c = FindFrame(first); c && seen.insert(c->id).second; c = FindFrame(c->nextText))
    chain.push_back(c->id);
  return chain;
}

}  // namespace kartello
