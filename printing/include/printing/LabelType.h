#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kartello {

// One kind of label stock: a sheet of identical labels in a grid. Lengths are
// inches. Stored as a 208-byte little-endian record in the catalogue and in
// every label document:
//
//   off  width  field
//     0   64    name, zero-terminated (at most 61 characters are entered)
//    64   64    reserved, carried unchanged
//   128    8    width       (double)
//   136    8    height
//   144    8    top         sheet top edge to first row
//   152    8    left        sheet left edge to first column
//   160    8    vertical    gap between rows
//   168    8    horizontal  gap between columns
//   176    8    corner      corner radius, 0 = square
//   184    4    category    1..8 (int32)
//   188    4    across      columns, 1..100
//   192    4    down        rows, 1..100
//   196    4    units       MeasureUnit index 0..3
//   200    4    reserved
//   204    4    reserved
struct LabelType {
  static constexpr std::size_t kSize = 208;
  static constexpr std::size_t kNameSize = 64;
  static constexpr std::size_t kMaxNameLength = 61;

  std::array<char, kNameSize> name{};
  std::array<std::uint8_t, 64> reserved{};
  double width = 0;
  double height = 0;
  double top = 0;
  double left = 0;
  double vertical = 0;
  double horizontal = 0;
  double corner = 0;
  std::int32_t category = 0;
  std::int32_t across = 0;
  std::int32_t down = 0;
  std::int32_t units = 0;
  std::int32_t reserved200 = 0;
  std::int32_t reserved204 = 0;

  // The name up to its terminating zero (or all 64 bytes when it has none).
  std::string Name() const;
  // Clears all 64 bytes, then stores at most 61 characters.
  void SetName(std::string_view text);
  bool NameTerminated() const;

  bool operator==(const LabelType&) const = default;
};

using LabelTypeBytes = std::array<std::uint8_t, LabelType::kSize>;

LabelTypeBytes EncodeLabelType(const LabelType& type);
// bytes must hold at least kSize bytes; returns false (and leaves type
// untouched) when it does not.
bool DecodeLabelType(std::span<const std::uint8_t> bytes, LabelType& type);

// What is wrong with a label type read from outside, or kLabelTypeOk.
enum class LabelTypeProblem {
  kLabelTypeOk,
  kNameNotTerminated,
  kLengthNotFinite,       // a length is NaN, infinite or negative
  kTooLargeForDocument,   // a length in points would overflow the document's 16-bit fields
  kGridOutOfRange,        // across or down outside 1..100
  kUnitsOutOfRange,       // units outside 0..3
  kCategoryOutOfRange,    // category outside 1..8
};
LabelTypeProblem CheckLabelType(const LabelType& type);

// Inches become points by x 72, truncated toward zero.
std::int32_t InchesToPoints(double inches);

// The label in column c and row r (0-based), in inches from the sheet's top-left corner.
struct InchRect {
  double left = 0, top = 0, width = 0, height = 0;
};
InchRect LabelRectangle(const LabelType& type, int column, int row);

// The four measurement units; dialogs and documents refer to them by index.
struct MeasureUnit {
  const char* plural;
  const char* singular;
  float pointsPerUnit;
};
inline constexpr int kMeasureUnitCount = 4;
inline constexpr int kUnitPoints = 0;
inline constexpr int kUnitInches = 1;
inline constexpr int kUnitCentimeters = 2;
inline constexpr int kUnitPicas = 3;
// Index 0..3; an index out of range gives points.
const MeasureUnit& GetMeasureUnit(int index);
// A length in inches shown in a unit, and a value typed in a unit stored as inches.
double InchesToUnit(double inches, int unit);
double UnitToInches(double value, int unit);

}  // namespace kartello
