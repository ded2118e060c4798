// The enabling table and the clamps of "Barcode Info".
#include <gtest/gtest.h>

#include "barcodeframes/DialogRules.h"
#include "barcodes/Symbology.h"

namespace kartello::barcodeframes {
namespace {

using namespace barcode;

TEST(BarcodeInfoRules, EnabledControlsPerSymbology) {
  // data, label, height, width, text, system/check char, start/end + gap, check symbol, bearers
  struct Case {
    int code;
    std::array<bool, 9> on;
  };
  const std::vector<Case> cases = {
      {kPostNet, {1, 1, 0, 0, 0, 0, 0, 0, 0}},         {kFimA, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {kFimC, {0, 0, 0, 0, 0, 0, 0, 0, 0}},            {kHorBars, {0, 0, 1, 0, 0, 0, 0, 0, 0}},
      {kInterleaved2of5, {1, 1, 1, 1, 1, 0, 0, 0, 1}}, {kCode39, {1, 1, 1, 1, 1, 0, 1, 1, 0}},
      {kCode128, {1, 1, 1, 1, 1, 0, 0, 1, 0}},         {kUpcA, {1, 1, 1, 1, 1, 1, 0, 0, 0}},
      {kUpcE, {1, 1, 1, 1, 1, 1, 0, 0, 0}},            {kEan13, {1, 1, 1, 1, 1, 0, 0, 0, 0}},
      {kIsbn, {1, 1, 1, 1, 1, 0, 0, 0, 0}},            {kCodabar, {1, 1, 1, 1, 1, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const BarcodeControls e = EnabledControls(c.code);
    const std::array<bool, 9> got = {e.data, e.dataLabel, e.barHeight, e.barWidth, e.humanReadable,
                                     e.systemAndCheckChar, e.startEndAndGap, e.checkSymbol, e.bearers};
    EXPECT_EQ(got, c.on) << BarcodeListEntry(c.code);
    EXPECT_EQ(e.isbnPrefix, c.code == kIsbn);
  }
}

TEST(BarcodeInfoRules, BarWidthAndAdjustmentClamps) {
  EXPECT_EQ(ClampBarWidth(4, kCode39), 4);  // 14 to 4 mils keeps 4 with Code39 ...
  EXPECT_EQ(ClampBarWidth(4, kUpcA), 5);    // ... and becomes 5 with UPC A
  EXPECT_EQ(ClampBarWidth(60, kCode128), 50);
  EXPECT_EQ(ClampBarWidth(30, kIssn), 26);
  EXPECT_EQ(ClampBarWidth(3, kPostNet), 4);
  EXPECT_EQ(ClampWidthAdjust(-2, 14), -2);
  EXPECT_EQ(ClampWidthAdjust(-3, 4), -2);  // the lower limit follows the bar width
  EXPECT_EQ(ClampWidthAdjust(1.5, 14), 0);
  EXPECT_EQ(BarHeightEntry(72), 4);
  EXPECT_EQ(BarHeightEntry(20), 1);
}

}  // namespace
}  // namespace kartello::barcodeframes
