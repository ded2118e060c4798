// Barcodes per second for each symbology: our encoding alone, our encoding
// plus layout and drawing to the recording backend (at 300 dpi), and (when
// built with libzint) zint encoding the same data, check characters
// included where both add the same ones, as a reference. Figures only;
// nothing passes or fails. Usage: barcode_bench [COUNT]
//
#include <algorithm>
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

#ifndef KARTELLO_HAVE_ZINT
// zint's symbology numbers, so that the table reads the same without it.
enum {
  BARCODE_C25INTER = 3, BARCODE_CODE39 = 8, BARCODE_EANX = 13, BARCODE_CODABAR = 18,
  BARCODE_UPCA = 34, BARCODE_UPCE = 37, BARCODE_POSTNET = 40, BARCODE_FIM = 49,
  BARCODE_CODE128B = 60,
};
#endif

// One row of the table: the data in the form our encoder takes, and the same barcode in the form
// zint takes.
struct Case {
  const char* name;
  int code;
  const char* data;
  int zintType;  // 0: no reference
  const char* zintData;
  int zintCheck;  // zint's option_2: 1 adds the same check character as ours
};

// The two data columns differ where the encoders expect different input. Our EAN-13 takes the five
// extra digits straight after the first twelve, while zint wants a "+" between them. ISBN and ISSN
// go to zint as EAN-13 with 978 or 977 in front.
const Case kCases[] = {
    {"PostNet", barcode::kPostNet, "123456789", BARCODE_POSTNET, "123456789", 0},
    {"FIM A", barcode::kFimA, "", BARCODE_FIM, "A", 0},
    {"HorBars", barcode::kHorBars, "", 0, "", 0},
    {"Interleaved 2 of 5", barcode::kInterleaved2of5, "1234567890", BARCODE_C25INTER, "1234567890", 1},
    {"Code 39", barcode::kCode39, "KARTELLO-39", BARCODE_CODE39, "KARTELLO-39", 1},
    {"Code 128", barcode::kCode128, "Kartello 128", BARCODE_CODE128B, "Kartello 128", 0},
    {"UPC-A", barcode::kUpcA, "03600029145", BARCODE_UPCA, "03600029145", 0},
    {"UPC-E", barcode::kUpcE, "123456", BARCODE_UPCE, "123456", 0},
    {"EAN-13", barcode::kEan13, "400638133393", BARCODE_EANX, "400638133393", 0},
    {"EAN-13 + 5", barcode::kEan13, "40063813339352495", BARCODE_EANX, "400638133393+52495", 0},
    {"EAN-8", barcode::kEan8, "9638507", BARCODE_EANX, "9638507", 0},
    {"ISBN", barcode::kIsbn, "030640615", BARCODE_EANX, "978030640615", 0},
    {"ISSN", barcode::kIssn, "123456701", BARCODE_EANX, "977123456701", 0},
    {"Codabar", barcode::kCodabar, "A40156B", BARCODE_CODABAR, "A40156B", 0},
};

// 20000 barcodes in half a second give 40000. A time too short for the clock to measure gives 0
// instead of a division by zero.
double PerSecond(int count, Clock::duration elapsed) {
  double seconds = std::chrono::duration<double>(elapsed).count();
  return seconds > 0 ? count / seconds : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // atoi returns 0 for text that isn't a number, and max lifts that and negative counts to 1, so
  // each loop runs at least once.
  const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
  std::printf("%d barcodes each, per second:\n", count);
  std::printf("%-20s %14s %14s %14s\n", "symbology", "encode", "encode+draw", "zint encode");
  for (const Case& c : kCases) {
    BarcodeSpec spec = DefaultFrameBarcodeSpec();
    spec.symbology = static_cast<std::int16_t>(c.code);
    spec.data = c.data;

    barcode::EncodeOptions options;
    barcode::Encoding encoding;
    auto start = Clock::now();
    // Successes are counted so that a refused barcode is noticed below; its time would not be that
    // of a real encoding.
    int encoded = 0;
    for (int i = 0; i < count; ++i)
      encoded += barcode::Encode(c.code, spec.data, options, encoding) == barcode::EncodeResult::kOk ? 1 : 0;
    const double encodeOnly = PerSecond(count, Clock::now() - start);

    testing::RecordingContext dc;
    start = Clock::now();
    int drawn = 0;
    for (int i = 0; i < count; ++i) {
      // The context is reused, so it is emptied each round to keep the recorded drawing from
      // piling up. The clearing is part of the measured time.
      dc.Clear();
      drawn += barcode::DrawBarcode(dc, spec, 25, 6) ? 1 : 0;
    }
    const double ours = PerSecond(count, Clock::now() - start);
    // Only a notice: the row is still printed with its figures.
    if (drawn != count || encoded != count) std::printf("%s: placeholder drawn\n", c.name);

    // Stays 0 for a row without a zint type and in a build without zint, so the last column then
    // prints 0.
    double theirs = 0;
#ifdef KARTELLO_HAVE_ZINT
    if (c.zintType) {
      int failed = 0;
      start = Clock::now();
      for (int i = 0; i < count; ++i) {
        // Each round creates and deletes its own symbol, so the zint figure includes that cost.
        // Without the delete every round would leak one.
        zint_symbol* symbol = ZBarcode_Create();
        symbol->symbology = c.zintType;
        symbol->option_2 = c.zintCheck;
        // zint's warnings lie below ZINT_ERROR and still yield a symbol, so just real errors count
        // as failed.
        failed += ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(c.zintData),
                                  static_cast<int>(std::strlen(c.zintData))) >= ZINT_ERROR ? 1 : 0;
        ZBarcode_Delete(symbol);
      }
      theirs = PerSecond(count, Clock::now() - start);
      if (failed) std::printf("%s: zint refused the data\n", c.name);
    }
#endif
    std::printf("%-20s %14.0f %14.0f %14.0f\n", c.name, encodeOnly, ours, theirs);
  }
  return 0;
}
