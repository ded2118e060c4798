/*
 * Draws barcodes into a recording context that logs drawing calls as lines of text, then checks
 * those lines for coordinates, colours, fonts and wording. Spec builds the input from the default
 * frame settings, and Has searches the logged lines. The scale is passed as a numerator and a
 * denominator, with 72 units to the inch at 1/1. Measuring with BarcodeBounds writes to the log as
 * well as to the spec, so a test that measures before it draws has to clear the log in between.
 */
#include "barcodes/DrawBarcode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/draw/RecordingContext.h"

namespace kartello::barcode {
namespace {

using testing::RecordingContext;

// The code is a plain int so that a number outside the known symbologies, such as 99, can be tried
// too; it is narrowed to the spec's 16-bit field.
BarcodeSpec Spec(int code, std::string data) {
  BarcodeSpec s = DefaultFrameBarcodeSpec();
  s.symbology = static_cast<std::int16_t>(code);
  s.data = std::move(data);
  return s;
}

bool Has(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

TEST(DrawBarcode, BarsAndTextAtPrinterScale) {
  RecordingContext dc;
  BarcodeSpec s = Spec(kCode39, "A");
  // A check symbol would be a fourth character and add five bars to the count below.
  s.addCheckSymbol = 0;
  s.originX = 100;
  s.originY = 50;
  EXPECT_TRUE(DrawBarcode(dc, s, 4, 1));
  // Saves and restores must balance, or the caller's context would be left altered.
  EXPECT_EQ(dc.saveDepth(), 0);
  auto rects = dc.Calls("FillRect");
  ASSERT_EQ(rects.size(), 15u);  // "*A*": five bars each
  // Moved by the quiet margin (72 x 4 / 18 = 16); a narrow bar is 12 mils
  // (3.456 units) wide and 288 - 40 units high (the text takes 40).
  EXPECT_EQ(rects[0], "FillRect 116,66,119,314");
  auto texts = dc.Calls("TextOut");
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_TRUE(Has(texts, "\"A\""));
  EXPECT_TRUE(dc.Calls("LineTo").empty());
}

// At 1/1 a 12 mil bar is 12 x 72 / 1000 = 0.864 units, less than one unit, so it is drawn as a
// line with a pen instead of a filled rectangle.
TEST(DrawBarcode, ThinBarsAreLinesInTheTextColour) {
  RecordingContext dc;
  BarcodeSpec s = Spec(kCode128, "AB");
  s.humanReadable = 0;
  const draw::Color red{255, 0, 0};
  EXPECT_TRUE(DrawBarcode(dc, s, 1, 1, red));  // narrow bars: 0.864 units
  EXPECT_FALSE(dc.Calls("LineTo").empty());
  EXPECT_TRUE(Has(dc.Calls("Pen"), "FF0000"));
}

TEST(DrawBarcode, PlaceholderOutlineAndText) {
  RecordingContext dc;
  // A false return means that the placeholder was drawn in place of the bars.
  EXPECT_FALSE(DrawBarcode(dc, Spec(kCode39, "[Counter]"), 1, 1));
  EXPECT_TRUE(dc.Calls("FillRect").empty());
  auto outline = dc.Calls("Polyline");
  ASSERT_EQ(outline.size(), 1u);
  auto texts = dc.Calls("TextOut");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(Has(texts, "\"Code39 Counter Based\""));

  // Without clearing, the text of the first placeholder would still be in the log. The 12 digits
  // below are one more than UPC-A takes, and a supplement needs two or five.
  dc.Clear();
  EXPECT_FALSE(DrawBarcode(dc, Spec(kUpcA, "123456789012"), 1, 1));
  EXPECT_TRUE(Has(dc.Calls("TextOut"), "\"UPC-A Incorrect Data\""));
}

TEST(DrawBarcode, FailingBarcodeMeasuredInArial) {
  RecordingContext dc;
  draw::FontSpec frameFont{"Courier New"};
  frameFont.weight = 700;
  dc.SetFont(frameFont);
  // Drops the SetFont call above from the log, so the Arial entry can only come from measuring.
  // The selected font itself must survive the clearing for the last check to hold.
  dc.Clear();
  BarcodeSpec s = Spec(kUpcE, "1");
  BarcodeBounds(dc, s, 1, 1);
  EXPECT_TRUE(Has(dc.Calls("Font"), "Font Arial 10 400"));
  EXPECT_EQ(dc.GetFont(), frameFont);  // measuring puts the frame's font back
}

TEST(DrawBarcode, RotatesAboutTheCentre) {
  RecordingContext dc;
  BarcodeSpec s = Spec(kEan8, "1234567");
  s.angle = 90;  // counter-clockwise: right becomes up
  EXPECT_TRUE(DrawBarcode(dc, s, 4, 1));
  auto paths = dc.Calls("FillPath");
  // Two bars in each of three guards and two in each of eight digits make 6 + 16 = 22.
  ASSERT_EQ(paths.size(), 22u);  // 67 modules: 22 bars
  EXPECT_TRUE(dc.Calls("FillRect").empty());
  // The first bar's top-left corner (16, 16) turns about (0, 0) to (16, -16).
  EXPECT_EQ(paths[0].rfind("FillPath alt M 16,-16 ", 0), 0u) << paths[0];
  EXPECT_TRUE(Has(dc.Calls("Font"), "angle 90"));
}

TEST(DrawBarcode, BoundsAreStoredInTheSpec) {
  RecordingContext dc;
  BarcodeSpec s = Spec(kEan13, "400638133393");
  // At 2/1 the quiet margin is 72 x 2 / 18 = 8, so the box starts at -8. Fractions are cut off
  // before the margin is added: 211.68 gives 211 + 8 = 219 on the right, and 152.4375 gives 152 +
  // 8 = 160 at the bottom.
  draw::Rect r = BarcodeBounds(dc, s, 2, 1);
  EXPECT_EQ(r.left, -8);
  EXPECT_EQ(r.top, -8);
  EXPECT_EQ(s.bounds[0], r.left);
  EXPECT_EQ(s.bounds[2], r.right);
  EXPECT_EQ(s.bounds[3], r.bottom);
  // 105 modules of 2.016 units; 144 units of bars plus 0.5625 of the ascent
  // of the 20-unit text (15).
  EXPECT_EQ(r.right, static_cast<std::int32_t>(105 * 2.016) + 8);
  EXPECT_EQ(r.bottom, static_cast<std::int32_t>(144 + 0.5625 * 15) + 8);
}

// Bars and thin-bar lines stay inside the symbol's box, one quiet margin in
// from the bounds (bearers and the placeholder outline inside the bounds),
// at every zoom: a frame sized from the bounds never clips its barcode.
TEST(DrawBarcode, EverythingDrawnLiesInsideTheBounds) {
  struct Case {
    int code;
    std::string data;
    bool bearers = false;
  };
  // The last four rows cannot be encoded and exercise the placeholder.
  const std::vector<Case> cases = {
      {kPostNet, "123456789"}, {kFimC, ""},           {kHorBars, ""},
      {kInterleaved2of5, "1234567"}, {kInterleaved2of5, "1234567", true},
      {kCode39, "KARTELLO"}, {kCode128, "Kartello 128"},
      {kUpcA, "0360002914512345"}, {kUpcE, "65432112"}, {kEan13, "40063813339399"},
      {kEan8, "963850752495"}, {kIsbn, "030640615"}, {kCodabar, "A1234567890B"},
      {kCode39, "[Counter]"}, {kUpcA, "1"}, {kPostNet, "1"}, {99, "1"},
  };
  // Includes fractions such as 25/6 and a reduction to 1/3, where rounding is most likely to push
  // an edge out of the box.
  const int zooms[][2] = {{1, 1}, {3, 2}, {2, 1}, {25, 6}, {4, 1}, {1, 3}};
  for (const Case& c : cases) {
    for (const auto& zoom : zooms) {
      for (int text : {1, 0}) {
        RecordingContext dc;
        BarcodeSpec s = Spec(c.code, c.data);
        s.bearers = c.bearers;
        s.humanReadable = static_cast<std::uint8_t>(text);
        const draw::Rect r = BarcodeBounds(dc, s, zoom[0], zoom[1]);
        dc.Clear();
        const bool placeholder = !DrawBarcode(dc, s, zoom[0], zoom[1]);
        // Drawing is shifted by the quiet margin, so bounds of -8..219 cover 0..227 in the log.
        // With in = 8 the bars must stay within 8..219; with in = 0 the whole 0..227 is allowed.
        const int in = placeholder || c.bearers ? 0 : -r.left;
        const int w = r.Width() - in, h = r.Height() - in;
        const std::string where = std::to_string(c.code) + " " + c.data + " at " + std::to_string(zoom[0]) +
                                  "/" + std::to_string(zoom[1]) + " text " + std::to_string(text) + ", box " +
                                  std::to_string(in) + ".." + std::to_string(w) + " x " + std::to_string(in) +
                                  ".." + std::to_string(h);
        // Right and bottom edges of fills are exclusive; lines paint both ends.
        for (const std::string& line : dc.log) {
          // sscanf returns 4 only when the call name and all four numbers match, so it also picks
          // the kind of line. Text calls match no branch and are not checked.
          int v[4];
          if (std::sscanf(line.c_str(), "FillRect %d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3]) == 4) {
            EXPECT_TRUE(v[0] >= in && v[1] >= in && v[2] <= w && v[3] <= h) << line << ": " << where;
          } else if (std::sscanf(line.c_str(), "LineTo %d,%d %d,%d", &v[0], &v[1], &v[2], &v[3]) == 4) {
            for (int i = 0; i < 4; i += 2)
              EXPECT_TRUE(v[i] >= in && v[i + 1] >= in && v[i] < w && v[i + 1] < h) << line << ": " << where;
          } else if (line.rfind("Polyline", 0) == 0) {
            // Skips the eight letters of "Polyline"; the rest is a list of x,y pairs separated by
            // blanks.
            std::istringstream points(line.substr(8));
            for (std::string p; points >> p;) {
              int x, y;
              ASSERT_EQ(std::sscanf(p.c_str(), "%d,%d", &x, &y), 2) << line;
              EXPECT_TRUE(x >= in && y >= in && x < w && y < h) << line << ": " << where;
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace kartello::barcode
