/*
 * Checks the fixed-layout byte record that stores a barcode's settings, and the clamping that
 * makes extreme settings usable. The first tests encode a spec and read single bytes and
 * little-endian numbers at literal offsets, so a moved field fails even when encoder and decoder
 * still agree with each other. The later ones cover over-long data, a short record, and non-finite
 * or out-of-range doubles.
 */
#include "barcodes/BarcodeSpec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/LittleEndian.h"

namespace kartello {
namespace {

TEST(BarcodeSpec, FrameDefaultsSitAtTheirOffsets) {
  BarcodeSpecBytes b = EncodeBarcodeSpec(DefaultFrameBarcodeSpec());
  EXPECT_EQ(b[0], 14);
  // Byte 0 holds the length and the characters follow from byte 1, so 255 of them end right before
  // the first double at 256.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[1]), 14), "01234567890123");
  EXPECT_EQ(b[15], 0);
  EXPECT_EQ(le::GetF64(&b[256]), 72.0);
  EXPECT_EQ(le::GetF64(&b[264]), 14.0);
  EXPECT_EQ(le::GetF64(&b[272]), 14.0);
  EXPECT_EQ(le::GetF64(&b[280]), 1.0);
  EXPECT_EQ(le::GetF64(&b[288]), 0.0);
  EXPECT_EQ(le::GetI16(&b[296]), 9);
  const std::uint8_t flags[] = {1, 1, 1, 1, 1, 0, 0, 0};  // 298..305
  for (int i = 0; i < 8; ++i) EXPECT_EQ(b[298 + i], flags[i]) << 298 + i;
  EXPECT_EQ(le::GetF64(&b[340]), 10.0);
  EXPECT_EQ(le::GetF64(&b[348]), -2.0);

  BarcodeSpec tool = DefaultToolBarcodeSpec();
  EXPECT_EQ(tool.data, "0123456789123");
  EXPECT_EQ(tool.textSize, 12.0);
}

TEST(BarcodeSpec, RoundTripKeepsEveryField) {
  BarcodeSpec s;
  s.data = std::string(255, 'x');
  s.data[0] = '\0';  // data is counted, not terminated
  s.barHeight = 36.5;
  s.barWidth = 10;
  s.spaceWidth = 12;
  s.charGap = 3;
  s.angle = -90;
  s.symbology = 15;
  s.humanReadable = 0;
  s.printSystemNumber = 0;
  s.printCheckChar = 0;
  s.printStartEnd = 0;
  s.addCheckSymbol = 0;
  s.bearers = 1;
  s.reserved304 = 7;
  s.isbnPrefix = 2;
  s.reserved306 = 0xBEEF;
  // Bounds, origin and centre are eight 32-bit integers in a row from 308, which puts centreY at
  // 308 + 7 x 4 = 336.
  s.bounds = {-1, -2, 300, 400};
  s.originX = 11;
  s.originY = 12;
  s.centreX = -13;
  s.centreY = 14;
  s.textSize = 8;
  s.widthAdjust = 1.5;
  BarcodeSpecBytes bytes = EncodeBarcodeSpec(s);
  EXPECT_EQ(le::GetI32(&bytes[308]), -1);
  EXPECT_EQ(le::GetI32(&bytes[336]), 14);
  EXPECT_EQ(le::GetU16(&bytes[306]), 0xBEEF);
  BarcodeSpec back;
  ASSERT_TRUE(DecodeBarcodeSpec(bytes, back));
  EXPECT_EQ(back, s);
}

TEST(BarcodeSpec, CodecLimits) {
  BarcodeSpec s;
  s.data = std::string(300, '7');  // more than the record holds
  BarcodeSpecBytes bytes = EncodeBarcodeSpec(s);
  // The length has one byte: 300 must be cut to 255, since plain narrowing would store 300 - 256 =
  // 44.
  EXPECT_EQ(bytes[0], 255);
  BarcodeSpec back;
  ASSERT_TRUE(DecodeBarcodeSpec(bytes, back));
  EXPECT_EQ(back.data, std::string(255, '7'));

  // One byte too few makes decoding fail, and the caller's spec must keep its old contents.
  std::vector<std::uint8_t> shortRecord(BarcodeSpec::kSize - 1, 0);
  BarcodeSpec untouched = DefaultFrameBarcodeSpec();
  EXPECT_FALSE(DecodeBarcodeSpec(shortRecord, untouched));
  EXPECT_EQ(untouched, DefaultFrameBarcodeSpec());
}

TEST(BarcodeSpec, ClampTamesAbsurdDoubles) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  BarcodeSpec s;
  s.barHeight = nan;
  s.barWidth = inf;
  s.spaceWidth = -5;
  s.charGap = 1e300;
  s.angle = 720 + 45;
  s.textSize = -inf;
  s.widthAdjust = 14;  // would leave spaces with no width
  BarcodeSpec c = ClampBarcodeSpec(s);
  // NaN and infinity give ordinary sizes, while the finite -5 is raised to 2.
  EXPECT_EQ(c.barHeight, 72.0);
  EXPECT_EQ(c.barWidth, 14.0);
  EXPECT_EQ(c.spaceWidth, 2.0);
  EXPECT_EQ(c.charGap, 5.0);
  // Whole turns drop out: 765 - 2 x 360 = 45.
  EXPECT_EQ(c.angle, 45.0);
  EXPECT_EQ(c.textSize, 10.0);
  // The adjustment widens bars and narrows spaces by the same amount, so both sums need checking:
  // unclamped, the space would be 2 - 14 = -12.
  EXPECT_GE(c.barWidth + c.widthAdjust, kMinDrawingMils);
  EXPECT_GE(c.spaceWidth - c.widthAdjust, kMinDrawingMils);

  s = BarcodeSpec{};
  s.barHeight = 1e12;
  s.angle = inf;
  s.widthAdjust = -1e9;
  c = ClampBarcodeSpec(s);
  EXPECT_EQ(c.barHeight, kMaxBarHeight);
  // An infinite angle has no remainder after whole turns, so it becomes 0.
  EXPECT_EQ(c.angle, 0.0);
  EXPECT_EQ(c.barWidth + c.widthAdjust, kMinDrawingMils);

  // Sensible values pass unchanged.
  EXPECT_EQ(ClampBarcodeSpec(DefaultFrameBarcodeSpec()), DefaultFrameBarcodeSpec());
}

}  // namespace
}  // namespace kartello
