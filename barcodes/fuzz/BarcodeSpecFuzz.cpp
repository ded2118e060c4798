// Reads arbitrary bytes as a stored BarcodeSpec (followed by two zoom
// bytes) and lays it out: nothing may crash or loop, and the record must
// survive a write and a second read unchanged.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "barcodes/BarcodeGeometry.h"
#include "barcodes/BarcodeSpec.h"

namespace {
class FixedFont : public kartello::barcode::TextMetrics {
 public:
  double AverageWidth(int size) override { return size / 2.0; }
  double Ascent(int size) override { return size * 0.8; }
  double TextWidth(std::string_view text, int size) override { return text.size() * size / 2.0; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kartello;
  BarcodeSpec spec;
  if (!DecodeBarcodeSpec(std::span(data, size), spec)) return 0;
  BarcodeSpecBytes once = EncodeBarcodeSpec(spec);
  BarcodeSpec again;
  if (!DecodeBarcodeSpec(once, again) || EncodeBarcodeSpec(again) != once) std::abort();

  int num = size > BarcodeSpec::kSize ? data[BarcodeSpec::kSize] : 1;
  int den = size > BarcodeSpec::kSize + 1 ? data[BarcodeSpec::kSize + 1] : 1;
  FixedFont font;
  barcode::BarcodeGeometry g = barcode::LayoutBarcode(spec, num, den, font);
  if (!std::isfinite(g.width) || !std::isfinite(g.height)) std::abort();
  for (const auto& bar : g.bars)
    if (!std::isfinite(bar.x) || !std::isfinite(bar.y) || bar.width < 0 || bar.height < 0) std::abort();
  return 0;
}
