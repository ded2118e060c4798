// Geometry rules of frames: rotation, box values, inner rectangle, and the
// data that moves with a frame.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/LittleEndian.h"
#include "engine/Messages.h"
#include "objects/FrameObject.h"

namespace kartello {

namespace {
// Whole degrees, remainder of 360, keeping the sign as the integer remainder does.
float WholeDegrees(double angle) {
  // Taking fmod before the cast brings a huge angle into integer range. 450.7 gives 90 and -450
  // gives -90.
  if (!std::isfinite(angle)) return 0.0f;
  return static_cast<float>(static_cast<long long>(std::trunc(std::fmod(angle, 360.0))) % 360);
}
}  // namespace

void FrameObject::RotateAbout(double cx, double cy, double angle) {
  if (locked || !rotatable || !std::isfinite(angle)) return;
  double a = angle * std::numbers::pi / 180.0;
  // Both offsets are taken before the box moves, because the new y depends on the old x as well.
  double dx = box_.x - cx, dy = box_.y - cy;
  // Counter-clockwise on a y-down page, as the box's corners are.
  box_.x = static_cast<std::int32_t>(std::lround(cx + dx * std::cos(a) + dy * std::sin(a)));
  box_.y = static_cast<std::int32_t>(std::lround(cy - dx * std::sin(a) + dy * std::cos(a)));
  // The angle is a turn added to the present one, which first loses its fraction: a box at 350
  // turned by 20 ends at 10.
  box_.angle = WholeDegrees(angle + std::trunc(static_cast<double>(box_.angle)));
  MarkModified();
}

void FrameObject::SetBoxValue(int which, double value) {
  if (!std::isfinite(value)) return;
  // Clamping comes before the cast, since casting an out-of-range double to an integer is
  // undefined. A width of 40000 becomes 32767, and fractions are cut off.
  auto clamp16 = [](double v) { return static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0)); };
  auto clamp32 = [](double v) { return static_cast<std::int32_t>(std::clamp(v, -2147483648.0, 2147483647.0)); };
  switch (which) {
    case 0: box_.x = clamp32(value); break;
    case 1: box_.y = clamp32(value); break;
    case 2: box_.width = clamp16(value); break;
    case 3: box_.height = clamp16(value); break;
    // Here the angle is set, not added, and keeps its fraction: 370.5 gives 10.5. A frame that
    // cannot rotate gets 0.
    case 4: box_.angle = rotatable ? static_cast<float>(std::fmod(value, 360.0)) : 0.0f; break;
    default: return;
  }
  MarkModified();
}

Rect FrameObject::InnerRect(const Rect& box, int lineWidth) const {
  Rect r = box;
  int w = r.right - r.left, h = r.bottom - r.top;
  // At most half the width or height, so opposite edges cannot cross: line width 10 in a box 12
  // wide and 40 high gives 6. Negative values give no inset.
  int inset = std::max(0, std::min({lineWidth, w / 2, h / 2}));
  bool all = (box_.sides & 0x0F) == 0x0F;
  // Side bits 8, 4, 2 and 1 mean top, right, bottom and left; a side without its bit stays where
  // it is.
  if (all || (box_.sides & 8)) r.top += inset;
  if (all || (box_.sides & 4)) r.right -= inset;
  if (all || (box_.sides & 2)) r.bottom -= inset;
  if (all || (box_.sides & 1)) r.left += inset;
  return r;
}

void FrameObject::MoveOwnedData(std::int32_t dx, std::int32_t dy) {
  dragOffsetX += dx;
  dragOffsetY += dy;
  if (runaroundPolygon.size() >= 4) {
    int size = static_cast<int>(runaroundPolygon.size());
    int stored = le::GetI16(runaroundPolygon.data());
    // The polygon holds a 16-bit count, with points of two int32 values from byte 4 on. 28 bytes
    // give (28 - 12) / 8 + 1 = 3 points. The count comes from the real size and replaces a stored
    // one that disagrees, so the loop below stays inside the buffer.
    int computed = size < 12 ? 0 : (size - 12) / 8 + 1;
    if (stored != computed) {
      Beep(0);
      char text[96];
      std::snprintf(text, sizeof text, "n=%d, num=%d, size=%d, summ=%d", computed, stored, size, stored * 8 + 4);
      ShowMessage(MessageKind::Information, text, 0);
      le::PutI16(runaroundPolygon.data(), static_cast<std::int16_t>(computed));
    }
    for (int i = 0; i < computed; ++i) {
      std::uint8_t* point = runaroundPolygon.data() + 4 + 8 * i;
      le::PutI32(point, le::GetI32(point) + dx);
      le::PutI32(point + 4, le::GetI32(point + 4) + dy);
    }
  }
  MarkModified();
}

void FrameObject::DuplicateInto(FrameObject& target) const {
  // The copy goes through the stored record, and ReadRecord would overwrite these values with this
  // frame's. They are saved here and put back afterwards, so the target keeps its id, owner and
  // place.
  std::uint16_t id = target.frameId_;
  std::int32_t owner = target.ownerIndex_;
  std::uint8_t location = target.locationKind_;
  std::int16_t manager[2] = {target.pageManager_[0], target.pageManager_[1]};
  std::vector<std::uint8_t> record;
  WriteRecord(record);
  // A kind part is only meaningful to its own kind: another kind keeps its own.
  if (target.kind() != kind()) {
    // The kind part is the last piece of the record, so cutting it off leaves the shared part, to
    // which the target adds its own.
    record.resize(static_cast<std::size_t>(StoredSize() - KindPartSize()));
    target.WriteKindPart(record);
  }
  target.ReadRecord(record);
  target.frameId_ = id;
  target.ownerIndex_ = owner;
  target.locationKind_ = location;
  target.pageManager_[0] = manager[0];
  target.pageManager_[1] = manager[1];
  // ReadRecord clears the modified flag, so it has to be set again after it.
  target.MarkModified();
}

}  // namespace kartello
