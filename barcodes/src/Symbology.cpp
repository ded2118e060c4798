/*
 * Maps symbology codes to their names and back, and dispatches data to the encoder for its code.
 * Encode clears the result, answers counter data before any encoder sees it, and clears the result
 * again on failure, so callers find elements only after success. Horizontal bars are the
 * exception: they succeed without elements, and their positions come from a separate calculation
 * based on height and thickness.
 */
#include "barcodes/Symbology.h"

#include <cctype>
#include <cmath>

#include "Rows.h"

namespace kartello::barcode {
namespace {

// listEntry is what parsing compares with; placeholder is a prefix that brings its own trailing
// space, or is empty.
struct Names {
  const char* listEntry;
  const char* placeholder;
};
// Ordered by code, starting at 1: every lookup uses code - 1, so a new entry must keep its place.
constexpr Names kNames[kLastSymbology] = {
    {"PostNet", "Postnet "},    {"FIM A", ""},           {"FIM B", ""},
    {"FIM C", ""},              {"HorBars", ""},         {"InterLeaved2of5", "Interleaved "},
    {"Code39", "Code39 "},      {"Code128", "Code128 "}, {"UPC A", "UPC-A "},
    {"UPC E", "UPC-E "},        {"EAN 13", "EAN-13 "},   {"EAN 8", "EAN-8 "},
    {"ISBN", "ISBN "},          {"ISSN", "ISSN "},       {"CodeBar", "Codabar "},
};

// Drops blanks and tabs and lowers the case, so " E A N 8 " and "EAN 8" both become ean8.
std::string Squeeze(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\t') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

bool IsSymbology(int code) { return code >= kFirstSymbology && code <= kLastSymbology; }

std::string BarcodeName(int code) { return IsSymbology(code) ? kNames[code - 1].placeholder : ""; }

std::string BarcodeListEntry(int code) { return IsSymbology(code) ? kNames[code - 1].listEntry : ""; }

int ParseSymbology(std::string_view text) {
  std::string key = Squeeze(text);
  // The two-digit limit keeps stoi from overflowing. A number out of range, such as 16, returns 0
  // at once without trying the names.
  if (!key.empty() && key.size() <= 2 && detail::AllDigits(key)) {
    int code = std::stoi(key);
    return IsSymbology(code) ? code : 0;
  }
  for (int code = kFirstSymbology; code <= kLastSymbology; ++code)
    if (!key.empty() && key == Squeeze(kNames[code - 1].listEntry)) return code;
  return 0;
}

std::string PlaceholderText(int code, std::string_view data) {
  return BarcodeName(code) + (data == kCounterData ? "Counter Based" : "Incorrect Data");
}

// Total width in modules, with spaces and any supplement included.
double Encoding::Modules() const {
  double sum = 0;
  for (const Element& e : elements) sum += e.modules;
  return sum;
}

EncodeResult Encode(int code, std::string_view data, const EncodeOptions& options, Encoding& out) {
  out = Encoding{};
  EncodeResult result = EncodeResult::kIncorrectData;
  // A counter without a value is never encoded, even where its characters
  // would be valid (Code 128).
  bool usesData = code != kFimA && code != kFimB && code != kFimC && code != kHorBars;
  if (IsSymbology(code) && usesData && data == kCounterData) return EncodeResult::kCounterBased;
  switch (code) {
    case kPostNet: result = detail::EncodePostNet(data, out); break;
    case kFimA:
    case kFimB:
    case kFimC: result = detail::EncodeFim(code, out); break;
    case kHorBars: result = EncodeResult::kOk; break;
    case kInterleaved2of5: result = detail::EncodeInterleaved(data, options, out); break;
    case kCode39: result = detail::EncodeCode39(data, options, out); break;
    case kCode128: result = detail::EncodeCode128(data, options, out); break;
    case kUpcA:
    case kUpcE:
    case kEan13:
    case kEan8:
    case kIsbn:
    case kIssn: result = detail::EncodeEanUpc(code, data, options, out); break;
    case kCodabar: result = detail::EncodeCodabar(data, options, out); break;
    default: result = EncodeResult::kUnknownSymbology; break;
  }
  if (result != EncodeResult::kOk) {
    // Drops whatever an encoder had written before it failed.
    out = Encoding{};
    if (result == EncodeResult::kIncorrectData && data == kCounterData)
      result = EncodeResult::kCounterBased;
  }
  return result;
}

// Spaces bars about one thickness apart so that the first starts at 0 and the last ends at height.
// Height 10 and thickness 2 give 12 / 4 = 3 bars with tops 0, 4 and 8.
std::vector<double> HorBarTops(double height, double thickness) {
  std::vector<double> tops;
  // Written as a negation so that a NaN thickness is refused too.
  if (!(thickness > 0) || !std::isfinite(height)) return tops;
  double n = std::round((height + thickness) / (2 * thickness));
  if (n <= 0) return tops;
  if (n > 100000) n = 100000;  // heights are clamped long before this
  int count = static_cast<int>(n);
  // A single bar lies at the top; the spread needs two or more.
  if (count == 1) return {0.0};
  // The gaps absorb the rounding of the count: height 11 with thickness 2 still gives 3 bars, now
  // 4.5 apart, the last from 9 to 11.
  double step = (height - thickness) / (count - 1);
  for (int i = 0; i < count; ++i) tops.push_back(i * step);
  return tops;
}

}  // namespace kartello::barcode
