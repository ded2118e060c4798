#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "objects/FrameBox.h"

namespace kartello {

// Kind codes of placed objects; 8 and 10 do not exist.
enum FrameKind : std::int16_t {
  kPlainFrame = 0,
  kRectangleFrame = 1,
  kRoundRectFrame = 2,
  kEllipseFrame = 3,
  kLineFrame = 4,
  kTextFrame = 5,
  kCurveFrame = 6,
  kPictureFrame = 7,
  kGroupFrame = 9,
  kBarcodeFrame = 11,
  kCounterFrame = 12,
  kQuickAddressFrame = 13,
  kFieldFrame = 14,
  kFieldPictureFrame = 15,
};

inline constexpr std::int16_t kUnsetAttribute = -1111;

// Everything placed on a label is a frame. The base owns the geometry, the
// common attributes and the stored record; kinds add their own part after it.
class FrameObject {
 public:
  static constexpr int kBaseRecordSize = 124;

  explicit FrameObject(FrameKind kind);
  virtual ~FrameObject() = default;
  FrameObject(const FrameObject&) = delete;
  FrameObject& operator=(const FrameObject&) = delete;

  FrameKind kind() const { return kind_; }

  // --- stored form -------------------------------------------------------
  // 124 + runaround polygon bytes + link list bytes + the kind part.
  std::int32_t StoredSize() const;
  // Appends the stored form to out.
  void WriteRecord(std::vector<std::uint8_t>& out) const;
  // Reads a whole stored form. Returns false, leaving the frame unchanged,
  // when the bytes are not a well-formed record of this kind.
  bool ReadRecord(std::span<const std::uint8_t> bytes);

  // Modified since it was last read or written; the swap file keeps the
  // stored form of an unmodified frame as it is.
  bool modified() const { return modified_; }
  void MarkModified() { modified_ = true; }
  void ClearModified() { modified_ = false; }

  // --- geometry ----------------------------------------------------------
  const FrameBox& box() const { return box_; }
  void SetBox(const FrameBox& box);
  Rect Bounds() const { return box_.Bounds(); }
  // Locked frames do not move.
  void MoveBy(std::int32_t dx, std::int32_t dy);
  // Moves even a locked frame: used when its page is shown or left, which
  // changes only the coordinate origin, not where it lies.
  void ShiftOrigin(std::int32_t dx, std::int32_t dy);

  // Turns the frame by angle degrees about (cx, cy): the origin turns about
  // the point and the stored angle becomes whole degrees, the remainder of
  // 360 (a negative result stays negative). Locked frames and frames that
  // cannot rotate stay as they are.
  void RotateAbout(double cx, double cy, double angle);
  // One value of the box: 0 origin across, 1 origin down, 2 width, 3 height,
  // 4 angle (the remainder of 360; 0 for frames that cannot rotate).
  void SetBoxValue(int which, double value);
  // A rectangle shrunk by the line width on the drawn sides (all four when
  // every side bit is set), never by more than half its width or height.
  Rect InnerRect(const Rect& box, int lineWidth) const;
  // Moves the drag offset and the runaround polygon with the frame. A
  // polygon whose stored count disagrees with its size beeps, says so, and
  // takes the count its size gives before its points move.
  void MoveOwnedData(std::int32_t dx, std::int32_t dy);
  // Gives target this frame's attributes, its own copies of both variable
  // blocks and of the kind part. Identity and page bookkeeping stay target's.
  void DuplicateInto(FrameObject& target) const;

  // --- undo copy and drag box ------------------------------------------------
  // Positions 0 to 67 of the stored record: the box and the basic attributes.
  static constexpr int kAttributeBlockSize = 68;
  using AttributeBlock = std::array<std::uint8_t, kAttributeBlockSize>;
  AttributeBlock CopyAttributesOut() const;
  void CopyAttributesIn(const AttributeBlock& block);
  // The attribute block as it was when the last change began (taken too when
  // the frame is created or read, so it never holds another frame's values).
  const AttributeBlock& undoCopy() const { return undoCopy_; }
  void SaveUndoCopy() {
    undoCopy_ = CopyAttributesOut();
    SaveKindUndoCopy();
  }
  // A change begins: the undo copy is taken unless one is already under way,
  // so the steps of a drag keep the state from before the drag.
  void BeginChange();
  void EndChange() { inChange_ = false; }
  bool inChange() const { return inChange_; }
  // Undo and redo: the current attribute block and the undo copy change places.
  void SwapUndoCopy();
  // The box at the start of a drag, for cancelling it.
  const FrameBox& dragBox() const { return dragBox_; }
  void SaveDragBox() { dragBox_ = box_; }
  void RestoreDragBox() { SetBox(dragBox_); }

  // --- identity and page bookkeeping ---------------------------------------
  std::uint16_t frameId() const { return frameId_; }
  void SetFrameId(std::uint16_t id) { frameId_ = id; MarkModified(); }
  std::int32_t ownerIndex() const { return ownerIndex_; }
  std::uint8_t locationKind() const { return locationKind_; }
  void SetOwner(std::int32_t ownerIndex, std::uint8_t locationKind);
  // Position in the display list and per-page z index.
  std::int16_t displayPosition() const { return pageManager_[0]; }
  std::int16_t pageZIndex() const { return pageManager_[1]; }
  void SetPageManagerValues(std::int16_t displayPosition, std::int16_t pageZIndex);

  // The ids of the groups containing this frame, oldest first: the last one
  // is the frame's top-level group.
  const std::vector<std::int32_t>& linkList() const { return linkList_; }
  void AppendLink(std::int32_t id);
  // The value at index; an index past the end (or -1) gives the last value, 0 when empty.
  std::int32_t LinkAt(int index) const;
  void RemoveLastLink();
  // Replaces every occurrence of from by to; to == 0 removes them.
  void ReplaceLink(std::int32_t from, std::int32_t to);
  bool InGroup() const { return !linkList_.empty(); }
  std::int32_t TopLevelGroup() const { return linkList_.empty() ? 0 : linkList_.back(); }

  // --- common attributes, in stored order ---------------------------------
  std::uint8_t lineColor = 15;
  std::uint8_t lineShade = 100;
  std::uint8_t fillColor = 0;
  std::uint8_t fillShade = 100;
  std::uint8_t backgroundColor = 0;  // 255 = clear
  std::uint8_t linePattern = 0;
  std::uint8_t fillPattern = 0;
  std::uint8_t visible = 1;
  std::uint8_t locked = 0;
  std::uint8_t printable = 1;
  std::uint8_t dialogUnits = 1;  // low 4 bits
  std::uint8_t contentPattern = 0;
  std::int16_t contentColor = 15;
  std::int16_t contentShade = 100;
  std::int16_t fontId = kUnsetAttribute;
  std::int16_t fontSize = kUnsetAttribute;
  std::int16_t fontStyle = kUnsetAttribute;
  std::int16_t recordField = kUnsetAttribute;
  std::int16_t horizontalAlignReference = 0;
  std::int16_t verticalAlignReference = 0;
  std::int16_t horizontalAlignMode = 0;
  std::int16_t verticalAlignMode = 0;
  std::uint8_t handleCount = 8;
  std::uint8_t resizable = 1;
  std::uint8_t selectable = 1;
  std::uint8_t selected = 0;
  std::uint8_t rotatable = 1;
  std::uint8_t runaroundType = 1;
  std::uint8_t noRunaround = 0;
  std::int16_t runaroundMargin = 3;
  std::int16_t textInset = 0;
  std::int16_t storyIndex = -1;
  std::int32_t dragOffsetX = 0;
  std::int32_t dragOffsetY = 0;
  std::uint8_t mergePreview = 0;
  std::uint8_t asBarcode = 0;
  // Runaround polygon block, stored as is: int16 count, 2 reserved bytes, points.
  std::vector<std::uint8_t> runaroundPolygon;

 protected:
  // Values of a kind's own that dialogs change (a picture's placement) go
  // with the undo copy: saved with it and exchanged by undo and redo.
  virtual void SaveKindUndoCopy() {}
  virtual void SwapKindUndoCopy() {}

  // The kind part that follows the base record. Kinds whose part this
  // program does not interpret yet carry it as raw bytes, so nothing is lost.
  virtual std::int32_t KindPartSize() const { return static_cast<std::int32_t>(kindPart_.size()); }
  virtual void WriteKindPart(std::vector<std::uint8_t>& out) const;
  virtual bool ReadKindPart(std::span<const std::uint8_t> bytes);

  FrameBox box_;
  std::vector<std::uint8_t> kindPart_;

 private:
  FrameKind kind_;
  std::uint16_t frameId_ = 0;
  std::int32_t ownerIndex_ = 0;
  std::uint8_t locationKind_ = 0;
  std::int16_t pageManager_[2] = {0, 0};
  std::vector<std::int32_t> linkList_;
  bool modified_ = true;
  AttributeBlock undoCopy_{};
  FrameBox dragBox_;
  bool inChange_ = false;
};

// Creates a frame of a kind with its constructor defaults; nullptr for kinds
// that do not exist (8, 10, anything unknown).
std::unique_ptr<FrameObject> CreateFrame(int kind);
bool IsFrameKind(int kind);

}  // namespace kartello
