/*
 * Moves label types to and from a fixed little-endian record, checks their values, and converts
 * between inches, points and display units. Lengths are held in inches, with 72 points to the
 * inch. Decoding only copies fields and judges none of them, so CheckLabelType has to run before a
 * decoded grid, unit or category is relied on.
 */
#include "printing/LabelType.h"

#include <cmath>
#include <cstring>

#include "engine/LittleEndian.h"

namespace kartello {

namespace {
// The stored float 28.316799..., not 72 / 2.54: documents depend on it.
constexpr MeasureUnit kUnits[kMeasureUnitCount] = {
    {"Points", "Point", 1.0f},
    {"Inches", "Inch", 72.0f},
    {"Centimeters", "Cm", 28.3168f},
    {"Picas", "Pica", 12.0f},
};

// The index follows the order of the seven doubles in the record from offset 128. Encoding,
// decoding and checking share it, so reordering the list changes the stored format.
double* Lengths(LabelType& t, int i) {
  double* all[] = {&t.width, &t.height, &t.top, &t.left, &t.vertical, &t.horizontal, &t.corner};
  return all[i];
}
}  // namespace

std::string LabelType::Name() const {
  // The bounded scan copes with a name that fills the whole array without a terminating zero.
  return std::string(name.data(), strnlen(name.data(), name.size()));
}

// Clearing the array first leaves nothing of a longer earlier name behind; text beyond
// kMaxNameLength bytes is dropped.
void LabelType::SetName(std::string_view text) {
  name.fill(0);
  std::memcpy(name.data(), text.data(), std::min(text.size(), kMaxNameLength));
}

bool LabelType::NameTerminated() const { return strnlen(name.data(), name.size()) < name.size(); }

LabelTypeBytes EncodeLabelType(const LabelType& type) {
  le::Writer w(LabelType::kSize);
  w.Bytes(0, reinterpret_cast<const std::uint8_t*>(type.name.data()), 64);
  w.Bytes(64, type.reserved.data(), 64);
  LabelType copy = type;
  for (int i = 0; i < 7; ++i) w.F64(128 + 8 * i, *Lengths(copy, i));
  w.I32(184, type.category);
  w.I32(188, type.across);
  w.I32(192, type.down);
  w.I32(196, type.units);
  w.I32(200, type.reserved200);
  w.I32(204, type.reserved204);
  LabelTypeBytes out{};
  std::memcpy(out.data(), w.bytes().data(), out.size());
  return out;
}

bool DecodeLabelType(std::span<const std::uint8_t> bytes, LabelType& type) {
  // Longer input is accepted and its tail ignored; on short input the caller's type stays
  // unchanged.
  if (bytes.size() < LabelType::kSize) return false;
  le::Reader r(bytes.first(LabelType::kSize));
  LabelType t;
  r.Bytes(0, reinterpret_cast<std::uint8_t*>(t.name.data()), 64);
  r.Bytes(64, t.reserved.data(), 64);
  for (int i = 0; i < 7; ++i) *Lengths(t, i) = r.F64(128 + 8 * i);
  t.category = r.I32(184);
  t.across = r.I32(188);
  t.down = r.I32(192);
  t.units = r.I32(196);
  t.reserved200 = r.I32(200);
  t.reserved204 = r.I32(204);
  type = t;
  return true;
}

LabelTypeProblem CheckLabelType(const LabelType& type) {
  if (!type.NameTerminated()) return LabelTypeProblem::kNameNotTerminated;
  LabelType copy = type;
  for (int i = 0; i < 7; ++i) {
    double v = *Lengths(copy, i);
    // NaN needs the explicit test, because it would pass both the negative check and the upper
    // limit.
    if (!std::isfinite(v) || v < 0) return LabelTypeProblem::kLengthNotFinite;
    // Page sizes, gaps and margins become signed 16-bit point values.
    if (v * 72.0 > 32767.0) return LabelTypeProblem::kTooLargeForDocument;
  }
  if (type.across < 1 || type.across > 100 || type.down < 1 || type.down > 100)
    return LabelTypeProblem::kGridOutOfRange;
  if (type.units < 0 || type.units >= kMeasureUnitCount) return LabelTypeProblem::kUnitsOutOfRange;
  if (type.category < 1 || type.category > 8) return LabelTypeProblem::kCategoryOutOfRange;
  return LabelTypeProblem::kLabelTypeOk;
}

// Cuts towards zero instead of rounding: 0.99 inch is 71.28 points and gives 71. Results beyond 32
// bits are clamped, since casting them would be undefined.
std::int32_t InchesToPoints(double inches) {
  double points = std::trunc(inches * 72.0);
  if (!(points > INT32_MIN)) return points != points ? 0 : INT32_MIN;  // NaN gives 0
  if (points >= INT32_MAX) return INT32_MAX;
  return static_cast<std::int32_t>(points);
}

InchRect LabelRectangle(const LabelType& type, int column, int row) {
  return {type.left + column * (type.width + type.horizontal),
          type.top + row * (type.height + type.vertical), type.width, type.height};
}

const MeasureUnit& GetMeasureUnit(int index) {
  return kUnits[index >= 0 && index < kMeasureUnitCount ? index : 0];
}

// Uses the stored factor, so one inch shows as about 2.5427 centimeters, not 2.54.
double InchesToUnit(double inches, int unit) {
  return inches * 72.0 / GetMeasureUnit(unit).pointsPerUnit;
}

double UnitToInches(double value, int unit) {
  return value * GetMeasureUnit(unit).pointsPerUnit / 72.0;
}

}  // namespace kartello
