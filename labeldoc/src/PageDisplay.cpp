// Pages of a label document: inserting, deleting, showing and leaving them.
#include <algorithm>
#include <cstdint>

#include "engine/Messages.h"
#include "labeldoc/CLabelsDoc.h"

namespace kartello {

namespace {
constexpr int kNotFoundPageMessage = 1;       // 471, in the displayed-pages group
constexpr int kGroupMissingMessage = 3;       // 473
constexpr int kGroupLimitMessage = 2;         // 425, in the frame manager group

// Showing or leaving a page only moves the coordinate origin between the
// page and the canvas: the stored form (in page coordinates) stays right, so
// an unchanged frame is not written to the swap file again.
void ShiftPageOrigin(FrameObject& f, std::int32_t dx, std::int32_t dy) {
  const bool modified = f.modified();
  f.ShiftOrigin(dx, dy);
  if (!modified) f.ClearModified();
}
}  // namespace

void CLabelsDoc::RenumberPages() {
  for (std::size_t i = 0; i < pages_.size(); ++i)
    pages_[i].pageNumber = static_cast<std::int16_t>(layout_.firstPageNumber + static_cast<int>(i));
  for (auto& slot : currPage_.pageSlots) {
    int index = slot.Empty() ? -1 : PageIndexOfId(slot.pageId);
    if (index >= 0) slot.pageNumber = pages_[static_cast<std::size_t>(index)].pageNumber;
  }
}

int CLabelsDoc::InsertPages(InsertWhere where, int pageNumber, int count, std::int16_t pageType) {
  count = std::clamp(count, 1, kMaxPages);
  int index = 0;
  switch (where) {
    case InsertWhere::Beginning: index = 0; break;
    case InsertWhere::BeforePage: index = pageNumber - FirstPageNumber(); break;
    case InsertWhere::AfterPage: index = pageNumber - FirstPageNumber() + 1; break;
    case InsertWhere::End: index = PageCount(); break;
  }
  index = std::clamp(index, 0, PageCount());
  std::int32_t nextId = 0;
  for (const auto& p : pages_) nextId = std::max(nextId, p.pageId);
  int inserted = 0;
  while (inserted < count && PageCount() < kMaxPages) {
    PageRecord page;
    page.pageType = pageType;
    page.pageId = ++nextId;
    page.zoom = currPage_.zoom;
    pages_.insert(pages_.begin() + index + inserted, page);
    ++inserted;
  }
  if (inserted > 0) {
    RenumberPages();
    modified_ = true;
  }
  return inserted;
}

void CLabelsDoc::GoToPage(int pageNumber) {
  if (pages_.empty()) return;
  pageNumber = std::clamp(pageNumber, FirstPageNumber(), LastPageNumber());
  LeaveCurrentPage();
  ShowPage(pageNumber);
}

void CLabelsDoc::LeaveCurrentPage() {
  if (!currPage_.Showing()) return;
  if (onLeavingPage) onLeavingPage();
  AssignFramesToPages();

  // Pasteboard frames move to their own list; the rest lose their place in view.
  auto leave = [&](FrameList& list, FrameList& pasteboardList) {
    for (FrameObject* f : list.frames()) {
      FrameEntry* e = FindFrame(f->frameId(), f);
      if (!e) continue;
      if (e->location == kLocationPasteboard) {
        if (!pasteboardList.Append(f) && !(currPage_.saidFlags & CurrPageManager::kGroupListFullSaid)) {
          currPage_.saidFlags |= CurrPageManager::kGroupListFullSaid;
          ShowNumbered(MessageKind::Information, kFrameManagerGroup, kGroupLimitMessage, 0);
        }
        f->SetPageManagerValues(f->displayPosition(), static_cast<std::int16_t>(pasteboardList.IndexOf(f)));
      }
      e->flags &= static_cast<std::uint8_t>(~kEntryInView);
    }
  };

  // Z order: a frame's place in the display list and its place on its page.
  std::int16_t perPage[2] = {0, 0};
  for (int i = 0; i < currPage_.displayList.count(); ++i) {
    FrameObject* f = currPage_.displayList.at(i);
    FrameEntry* e = FindFrame(f->frameId(), f);
    if (!e || e->location != kLocationPage) continue;
    int slot = currPage_.pageSlots[1].pageId == e->pageId && !currPage_.pageSlots[1].Empty() ? 1 : 0;
    f->SetPageManagerValues(static_cast<std::int16_t>(i), perPage[slot]++);
  }
  currPage_.pageSlots[0].frameCount = perPage[0];
  currPage_.pageSlots[1].frameCount = perPage[1];

  leave(currPage_.groupList, pasteboard_.groups);
  leave(currPage_.displayList, pasteboard_.frames);
  CurrPage2Page();

  // Everything not on the pasteboard and not kept goes back to the swap file.
  for (FrameEntry& e : frames().entries()) {
    if ((e.flags & kEntryLoaded) && !(e.flags & (kEntryInView | kEntryKeep)) && e.location != kLocationPasteboard)
      frames().UnloadEntry(e);
  }
  for (auto& slot : currPage_.pageSlots) {
    slot.pageId = -1;
    slot.pageNumber = kNoPageNumber;
  }
  currPage_.displayList.Clear();
  currPage_.groupList.Clear();
  currPage_.saidFlags = 0;
}

Rect CLabelsDoc::GroupBounds(std::int32_t groupId) {
  FrameEntry* group = groupId > 0 && groupId <= 0xFFFF ? FindFrame(static_cast<std::uint16_t>(groupId)) : nullptr;
  if (group && group->data) return group->data->Bounds();
  // The group frame is gone: take its members together.
  if (!(currPage_.saidFlags & CurrPageManager::kGroupMissingSaid)) {
    currPage_.saidFlags |= CurrPageManager::kGroupMissingSaid;
    ShowNumbered(MessageKind::Error, kCurrPageManagerGroup, kGroupMissingMessage, 0);
  }
  Rect bounds;
  for (FrameObject* f : currPage_.displayList.frames())
    if (f->TopLevelGroup() == groupId) bounds = bounds.Union(f->Bounds());
  return bounds;
}

void CLabelsDoc::AssignFramesToPages() {
  struct Placement {
    FrameObject* frame;
    FrameEntry* entry;
    int slot;  // -1: the pasteboard
  };
  std::vector<Placement> placements;
  auto place = [&](FrameList& list) {
    for (FrameObject* f : list.frames()) {
      FrameEntry* e = FindFrame(f->frameId(), f);
      if (!e) continue;
      Rect bounds = f->InGroup() ? GroupBounds(f->TopLevelGroup()) : f->Bounds();
      int slot = -1;
      for (int s = 0; s < 2 && slot < 0; ++s)
        if (!currPage_.pageSlots[s].Empty() && currPage_.pageSlots[s].rect.Intersects(bounds)) slot = s;
      placements.push_back({f, e, slot});
    }
  };
  place(currPage_.groupList);
  place(currPage_.displayList);
  // Only now move frames back to page coordinates: group bounds above were
  // taken while every frame was still on the canvas.
  for (const Placement& p : placements) {
    if (p.slot < 0) {
      p.entry->location = kLocationPasteboard;
      p.entry->pageId = 0;
    } else {
      const auto& slot = currPage_.pageSlots[p.slot];
      p.entry->location = kLocationPage;
      p.entry->pageId = slot.pageId;
      ShiftPageOrigin(*p.frame, -slot.rect.left, -slot.rect.top);
    }
    p.entry->kind = static_cast<std::uint8_t>(p.frame->kind());
    p.frame->SetOwner(p.entry->pageId, p.entry->location);
  }
}

void CLabelsDoc::CurrPage2Page() {
  for (const auto& slot : currPage_.pageSlots) {
    if (slot.Empty()) continue;
    int index = PageIndexOfId(slot.pageId);
    if (index < 0) {
      ShowNumbered(MessageKind::Error, kCurrPageManagerGroup, kNotFoundPageMessage, 0);
      return;
    }
    PageRecord& page = pages_[static_cast<std::size_t>(index)];
    page.zoom = currPage_.zoom;
    page.view[0] = slot.view[0];
    page.view[1] = slot.view[1];
    page.guides = slot.guides;
    page.frameCount = slot.frameCount;
  }
}

void CLabelsDoc::ShowPage(int pageNumber) {
  int index = pageNumber - FirstPageNumber();
  if (index < 0 || index >= PageCount()) return;
  bool savePageScale = prefs_[DocPrefs::kSavePageScale] != 0;
  for (int s = 0; s < 2; ++s) {
    auto& slot = currPage_.pageSlots[s];
    int pageIndex = index + s;
    if (s == 1 && (!layout_.facingPages || pageIndex >= PageCount())) break;
    const PageRecord& page = pages_[static_cast<std::size_t>(pageIndex)];
    slot.pageId = page.pageId;
    slot.pageNumber = page.pageNumber;
    slot.rect = layout_.slotRects[s];
    slot.guides = page.guides;
    slot.view[0] = page.view[0];
    slot.view[1] = page.view[1];
    slot.frameCount = page.frameCount;
    if (s == 0 && savePageScale && page.zoom.denominator != 0) currPage_.zoom = page.zoom;
  }
  CollectPageFrames();
  BringBackPasteboard();
  if (onPageShown) onPageShown(pageNumber, pageNumber > FirstPageNumber(), pageNumber < LastPageNumber());
}

void CLabelsDoc::CollectPageFrames() {
  // Frames go to the place their per-page z index names; a place taken or out
  // of range sends a frame to the first free one. Each page gets as many
  // places as the display list holds, so no frame of a full page is lost.
  const int places = currPage_.displayList.usable();
  std::vector<FrameObject*> byZ[2] = {std::vector<FrameObject*>(static_cast<std::size_t>(places), nullptr),
                                      std::vector<FrameObject*>(static_cast<std::size_t>(places), nullptr)};
  int firstFree[2] = {0, 0};
  for (FrameEntry& e : frames().entries()) {
    if (e.location != kLocationPage) continue;
    int s = -1;
    for (int k = 0; k < 2; ++k)
      if (!currPage_.pageSlots[k].Empty() && currPage_.pageSlots[k].pageId == e.pageId) s = k;
    if (s < 0) continue;
    if (frames().SwapIn(e, kEntryInView) != 0) continue;
    FrameObject* f = e.data;
    ShiftPageOrigin(*f, currPage_.pageSlots[s].rect.left, currPage_.pageSlots[s].rect.top);
    if (e.kind == kGroupFrame) {
      if (!currPage_.groupList.Append(f)) e.flags &= static_cast<std::uint8_t>(~kEntryInView);
      continue;
    }
    auto& table = byZ[s];
    int z = f->pageZIndex();
    if (z < 0 || z >= places || table[static_cast<std::size_t>(z)]) {
      while (firstFree[s] < places && table[static_cast<std::size_t>(firstFree[s])]) ++firstFree[s];
      z = firstFree[s];
    }
    if (z >= places) {  // the page holds more than can be shown
      e.flags &= static_cast<std::uint8_t>(~kEntryInView);
      continue;
    }
    table[static_cast<std::size_t>(z)] = f;
  }
  for (auto& table : byZ) {
    for (FrameObject* f : table) {
      if (!f) continue;
      if (!currPage_.displayList.Append(f)) {
        if (FrameEntry* e = FindFrame(f->frameId(), f)) e->flags &= static_cast<std::uint8_t>(~kEntryInView);
      }
    }
  }
}

void CLabelsDoc::BringBackPasteboard() {
  // A pasteboard frame now covering a displayed page is moved sideways just
  // clear of it, together with every frame of its group.
  auto moveClear = [&](FrameObject* f, const std::vector<FrameObject*>& members) {
    Rect bounds = f->Bounds();
    std::int64_t move = 0;
    if (currPage_.pageSlots[0].rect.Intersects(bounds)) {
      move = static_cast<std::int64_t>(currPage_.pageSlots[0].rect.left) - bounds.right;
    } else if (!currPage_.pageSlots[1].Empty() && currPage_.pageSlots[1].rect.Intersects(bounds)) {
      move = static_cast<std::int64_t>(currPage_.pageSlots[1].rect.right) - bounds.left;
    }
    auto dx = static_cast<std::int32_t>(std::clamp<std::int64_t>(move, INT32_MIN, INT32_MAX));
    if (dx == 0) return;
    f->ShiftOrigin(dx, 0);
    for (FrameObject* m : members) m->ShiftOrigin(dx, 0);
  };
  for (FrameObject* g : pasteboard_.groups.frames()) {
    std::vector<FrameObject*> members;
    for (FrameObject* f : pasteboard_.frames.frames())
      if (f->TopLevelGroup() == g->frameId()) members.push_back(f);
    for (FrameObject* f : pasteboard_.groups.frames())
      if (f != g && f->TopLevelGroup() == g->frameId()) members.push_back(f);
    moveClear(g, members);
  }
  for (FrameObject* f : pasteboard_.frames.frames())
    if (!f->InGroup()) moveClear(f, {});

  // Pasteboard frames go behind everything on the page, in their order. One
  // that does not fit in a full view stays on the pasteboard list, so it is
  // neither lost nor left loaded with no list holding it.
  std::vector<FrameObject*> onBoard = pasteboard_.frames.frames();
  std::vector<FrameObject*> groups = pasteboard_.groups.frames();
  pasteboard_.frames.Clear();
  pasteboard_.groups.Clear();
  for (auto it = onBoard.rbegin(); it != onBoard.rend(); ++it) {
    FrameEntry* e = FindFrame((*it)->frameId(), *it);
    if (!e) continue;
    if (currPage_.displayList.InsertAtBack(*it)) e->flags |= kEntryInView;
    else pasteboard_.frames.InsertAtBack(*it);
  }
  for (FrameObject* g : groups) {
    FrameEntry* e = FindFrame(g->frameId(), g);
    if (!e) continue;
    if (currPage_.groupList.Append(g)) e->flags |= kEntryInView;
    else pasteboard_.groups.Append(g);
  }
}

void CLabelsDoc::DeletePages(int first, int last) {
  if (first < FirstPageNumber() || first > LastPageNumber()) return;
  last = std::clamp(last, first, LastPageNumber());
  int current = CurrentPageNumber();
  LeaveCurrentPage();
  // Every frame entry of the pages goes, not only those that fit in view.
  std::vector<std::int32_t> pageIds;
  for (int n = first; n <= last; ++n) pageIds.push_back(pages_[static_cast<std::size_t>(n - FirstPageNumber())].pageId);
  auto onDeletedPage = [&](const FrameEntry& e) {
    return e.location != kLocationPasteboard && std::find(pageIds.begin(), pageIds.end(), e.pageId) != pageIds.end();
  };
  for (bool groups : {true, false}) {
    std::vector<std::uint16_t> doomed;
    for (const FrameEntry& e : frames().entries())
      if (onDeletedPage(e) && (e.kind == kGroupFrame) == groups) doomed.push_back(e.id);
    for (std::uint16_t id : doomed) DeleteEntryForGood(id);
  }
  pages_.erase(pages_.begin() + (first - FirstPageNumber()), pages_.begin() + (last - FirstPageNumber() + 1));
  if (pages_.empty()) InsertPages(InsertWhere::End, 0, 1);
  RenumberPages();
  modified_ = true;
  int target = current == kNoPageNumber ? FirstPageNumber() : current;
  if (current >= first && current <= last) target = std::min(current, LastPageNumber());
  ShowPage(std::clamp(target > last ? target - (last - first + 1) : target, FirstPageNumber(), LastPageNumber()));
}

}  // namespace kartello
