/*
 * Pins down the colour table, the shading built on it and the numbered fill patterns. The table
 * tests cover the byte layout of the stored record, refused input and print separation. The
 * shading tests compare fixed results and then check how lightness and hue behave over a run of
 * shades. The pattern tests cover the range of valid numbers and the cell size used in print.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ErrorCodes.h"
#include "render/ColorTable.h"
#include "render/Patterns.h"

namespace kartello::render {
namespace {

using draw::Color;

// The record holds 16 entries of 36 bytes, 576 in all: 4 bytes of colour value, then a name field
// of 32 bytes.
TEST(ColorTable, DefaultsAndStoredRecordLayout) {
  ColorTable table;
  EXPECT_EQ(table.At(2).name, "Orange");
  EXPECT_EQ(table.Resolve(2), (Color{255, 128, 64}));
  EXPECT_EQ(table.Resolve(7), (Color{2, 180, 255}));
  EXPECT_EQ(table.Resolve(11), (Color{180, 64, 0}));
  EXPECT_EQ(table.Resolve(15), draw::kBlack);

  std::vector<std::uint8_t> bytes = table.Encode();
  ASSERT_EQ(bytes.size(), 576u);
  // Entry 2 at 72: value FF 80 40 00 (red low byte), then the name.
  EXPECT_EQ(bytes[72], 0xFF);
  EXPECT_EQ(bytes[73], 0x80);
  EXPECT_EQ(bytes[74], 0x40);
  EXPECT_EQ(bytes[75], 0x00);
  // Building the string from a bare pointer stops at the first zero byte, so this also depends on
  // the terminator checked next.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[76])), "Orange");
  EXPECT_EQ(bytes[76 + 6], 0);
  EXPECT_EQ(bytes[576 - 36 + 4], 'B');  // "Black" starts the last name

  ColorTable copy;
  // 31 bytes leave room for the terminating zero in the 32-byte field. The changed entry also
  // makes the copy differ from the table, so the later equality shows that Decode() replaced it.
  copy.Set(3, 0x123456, std::string(40, 'x'));  // cut to 31 bytes
  EXPECT_EQ(copy.At(3).name.size(), 31u);
  ASSERT_EQ(copy.Decode(bytes.data(), bytes.size()), 0);
  EXPECT_EQ(copy, table);
}

TEST(ColorTable, DecodeRefusesWrongSizeAndUnterminatedNamesAndKeepsTheTable) {
  ColorTable table;
  // Without this change the table would equal the default record, and a decode that stopped
  // halfway could go unnoticed.
  table.Set(0, 0x010203, "Mine");
  const ColorTable before = table;
  std::vector<std::uint8_t> bytes = ColorTable().Encode();
  EXPECT_EQ(table.Decode(bytes.data(), 575), err::kInvalidParameter);
  EXPECT_EQ(table.Decode(nullptr, 576), err::kInvalidParameter);
  // Overwrites bytes 184 to 215, the whole name field of entry 5, so no terminator is left in it.
  std::fill(bytes.begin() + 5 * 36 + 4, bytes.begin() + 6 * 36, 'A');  // name 5 fills its field
  EXPECT_EQ(table.Decode(bytes.data(), bytes.size()), err::kInvalidParameter);
  EXPECT_EQ(table, before);
}

TEST(ColorTable, ResetsAndIndexesOutsideTheTable) {
  ColorTable table;
  table.Set(4, 0x000001, "Ink");
  table.Set(9, 0x000002, "Moss");
  table.Set(16, 0x000003, "Nowhere");  // ignored
  table.Set(-1, 0x000003, "Nowhere");
  // Resets one entry; colour 9 must keep its changed name until ResetAll().
  table.ResetColor(4);
  EXPECT_EQ(table.At(4).name, "Magenta");
  EXPECT_EQ(table.At(9).name, "Moss");
  table.ResetAll();
  EXPECT_EQ(table, ColorTable());
  for (int index : {-1, 16, 255, 100000}) EXPECT_EQ(table.Resolve(index), draw::kWhite) << index;
}

// Shading has to follow the separation too, so it is checked along with Resolve(). Passing −1 ends
// the separation.
TEST(ColorTable, SeparationPrintsOneColourBlackAndAllOthersWhite) {
  ColorTable table;
  table.SetSeparation(3);
  EXPECT_EQ(table.Resolve(3), draw::kBlack);
  EXPECT_EQ(table.Resolve(15), draw::kWhite);
  EXPECT_EQ(table.Resolve(0), draw::kWhite);
  EXPECT_EQ(ShadeColor(table, 3, 100), draw::kBlack);
  table.SetSeparation(-1);
  EXPECT_EQ(table.Resolve(15), draw::kBlack);
}

TEST(ShadeColor, ShadesLightenColoursAndDarkenWhite) {
  ColorTable table;
  struct Case {
    int index;
    int shade;
    Color expected;
  };
  // At shade 50 a colour stands halfway to white: grey 128 moves towards 255 and gives 191, and
  // the empty channels of red rise from 0 to 128. White runs the other way, from 255 down to 128.
  const Case cases[] = {
      {3, 100, {255, 0, 0}},     {7, 100, {2, 180, 255}},  // unchanged at 100
      {3, 0, {255, 255, 255}},   {5, 0, {255, 255, 255}},  // colours turn white at 0
      {0, 0, {0, 0, 0}},                                  // white turns black
      {0, 50, {128, 128, 128}},                           // half white is mid grey
      {3, 50, {255, 128, 128}},                           // light red, lightness halfway
      {15, 50, {128, 128, 128}},  // black lightens through the greys
      {13, 50, {191, 191, 191}},  // grey 128: L 108 → 162
      {3, 150, {255, 0, 0}},      // above 100 counts as 100
      {0, -20, {0, 0, 0}},        // below 0 counts as 0
      {40, 50, {128, 128, 128}},  // unknown index: white, then shaded
  };
  for (const Case& c : cases) {
    Color got = ShadeColor(table, c.index, c.shade);
    EXPECT_EQ(got, c.expected) << "index " << c.index << " shade " << c.shade << " got "
                               << int(got.r) << "," << int(got.g) << "," << int(got.b);
  }
}

TEST(ShadeColor, LightnessRisesWithFallingShadeAndHueStays) {
  const Color base{0, 0, 160};  // dark blue
  // Lies below any lightness, so the first comparison passes.
  int previous = -1;
  for (int shade = 100; shade >= 0; shade -= 10) {
    Hls hls = ToHls(ApplyShade(base, shade));
    // Equal neighbours are allowed, because lightness is rounded and two close shades may meet.
    EXPECT_GE(hls.l, previous) << shade;
    previous = hls.l;
    // Shade 0 is white, which has no hue to compare.
    if (shade > 0) {
      EXPECT_NEAR(hls.h, ToHls(base).h, 2) << shade;
    }
  }
  // Converting there and back keeps every default colour within rounding.
  ColorTable table;
  for (int i = 0; i < ColorTable::kCount; ++i) {
    Color c = table.Resolve(i);
    Color back = FromHls(ToHls(c));
    EXPECT_NEAR(back.r, c.r, 3) << i;
    EXPECT_NEAR(back.g, c.g, 3) << i;
    EXPECT_NEAR(back.b, c.b, 3) << i;
  }
}

// Number 0 is solid and 1 is empty, 4 and 7 are hatches, and 8, 23 and 27 are bitmap patterns. The
// numbers −1 and 28 lie just outside the range and must give no brush and no bitmap.
TEST(Patterns, NumbersSelectBrushesAndUnknownNumbersSelectNone) {
  const Color red{255, 0, 0};
  EXPECT_EQ(PatternBrush(0, red, draw::kWhite)->kind, draw::BrushKind::Solid);
  EXPECT_EQ(PatternBrush(0, red, draw::kWhite)->color, red);
  EXPECT_EQ(PatternBrush(1, red, draw::kWhite)->kind, draw::BrushKind::Null);
  auto hatch = PatternBrush(4, red, draw::kWhite);
  EXPECT_EQ(hatch->kind, draw::BrushKind::Hatch);
  EXPECT_EQ(hatch->hatch, draw::HatchStyle::ForwardDiagonal);
  EXPECT_EQ(PatternBrush(7, red, draw::kWhite)->hatch, draw::HatchStyle::DiagonalCross);
  auto bits = PatternBrush(23, red, draw::kBlack, 4);
  EXPECT_EQ(bits->kind, draw::BrushKind::Pattern);
  EXPECT_EQ(bits->pattern.rows, (std::array<std::uint8_t, 8>{0x7F, 0x7F, 0x00, 0xF7, 0xF7, 0xF7, 0x00, 0x7F}));
  EXPECT_EQ(bits->background, draw::kBlack);
  // The cell size is the optional last argument and must arrive in the brush unchanged.
  EXPECT_EQ(bits->cell, 4);
  EXPECT_EQ(PatternBrush(8, red, draw::kWhite)->pattern.rows[6], 0x7F);
  EXPECT_EQ(PatternBrush(27, red, draw::kWhite)->pattern.rows[7], 0x8E);
  for (int n : {-1, 28, 255}) {
    EXPECT_FALSE(PatternBrush(n, red, draw::kWhite).has_value()) << n;
    EXPECT_EQ(BitmapPattern(n), nullptr) << n;
  }
  EXPECT_EQ(CheckerboardPattern().rows[0], 0xAA);
  EXPECT_EQ(SparsePattern().rows[1], 0xCC);
}

TEST(Patterns, PrintedCellsAreTheRatioRoundedDownToEven) {
  struct Case {
    double ratio;
    int cell;
  };
  // 7.9 goes down to 6, not 7, because cells above 1 are even. Ratios below 2 would round to 0 and
  // give 1 instead, as do zero and negative ones.
  const Case cases[] = {{1.0, 1}, {1.9, 1}, {2.0, 2}, {3.125, 2}, {6.25, 6}, {7.9, 6}, {0, 1}, {-4, 1}};
  for (const Case& c : cases) EXPECT_EQ(PrintPatternCell(c.ratio), c.cell) << c.ratio;
  // A ratio that is not a number falls back to 1, and a huge one stops at 1024 rather than
  // overflowing the integer.
  EXPECT_EQ(PrintPatternCell(std::nan("")), 1);
  EXPECT_EQ(PrintPatternCell(1e300), 1024);
}

}  // namespace
}  // namespace kartello::render
