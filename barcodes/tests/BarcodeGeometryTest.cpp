#include "barcodes/BarcodeGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kartello::barcode {
namespace {

// A font whose numbers are easy to follow: every character is half the size
// wide and the ascent is 4/5 of the size.
class HalfWidthFont : public TextMetrics {
 public:
  double AverageWidth(int size) override { return size / 2.0; }
  double Ascent(int size) override { return size * 0.8; }
  double TextWidth(std::string_view text, int size) override { return text.size() * size / 2.0; }
};

// Every size is equally wide: shrinking never helps.
class StubbornFont : public HalfWidthFont {
 public:
  double AverageWidth(int) override { return 100; }
};

BarcodeSpec Spec(int code, std::string data) {
  BarcodeSpec s = DefaultFrameBarcodeSpec();
  s.symbology = static_cast<std::int16_t>(code);
  s.data = std::move(data);
  return s;
}

// Default module sizes: bar 14 - 2 mils, space 14 + 2 mils.
constexpr double kBar = 12 * 0.072, kSpace = 16 * 0.072, kModule = (kBar + kSpace) / 2;

TEST(BarcodeGeometry, TextSize) {
  HalfWidthFont font;
  EXPECT_EQ(FitTextSize(10, 9, kBar + kSpace, font), 4);    // half the bar height
  EXPECT_EQ(FitTextSize(20, 72, kBar + kSpace, font), 14);  // 14 / 2 <= 3.5 x 2.016 < 15 / 2
  EXPECT_EQ(FitTextSize(10, 1, kBar + kSpace, font), 0);
  StubbornFont stubborn;
  EXPECT_EQ(FitTextSize(10, 72, kBar + kSpace, stubborn), 10);

  BarcodeSpec s = Spec(kCode39, "AB");
  s.barHeight = 9;
  BarcodeGeometry g = LayoutBarcode(s, 1, 1, font);
  EXPECT_EQ(g.textSize, 4);
  ASSERT_FALSE(g.bars.empty());
  EXPECT_DOUBLE_EQ(g.bars[0].height, 5);  // shortened by the text
  EXPECT_DOUBLE_EQ(g.texts[0].bottom, 9);
}

TEST(BarcodeGeometry, UnitsAndQuietMargin) {
  HalfWidthFont font;
  BarcodeSpec s = Spec(kCode39, "A");
  s.addCheckSymbol = 0;
  for (auto [num, den] : {std::pair{1, 1}, {2, 1}, {3, 2}, {1, 4}}) {
    BarcodeGeometry g = LayoutBarcode(s, num, den, font);
    double scale = static_cast<double>(num) / den;
    std::int32_t q = static_cast<std::int32_t>(72 * scale / 18);
    double width = (2 * 1 + 3 * 12) * kModule * scale;  // "*A*": 2 gaps, 3 characters
    EXPECT_DOUBLE_EQ(g.width, width) << num << "/" << den;
    EXPECT_EQ(g.bounds[0], -q);
    EXPECT_EQ(g.bounds[1], -q);
    EXPECT_EQ(g.bounds[2], static_cast<std::int32_t>(width) + q);
    EXPECT_EQ(g.bounds[3], static_cast<std::int32_t>(72 * scale) + q);
    // The first element is a narrow bar: the drawing bar width.
    EXPECT_NEAR(g.bars[0].width, kBar * scale, 1e-9);
  }
}

TEST(BarcodeGeometry, EanUpcBoxesAndBars) {
  HalfWidthFont font;
  struct Case {
    int code;
    std::string data;
    bool text;
    double modules;
  };
  const std::vector<Case> cases = {
      {kUpcA, "12345678901", true, 95 + 10 + 10},
      {kUpcA, "12345678901", false, 95},
      {kUpcA, "1234567890112", true, 95 + 10 + 32},
      {kUpcA, "1234567890112345", true, 95 + 10 + 57},
      {kEan13, "123456789012", true, 95 + 10},
      {kEan13, "12345678901212", true, 95 + 10 + 32},
      {kUpcE, "123456", true, 51 + 10 + 10},
      {kUpcE, "12345612", true, 51 + 10 + 32},
      {kUpcE, "12345612345", false, 51 + 57},
      {kEan8, "1234567", true, 67},
      {kEan8, "123456712345", true, 67 + 57},
      {kIsbn, "030640615", true, 95 + 10},
      {kIssn, "123456701", false, 95},
  };
  for (const auto& c : cases) {
    BarcodeSpec s = Spec(c.code, c.data);
    s.humanReadable = c.text;
    BarcodeGeometry g = LayoutBarcode(s, 1, 1, font);
    ASSERT_FALSE(g.Placeholder()) << c.data;
    EXPECT_NEAR(g.width, c.modules * kModule, 1e-9) << c.code << " " << c.data;
    // Text adds 0.5625 of the ascent (size 10: 8) below the bars.
    EXPECT_DOUBLE_EQ(g.height, c.text ? 72 + 4.5 : 72) << c.data;
    for (const BarRect& b : g.bars) {
      EXPECT_GE(b.x, 0) << c.data;
      EXPECT_LE(b.x + b.width, g.width + 1e-9) << c.code << " " << c.data;
      EXPECT_LE(b.y + b.height, 72 + 1e-9) << c.data;
    }
  }
}

TEST(BarcodeGeometry, UpcAText) {
  HalfWidthFont font;
  BarcodeGeometry g = LayoutBarcode(Spec(kUpcA, "12345678901"), 1, 1, font);
  ASSERT_EQ(g.bars.size(), 30u);
  // The system digit at 0.8 of the text size moves the symbol right.
  double x0 = 0.5 * 8 + 2.5 * (kBar + kSpace);
  EXPECT_NEAR(g.bars[0].x, x0, 1e-9);
  EXPECT_DOUBLE_EQ(g.bars[0].height, 72);  // guard
  EXPECT_DOUBLE_EQ(g.bars[2].height, 72 - 4.5);  // digit bar, shortened
  std::string shown;
  for (const TextItem& t : g.texts) shown += t.text;
  EXPECT_EQ(shown, "123456789012");
  EXPECT_EQ(g.texts.front().size, 8);
  EXPECT_EQ(g.texts.back().size, 8);
  EXPECT_EQ(g.texts[1].size, 10);
  EXPECT_DOUBLE_EQ(g.texts[1].bottom, 72 + 4.5);

  BarcodeSpec s = Spec(kUpcA, "12345678901");
  s.printSystemNumber = 0;
  s.printCheckChar = 0;
  g = LayoutBarcode(s, 1, 1, font);
  EXPECT_EQ(g.texts.size(), 10u);
  EXPECT_DOUBLE_EQ(g.bars[0].x, 0);
}

TEST(BarcodeGeometry, IsbnTextLine) {
  HalfWidthFont font;
  BarcodeGeometry g = LayoutBarcode(Spec(kIsbn, "030640615"), 1, 1, font);
  ASSERT_FALSE(g.texts.empty());
  const TextItem& line = g.texts[0];
  EXPECT_EQ(line.text, " ISBN 030640615-2");
  // 17 characters must fit 105 modules less two quiet margins: size 10 is
  // 85 wide, within 105.84 - 8.
  EXPECT_EQ(line.size, 10);
  EXPECT_DOUBLE_EQ(line.x, 2.5);
  EXPECT_DOUBLE_EQ(g.bars[0].y, 15);  // moved down by 1.5 x the size
  EXPECT_EQ(g.encoding.text.substr(0, 3), "978");

  BarcodeSpec s = Spec(kIsbn, "030640615");
  s.textSize = 40;  // too wide: the line shrinks until it fits
  g = LayoutBarcode(s, 1, 1, font);
  EXPECT_LE(font.TextWidth(g.texts[0].text, g.texts[0].size), g.width - 2 * g.quiet);
}

TEST(BarcodeGeometry, FixedSymbols) {
  HalfWidthFont font;
  // PostNet 12345: 32 bars, full and half on one baseline.
  BarcodeGeometry g = LayoutBarcode(Spec(kPostNet, "12345"), 1, 1, font);
  ASSERT_EQ(g.bars.size(), 32u);
  EXPECT_NEAR(g.width, 1.6874 + (1.565 + 1.6874) * 30 + 2 * 1.565, 1e-9);
  EXPECT_DOUBLE_EQ(g.height, 8.765);
  for (const BarRect& b : g.bars) EXPECT_DOUBLE_EQ(b.y + b.height, 8.765);
  EXPECT_NEAR(g.bars.back().x + g.bars.back().width, g.width, 1e-9);

  g = LayoutBarcode(Spec(kFimB, "anything"), 1, 1, font);
  ASSERT_EQ(g.bars.size(), 6u);
  EXPECT_DOUBLE_EQ(g.bars[1].x, 38 * 72 / 300.0);
  EXPECT_DOUBLE_EQ(g.bars[1].width, 0.03 * 72);
  EXPECT_DOUBLE_EQ(g.width, 0.53 * 72);

  // HorBars: a height that gives one bar draws it at the top.
  BarcodeSpec s = Spec(kHorBars, "");
  s.barHeight = 72.0 / 14;
  g = LayoutBarcode(s, 1, 1, font);
  ASSERT_EQ(g.bars.size(), 1u);
  EXPECT_DOUBLE_EQ(g.bars[0].y, 0);
  EXPECT_DOUBLE_EQ(g.bars[0].width, 72);
  s.barHeight = 100;  // round(105.14 / 10.29) = 10 bars, first at the top, last at the bottom
  g = LayoutBarcode(s, 1, 1, font);
  ASSERT_EQ(g.bars.size(), 10u);
  EXPECT_DOUBLE_EQ(g.bars.front().y, 0);
  EXPECT_DOUBLE_EQ(g.bars.back().y + g.bars.back().height, 100);
}

TEST(BarcodeGeometry, CodabarSizedFromItsElements) {
  HalfWidthFont font;
  BarcodeSpec s = Spec(kCodabar, "A1B");
  s.addCheckSymbol = 0;
  BarcodeGeometry g = LayoutBarcode(s, 1, 1, font);
  EXPECT_NEAR(g.width, 39 * kModule, 1e-9);  // not 3 x 12
  EXPECT_LE(g.bars.back().x + g.bars.back().width, g.width);
  ASSERT_EQ(g.texts.size(), 3u);
  // Each character centred under its own bars: "1" spans modules 14..25,
  // its right edge a bar that the ink adjustment makes narrower.
  EXPECT_NEAR(g.texts[1].x + 2.5, 19.5 * kModule - (kSpace - kBar) / 4, 1e-9);
}

TEST(BarcodeGeometry, LinearTextAndBearers) {
  HalfWidthFont font;
  BarcodeSpec s = Spec(kInterleaved2of5, "123");
  s.bearers = 1;
  BarcodeGeometry g = LayoutBarcode(s, 1, 1, font);
  ASSERT_EQ(g.bearers.size(), 2u);
  const double bs = kBar + kSpace;
  EXPECT_NEAR(g.bearers[0].height, 2.5 * bs, 1e-9);
  EXPECT_NEAR(g.bearers[0].width, 5 * 4.5 * bs + bs, 1e-9);
  EXPECT_NEAR(g.bearers[0].x, -kBar, 1e-9);
  EXPECT_EQ(g.texts.size(), 4u);  // 1236
  s.printStartEnd = 0;
  g = LayoutBarcode(s, 1, 1, font);
  ASSERT_EQ(g.texts.size(), 2u);  // 2 and 3
  EXPECT_EQ(g.texts[0].text, "2");
  EXPECT_NEAR(g.texts[0].x + 2.5, 2 * bs + 1.5 * 4.5 * bs, 1e-9);

  // Code 128: the check symbol ('B' for "A") is written only with
  // start/end characters.
  s = Spec(kCode128, "A");
  g = LayoutBarcode(s, 1, 1, font);
  ASSERT_EQ(g.texts.size(), 2u);
  EXPECT_EQ(g.texts[1].text, "B");
  s.printStartEnd = 0;
  g = LayoutBarcode(s, 1, 1, font);
  EXPECT_EQ(g.texts.size(), 1u);
}

TEST(BarcodeGeometry, Placeholders) {
  HalfWidthFont font;
  struct Case {
    int code;
    std::string data;
    std::string text;
    double width;
    double height;
  };
  const double upcHeight = 72 + 4.5;
  const std::vector<Case> cases = {
      // Sized by a fixed text at the text size (half the size a character).
      {kCode39, "[Counter]", "Code39 Counter Based", 20 * 5, 72},
      {kCode128, "[Counter]", "Code128 Counter Based", 21 * 5, 72},
      {kUpcE, "12", "UPC-E Incorrect Data", 20 * 5, 72},
      {kEan8, "12", "EAN-8 Incorrect Data", 18 * 5, 72},  // measured as "EAN "
      {kCodabar, "A?B", "Codabar Incorrect Data", 22 * 5, 72},
      {kInterleaved2of5, "12a", "Interleaved Incorrect Data", 26 * 5, 72},
      {99, "x", "Incorrect Data", 14 * 5, 72},
      // Sized by their width rule for the data's length.
      {kUpcA, "123456789012", "UPC-A Incorrect Data", (95 + 10) * kModule, upcHeight},
      {kIssn, "12345670", "ISSN Incorrect Data", (95 + 10 + 10) * kModule, upcHeight},
      {kEan13, "12345678901234567890", "EAN-13 Incorrect Data", (95 + 10 + 57) * kModule, upcHeight},
      {kPostNet, "1234", "Postnet Incorrect Data", 1.6874 + (1.565 + 1.6874) * 30 + 2 * 1.565, 8.765},
  };
  for (const auto& c : cases) {
    BarcodeGeometry g = LayoutBarcode(Spec(c.code, c.data), 1, 1, font);
    ASSERT_TRUE(g.Placeholder()) << c.data;
    EXPECT_EQ(g.placeholderText, c.text);
    EXPECT_NEAR(g.width, c.width, 1e-9) << c.text;
    EXPECT_NEAR(g.height, c.height, 1e-9) << c.text;
    EXPECT_TRUE(g.bars.empty());
    ASSERT_EQ(g.texts.size(), 1u) << c.text;
    // Inside the box with a margin of a sixth of its smaller side, unless
    // even size 1 does not fit.
    const TextItem& t = g.texts[0];
    double margin = std::min(g.width, g.height) / 6;
    if (t.size > 1) {
      EXPECT_GE(t.x, margin - 1e-9) << c.text;
      EXPECT_LE(t.bottom, g.height - margin + 1e-9) << c.text;
    }
    EXPECT_NEAR(t.x * 2 + font.TextWidth(t.text, t.size), g.width, 1e-9) << c.text;
  }
  // The default frame data has 14 digits: not a UPC-A number.
  BarcodeGeometry g = LayoutBarcode(DefaultFrameBarcodeSpec(), 1, 1, font);
  EXPECT_TRUE(g.Placeholder());
  EXPECT_EQ(g.bounds[2], static_cast<std::int32_t>((95 + 10 + 32) * kModule) + 4);
}

TEST(BarcodeGeometry, AbsurdValuesStayBounded) {
  HalfWidthFont font;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  BarcodeSpec s = Spec(kCode128, std::string(255, 'W'));
  s.barHeight = nan;
  s.barWidth = 1e300;
  s.textSize = std::numeric_limits<double>::infinity();
  s.widthAdjust = -1e300;
  for (auto [num, den] : {std::pair{32767, 1}, {1, 32767}, {0, 0}, {-5, 3}}) {
    BarcodeGeometry g = LayoutBarcode(s, num, den, font);
    EXPECT_TRUE(std::isfinite(g.width));
    EXPECT_GE(g.bounds[2], g.bounds[0]);
    EXPECT_GE(g.bounds[3], g.bounds[1]);
    for (const BarRect& b : g.bars) EXPECT_GT(b.width, 0);
  }
  // Zoom parts beyond 16 bits are held at 32767, not overflowed.
  s = Spec(kCode39, "A");
  for (auto [num, den] : {std::pair{std::numeric_limits<int>::max(), 1}, {1, std::numeric_limits<int>::max()}}) {
    BarcodeGeometry huge = LayoutBarcode(s, num, den, font);
    BarcodeGeometry held = LayoutBarcode(s, std::min(num, 32767), std::min(den, 32767), font);
    EXPECT_EQ(huge.bounds, held.bounds) << num << "/" << den;
    EXPECT_EQ(huge.textSize, held.textSize) << num << "/" << den;
  }
  s = Spec(kHorBars, "");
  s.barHeight = 1e308;
  BarcodeGeometry g = LayoutBarcode(s, 1, 1, font);
  EXPECT_LE(g.bars.size(), 200u);  // 20 inches of bars at most
}

}  // namespace
}  // namespace kartello::barcode
