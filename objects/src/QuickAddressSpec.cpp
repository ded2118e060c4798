/*
 * Converts the settings of a quick address to and from a fixed block of four-byte integers, with
 * both directions using the same offsets.
 */
#include "objects/QuickAddressSpec.h"

#include <cstring>

#include "engine/LittleEndian.h"

namespace kartello {

QuickAddressSpecBytes EncodeQuickAddressSpec(const QuickAddressSpec& spec) {
  le::Writer w(QuickAddressSpec::kSize);
  w.I32(0, spec.eliminateBlankSpace);
  w.I32(4, spec.eliminateBlankLines);
  // The two lists lie one after the other, not interleaved: include from byte 8 and newLine from
  // 48, which leaves room for ten entries each before printBarcode at 88.
  for (std::size_t i = 0; i < QuickAddressSpec::kFields; ++i) {
    w.I32(8 + 4 * i, spec.include[i]);
    w.I32(48 + 4 * i, spec.newLine[i]);
  }
  w.I32(88, spec.printBarcode);
  QuickAddressSpecBytes out{};
  std::memcpy(out.data(), w.bytes().data(), out.size());
  return out;
}

bool DecodeQuickAddressSpec(std::span<const std::uint8_t> bytes, QuickAddressSpec& spec) {
  if (bytes.size() != QuickAddressSpec::kSize) return false;
  le::Reader r(bytes);
  // Every value is a yes or no, so one pass can check them all before spec is touched.
  for (std::size_t at = 0; at < QuickAddressSpec::kSize; at += 4) {
    std::int32_t v = r.I32(at);
    if (v != 0 && v != 1) return false;
  }
  QuickAddressSpec s;
  s.eliminateBlankSpace = r.I32(0);
  s.eliminateBlankLines = r.I32(4);
  for (std::size_t i = 0; i < QuickAddressSpec::kFields; ++i) {
    s.include[i] = r.I32(8 + 4 * i);
    s.newLine[i] = r.I32(48 + 4 * i);
  }
  s.printBarcode = r.I32(88);
  spec = s;
  return true;
}

}  // namespace kartello
