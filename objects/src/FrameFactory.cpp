/*
 * Creates the frame object for a kind number. CreateFrame refuses numbers that IsFrameKind does
 * not accept, picks the class, then applies the starting values that depend on the kind and
 * returns the frame marked as modified. Kinds without a class of their own share DefaultFrame.
 */
#include "objects/BarcodeFrames.h"
#include "objects/FrameObject.h"
#include "objects/PictureFrame.h"

namespace kartello {

namespace {

// Kinds without a stored part of their own beyond the base record.
class DefaultFrame : public FrameObject {
 public:
  explicit DefaultFrame(FrameKind kind) : FrameObject(kind) {}
};

}  // namespace

bool IsFrameKind(int kind) {
  // Valid kinds run from 0 to 15 with gaps at 8 and 10; CreateFrame answers the rest with a null
  // pointer.
  return (kind >= 0 && kind <= 15) && kind != 8 && kind != 10;
}

std::unique_ptr<FrameObject> CreateFrame(int kind) {
  if (!IsFrameKind(kind)) return nullptr;
  auto k = static_cast<FrameKind>(kind);
  std::unique_ptr<FrameObject> frame;
  switch (k) {
    case kPictureFrame: frame = std::make_unique<PictureFrame>(); break;
    case kFieldPictureFrame: frame = std::make_unique<FieldPictureFrame>(); break;
    case kBarcodeFrame: frame = std::make_unique<BarcodeFrame>(); break;
    case kCounterFrame: frame = std::make_unique<CounterFrame>(); break;
    case kQuickAddressFrame: frame = std::make_unique<QuickAddressFrame>(); break;
    case kFieldFrame: frame = std::make_unique<FieldFrame>(); break;
    default: frame = std::make_unique<DefaultFrame>(k); break;
  }
  // A copy taken after construction, so it holds the class's own defaults. Changes to it count
  // only once SetBox puts it back.
  FrameBox box = frame->box();
  switch (k) {
    case kLineFrame:
      frame->handleCount = 2;
      box.lineWidth = 1;
      box.lineStyle = 1;
      frame->SetBox(box);
      break;
    case kTextFrame:
      box.lineWidth = 0;
      frame->SetBox(box);
      frame->textInset = 3;
      break;
    case kGroupFrame:
      frame->handleCount = 0;
      frame->SetPageManagerValues(1, 0);
      break;
    default:
      break;
  }
  frame->MarkModified();
  return frame;
}

}  // namespace kartello
