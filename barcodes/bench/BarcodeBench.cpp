// Barcodes per second for each symbology: our encoding plus drawing to the
// recording backend, and (when built with libzint) zint encoding the same
// data as a reference. Figures only; nothing passes or fails.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "barcodes/DrawBarcode.h"
#include "platform/testing/draw/RecordingContext.h"

#ifdef KARTELLO_HAVE_ZINT
#include <zint.h>
#endif

namespace {

using namespace kartello;
using Clock = std::chrono::steady_clock;

struct Case {
  const char* name;
  int code;
  const char* data;
  int zintType;  // 0: no reference
  const char* zintData;
};

const Case kCases[] = {
    {"PostNet", barcode::kPostNet, "123456789", 40, "123456789"},
    {"FIM A", barcode::kFimA, "", 49, "A"},
    {"HorBars", barcode::kHorBars, "", 0, ""},
    {"Interleaved 2 of 5", barcode::kInterleaved2of5, "1234567890", 3, "1234567890"},
    {"Code 39", barcode::kCode39, "KARTELLO-39", 8, "KARTELLO-39"},
    {"Code 128", barcode::kCode128, "Kartello 128", 60, "Kartello 128"},
    {"UPC-A", barcode::kUpcA, "03600029145", 34, "03600029145"},
    {"UPC-E", barcode::kUpcE, "123456", 37, "123456"},
    {"EAN-13", barcode::kEan13, "400638133393", 13, "400638133393"},
    {"EAN-13 + 5", barcode::kEan13, "40063813339352495", 13, "400638133393+52495"},
    {"EAN-8", barcode::kEan8, "9638507", 13, "9638507"},
    {"ISBN", barcode::kIsbn, "030640615", 13, "978030640615"},
    {"ISSN", barcode::kIssn, "123456701", 13, "977123456701"},
    {"Codabar", barcode::kCodabar, "A40156B", 18, "A40156B"},
};

double PerSecond(int count, Clock::duration elapsed) {
  double seconds = std::chrono::duration<double>(elapsed).count();
  return seconds > 0 ? count / seconds : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 20000;
  std::printf("%-20s %14s %14s\n", "symbology", "ours/s", "zint/s");
  for (const Case& c : kCases) {
    BarcodeSpec spec = DefaultFrameBarcodeSpec();
    spec.symbology = static_cast<std::int16_t>(c.code);
    spec.data = c.data;
    testing::RecordingContext dc;
    auto start = Clock::now();
    int drawn = 0;
    for (int i = 0; i < count; ++i) {
      dc.Clear();
      drawn += barcode::DrawBarcode(dc, spec, 25, 6) ? 1 : 0;
    }
    double ours = PerSecond(count, Clock::now() - start);
    if (drawn != count) std::printf("%s: placeholder drawn\n", c.name);

    double theirs = 0;
#ifdef KARTELLO_HAVE_ZINT
    if (c.zintType) {
      start = Clock::now();
      for (int i = 0; i < count; ++i) {
        zint_symbol* symbol = ZBarcode_Create();
        symbol->symbology = c.zintType;
        ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(c.zintData),
                        static_cast<int>(std::strlen(c.zintData)));
        ZBarcode_Delete(symbol);
      }
      theirs = PerSecond(count, Clock::now() - start);
    }
#endif
    std::printf("%-20s %14.0f %14.0f\n", c.name, ours, theirs);
  }
  return 0;
}
