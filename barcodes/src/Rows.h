#pragma once

#include <string_view>
#include <vector>

#include "barcodes/Symbology.h"

// Helpers the encoders share to build a row of elements.
namespace kartello::barcode::detail {

class Row {
 public:
  explicit Row(std::vector<Element>& out) : out_(out) {}

  // Adds a bar or a space; a second one of the same colour widens the last.
  void Add(bool bar, double modules, BarKind kind = BarKind::kNormal, bool adjusted = true) {
    if (!out_.empty() && out_.back().bar == bar) {
      out_.back().modules += modules;
      return;
    }
    if (out_.empty() && !bar) return;  // a row starts with a bar
    out_.push_back({modules, bar, adjusted, bar ? kind : BarKind::kNormal});
  }
  // Wide/narrow elements, alternating from a bar: '1' wide, '0' narrow.
  void WideNarrow(std::string_view pattern, double wide) {
    bool bar = true;
    for (char c : pattern) {
      Add(bar, c == '1' ? wide : 1.0);
      bar = !bar;
    }
  }
  // Module widths as digits, alternating from a bar.
  void Widths(std::string_view widths) {
    bool bar = true;
    for (char c : widths) {
      Add(bar, c - '0');
      bar = !bar;
    }
  }
  // One module per character, '1' dark, '0' light.
  void Bits(std::string_view bits, BarKind kind = BarKind::kNormal) {
    for (char c : bits) Add(c == '1', 1.0, kind);
  }

 private:
  std::vector<Element>& out_;
};

inline bool AllDigits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

EncodeResult EncodeEanUpc(int code, std::string_view data, const EncodeOptions& options,
                          Encoding& out);
EncodeResult EncodePostNet(std::string_view data, Encoding& out);
EncodeResult EncodeFim(int code, Encoding& out);
EncodeResult EncodeInterleaved(std::string_view data, const EncodeOptions& options, Encoding& out);
EncodeResult EncodeCode39(std::string_view data, const EncodeOptions& options, Encoding& out);
EncodeResult EncodeCode128(std::string_view data, const EncodeOptions& options, Encoding& out);
EncodeResult EncodeCodabar(std::string_view data, const EncodeOptions& options, Encoding& out);

}  // namespace kartello::barcode::detail
