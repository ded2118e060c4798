/*
 * Arranges the frames selected with the Pointer tool: grouping, stacking, duplicating, aligning,
 * deleting and selecting all. Membership lives in each frame's link list, whose last entry is
 * treated as the top-level group; a nested group is a group frame that carries links itself. A
 * group frame's box is worked out from its members by RecomputeGroupBounds. Commands that start
 * from an existing selection prune it first, and those that rebuild it copy its lists before
 * clearing, because Selection hands out references to its own vectors. Only aligning and deleting
 * a single frame make an undo record; grouping, restacking and duplicating drop the current one.
 */
#include "labeltools/Arrange.h"

#include <map>
#include <set>

#include "engine/Messages.h"
#include "labeltools/Tools.h"

namespace kartello::labeltools {

namespace {

constexpr int kDeleteSeveralMessage = 11;  // 434, a question

// Searches the current page's group list only, so an id from elsewhere, or 0 for a group that
// could not be made, gives nullptr and callers must check.
FrameObject* GroupInView(CLabelsDoc& doc, std::int32_t id) {
  for (FrameObject* g : doc.currPage().groupList.frames())
    if (g->frameId() == id) return g;
  return nullptr;
}

// Looks at every nesting level, not just the top-level group, so a frame deep inside nested groups
// counts as a member of each of them.
bool HasLink(const FrameObject& f, std::int32_t id) {
  return std::find(f.linkList().begin(), f.linkList().end(), id) != f.linkList().end();
}

// Selects every frame of the list (each selects its whole top-level group).
void SelectFrames(Selection& s, const std::vector<FrameObject*>& frames) {
  // This empties the selection's own vectors, so the list passed in must be a copy and never
  // s.frames() itself.
  s.Clear();
  for (FrameObject* f : frames) s.Select(f);
}

void Offset(FrameObject& f, std::int32_t dx, std::int32_t dy) {
  FrameBox b = f.box();
  b.x += dx;
  b.y += dy;
  f.SetBox(b);
}

}  // namespace

// Sets the group's box to the union of the bounds of all frames linked to it at any depth. Links
// must be up to date and members already moved when this runs.
void RecomputeGroupBounds(CLabelsDoc& doc, FrameObject& group) {
  Rect r;
  bool any = false;
  for (FrameObject* f : doc.currPage().displayList.frames()) {
    if (!HasLink(*f, group.frameId())) continue;
    r = any ? r.Union(f->Bounds()) : f->Bounds();
    any = true;
  }
  // A group without members in view keeps its old box instead of collapsing to an empty one at the
  // origin.
  if (!any) return;
  FrameBox b = group.box();
  b.x = r.left;
  b.y = r.top;
  // The box stores 16-bit sizes: a union 40000 points wide is held at 32767 rather than wrapping
  // to a negative width.
  b.width = static_cast<std::int16_t>(std::clamp(r.right - r.left, 0, 32767));
  b.height = static_cast<std::int16_t>(std::clamp(r.bottom - r.top, 0, 32767));
  b.angle = 0;
  if (!(b == group.box())) group.SetBox(b);
}

// --- grouping ------------------------------------------------------------------------------

bool CanGroup(const Selection& s) {
  if (s.count() < 2) return false;
  // Several groups, or loose frames alone, can always be joined. With exactly one group, at least
  // one frame must lie outside it: a group of three plus a loose frame passes, the group alone
  // does not.
  if (s.groups().size() != 1) return true;
  const std::int32_t id = s.groups().front()->frameId();
  return !std::all_of(s.frames().begin(), s.frames().end(), [id](FrameObject* f) { return f->TopLevelGroup() == id; });
}

// The exact opposite of the one-group case in CanGroup: every selected frame must belong to the
// one selected group.
bool CanUngroup(const Selection& s) {
  if (s.count() < 2 || s.groups().size() != 1) return false;
  const std::int32_t id = s.groups().front()->frameId();
  return std::all_of(s.frames().begin(), s.frames().end(), [id](FrameObject* f) { return f->TopLevelGroup() == id; });
}

bool Group(LabelTools& tools) {
  Selection& s = tools.pointer().selection();
  s.Prune();
  if (!CanGroup(s)) return false;
  CLabelsDoc& doc = tools.doc();
  FrameObject* group = doc.NewFrame(kGroupFrame);  // says 425 when the group list is full
  if (!group) return false;
  // Copied because SelectFrames clears the selection before selecting these again, this time
  // through the new group.
  const std::vector<FrameObject*> members = s.frames();
  // The old top-level groups become members of the new one, so they nest.
  for (FrameObject* f : s.All()) f->AppendLink(group->frameId());
  RecomputeGroupBounds(doc, *group);
  SelectFrames(s, members);
  tools.ClearUndoRecord();
  tools.Redraw();
  return true;
}

bool Ungroup(LabelTools& tools) {
  Selection& s = tools.pointer().selection();
  s.Prune();
  if (!CanUngroup(s)) return false;
  CLabelsDoc& doc = tools.doc();
  FrameObject* old = s.groups().front();
  // The id is read now because the links are compared with it below and the group frame is deleted
  // at the end.
  const std::int32_t id = old->frameId();
  const std::vector<FrameObject*> members = s.frames();
  // The selection holds a plain pointer to the group frame, so it lets go before that frame is
  // deleted.
  s.Clear();
  for (FrameObject* f : members) f->RemoveLastLink();
  for (FrameObject* g : doc.currPage().groupList.frames())
    if (g != old && g->TopLevelGroup() == id) g->RemoveLastLink();
  // Groups that were nested directly in the old one become top-level again; the set makes each of
  // them recomputed once, however many members it has.
  std::set<std::int32_t> inner;
  for (FrameObject* f : members)
    if (f->InGroup()) inner.insert(f->TopLevelGroup());
  for (std::int32_t g : inner)
    if (FrameObject* frame = GroupInView(doc, g)) RecomputeGroupBounds(doc, *frame);
  doc.DeleteFrame(old);
  SelectFrames(s, members);
  tools.ClearUndoRecord();
  tools.Redraw();
  return true;
}

// --- stacking order ------------------------------------------------------------------------

void ChangeStacking(LabelTools& tools, Stacking how) {
  Selection& s = tools.pointer().selection();
  s.Prune();
  if (s.frames().empty()) return;
  FrameList& list = tools.doc().currPage().displayList;
  std::vector<FrameObject*> order = list.frames();
  auto selected = [&s](FrameObject* f) { return s.Contains(f); };
  switch (how) {
    case Stacking::ToBack: SendToBackOrder(order, selected); break;
    case Stacking::ToFront: BringToFrontOrder(order, selected); break;
    case Stacking::ShuffleForward: ShuffleForwardOrder(order, selected); break;
  }
  if (order != list.frames()) {
    // The list is refilled from the same pointers, so this relies on Clear not destroying the
    // frames.
    list.Clear();
    for (FrameObject* f : order) list.Append(f);
    tools.doc().SetModified(true);
  }
  // The selection keeps display-list order.
  const std::vector<FrameObject*> frames = s.frames();
  FrameObject* first = s.first();
  s.Clear();
  // The frame selected into an empty selection becomes first(), which Align can use as its
  // reference, so the former first frame goes in before the others.
  if (first && std::find(frames.begin(), frames.end(), first) != frames.end()) s.Select(first);
  for (FrameObject* f : frames) s.Select(f);
  tools.ClearUndoRecord();
  tools.Redraw();
}

// --- duplicate -------------------------------------------------------------------------------

void Duplicate(LabelTools& tools) {
  Selection& s = tools.pointer().selection();
  s.Prune();
  if (s.frames().empty()) return;
  CLabelsDoc& doc = tools.doc();
  // Copied in display-list order, so the copies are made in the same back-to-front order as their
  // sources.
  const std::vector<FrameObject*> sources = s.frames();
  s.Clear();
  std::vector<FrameObject*> copies;
  bool full = false;
  for (FrameObject* source : sources) {
    FrameObject* copy = doc.NewFrame(source->kind());  // says 424 once when the list is full
    if (!copy) {
      full = true;
      break;
    }
    source->DuplicateInto(*copy);
    copy->selected = 0;
    copies.push_back(copy);
  }
  if (full) {
    // The copies stay on their sources, but never inside their sources' groups.
    for (FrameObject* c : copies)
      while (c->InGroup()) c->RemoveLastLink();
    SelectFrames(s, copies);
    tools.ClearUndoRecord();
    tools.Redraw();
    return;
  }
  // New groups for the copies, with the same nesting as their sources'.
  std::map<std::int32_t, std::int32_t> newIds;
  std::vector<std::pair<FrameObject*, FrameObject*>> groupCopies;  // source group, copy
  for (FrameObject* c : copies)
    for (std::int32_t id : c->linkList()) {
      if (newIds.count(id)) continue;
      FrameObject* g = doc.NewFrame(kGroupFrame);
      newIds[id] = g ? g->frameId() : 0;  // 0: no room, the copies leave that group
      if (g) groupCopies.emplace_back(GroupInView(doc, id), g);
    }
  for (FrameObject* c : copies)
    for (auto [from, to] : newIds) c->ReplaceLink(from, to);
  for (auto [source, g] : groupCopies) {
    if (!source) continue;
    for (std::int32_t id : source->linkList())
      if (auto it = newIds.find(id); it != newIds.end() && it->second) g->AppendLink(it->second);
  }
  // Only the frames are shifted. The new groups get their boxes from the shifted members, so the
  // bounds come after this and after the links are replaced.
  for (FrameObject* c : copies) Offset(*c, 10, 10);
  for (auto [source, g] : groupCopies) RecomputeGroupBounds(doc, *g);
  SelectFrames(s, copies);
  tools.ClearUndoRecord();
  tools.Redraw();
}

// --- align -------------------------------------------------------------------------------------

std::vector<AlignUnit> AlignUnits(const Selection& s) {
  std::vector<AlignUnit> units;
  std::map<std::int32_t, std::size_t> byGroup;
  for (FrameObject* f : s.frames()) {
    FrameObject* group = nullptr;
    if (std::int32_t top = f->TopLevelGroup())
      for (FrameObject* g : s.groups())
        if (g->frameId() == top) group = g;
    if (!group) {
      units.push_back({f, {f}});
      continue;
    }
    // units.size() is the index the new unit is about to get; for a group already met, emplace
    // changes nothing and returns the earlier index.
    auto [it, added] = byGroup.emplace(group->frameId(), units.size());
    if (added) units.push_back({group, {}});
    units[it->second].members.push_back(f);
  }
  return units;
}

// Works out one move per unit, in the order of AlignUnits, without moving anything.
std::vector<AlignMove> AlignMoves(const Selection& s, const AlignSpec& spec) {
  const std::vector<AlignUnit> units = AlignUnits(s);
  std::vector<AlignMove> moves(units.size());
  if (units.empty()) return moves;
  auto unitOf = [&](const FrameObject* f) -> int {
    for (std::size_t i = 0; i < units.size(); ++i)
      if (std::find(units[i].members.begin(), units[i].members.end(), f) != units[i].members.end())
        return static_cast<int>(i);
    return -1;
  };
  int refX = 0, refY = 0;
  if (spec.toFirstSelected) {
    int first = unitOf(s.first());
    if (first < 0) first = unitOf(s.frames().back());  // the frontmost selected one
    refX = refY = std::max(first, 0);
  } else {
    // The leftmost unit is the reference across and the topmost one down, possibly two different
    // units, whichever edges are aligned. On a tie the earlier unit, further back, stays.
    for (std::size_t i = 1; i < units.size(); ++i) {
      const Rect b = units[i].edges->Bounds();
      if (b.left < units[static_cast<std::size_t>(refX)].edges->Bounds().left) refX = static_cast<int>(i);
      if (b.top < units[static_cast<std::size_t>(refY)].edges->Bounds().top) refY = static_cast<int>(i);
    }
  }
  const Rect rx = units[static_cast<std::size_t>(refX)].edges->Bounds();
  const Rect ry = units[static_cast<std::size_t>(refY)].edges->Bounds();
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Rect b = units[i].edges->Bounds();
    switch (spec.horizontal) {
      case AlignSpec::kLeftOrTop: moves[i].dx = rx.left - b.left; break;
      // Each centre is halved as an integer: a reference from 10 to 50 has centre 30, a unit from
      // 100 to 121 has 110, so it moves by -80.
      case AlignSpec::kCenters: moves[i].dx = (rx.left + rx.right) / 2 - (b.left + b.right) / 2; break;
      case AlignSpec::kRightOrBottom: moves[i].dx = rx.right - b.right; break;
      default: break;
    }
    switch (spec.vertical) {
      case AlignSpec::kLeftOrTop: moves[i].dy = ry.top - b.top; break;
      case AlignSpec::kCenters: moves[i].dy = (ry.top + ry.bottom) / 2 - (b.top + b.bottom) / 2; break;
      case AlignSpec::kRightOrBottom: moves[i].dy = ry.bottom - b.bottom; break;
      default: break;
    }
  }
  return moves;
}

void Align(LabelTools& tools, const AlignSpec& spec) {
  Selection& s = tools.pointer().selection();
  s.Prune();
  if (s.count() < 2) return;
  // Nothing may change the selection between these two calls, since moves are matched to units by
  // index.
  const std::vector<AlignUnit> units = AlignUnits(s);
  const std::vector<AlignMove> moves = AlignMoves(s, spec);
  const std::vector<FrameObject*> all = s.All();
  // Every frame that gets BeginChange, group frames included, gets EndChange below, even when
  // nothing moved.
  for (FrameObject* f : all) f->BeginChange();
  bool moved = false;
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (moves[i].dx == 0 && moves[i].dy == 0) continue;
    for (FrameObject* f : units[i].members) f->MoveBy(moves[i].dx, moves[i].dy);
    moved = true;
  }
  // Group frames are not moved themselves; their boxes follow from the moved members.
  for (FrameObject* g : s.groups()) RecomputeGroupBounds(tools.doc(), *g);
  if (moved) {
    tools.doc().SetModified(true);
    tools.MakeUndoRecord(tools.pointer(), kUndoChangeFrame, all);
  }
  for (FrameObject* f : all) f->EndChange();
  tools.Redraw();
}

// --- delete and select all ---------------------------------------------------------------------

bool DeleteSelected(LabelTools& tools) {
  Selection& s = tools.pointer().selection();
  s.Prune();
  if (s.empty()) return false;
  CLabelsDoc& doc = tools.doc();
  // A single frame is deleted without asking; an answer of 0 leaves the selection and the document
  // untouched.
  if (s.count() >= 2 && ShowNumbered(MessageKind::Question, kFrameManagerGroup, kDeleteSeveralMessage, 0) == 0) {
    tools.Redraw();
    return false;
  }
  // Out of all their groups; the group frames met go with them.
  std::vector<FrameObject*> frames = s.frames();
  std::vector<FrameObject*> groups = s.groups();
  for (FrameObject* f : frames) {
    while (f->InGroup()) {
      FrameObject* g = GroupInView(doc, f->TopLevelGroup());
      if (g && std::find(groups.begin(), groups.end(), g) == groups.end()) groups.push_back(g);
      f->RemoveLastLink();
    }
  }
  // The selection must not keep pointers to frames that are about to go.
  s.Clear();
  if (frames.size() == 1) {
    // A lone frame is handed to the undo record and not passed to DeleteFrame here; several are
    // deleted outright, after the old record has been dropped.
    tools.MakeUndoRecord(tools.pointer(), kUndoDeleteFrame, frames);
  } else {
    tools.ClearUndoRecord();
    for (FrameObject* f : frames) doc.DeleteFrame(f);
    for (FrameObject* g : groups) doc.DeleteFrame(g);
  }
  doc.SetModified(true);
  tools.Redraw();
  return true;
}

// Selecting one member brings in its whole group, so later members may be selected already;
// without toggle they stay selected.
void SelectAll(LabelTools& tools) {
  Selection& s = tools.pointer().selection();
  s.Clear();
  for (FrameObject* f : tools.doc().currPage().displayList.frames())
    if (f->selectable) s.Select(f);
  tools.Redraw();
}

}  // namespace kartello::labeltools
