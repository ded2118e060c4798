#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "labeltools/LabelTools.h"

// The Pointer tool's document commands on its selection: grouping, stacking
// order, duplicating, aligning and deleting. Each works on the display list
// of the page in view and keeps the selection consistent.
namespace kartello::labeltools {

// --- stacking order over any list, back to front ---------------------------------

// The selected items go to the back, keeping their order among themselves.
template <class T, class Selected>
void SendToBackOrder(std::vector<T>& list, Selected selected) {
  std::stable_partition(list.begin(), list.end(), selected);
}

// The selected items go to the front, keeping their order among themselves.
template <class T, class Selected>
void BringToFrontOrder(std::vector<T>& list, Selected selected) {
  std::stable_partition(list.begin(), list.end(), [&](const T& v) { return !selected(v); });
}

// Each selected item, frontmost first, swaps with the one in front of it,
// unless it already stands at or in front of its Bring to Front place.
template <class T, class Selected>
void ShuffleForwardOrder(std::vector<T>& list, Selected selected) {
  const std::size_t n = list.size();
  std::vector<std::size_t> at;  // positions of the selected items, front first
  for (std::size_t i = n; i-- > 0;)
    if (selected(list[i])) at.push_back(i);
  for (std::size_t k = 0; k < at.size(); ++k) {
    const std::size_t i = at[k];
    const std::size_t frontPlace = n - 1 - k;
    if (i >= frontPlace) continue;
    std::swap(list[i], list[i + 1]);
  }
}

// --- the commands ---------------------------------------------------------------------

// More than one frame is selected, and they are not exactly one selected group.
bool CanGroup(const Selection& s);
// At least two frames and exactly one group frame are selected, and that group
// is every selected frame's top-level group.
bool CanUngroup(const Selection& s);
// Returns false when nothing was done (425 shown when the group list is full).
bool Group(LabelTools& tools);
bool Ungroup(LabelTools& tools);

enum class Stacking { ToBack, ToFront, ShuffleForward };
void ChangeStacking(LabelTools& tools, Stacking how);

// Copies of the selected frames with their group structure, 10 points right
// and down. With a full display list (424) the copies made so far stay where
// their sources are.
void Duplicate(LabelTools& tools);

struct AlignSpec {
  enum : int { kNoChange = 0, kLeftOrTop = 1, kCenters = 2, kRightOrBottom = 3 };
  int horizontal = kNoChange;
  int vertical = kNoChange;
  bool toFirstSelected = false;
};
// The frames that move as one: a selected top-level group with its members,
// or a frame alone; back to front.
struct AlignUnit {
  FrameObject* edges;                 // the group frame or the frame
  std::vector<FrameObject*> members;  // what moves
};
std::vector<AlignUnit> AlignUnits(const Selection& s);
struct AlignMove {
  std::int32_t dx = 0, dy = 0;
  bool operator==(const AlignMove&) const = default;
};
// The move of each unit, in the order of AlignUnits.
std::vector<AlignMove> AlignMoves(const Selection& s, const AlignSpec& spec);
void Align(LabelTools& tools, const AlignSpec& spec);

// Delete, Clear and the Delete key. Several frames ask first (434) and
// cannot be undone; one frame can. Returns false when the user cancelled.
bool DeleteSelected(LabelTools& tools);

// Every frame of the display list (at most the selection's capacity).
void SelectAll(LabelTools& tools);

// The bounds of a group frame become those of its members in view.
void RecomputeGroupBounds(CLabelsDoc& doc, FrameObject& group);

}  // namespace kartello::labeltools
