// Drawn barcodes read back by an independent decoder: the recorded bars are
// painted into a grey-scale image at printer resolution (300 dpi) with a
// white margin, and zbarimg (a Debian package installed for the tests)
// decodes it. Without zbarimg these tests are skipped.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <string>
#include <vector>

#include "barcodes/DrawBarcode.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/draw/RecordingContext.h"

namespace kartello::barcode {
namespace {

bool HaveZbar() {
  static const bool have = std::system("command -v zbarimg > /dev/null 2>&1") == 0;
  return have;
}

// Draws spec at dpi (dpi / 72 device units a point) and writes the bars as
// a PGM image. span receives the width from the first to the last column inked.
bool DrawToImage(BarcodeSpec spec, const std::string& file, int dpi = 300, int* span = nullptr) {
  testing::RecordingContext dc;
  const int num = dpi, den = 72, margin = 40;
  draw::Rect r = BarcodeBounds(dc, spec, num, den);
  spec.originX = margin - r.left;
  spec.originY = margin - r.top;
  const int width = r.Width() + 2 * margin, height = r.Height() + 2 * margin;
  dc.Clear();
  if (!DrawBarcode(dc, spec, num, den)) return false;
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height, 255);
  int first = width, last = -1;
  for (const std::string& line : dc.Calls("FillRect ")) {
    int left, top, right, bottom;
    if (std::sscanf(line.c_str(), "FillRect %d,%d,%d,%d", &left, &top, &right, &bottom) != 4) return false;
    first = std::min(first, left);
    last = std::max(last, right - 1);
    for (int y = std::max(top, 0); y < std::min(bottom, height); ++y)
      for (int x = std::max(left, 0); x < std::min(right, width); ++x) pixels[y * width + x] = 0;
  }
  if (span) *span = last + 1 - first;
  FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return false;
  std::fprintf(f, "P5\n%d %d\n255\n", width, height);
  std::fwrite(pixels.data(), 1, pixels.size(), f);
  return std::fclose(f) == 0;
}

// zbarimg's lines ("EAN-13:4006381333931"), sorted.
std::vector<std::string> Decode(const std::string& file) {
  std::string command =
      "zbarimg -q -Supca.enable -Supce.enable -Sisbn13.enable -Sean2.enable -Sean5.enable "
      "-Si25.min=2 -Scodabar.min=1 '" + file + "' 2>/dev/null";
  std::vector<std::string> lines;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return lines;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) {
    std::string line(buffer);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  pclose(pipe);
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST(DecodeDrawn, EverySymbologyThatScannersRead) {
  if (!HaveZbar()) GTEST_SKIP() << "zbarimg is not installed";
  struct Case {
    int code;
    std::string data;
    std::vector<std::string> decoded;  // sorted
  };
  const std::vector<Case> cases = {
      {kCode39, "CODE39", {"CODE-39:CODE39W"}},  // with its mod-43 check character
      {kCode39, "a-1 $/+%.", {"CODE-39:A-1 $/+%.Q"}},  // 284 mod 43 = 26
      {kCode128, "Hello World", {"CODE-128:Hello World"}},
      {kCode128, "\x83" "12345678", {"CODE-128:12345678"}},  // switched to set C
      {kInterleaved2of5, "12345", {"I2/5:123457"}},
      {kInterleaved2of5, "1234567890", {"I2/5:012345678905"}},
      {kUpcA, "03600029145", {"UPC-A:036000291452"}},
      {kUpcA, "0360002914512345", {"EAN-5:12345", "UPC-A:036000291452"}},
      {kUpcE, "123456", {"UPC-E:01234565"}},
      {kUpcE, "65432112", {"EAN-2:12", "UPC-E:06543217"}},
      {kEan13, "400638133393", {"EAN-13:4006381333931"}},
      {kEan13, "40063813339399", {"EAN-13:4006381333931", "EAN-2:99"}},
      {kEan8, "9638507", {"EAN-8:96385074"}},
      {kEan8, "963850752495", {"EAN-5:52495", "EAN-8:96385074"}},
      {kIsbn, "030640615", {"ISBN-13:9780306406157"}},
      {kIssn, "123456701", {"EAN-13:9771234567010"}},
      {kCodabar, "A40156B", {"Codabar:A401563B"}},  // check digit before the stop
      {kCodabar, "C-$:/.+D", {"Codabar:C-$:/.+0D"}},  // character codes sum to 410
  };
  testing::TempFolder folder;
  for (const auto& c : cases) {
    BarcodeSpec spec = DefaultFrameBarcodeSpec();
    spec.symbology = static_cast<std::int16_t>(c.code);
    spec.data = c.data;
    std::string file = folder.File("barcode.pgm");
    ASSERT_TRUE(DrawToImage(spec, file)) << c.data;
    EXPECT_EQ(Decode(file), c.decoded) << c.code << " " << c.data;
  }
}


// The defaults of a barcode frame (14-mil modules, -2 mils of width
// adjustment) at the resolutions of thermal label printers, office printers
// and fine ones: every element on the device's pixel grid, and the symbol
// as wide as its modules within one module.
TEST(DecodeDrawn, FrameDefaultsAtPrinterResolutions) {
  if (!HaveZbar()) GTEST_SKIP() << "zbarimg is not installed";
  struct Case {
    int code;
    std::string data;
    std::string decoded;
  };
  const std::vector<Case> cases = {
      {kCode39, "KARTELLO 2026", "CODE-39:KARTELLO 2026%"},
      {kCode39, "0123456789123", "CODE-39:01234567891238"},
      {kCode128, "Kartello Labels", "CODE-128:Kartello Labels"},
      {kCode128, "0123456789123", "CODE-128:0123456789123"},
      {kInterleaved2of5, "0123456789", "I2/5:001234567895"},
      {kUpcA, "03600029145", "UPC-A:036000291452"},
      {kUpcE, "123456", "UPC-E:01234565"},
      {kEan13, "400638133393", "EAN-13:4006381333931"},
      {kEan8, "9638507", "EAN-8:96385074"},
      {kIsbn, "030640615", "ISBN-13:9780306406157"},
      {kIssn, "123456701", "EAN-13:9771234567010"},
      {kCodabar, "A40156B", "Codabar:A401563B"},
  };
  testing::TempFolder folder;
  for (int dpi : {203, 300, 600}) {
    const double module = 14.0 * dpi / 1000;
    for (const auto& c : cases) {
      BarcodeSpec spec = DefaultFrameBarcodeSpec();
      spec.symbology = static_cast<std::int16_t>(c.code);
      spec.data = c.data;
      const std::string file = folder.File("barcode.pgm");
      int span = 0;
      ASSERT_TRUE(DrawToImage(spec, file, dpi, &span)) << c.data;
      EXPECT_EQ(Decode(file), std::vector<std::string>{c.decoded}) << dpi << " dpi: " << c.data;
      Encoding e;
      EncodeOptions options;
      ASSERT_EQ(Encode(c.code, c.data, options, e), EncodeResult::kOk);
      EXPECT_LE(std::abs(span - e.Modules() * module), module) << dpi << " dpi: " << c.data;
    }
  }
}

// Code 128 with code-set changes in the data (Windows-1252 131..133 Code
// C/B/A, 135..137 Start A/B/C): a start byte inside the data switches the
// set like a Code byte, so the barcode reads as the data around it.
TEST(DecodeDrawn, Code128SetSwitches) {
  if (!HaveZbar()) GTEST_SKIP() << "zbarimg is not installed";
  struct Case {
    std::string data, decoded;
  };
  const std::vector<Case> cases = {
      {"\x83" "12345678", "12345678"},
      {"\x83" "1234" "\x84" "AB", "1234AB"},
      {"AB" "\x89" "123456", "AB123456"},           // Start C mid-data
      {"\x89" "1234" "\x88" "xy", "1234xy"},        // Start C, then Start B
      {"AB" "\x87" "CD" "\x88" "ef", "ABCDef"},     // Start A, Start B
      {"Kartello" "\x88" "Labels", "KartelloLabels"},  // Start B in set B: nothing
  };
  testing::TempFolder folder;
  for (const auto& c : cases) {
    BarcodeSpec spec = DefaultFrameBarcodeSpec();
    spec.symbology = kCode128;
    spec.data = c.data;
    const std::string file = folder.File("code128.pgm");
    ASSERT_TRUE(DrawToImage(spec, file)) << c.decoded;
    EXPECT_EQ(Decode(file), std::vector<std::string>{"CODE-128:" + c.decoded}) << c.decoded;
  }
}

}  // namespace
}  // namespace kartello::barcode
