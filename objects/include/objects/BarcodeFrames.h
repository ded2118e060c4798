#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "barcodes/BarcodeSpec.h"
#include "objects/CounterSpec.h"
#include "objects/FrameObject.h"
#include "objects/QuickAddressSpec.h"

namespace kartello {

// A barcode placed on a label (kind 11). Its kind part is the 356-byte
// BarcodeSpec; the counter and QuickAddress kinds add their own record
// after it. Barcode-like frames take their size from their data, so they
// have four handles and cannot be resized.
class BarcodeFrame : public FrameObject {
 public:
  BarcodeFrame();

  const BarcodeSpec& spec() const { return spec_; }
  void SetSpec(const BarcodeSpec& spec);

 protected:
  explicit BarcodeFrame(FrameKind kind);

  std::int32_t KindPartSize() const final;
  void WriteKindPart(std::vector<std::uint8_t>& out) const final;
  bool ReadKindPart(std::span<const std::uint8_t> bytes) final;

  // The record a derived kind keeps after the BarcodeSpec. ReadTail gets
  // exactly TailSize() bytes and changes nothing when it refuses them.
  virtual std::size_t TailSize() const { return 0; }
  virtual void WriteTail(std::vector<std::uint8_t>&) const {}
  virtual bool ReadTail(std::span<const std::uint8_t>) { return true; }

 private:
  BarcodeSpec spec_;
};

// A running number, drawn as text unless made a barcode (kind 12).
class CounterFrame : public BarcodeFrame {
 public:
  CounterFrame();

  const CounterSpec& counter() const { return counter_; }
  void SetCounter(const CounterSpec& counter);

  // The text of one drawing (see CounterText); while the advance flag is
  // on, the count then moves on by one.
  std::string BuildText(bool merged);

  // What a print job or preview calls: the count of the first label, the
  // advance flag while labels are drawn, and both back to 0 at the end.
  void SetPrintedCount(double count);
  void SetAdvancing(bool on);
  void EndPrinting();

 protected:
  std::size_t TailSize() const override { return CounterSpec::kSize; }
  void WriteTail(std::vector<std::uint8_t>& out) const override;
  bool ReadTail(std::span<const std::uint8_t> bytes) override;

 private:
  CounterSpec counter_;
};

// An address block composed of record fields (kind 13).
class QuickAddressFrame : public BarcodeFrame {
 public:
  QuickAddressFrame();

  const QuickAddressSpec& address() const { return address_; }
  void SetAddress(const QuickAddressSpec& address);

 protected:
  std::size_t TailSize() const override { return QuickAddressSpec::kSize; }
  void WriteTail(std::vector<std::uint8_t>& out) const override;
  bool ReadTail(std::span<const std::uint8_t> bytes) override;

 private:
  QuickAddressSpec address_;
};

// One field of the current record, as text or as a PostNet barcode (kind 14).
class FieldFrame : public BarcodeFrame {
 public:
  FieldFrame();
};

}  // namespace kartello
