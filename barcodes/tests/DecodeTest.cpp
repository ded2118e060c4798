// Drawn barcodes read back by an independent decoder: the recorded bars are
// painted into a grey-scale image at printer resolution (300 dpi) with a
// white margin, and zbarimg (a Debian package installed for the tests)
// decodes it. Without zbarimg these tests are skipped.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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

// Draws spec at 300 dpi (25/6 device units a point) and writes the bars as
// a PGM image.
bool DrawToImage(BarcodeSpec spec, const std::string& file) {
  testing::RecordingContext dc;
  const int num = 25, den = 6, margin = 40;
  draw::Rect r = BarcodeBounds(dc, spec, num, den);
  spec.originX = margin - r.left;
  spec.originY = margin - r.top;
  const int width = r.Width() + 2 * margin, height = r.Height() + 2 * margin;
  dc.Clear();
  if (!DrawBarcode(dc, spec, num, den)) return false;
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height, 255);
  for (const std::string& line : dc.Calls("FillRect ")) {
    int left, top, right, bottom;
    if (std::sscanf(line.c_str(), "FillRect %d,%d,%d,%d", &left, &top, &right, &bottom) != 4) return false;
    for (int y = std::max(top, 0); y < std::min(bottom, height); ++y)
      for (int x = std::max(left, 0); x < std::min(right, width); ++x) pixels[y * width + x] = 0;
  }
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

}  // namespace
}  // namespace kartello::barcode
