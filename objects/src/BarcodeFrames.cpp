/*
 * Frame kinds that store a barcode description behind the base frame record. BarcodeFrame writes
 * and reads the fixed-size spec, then leaves the rest of the kind part to WriteTail and ReadTail,
 * where the counter and quick-address kinds put their own block. Base constructors run first, so
 * each derived kind starts from the barcode defaults and then changes what differs. The setters
 * here mark the frame modified, since they change stored data.
 */
#include "objects/BarcodeFrames.h"

namespace kartello {

namespace {
// What every barcode-like kind starts with, beyond the base defaults: no
// border line, the frame font, size from the data.
void BarcodeLikeDefaults(FrameObject& f, std::uint8_t asBarcode) {
  FrameBox box = f.box();
  box.lineWidth = 0;
  f.SetBox(box);
  f.handleCount = 4;
  f.resizable = 0;
  f.textInset = 0;
  f.fontId = 0;
  f.fontSize = 12;
  f.fontStyle = 0;
  f.asBarcode = asBarcode;
}

constexpr std::int16_t kPostNet = 1;
}  // namespace

BarcodeFrame::BarcodeFrame() : BarcodeFrame(kBarcodeFrame) {}

BarcodeFrame::BarcodeFrame(FrameKind kind) : FrameObject(kind), spec_(DefaultFrameBarcodeSpec()) {
  BarcodeLikeDefaults(*this, 1);
}

void BarcodeFrame::SetSpec(const BarcodeSpec& spec) {
  spec_ = spec;
  MarkModified();
}

std::int32_t BarcodeFrame::KindPartSize() const {
  return static_cast<std::int32_t>(BarcodeSpec::kSize + TailSize());
}

void BarcodeFrame::WriteKindPart(std::vector<std::uint8_t>& out) const {
  BarcodeSpecBytes bytes = EncodeBarcodeSpec(spec_);
  out.insert(out.end(), bytes.begin(), bytes.end());
  WriteTail(out);
}

bool BarcodeFrame::ReadKindPart(std::span<const std::uint8_t> bytes) {
  // The length must match exactly: missing and surplus bytes are both refused before anything is
  // decoded.
  if (bytes.size() != BarcodeSpec::kSize + TailSize()) return false;
  BarcodeSpec spec;
  if (!DecodeBarcodeSpec(bytes.first(BarcodeSpec::kSize), spec) || !BarcodeSpecInTables(spec)) return false;
  if (!ReadTail(bytes.subspan(BarcodeSpec::kSize))) return false;
  // Assigned last, so a refused spec or tail leaves the frame's current spec as it was.
  spec_ = std::move(spec);
  return true;
}

CounterFrame::CounterFrame() : BarcodeFrame(kCounterFrame) { asBarcode = 0; }

void CounterFrame::SetCounter(const CounterSpec& counter) {
  counter_ = counter;
  MarkModified();
}

void CounterFrame::WriteTail(std::vector<std::uint8_t>& out) const {
  CounterSpecBytes bytes = EncodeCounterSpec(counter_);
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// Uses the count as it stands and only then advances it: with a count of 4 the text is built from
// 4 and 5 is left for the next call. With advance off the call changes nothing.
std::string CounterFrame::BuildText(bool merged) {
  std::string text = CounterText(counter_, merged);
  if (counter_.advance) {
    counter_.printedCount += 1;
    MarkModified();
  }
  return text;
}

void CounterFrame::SetPrintedCount(double count) {
  counter_.printedCount = count;
  MarkModified();
}

void CounterFrame::SetAdvancing(bool on) {
  counter_.advance = on ? 1 : 0;
  MarkModified();
}

// Clearing the count makes the next run begin at the start value again, and clearing advance keeps
// text built in between from using up numbers.
void CounterFrame::EndPrinting() {
  counter_.advance = 0;
  counter_.printedCount = 0;
  MarkModified();
}

bool CounterFrame::ReadTail(std::span<const std::uint8_t> bytes) { return DecodeCounterSpec(bytes, counter_); }

// Its barcode flag stays the barcode's: the block's "Print Barcode." is on
// by default and mirrors it.
QuickAddressFrame::QuickAddressFrame() : BarcodeFrame(kQuickAddressFrame) {}

void QuickAddressFrame::SetAddress(const QuickAddressSpec& address) {
  address_ = address;
  MarkModified();
}

void QuickAddressFrame::WriteTail(std::vector<std::uint8_t>& out) const {
  QuickAddressSpecBytes bytes = EncodeQuickAddressSpec(address_);
  out.insert(out.end(), bytes.begin(), bytes.end());
}

bool QuickAddressFrame::ReadTail(std::span<const std::uint8_t> bytes) {
  return DecodeQuickAddressSpec(bytes, address_);
}

FieldFrame::FieldFrame() : BarcodeFrame(kFieldFrame) {
  asBarcode = 0;
  // Only the symbology departs from the default spec; the other settings stay as the base
  // constructor chose them.
  BarcodeSpec spec = DefaultFrameBarcodeSpec();
  spec.symbology = kPostNet;
  SetSpec(spec);
}

}  // namespace kartello
