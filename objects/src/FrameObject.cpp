#include "objects/FrameObject.h"

#include <algorithm>
#include <cstdint>

#include "engine/LittleEndian.h"

namespace kartello {

// Stored base record (124 bytes, little-endian), followed by the runaround
// polygon (P bytes), the link list (L bytes, int32 values) and the kind part:
//
//   off size field                      off size field
//     0  28  FrameBox (see FrameBox.h)    68   2  frame id
//    28   1  line colour                  70   2  padding
//    29   1  line shade                   72   4  owner index
//    30   1  fill colour                  76   1  location kind
//    31   1  fill shade                   77   1  padding
//    32   1  background colour            78   2  page-manager value 1
//    33   1  line pattern                 80   2  page-manager value 2
//    34   1  fill pattern                 82   1  handle count
//    35   1  visible                      83   1  resizable
//    36   1  locked                       84   1  selectable
//    37   1  printable                    85   1  selected
//    38   1  dialog units (low 4 bits)    86   1  rotatable
//    39   1  content pattern              87   1  runaround type
//    40   2  content colour               88   1  no runaround
//    42   2  content shade                89   1  padding
//    44   2  font id                      90   2  runaround margin
//    46   2  font size                    92   2  text inset
//    48   2  font style                   94   2  story index
//    50   2  record field                 96   4  L, link list length
//    52   2  horizontal align reference  100   4  drag offset across
//    54   2  vertical align reference    104   4  drag offset down
//    56   2  horizontal align mode       108   4  P, runaround polygon length
//    58   2  vertical align mode         112   1  merge preview
//    60   8  reserved                    113   1  as barcode
//                                        114  10  reserved
//
// Positions 0 to 67 are the attribute block, which is also the undo copy.

namespace {
// Keeps a hostile length from asking for gigabytes: no stored block of a
// frame comes anywhere near this.
constexpr std::int32_t kMaxBlockLength = 1 << 24;
}  // namespace

FrameObject::FrameObject(FrameKind kind) : kind_(kind) { SaveUndoCopy(); }

std::int32_t FrameObject::StoredSize() const {
  return kBaseRecordSize + static_cast<std::int32_t>(runaroundPolygon.size()) +
         static_cast<std::int32_t>(linkList_.size() * 4) + KindPartSize();
}

void FrameObject::WriteRecord(std::vector<std::uint8_t>& out) const {
  le::Writer w(kBaseRecordSize);
  AttributeBlock attributes = CopyAttributesOut();
  w.Bytes(0, attributes.data(), attributes.size());
  w.U16(68, frameId_);
  w.I32(72, ownerIndex_);
  w.U8(76, locationKind_);
  w.I16(78, pageManager_[0]);
  w.I16(80, pageManager_[1]);
  w.U8(82, handleCount);
  w.U8(83, resizable);
  w.U8(84, selectable);
  w.U8(85, selected);
  w.U8(86, rotatable);
  w.U8(87, runaroundType);
  w.U8(88, noRunaround);
  w.I16(90, runaroundMargin);
  w.I16(92, textInset);
  w.I16(94, storyIndex);
  w.I32(96, static_cast<std::int32_t>(linkList_.size() * 4));
  w.I32(100, dragOffsetX);
  w.I32(104, dragOffsetY);
  w.I32(108, static_cast<std::int32_t>(runaroundPolygon.size()));
  w.U8(112, mergePreview);
  w.U8(113, asBarcode);
  out.insert(out.end(), w.bytes().begin(), w.bytes().end());
  out.insert(out.end(), runaroundPolygon.begin(), runaroundPolygon.end());
  for (std::int32_t id : linkList_) {
    std::uint8_t b[4];
    le::PutI32(b, id);
    out.insert(out.end(), b, b + 4);
  }
  WriteKindPart(out);
}

bool FrameObject::ReadRecord(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kBaseRecordSize) return false;
  le::Reader r(bytes.first(kBaseRecordSize));
  std::int32_t linkLength = r.I32(96);
  std::int32_t polygonLength = r.I32(108);
  if (linkLength < 0 || polygonLength < 0 || linkLength > kMaxBlockLength ||
      polygonLength > kMaxBlockLength || linkLength % 4 != 0)
    return false;
  std::size_t variable = static_cast<std::size_t>(linkLength) + static_cast<std::size_t>(polygonLength);
  if (variable > bytes.size() - kBaseRecordSize) return false;
  std::span<const std::uint8_t> polygon = bytes.subspan(kBaseRecordSize, static_cast<std::size_t>(polygonLength));
  std::span<const std::uint8_t> links = bytes.subspan(kBaseRecordSize + polygon.size(), static_cast<std::size_t>(linkLength));
  if (!ReadKindPart(bytes.subspan(kBaseRecordSize + variable))) return false;

  AttributeBlock attributes;
  r.Bytes(0, attributes.data(), attributes.size());
  CopyAttributesIn(attributes);
  frameId_ = r.U16(68);
  ownerIndex_ = r.I32(72);
  locationKind_ = r.U8(76);
  pageManager_[0] = r.I16(78);
  pageManager_[1] = r.I16(80);
  handleCount = r.U8(82);
  resizable = r.U8(83);
  selectable = r.U8(84);
  selected = r.U8(85);
  rotatable = r.U8(86);
  runaroundType = r.U8(87);
  noRunaround = r.U8(88);
  runaroundMargin = r.I16(90);
  textInset = r.I16(92);
  storyIndex = r.I16(94);
  dragOffsetX = r.I32(100);
  dragOffsetY = r.I32(104);
  mergePreview = r.U8(112);
  asBarcode = r.U8(113);
  runaroundPolygon.assign(polygon.begin(), polygon.end());
  linkList_.clear();
  for (std::size_t i = 0; i < links.size(); i += 4) linkList_.push_back(le::GetI32(&links[i]));
  modified_ = false;
  // A frame read back from the swap file starts with its own state as its
  // undo copy: whatever an earlier object held is meaningless here.
  SaveUndoCopy();
  inChange_ = false;
  return true;
}

FrameObject::AttributeBlock FrameObject::CopyAttributesOut() const {
  le::Writer w(kAttributeBlockSize);
  w.I32(0, box_.x);
  w.I32(4, box_.y);
  w.I16(8, box_.height);
  w.I16(10, box_.width);
  w.F32(12, box_.angle);
  w.F32(16, box_.lineLength);
  w.I16(20, box_.lineWidth);
  w.I16(22, box_.lineStyle);
  w.U8(24, box_.sides);
  w.U8(28, lineColor);
  w.U8(29, lineShade);
  w.U8(30, fillColor);
  w.U8(31, fillShade);
  w.U8(32, backgroundColor);
  w.U8(33, linePattern);
  w.U8(34, fillPattern);
  w.U8(35, visible);
  w.U8(36, locked);
  w.U8(37, printable);
  w.U8(38, dialogUnits & 0x0F);
  w.U8(39, contentPattern);
  w.I16(40, contentColor);
  w.I16(42, contentShade);
  w.I16(44, fontId);
  w.I16(46, fontSize);
  w.I16(48, fontStyle);
  w.I16(50, recordField);
  w.I16(52, horizontalAlignReference);
  w.I16(54, verticalAlignReference);
  w.I16(56, horizontalAlignMode);
  w.I16(58, verticalAlignMode);
  AttributeBlock block;
  std::copy(w.bytes().begin(), w.bytes().end(), block.begin());
  return block;
}

void FrameObject::CopyAttributesIn(const AttributeBlock& block) {
  le::Reader r(block.data(), block.size());
  box_.x = r.I32(0);
  box_.y = r.I32(4);
  box_.height = r.I16(8);
  box_.width = r.I16(10);
  box_.angle = r.F32(12);
  box_.lineLength = r.F32(16);
  box_.lineWidth = r.I16(20);
  box_.lineStyle = r.I16(22);
  box_.sides = r.U8(24);
  lineColor = r.U8(28);
  lineShade = r.U8(29);
  fillColor = r.U8(30);
  fillShade = r.U8(31);
  backgroundColor = r.U8(32);
  linePattern = r.U8(33);
  fillPattern = r.U8(34);
  visible = r.U8(35);
  locked = r.U8(36);
  printable = r.U8(37);
  dialogUnits = r.U8(38) & 0x0F;
  contentPattern = r.U8(39);
  contentColor = r.I16(40);
  contentShade = r.I16(42);
  fontId = r.I16(44);
  fontSize = r.I16(46);
  fontStyle = r.I16(48);
  recordField = r.I16(50);
  horizontalAlignReference = r.I16(52);
  verticalAlignReference = r.I16(54);
  horizontalAlignMode = r.I16(56);
  verticalAlignMode = r.I16(58);
  MarkModified();
}

void FrameObject::BeginChange() {
  if (inChange_) return;
  SaveUndoCopy();
  inChange_ = true;
  MarkModified();
}

void FrameObject::SwapUndoCopy() {
  AttributeBlock now = CopyAttributesOut();
  CopyAttributesIn(undoCopy_);
  undoCopy_ = now;
  SwapKindUndoCopy();
}

void FrameObject::WriteKindPart(std::vector<std::uint8_t>& out) const {
  out.insert(out.end(), kindPart_.begin(), kindPart_.end());
}

bool FrameObject::ReadKindPart(std::span<const std::uint8_t> bytes) {
  kindPart_.assign(bytes.begin(), bytes.end());
  return true;
}

void FrameObject::SetBox(const FrameBox& box) {
  box_ = box;
  MarkModified();
}

namespace {
// Saturating: a far-out box from a file must not overflow.
std::int32_t Shifted(std::int32_t v, std::int32_t d) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(static_cast<std::int64_t>(v) + d, INT32_MIN, INT32_MAX));
}
}  // namespace

void FrameObject::MoveBy(std::int32_t dx, std::int32_t dy) {
  if (locked || (dx == 0 && dy == 0)) return;
  box_.x = Shifted(box_.x, dx);
  box_.y = Shifted(box_.y, dy);
  MarkModified();
}

void FrameObject::ShiftOrigin(std::int32_t dx, std::int32_t dy) {
  if (dx == 0 && dy == 0) return;
  box_.x = Shifted(box_.x, dx);
  box_.y = Shifted(box_.y, dy);
  // The saved copies are in the same coordinates as the box: they move with
  // it, or an undo after a page change would put the frame somewhere else.
  le::PutI32(&undoCopy_[0], Shifted(le::GetI32(&undoCopy_[0]), dx));
  le::PutI32(&undoCopy_[4], Shifted(le::GetI32(&undoCopy_[4]), dy));
  dragBox_.x = Shifted(dragBox_.x, dx);
  dragBox_.y = Shifted(dragBox_.y, dy);
  MarkModified();
}

void FrameObject::SetOwner(std::int32_t ownerIndex, std::uint8_t locationKind) {
  if (ownerIndex_ == ownerIndex && locationKind_ == locationKind) return;
  ownerIndex_ = ownerIndex;
  locationKind_ = locationKind;
  MarkModified();
}

void FrameObject::SetPageManagerValues(std::int16_t displayPosition, std::int16_t pageZIndex) {
  if (pageManager_[0] == displayPosition && pageManager_[1] == pageZIndex) return;
  pageManager_[0] = displayPosition;
  pageManager_[1] = pageZIndex;
  MarkModified();
}

void FrameObject::AppendLink(std::int32_t id) {
  linkList_.push_back(id);
  MarkModified();
}

std::int32_t FrameObject::LinkAt(int index) const {
  if (linkList_.empty()) return 0;
  if (index < 0 || static_cast<std::size_t>(index) >= linkList_.size()) return linkList_.back();
  return linkList_[static_cast<std::size_t>(index)];
}

void FrameObject::RemoveLastLink() {
  if (linkList_.empty()) return;
  linkList_.pop_back();
  MarkModified();
}

void FrameObject::ReplaceLink(std::int32_t from, std::int32_t to) {
  if (to == 0) {
    std::erase(linkList_, from);
  } else {
    std::replace(linkList_.begin(), linkList_.end(), from, to);
  }
  MarkModified();
}

}  // namespace kartello
