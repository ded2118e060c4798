#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "labeldoc/DocRecords.h"
#include "objects/FrameObject.h"

namespace kartello {

// A list of frames with a fixed capacity, of which one entry is never used:
// drawing and hit testing walk it without allocating.
class FrameList {
 public:
  explicit FrameList(int capacity) : capacity_(capacity) { frames_.reserve(static_cast<std::size_t>(capacity)); }
  int count() const { return static_cast<int>(frames_.size()); }
  int usable() const { return capacity_ - 1; }
  bool Full() const { return count() >= usable(); }
  FrameObject* at(int i) const { return frames_[static_cast<std::size_t>(i)]; }
  const std::vector<FrameObject*>& frames() const { return frames_; }
  // False when the list is full.
  bool Append(FrameObject* f);
  bool InsertAtBack(FrameObject* f) { return Insert(0, f); }  // behind everything
  // At index, clamped to the list as it is; false when the list is full.
  bool Insert(int index, FrameObject* f);
  bool Remove(const FrameObject* f);
  int IndexOf(const FrameObject* f) const;
  void Clear() { frames_.clear(); }

 private:
  int capacity_;
  std::vector<FrameObject*> frames_;
};

// The page or pair of facing pages on display, with the frames in view.
struct CurrPageManager {
  static constexpr int kListCapacity = 450;
  // Bits that keep a limit message from being repeated.
  static constexpr std::uint8_t kGroupListFullSaid = 0x01;
  static constexpr std::uint8_t kDisplayListFullSaid = 0x02;
  static constexpr std::uint8_t kGroupMissingSaid = 0x04;

  struct Slot {
    std::int32_t pageId = -1;
    std::int16_t pageNumber = kNoPageNumber;
    Rect rect;
    std::array<Guide, kGuidesPerPage> guides{};
    std::int16_t view[2] = {0, 0};
    std::int16_t frameCount = 0;
    bool Empty() const { return pageId == -1; }
  };

  Slot pageSlots[2];
  // Frames that are not groups, back to front.
  FrameList displayList{kListCapacity};
  FrameList groupList{kListCapacity};
  Zoom zoom;
  Zoom previousZoom;
  std::uint8_t saidFlags = 0;

  bool Showing() const { return !pageSlots[0].Empty(); }
};

// Frames lying on the pasteboard while no page is displayed.
struct PasteboardList {
  static constexpr int kCapacity = 300;
  FrameList frames{kCapacity};
  FrameList groups{kCapacity};
};

}  // namespace kartello
