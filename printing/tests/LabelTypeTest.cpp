/*
 * Checks the label type on its own, without a catalogue file: its 208-byte record, the limits on
 * its name, the check that accepts or refuses its values, and the conversions between inches,
 * points and other units. Most tests start from the valid address sheet and change or read single
 * fields.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/LittleEndian.h"
#include "printing/LabelType.h"
#include "printing/testing/SampleStocks.h"

namespace kartello {
namespace {

TEST(LabelType, EncodesEveryFieldAtItsOffset) {
  LabelType t = testing::Avery5160();
  // The reserved bytes follow the 64-byte name, so index 5 lands at byte 69. Giving reserved
  // fields odd values proves that they survive encoding and decoding.
  t.reserved[5] = 0x77;
  t.reserved204 = -3;
  LabelTypeBytes b = EncodeLabelType(t);
  le::Reader r(b);
  EXPECT_EQ(r.Text(0, 64), "Avery 5160 Address Labels");
  EXPECT_EQ(r.U8(69), 0x77);
  EXPECT_DOUBLE_EQ(r.F64(128), 2.625);
  EXPECT_DOUBLE_EQ(r.F64(144), 0.5);
  EXPECT_DOUBLE_EQ(r.F64(168), 0.125);
  EXPECT_EQ(r.I32(184), 1);
  EXPECT_EQ(r.I32(188), 3);
  EXPECT_EQ(r.I32(192), 10);
  EXPECT_EQ(r.I32(196), 1);
  EXPECT_EQ(r.I32(204), -3);

  LabelType back;
  ASSERT_TRUE(DecodeLabelType(b, back));
  EXPECT_EQ(back, t);
  // One byte short of a whole record is refused.
  EXPECT_FALSE(DecodeLabelType(std::span<const std::uint8_t>(b.data(), 207), back));
}

TEST(LabelType, NamesAreClearedAndCutTo61Characters) {
  LabelType t;
  // Old contents in every byte, so anything SetName fails to clear behind the new name is seen.
  t.name.fill('x');
  t.SetName(std::string(80, 'n'));
  EXPECT_EQ(t.Name(), std::string(61, 'n'));
  for (std::size_t i = 61; i < 64; ++i) EXPECT_EQ(t.name[i], 0);
}

// Each case breaks one field of a valid type, so the expected problem has a single cause. A height
// of 500 inches is 36000 points, above the 32767 a signed 16-bit number can hold. A negative
// margin shares its result with NaN and infinity.
TEST(LabelType, CheckRefusesWhatADocumentCannotHold) {
  struct Case {
    const char* what;
    void (*change)(LabelType&);
    LabelTypeProblem expected;
  } cases[] = {
      {"valid", [](LabelType&) {}, LabelTypeProblem::kLabelTypeOk},
      {"name without zero", [](LabelType& t) { t.name.fill('a'); }, LabelTypeProblem::kNameNotTerminated},
      {"NaN width", [](LabelType& t) { t.width = std::nan(""); }, LabelTypeProblem::kLengthNotFinite},
      {"infinite gap", [](LabelType& t) { t.vertical = std::numeric_limits<double>::infinity(); },
       LabelTypeProblem::kLengthNotFinite},
      {"negative margin", [](LabelType& t) { t.left = -1; }, LabelTypeProblem::kLengthNotFinite},
      {"too high for 16 bits", [](LabelType& t) { t.height = 500; }, LabelTypeProblem::kTooLargeForDocument},
      {"zero across", [](LabelType& t) { t.across = 0; }, LabelTypeProblem::kGridOutOfRange},
      {"huge down", [](LabelType& t) { t.down = 2000000000; }, LabelTypeProblem::kGridOutOfRange},
      {"unit 4", [](LabelType& t) { t.units = 4; }, LabelTypeProblem::kUnitsOutOfRange},
      {"category 0", [](LabelType& t) { t.category = 0; }, LabelTypeProblem::kCategoryOutOfRange},
      {"category 9", [](LabelType& t) { t.category = 9; }, LabelTypeProblem::kCategoryOutOfRange},
  };
  for (const auto& c : cases) {
    LabelType t = testing::Avery5160();
    c.change(t);
    EXPECT_EQ(CheckLabelType(t), c.expected) << c.what;
  }
}

TEST(LabelType, GeometryAndUnits) {
  LabelType t = testing::Avery5160();
  // Column and row count from 0. The column step is width plus gap, 2.625 + 0.125 = 2.75 inches.
  InchRect r = LabelRectangle(t, 2, 9);
  EXPECT_DOUBLE_EQ(r.left, 0.1875 + 2 * 2.75);
  EXPECT_DOUBLE_EQ(r.top, 0.5 + 9 * 1.0);
  EXPECT_EQ(InchesToPoints(2.625), 189);
  EXPECT_EQ(InchesToPoints(0.99), 71);  // truncated, not rounded
  EXPECT_EQ(InchesToPoints(-0.5), -36);
  EXPECT_EQ(GetMeasureUnit(kUnitCentimeters).pointsPerUnit, 28.3168f);
  EXPECT_STREQ(GetMeasureUnit(kUnitPicas).singular, "Pica");
  // An unknown unit number falls back to points.
  EXPECT_STREQ(GetMeasureUnit(7).plural, "Points");
  EXPECT_DOUBLE_EQ(InchesToUnit(1.0, kUnitPicas), 6.0);
  EXPECT_DOUBLE_EQ(UnitToInches(6.0, kUnitPicas), 1.0);
}

}  // namespace
}  // namespace kartello
