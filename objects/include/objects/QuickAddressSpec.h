#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace kartello {

// Which record fields a QuickAddress block shows and how it lays them out:
// 23 int32 values, each 0 or 1, 92 bytes.
//
//   off  field
//     0  eliminate blank space between fields
//     4  eliminate blank lines
//     8  include field 1..10 (Salutation .. ZipCode), 4 bytes each
//    48  new line before field 1..10, 4 bytes each
//    88  print barcode (mirrors the frame's as-barcode flag)
struct QuickAddressSpec {
  static constexpr std::size_t kSize = 92;
  static constexpr int kFields = 10;

  std::int32_t eliminateBlankSpace = 1;
  std::int32_t eliminateBlankLines = 1;
  // Index i is record field i + 1.
  std::array<std::int32_t, kFields> include{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  // Salutation, Title, Company, Address 1, Address 2 and City start lines.
  std::array<std::int32_t, kFields> newLine{1, 0, 0, 1, 1, 1, 1, 1, 0, 0};
  std::int32_t printBarcode = 1;

  bool operator==(const QuickAddressSpec&) const = default;
};

using QuickAddressSpecBytes = std::array<std::uint8_t, QuickAddressSpec::kSize>;

QuickAddressSpecBytes EncodeQuickAddressSpec(const QuickAddressSpec& spec);
// Returns false (spec untouched) unless bytes hold exactly kSize bytes whose
// values are all 0 or 1.
bool DecodeQuickAddressSpec(std::span<const std::uint8_t> bytes, QuickAddressSpec& spec);

}  // namespace kartello
