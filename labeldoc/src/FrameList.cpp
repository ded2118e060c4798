/*
 * Keeps an ordered list of frame pointers, matched by address, that refuses additions once full;
 * removing a frame does not delete the object.
 */
#include <algorithm>

#include "labeldoc/CurrPageManager.h"

namespace kartello {

bool FrameList::Append(FrameObject* f) {
  if (Full()) return false;
  frames_.push_back(f);
  return true;
}

bool FrameList::Insert(int index, FrameObject* f) {
  if (Full()) return false;
  // An index out of range goes to the nearest end, so -5 inserts at the front.
  index = std::clamp(index, 0, count());
  frames_.insert(frames_.begin() + index, f);
  return true;
}

bool FrameList::Remove(const FrameObject* f) {
  auto it = std::find(frames_.begin(), frames_.end(), f);
  if (it == frames_.end()) return false;
  frames_.erase(it);
  return true;
}

int FrameList::IndexOf(const FrameObject* f) const {
  auto it = std::find(frames_.begin(), frames_.end(), f);
  return it == frames_.end() ? -1 : static_cast<int>(it - frames_.begin());
}

}  // namespace kartello
