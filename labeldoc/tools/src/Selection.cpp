/*
 * Holds the selected frames and groups of the current page as two pointer lists and mirrors
 * membership in each object's selected flag. Select decides between a single frame and a whole
 * top-level group, then leaves lists and flags to Add and Remove. first_ remembers where the
 * selection began and falls back to the rearmost selected frame when that object leaves. Clear and
 * HideMarks run Prune before they write through the stored pointers.
 */
#include "labeltools/Selection.h"

#include <algorithm>

namespace kartello::labeltools {

bool Selection::Contains(const FrameObject* f) const {
  return std::find(frames_.begin(), frames_.end(), f) != frames_.end() ||
         std::find(groups_.begin(), groups_.end(), f) != groups_.end();
}

FrameObject* Selection::GroupFrame(std::int32_t id) const {
  for (FrameObject* g : doc_.currPage().groupList.frames())
    if (g->frameId() == id) return g;
  return nullptr;
}

void Selection::Add(FrameObject* f, std::vector<FrameObject*>& list, const FrameList& order) {
  if (!f || std::find(list.begin(), list.end(), f) != list.end()) return;
  if (static_cast<int>(list.size()) >= kCapacity) return;
  // Must come before the insert, while the selection can still be empty.
  if (empty()) first_ = f;
  // Kept in the list's order, back to front.
  const int at = order.IndexOf(f);
  // Goes in before the first entry further forward: with entries at 1 and 4, a frame at 3 lands
  // between them.
  auto pos = std::find_if(list.begin(), list.end(), [&](FrameObject* o) { return order.IndexOf(o) > at; });
  list.insert(pos, f);
  if (f->selectable) f->selected = 1;
}

void Selection::Remove(FrameObject* f) {
  auto drop = [f](std::vector<FrameObject*>& list) {
    auto it = std::find(list.begin(), list.end(), f);
    if (it != list.end()) list.erase(it);
  };
  drop(frames_);
  drop(groups_);
  f->selected = 0;
  if (first_ == f) first_ = frames_.empty() ? nullptr : frames_.front();
}

void Selection::Select(FrameObject* f, bool toggle) {
  if (!f) return;
  const CurrPageManager& page = doc_.currPage();
  const std::int32_t top = f->TopLevelGroup();
  FrameObject* group = top ? GroupFrame(top) : nullptr;
  if (!group) {
    if (Contains(f)) {
      if (toggle) Remove(f);
      return;
    }
    Add(f, frames_, page.displayList);
    return;
  }
  // The whole top-level group, as one.
  const bool selected = Contains(group) || Contains(f);
  if (selected && !toggle) return;
  if (selected) {
    Remove(group);
    // Walks the page's list, not frames_, because Remove erases from frames_ during the loop.
    for (FrameObject* m : page.displayList.frames())
      if (m->TopLevelGroup() == top && Contains(m)) Remove(m);
    return;
  }
  // The group goes in before its members, so first_ is the group if nothing was selected before.
  Add(group, groups_, page.groupList);
  for (FrameObject* m : page.displayList.frames())
    if (m->TopLevelGroup() == top) Add(m, frames_, page.displayList);
}

void Selection::Clear() {
  Prune();  // frames deleted meanwhile are not touched
  for (FrameObject* f : frames_) f->selected = 0;
  for (FrameObject* g : groups_) g->selected = 0;
  frames_.clear();
  groups_.clear();
  first_ = nullptr;
}

void Selection::HideMarks() {
  Prune();
  for (FrameObject* f : frames_) f->selected = 0;
  for (FrameObject* g : groups_) g->selected = 0;
}

void Selection::CopyFrom(const Selection& other) {
  if (&other == this) return;
  Clear();
  frames_ = other.frames_;
  groups_ = other.groups_;
  first_ = other.first_;
  // Clear may just have reset frames that both selections hold, so the flags are set again.
  for (FrameObject* f : frames_) if (f->selectable) f->selected = 1;
  for (FrameObject* g : groups_) if (g->selectable) g->selected = 1;
}

void Selection::Prune() {
  const CurrPageManager& page = doc_.currPage();
  std::erase_if(frames_, [&](FrameObject* f) { return page.displayList.IndexOf(f) < 0; });
  std::erase_if(groups_, [&](FrameObject* g) { return page.groupList.IndexOf(g) < 0; });
  if (first_ && !Contains(first_)) first_ = frames_.empty() ? nullptr : frames_.front();
}

// Unlike Remove, this never writes to f, so it suits a frame that is being destroyed.
void Selection::Forget(const FrameObject* f) {
  std::erase(frames_, f);
  std::erase(groups_, f);
  if (first_ == f) first_ = frames_.empty() ? nullptr : frames_.front();
}

Rect Selection::Bounds() const {
  Rect r;
  // Keeps the default Rect out of the union; it is returned only when no frame is selected.
  bool any = false;
  for (FrameObject* f : frames_) {
    r = any ? r.Union(f->Bounds()) : f->Bounds();
    any = true;
  }
  return r;
}

bool Selection::AnyLocked() const {
  return std::any_of(frames_.begin(), frames_.end(), [](FrameObject* f) { return f->locked != 0; });
}

std::vector<FrameObject*> Selection::All() const {
  std::vector<FrameObject*> all = frames_;
  all.insert(all.end(), groups_.begin(), groups_.end());
  return all;
}

}  // namespace kartello::labeltools
