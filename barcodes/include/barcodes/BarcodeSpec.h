#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kartello {

// Everything a barcode-capable frame stores about its barcode. A 356-byte
// little-endian record in the frame's payload:
//
//   off  width  field
//     0   256   data: length byte, then up to 255 characters
//   256     8   bar height, points (double)
//   264     8   narrow bar width, mils
//   272     8   narrow space width, mils
//   280     8   character gap choice 1..5 (Code 39)
//   288     8   angle, degrees
//   296     2   symbology code 1..15 (int16)
//   298     1   human-readable text
//   299     1   print system number
//   300     1   print check character
//   301     1   print start/end character
//   302     1   add check symbol
//   303     1   bearers
//   304     1   reserved
//   305     1   ISBN prefix: 1 = 978, 2 = 979, 0 = none chosen
//   306     2   reserved
//   308    16   computed bounds left, top, right, bottom (int32), device units
//   324     4   origin across (int32), device units
//   328     4   origin down
//   332     8   rotation centre across, down (int32 each)
//   340     8   human-readable text size, points
//   348     8   width adjustment, mils (bars get it, spaces lose it)
//
// 308..339 are working values filled in before drawing; they are carried
// but mean nothing when read.
struct BarcodeSpec {
  static constexpr std::size_t kSize = 356;
  static constexpr std::size_t kMaxData = 255;

  std::string data;  // at most 255 characters (Windows-1252)
  double barHeight = 72.0;
  double barWidth = 14.0;
  double spaceWidth = 14.0;
  double charGap = 1.0;
  double angle = 0.0;
  std::int16_t symbology = 9;
  std::uint8_t humanReadable = 1;
  std::uint8_t printSystemNumber = 1;
  std::uint8_t printCheckChar = 1;
  std::uint8_t printStartEnd = 1;
  std::uint8_t addCheckSymbol = 1;
  std::uint8_t bearers = 0;
  std::uint8_t reserved304 = 0;
  std::uint8_t isbnPrefix = 0;
  std::uint16_t reserved306 = 0;
  std::array<std::int32_t, 4> bounds{};  // left, top, right, bottom
  std::int32_t originX = 0;
  std::int32_t originY = 0;
  std::int32_t centreX = 0;
  std::int32_t centreY = 0;
  double textSize = 10.0;
  double widthAdjust = -2.0;

  bool operator==(const BarcodeSpec&) const = default;
};

// What a barcode frame starts with, and the Barcode tool's own default.
BarcodeSpec DefaultFrameBarcodeSpec();
BarcodeSpec DefaultToolBarcodeSpec();

using BarcodeSpecBytes = std::array<std::uint8_t, BarcodeSpec::kSize>;

// Data longer than 255 characters is cut.
BarcodeSpecBytes EncodeBarcodeSpec(const BarcodeSpec& spec);
// bytes must hold at least kSize bytes; returns false (spec untouched)
// otherwise. Values are taken as stored; see ClampBarcodeSpec.
bool DecodeBarcodeSpec(std::span<const std::uint8_t> bytes, BarcodeSpec& spec);

// Limits the doubles that drive drawing loops to sensible ranges: values
// that are not finite take the frame default, others are clamped. The
// drawing widths (bar + adjustment, space - adjustment) stay at least
// kMinDrawingMils. Everything else is left as it is (an unknown symbology
// draws the placeholder).
inline constexpr double kMinDrawingMils = 1.0;
inline constexpr double kMaxElementMils = 1000.0;  // one inch
inline constexpr double kMaxBarHeight = 1440.0;   // twenty inches, in points
inline constexpr double kMaxTextSize = 720.0;
BarcodeSpec ClampBarcodeSpec(const BarcodeSpec& spec);

// Whether a spec read from a file keeps to its tables: finite numbers, a
// character gap choice of 1 to 5, the option bytes 0 or 1 and an ISBN
// prefix of 0 to 2. An unknown symbology is allowed (it draws the
// placeholder).
bool BarcodeSpecInTables(const BarcodeSpec& spec);

}  // namespace kartello
