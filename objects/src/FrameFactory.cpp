#include "objects/FrameObject.h"

namespace kartello {

namespace {

// Sizes of the kind parts that follow the base record for kinds whose parts
// are carried as bytes: the barcode settings, then a counter's or a
// QuickAddress block's own settings.
constexpr std::size_t kBarcodeSpecSize = 356;
constexpr std::size_t kCounterSpecSize = 560;
constexpr std::size_t kQuickAddressSpecSize = 92;

class DefaultFrame : public FrameObject {
 public:
  DefaultFrame(FrameKind kind, std::size_t kindPartSize) : FrameObject(kind) {
    kindPart_.assign(kindPartSize, 0);
  }
};

void TextDefaults(FrameObject& f) {
  FrameBox box = f.box();
  box.lineWidth = 0;
  f.SetBox(box);
  f.textInset = 3;
}

void BarcodeDefaults(FrameObject& f, std::uint8_t asBarcode) {
  TextDefaults(f);
  f.handleCount = 4;
  f.resizable = 0;
  f.textInset = 0;
  f.fontId = 0;
  f.fontSize = 12;
  f.fontStyle = 0;
  f.asBarcode = asBarcode;
}

}  // namespace

bool IsFrameKind(int kind) {
  return (kind >= 0 && kind <= 15) && kind != 8 && kind != 10;
}

std::unique_ptr<FrameObject> CreateFrame(int kind) {
  if (!IsFrameKind(kind)) return nullptr;
  auto k = static_cast<FrameKind>(kind);
  std::size_t partSize = 0;
  if (k == kBarcodeFrame || k == kFieldFrame) partSize = kBarcodeSpecSize;
  if (k == kCounterFrame) partSize = kBarcodeSpecSize + kCounterSpecSize;
  if (k == kQuickAddressFrame) partSize = kBarcodeSpecSize + kQuickAddressSpecSize;
  auto frame = std::make_unique<DefaultFrame>(k, partSize);
  FrameBox box = frame->box();
  switch (k) {
    case kLineFrame:
      frame->handleCount = 2;
      box.lineWidth = 1;
      box.lineStyle = 1;
      frame->SetBox(box);
      break;
    case kTextFrame:
      TextDefaults(*frame);
      break;
    case kGroupFrame:
      frame->handleCount = 0;
      frame->SetPageManagerValues(1, 0);
      break;
    case kBarcodeFrame:
      BarcodeDefaults(*frame, 1);
      break;
    case kCounterFrame:
    case kQuickAddressFrame:
    case kFieldFrame:
      BarcodeDefaults(*frame, 0);
      break;
    case kFieldPictureFrame:
      frame->recordField = 13;
      break;
    default:
      break;
  }
  frame->MarkModified();
  return frame;
}

}  // namespace kartello
