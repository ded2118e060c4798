#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace kartello {

// What a counter frame stores about its running number, after its barcode
// settings. A 560-byte little-endian record:
//
//   off  width  field
//     0     4   reserved (carried)
//     4   256   preamble, zero-terminated
//   260   256   postamble, zero-terminated
//   516     8   starting number (double)
//   524     8   increment (double)
//   532     4   repeat count, >= 1 (int32)
//   536     4   padding: 0 none, 1 zero, 2 space (int32)
//   540     4   fixed length, >= 0 (int32)
//   544     1   advance flag: 1 while labels are being printed
//   545     3   reserved (carried)
//   548     8   labels printed so far in the current job (double)
//   556     4   reserved (carried)
struct CounterSpec {
  static constexpr std::size_t kSize = 560;
  static constexpr std::size_t kTextField = 256;
  // The dialog's limit; the field itself holds one more.
  static constexpr std::size_t kMaxText = 254;

  enum Padding : std::int32_t { kPadNone = 0, kPadZero = 1, kPadSpace = 2 };

  std::uint32_t reserved0 = 0;
  std::string preamble;   // Windows-1252
  std::string postamble;
  double start = 1.0;
  double increment = 1.0;
  std::int32_t repeat = 1;
  std::int32_t padding = kPadNone;
  std::int32_t fixedLength = 3;
  std::uint8_t advance = 0;
  std::array<std::uint8_t, 3> reserved545{};
  double printedCount = 0.0;
  std::uint32_t reserved556 = 0;

  bool operator==(const CounterSpec&) const = default;
};

using CounterSpecBytes = std::array<std::uint8_t, CounterSpec::kSize>;

// Texts longer than the field are cut to 255 characters.
CounterSpecBytes EncodeCounterSpec(const CounterSpec& spec);
// Returns false (spec untouched) unless bytes hold exactly kSize bytes with
// both texts terminated, finite numbers, a count of at least 0, a known
// padding and a fixed length of at least 0. A repeat count below 1 is kept
// as stored and counts as 1.
bool DecodeCounterSpec(std::span<const std::uint8_t> bytes, CounterSpec& spec);

// "[Counter]" at design time; when merged (printing or merge preview):
// preamble + the value start + increment x (count / repeat), truncated
// toward zero and padded to the fixed length + postamble, at most 255
// characters (the barcode data limit). Fixed lengths above 255 count as 255.
std::string CounterText(const CounterSpec& spec, bool merged);

}  // namespace kartello
