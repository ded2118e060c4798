/*
 * Turns a barcode record into its fixed 356-byte form and back, supplies the two starting records,
 * and either repairs or judges the values of a record. Decoding takes numbers exactly as stored,
 * so range checks are a separate step: clamping returns a corrected copy, which the layout stage
 * makes before it measures anything, while the table test only answers yes or no. The writer and
 * the reader repeat the same byte offsets, so a change to one must be made in the other.
 */
#include "barcodes/BarcodeSpec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/LittleEndian.h"

namespace kartello {

BarcodeSpec DefaultFrameBarcodeSpec() {
  BarcodeSpec spec;
  spec.data = "01234567890123";
  return spec;
}

BarcodeSpec DefaultToolBarcodeSpec() {
  BarcodeSpec spec;
  spec.data = "0123456789123";
  spec.textSize = 12.0;
  return spec;
}

BarcodeSpecBytes EncodeBarcodeSpec(const BarcodeSpec& spec) {
  le::Writer w(BarcodeSpec::kSize);
  // The length must fit one byte and the text must end before the bar height at 256: 300
  // characters are stored as 255, filling offsets 1 to 255.
  std::size_t n = std::min(spec.data.size(), BarcodeSpec::kMaxData);
  w.U8(0, static_cast<std::uint8_t>(n));
  w.Bytes(1, reinterpret_cast<const std::uint8_t*>(spec.data.data()), n);
  w.F64(256, spec.barHeight);
  w.F64(264, spec.barWidth);
  w.F64(272, spec.spaceWidth);
  w.F64(280, spec.charGap);
  w.F64(288, spec.angle);
  w.I16(296, spec.symbology);
  w.U8(298, spec.humanReadable);
  w.U8(299, spec.printSystemNumber);
  w.U8(300, spec.printCheckChar);
  w.U8(301, spec.printStartEnd);
  w.U8(302, spec.addCheckSymbol);
  w.U8(303, spec.bearers);
  w.U8(304, spec.reserved304);
  w.U8(305, spec.isbnPrefix);
  w.U16(306, spec.reserved306);
  for (int i = 0; i < 4; ++i) w.I32(308 + 4 * i, spec.bounds[i]);
  w.I32(324, spec.originX);
  w.I32(328, spec.originY);
  w.I32(332, spec.centreX);
  w.I32(336, spec.centreY);
  w.F64(340, spec.textSize);
  w.F64(348, spec.widthAdjust);
  BarcodeSpecBytes out{};
  std::memcpy(out.data(), w.bytes().data(), out.size());
  return out;
}

bool DecodeBarcodeSpec(std::span<const std::uint8_t> bytes, BarcodeSpec& spec) {
  if (bytes.size() < BarcodeSpec::kSize) return false;
  le::Reader r(bytes.first(BarcodeSpec::kSize));
  // Fields go into a local record that is moved out at the end, so the caller's one is replaced
  // whole. Bytes past the first 356 are ignored.
  BarcodeSpec s;
  // The length byte can never point past the 255 bytes that follow it.
  std::size_t n = r.U8(0);
  s.data.assign(reinterpret_cast<const char*>(bytes.data()) + 1, n);
  s.barHeight = r.F64(256);
  s.barWidth = r.F64(264);
  s.spaceWidth = r.F64(272);
  s.charGap = r.F64(280);
  s.angle = r.F64(288);
  s.symbology = r.I16(296);
  s.humanReadable = r.U8(298);
  s.printSystemNumber = r.U8(299);
  s.printCheckChar = r.U8(300);
  s.printStartEnd = r.U8(301);
  s.addCheckSymbol = r.U8(302);
  s.bearers = r.U8(303);
  s.reserved304 = r.U8(304);
  s.isbnPrefix = r.U8(305);
  s.reserved306 = r.U16(306);
  for (int i = 0; i < 4; ++i) s.bounds[i] = r.I32(308 + 4 * i);
  s.originX = r.I32(324);
  s.originY = r.I32(328);
  s.centreX = r.I32(332);
  s.centreY = r.I32(336);
  s.textSize = r.F64(340);
  s.widthAdjust = r.F64(348);
  spec = std::move(s);
  return true;
}

namespace {
double Clamp(double value, double low, double high, double fallback) {
  // Tested first because NaN fails every comparison and would pass through std::clamp unchanged.
  if (!std::isfinite(value)) return fallback;
  return std::clamp(value, low, high);
}
}  // namespace

BarcodeSpec ClampBarcodeSpec(const BarcodeSpec& spec) {
  const BarcodeSpec d;
  BarcodeSpec s = spec;
  if (s.data.size() > BarcodeSpec::kMaxData) s.data.resize(BarcodeSpec::kMaxData);
  s.barHeight = Clamp(s.barHeight, 1.0, kMaxBarHeight, d.barHeight);
  // The minimum of 2 mils for bar and space keeps the adjustment's limits below in order, as
  // std::clamp requires: widths of 14 and 14 allow -13 to 13, widths of 2 and 2 allow -1 to 1.
  s.barWidth = Clamp(s.barWidth, 2 * kMinDrawingMils, kMaxElementMils, d.barWidth);
  s.spaceWidth = Clamp(s.spaceWidth, 2 * kMinDrawingMils, kMaxElementMils, d.spaceWidth);
  // Both drawing widths stay at least kMinDrawingMils wide.
  s.widthAdjust = Clamp(s.widthAdjust, kMinDrawingMils - s.barWidth,
                        s.spaceWidth - kMinDrawingMils, d.widthAdjust);
  s.charGap = Clamp(s.charGap, 1.0, 5.0, d.charGap);
  // fmod keeps the sign: 450 becomes 90 and -450 becomes -90.
  s.angle = std::isfinite(s.angle) ? std::fmod(s.angle, 360.0) : d.angle;
  s.textSize = Clamp(s.textSize, 0.0, kMaxTextSize, d.textSize);
  return s;
}

bool BarcodeSpecInTables(const BarcodeSpec& s) {
  for (double v : {s.barHeight, s.barWidth, s.spaceWidth, s.charGap, s.angle, s.textSize, s.widthAdjust})
    if (!std::isfinite(v)) return false;
  // NaN would slip past both comparisons, so this relies on the finite test above.
  if (s.charGap < 1.0 || s.charGap > 5.0) return false;
  for (std::uint8_t flag : {s.humanReadable, s.printSystemNumber, s.printCheckChar, s.printStartEnd,
                            s.addCheckSymbol, s.bearers})
    if (flag > 1) return false;
  return s.isbnPrefix <= 2;
}

}  // namespace kartello
