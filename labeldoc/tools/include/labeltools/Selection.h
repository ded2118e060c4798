#pragma once

#include <cstdint>
#include <vector>

#include "labeldoc/CLabelsDoc.h"

namespace kartello::labeltools {

// The frames selected with the Pointer or Rotate tool: up to 450 frames and,
// separately, up to 450 group frames, each kept in display-list (group-list)
// order, back to front. Selecting a member of a group selects its top-level
// group and every frame in view that belongs to it.
class Selection {
 public:
  static constexpr int kCapacity = 450;

  explicit Selection(CLabelsDoc& doc) : doc_(doc) {}

  const std::vector<FrameObject*>& frames() const { return frames_; }
  const std::vector<FrameObject*>& groups() const { return groups_; }
  // The frame that was selected while the selection was empty.
  FrameObject* first() const { return first_; }
  bool empty() const { return frames_.empty() && groups_.empty(); }
  int count() const { return static_cast<int>(frames_.size()); }
  bool Contains(const FrameObject* f) const;

  // Selects a frame; with toggle a selected one is deselected instead.
  void Select(FrameObject* f, bool toggle = false);
  void Clear();
  // Takes the marks off the frames while another tool is active; the list stays.
  void HideMarks();
  // Takes over another selection's frames (the Rotate tool's, the Pointer tool's).
  void CopyFrom(const Selection& other);
  // Drops frames that are no longer in view (deleted, page left).
  void Prune();
  // Drops a frame about to be destroyed, without touching it.
  void Forget(const FrameObject* f);

  // The common bounding box of the selected frames (points).
  Rect Bounds() const;
  bool AnyLocked() const;
  // Frames and group frames, for undo records.
  std::vector<FrameObject*> All() const;

 private:
  void Add(FrameObject* f, std::vector<FrameObject*>& list, const FrameList& order);
  void Remove(FrameObject* f);
  FrameObject* GroupFrame(std::int32_t id) const;

  CLabelsDoc& doc_;
  std::vector<FrameObject*> frames_;
  std::vector<FrameObject*> groups_;
  FrameObject* first_ = nullptr;
};

}  // namespace kartello::labeltools
