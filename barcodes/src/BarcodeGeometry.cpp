#include "barcodes/BarcodeGeometry.h"

#include <algorithm>
#include <cmath>

namespace kartello::barcode {
namespace {

constexpr double kPointsPerMil = 0.072;

// The common dimensions of one layout, device units.
struct Dims {
  double s = 1;    // device units per point
  double bar = 0;  // drawing widths of a narrow bar and a narrow space
  double space = 0;
  double bs = 0;  // bar + space
  double m = 0;   // module
  double height = 0;
  int textSize = 0;  // the BarcodeSpec's text size, scaled
  bool pixelGrid = false;
};

// Truncated toward zero, saturating: extreme zooms must not wrap around.
std::int32_t ToInt32(double v) {
  constexpr double kLimit = 2.0e9;
  if (!(v > -kLimit)) return static_cast<std::int32_t>(-kLimit);
  if (v > kLimit) return static_cast<std::int32_t>(kLimit);
  return static_cast<std::int32_t>(v);
}

double ElementWidth(const Element& e, const Dims& d) {
  if (!e.inkAdjusted) return e.modules * d.m;
  double half = (d.space - d.bar) / 2;
  return e.bar ? e.modules * d.m - half : e.modules * d.m + half;
}

// Left edges of every element placed from x0, plus the end as the last entry.
//
// On the pixel grid, every edge is a whole device unit: module boundaries
// are truncated from their exact place (so the symbol keeps its width within
// one unit) and the ink adjustment moves a bar's closing edge by a whole
// number of units. Rounding each edge with its own fraction instead makes
// equal elements differ by a unit, which scanners misread at low resolutions.
//
// Code 39 is read by comparing each element with the others of its
// character, and its wide elements are only twice the narrow ones: with
// gapped set, every element of a kind gets the same whole width, and each
// gap between characters (the elements without ink adjustment) is sized so
// that the character after it is centred on its exact place.
std::vector<double> Edges(const Encoding& enc, const Dims& d, double x0, bool gapped = false) {
  std::vector<double> xs{x0};
  if (!d.pixelGrid) {
    for (const Element& e : enc.elements) xs.push_back(xs.back() + ElementWidth(e, d));
    return xs;
  }
  const double ink = std::round((d.space - d.bar) / 2);
  auto whole = [&](const Element& e) { return std::max(1.0, std::round(ElementWidth(e, d))); };
  // Whole units inside the symbol's box, which the bounds truncate.
  const double end = std::floor(x0 + enc.Modules() * d.m);
  double modules = 0;
  xs[0] = std::floor(x0);
  for (std::size_t i = 0; i < enc.elements.size(); ++i) {
    const Element& e = enc.elements[i];
    modules += e.modules;
    const double left = xs.back();
    double edge;
    if (!gapped) {
      edge = std::floor(x0 + modules * d.m) - (e.bar && e.inkAdjusted ? ink : 0);
    } else if (e.inkAdjusted) {
      edge = left + whole(e);
    } else {
      double exact = 0, drawn = 0;
      for (std::size_t k = i + 1; k < enc.elements.size() && enc.elements[k].inkAdjusted; ++k) {
        exact += ElementWidth(enc.elements[k], d);
        drawn += whole(enc.elements[k]);
      }
      edge = std::floor(x0 + modules * d.m + (exact - drawn) / 2 + 0.5);
    }
    xs.push_back(std::min(std::max(edge, left + 1), std::max(end, left)));
  }
  return xs;
}

void AddText(BarcodeGeometry& g, TextMetrics& metrics, double centre, double bottom, int size,
             std::string text) {
  if (text.empty() || size <= 0) return;
  double w = metrics.TextWidth(text, size);
  g.texts.push_back({centre - w / 2, bottom, size, std::move(text)});
}

bool IsEanFamily(int code) { return code >= kUpcA && code <= kIssn; }

// Width of the EAN/UPC family's box, by the length of the data.
double EanWidth(int code, std::size_t length, const BarcodeSpec& spec, const Dims& d) {
  bool text = spec.humanReadable != 0;
  if (code == kIsbn || code == kIssn) length += 3;
  double modules = 0;
  switch (code) {
    case kUpcE:
      modules = 51;
      if (text && spec.printSystemNumber) modules += 10;
      if (text && spec.printCheckChar && length == 6) modules += 10;
      if (length == 8) modules += 32;
      if (length == 11) modules += 57;
      break;
    case kEan8:
      modules = 67;
      if (length == 9) modules += 32;
      if (length == 12) modules += 57;
      break;
    default:
      modules = 95;
      if (text && spec.printSystemNumber) modules += 10;
      if (text && spec.printCheckChar && length < 12) modules += 10;
      if (length > 12) modules += length <= 14 ? 32 : 57;
      break;
  }
  return modules * d.m;
}

double PostNetWidth(std::size_t length, double s) {
  double n = (length == 9 || length == 11) ? static_cast<double>(length) : 5.0;
  return 1.6874 * s + (1.565 + 1.6874) * s * (n + 1) * 5 + 2 * 1.565 * s;
}

int HumanSize(const BarcodeSpec& spec, const Dims& d, TextMetrics& metrics) {
  if (!spec.humanReadable || d.textSize <= 0) return 0;
  return FitTextSize(d.textSize, d.height, d.bs, metrics);
}

void LayoutPostNet(BarcodeGeometry& g, const Dims& d) {
  const double full = 8.765 * d.s, half = 3.6 * d.s, width = 1.565 * d.s;
  const double pitch = (1.565 + 1.6874) * d.s;
  int i = 0;
  for (const Element& e : g.encoding.elements) {
    if (!e.bar) continue;
    bool isHalf = e.kind == BarKind::kHalf;
    g.bars.push_back({i * pitch, isHalf ? full - half : 0, width, isHalf ? half : full});
    ++i;
  }
  g.width = PostNetWidth(g.encoding.text.size() - 1, d.s);
  g.height = full;
}

void LayoutFim(BarcodeGeometry& g, const Dims& d) {
  const double inch = 72 * d.s, unit = inch / 300;
  double x = 0;
  for (const Element& e : g.encoding.elements) {
    if (e.bar) g.bars.push_back({x, 0, e.modules * unit, 0.6333 * inch});
    x += e.modules * unit;
  }
  g.width = 0.53 * inch;
  g.height = 0.6333 * inch;
}

void LayoutHorBars(BarcodeGeometry& g, const Dims& d) {
  const double inch = 72 * d.s, t = inch / 14;
  for (double top : HorBarTops(d.height, t)) g.bars.push_back({0, top, inch, t});
  g.width = inch;
  g.height = d.height;
}

// Interleaved 2 of 5, Code 39, Code 128 and Codabar: text under the bars.
void LayoutLinear(BarcodeGeometry& g, int code, const BarcodeSpec& spec, const Dims& d,
                  TextMetrics& metrics) {
  const Encoding& enc = g.encoding;
  const int size = HumanSize(spec, d, metrics);
  g.textSize = size;
  const double barHeight = d.height - size;
  std::vector<double> xs = Edges(enc, d, 0, code == kCode39);
  for (std::size_t i = 0; i < enc.elements.size(); ++i)
    if (enc.elements[i].bar) g.bars.push_back({xs[i], 0, xs[i + 1] - xs[i], barHeight});
  g.width = enc.Modules() * d.m;
  g.height = d.height;
  const std::string& text = enc.text;

  if (code == kInterleaved2of5 && spec.bearers) {
    double thick = 2.5 * d.bs;
    double length = (text.size() + 1) * 4.5 * d.bs + d.bs;
    g.bearers.push_back({-d.bar, 0, length, thick});
    g.bearers.push_back({-d.bar, barHeight - thick, length, thick});
  }
  if (size <= 0) return;

  const double bottom = d.height;
  auto shown = [&](std::size_t i, std::size_t count) {
    return spec.printStartEnd || (i != 0 && i + 1 != count);
  };
  switch (code) {
    case kInterleaved2of5: {
      const double cell = 4.5 * d.bs;
      for (std::size_t i = 0; i < text.size(); ++i)
        if (shown(i, text.size()))
          AddText(g, metrics, 2 * d.bs + cell * (i + 0.5), bottom, size, text.substr(i, 1));
      break;
    }
    case kCode39: {
      const double gap = (1 + (spec.charGap - 1) / 2) * d.m;
      const double cell = 6 * d.bs + gap;
      for (std::size_t i = 0; i < text.size(); ++i)
        if (shown(i, text.size())) AddText(g, metrics, cell * (i + 0.5), bottom, size, text.substr(i, 1));
      break;
    }
    case kCodabar: {
      // Under each character's own bars: characters are 11 or 13 modules.
      std::size_t element = 0;
      for (std::size_t i = 0; i < text.size(); ++i, element += 8) {
        double left = xs[element], right = xs[std::min(element + 7, xs.size() - 1)];
        if (shown(i, text.size())) AddText(g, metrics, (left + right) / 2, bottom, size, text.substr(i, 1));
      }
      break;
    }
    case kCode128: {
      // Data characters in equal cells between two margins of one symbol;
      // the check symbol gets a cell of its own.
      std::size_t cells = text.size() + (spec.addCheckSymbol ? 1 : 0);
      const double margin = 11 * d.m;
      const double cell = (g.width - 2 * margin) / static_cast<double>(cells);
      for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 32 && c < 128)
          AddText(g, metrics, margin + cell * (i + 0.5), bottom, size, text.substr(i, 1));
      }
      // The check symbol as its set B character, when it has one.
      int check = enc.checkValue + 32;
      if (spec.addCheckSymbol && spec.printStartEnd && check >= 32 && check < 128)
        AddText(g, metrics, margin + cell * (text.size() + 0.5), bottom, size,
                std::string(1, static_cast<char>(check)));
      break;
    }
    default: break;
  }
}

void LayoutEanUpc(BarcodeGeometry& g, int code, const BarcodeSpec& spec, const Dims& d,
                  TextMetrics& metrics) {
  const Encoding& enc = g.encoding;
  const int size = HumanSize(spec, d, metrics);
  g.textSize = size;
  const double ascent = size > 0 ? metrics.Ascent(size) : 0;
  const double unit1 = ascent * 1.125, unit2 = ascent * 0.5625;
  const bool text = size > 0;
  g.width = EanWidth(code, spec.data.size(), spec, d);
  g.height = text ? d.height + unit2 : d.height;

  double top = 0;
  if ((code == kIsbn || code == kIssn) && text) {
    std::string line = std::string(code == kIsbn ? " ISBN " : " ISSN ") + spec.data.substr(0, 9) +
                       "-" + IsbnTextCheckCharacter(spec.data);
    int lineSize = d.textSize;
    const double room = g.width - 2 * g.quiet;
    while (lineSize >= 2 && metrics.TextWidth(line, lineSize) > room) --lineSize;
    if (lineSize >= 2) {
      g.texts.push_back({lineSize / 4.0, lineSize / 4.0 + lineSize, lineSize, line});
      top = 1.5 * lineSize;
    }
  }

  const int smallSize = static_cast<int>(0.8 * size);
  const std::string& digits = enc.text;
  double x0 = 0;
  if (text && spec.printSystemNumber) {
    if (code == kUpcA || code == kUpcE)
      x0 = metrics.TextWidth(digits.substr(0, 1), smallSize) + 2.5 * d.bs;
    else if (code != kEan8)
      x0 = 5 * d.bs;
  }
  const double guardBottom = d.height;
  const double digitBottom = guardBottom - (text ? unit2 : 0);
  std::vector<double> xs = Edges(enc, d, x0);
  const std::size_t suppFirst = enc.supplementFirst ? enc.supplementFirst : enc.elements.size();
  for (std::size_t i = 0; i < enc.elements.size(); ++i) {
    const Element& e = enc.elements[i];
    if (!e.bar) continue;
    double y = top, bottom = digitBottom;
    if (i >= suppFirst) y = top + (text ? unit1 : 0);
    else if (e.kind == BarKind::kGuard) bottom = guardBottom;
    g.bars.push_back({xs[i], y, xs[i + 1] - xs[i], std::max(0.0, bottom - y)});
  }
  if (!text) return;

  const double baseline = guardBottom + unit2;
  auto under = [&](std::size_t digit, double module) {
    AddText(g, metrics, x0 + (module + 3.5) * d.m, baseline, size, digits.substr(digit, 1));
  };
  auto outside = [&](std::size_t digit, double left) {
    g.texts.push_back({left, baseline, smallSize, digits.substr(digit, 1)});
  };
  double end = x0 + (code == kUpcE ? 51 : 95) * d.m;
  switch (code) {
    case kUpcA:
      if (spec.printSystemNumber) outside(0, 0);
      for (int i = 0; i < 5; ++i) under(1 + i, 10 + 7 * i);
      for (int i = 0; i < 5; ++i) under(6 + i, 50 + 7 * i);
      if (spec.printCheckChar) outside(11, end + 2.5 * d.bs);
      break;
    case kUpcE:
      if (spec.printSystemNumber) outside(0, 0);
      for (int i = 0; i < 6; ++i) under(1 + i, 3 + 7 * i);
      if (spec.printCheckChar) outside(7, end + 2.5 * d.bs);
      break;
    case kEan8:
      for (int i = 0; i < 4; ++i) under(i, 3 + 7 * i);
      for (int i = 0; i < 4; ++i) under(4 + i, 36 + 7 * i);
      break;
    default:  // EAN-13, ISBN, ISSN
      if (spec.printSystemNumber) AddText(g, metrics, x0 / 2, baseline, size, digits.substr(0, 1));
      for (int i = 0; i < 6; ++i) under(1 + i, 3 + 7 * i);
      for (int i = 0; i < 6; ++i) under(7 + i, 50 + 7 * i);
      break;
  }
  if (enc.supplementFirst) {
    // Add-on digits sit above their bars: guard 4 modules, then 7 per
    // digit with 2-module separators.
    double left = xs[enc.supplementFirst + 1];
    for (std::size_t i = 0; i < enc.supplement.size(); ++i)
      AddText(g, metrics, left + (4 + 9 * i + 3.5) * d.m, top + ascent, size, enc.supplement.substr(i, 1));
  }
}

// The box of a barcode whose data cannot be encoded, with its text.
void LayoutPlaceholder(BarcodeGeometry& g, int code, const BarcodeSpec& spec, const Dims& d,
                       TextMetrics& metrics) {
  const bool counter = spec.data == kCounterData;
  g.placeholderText = PlaceholderText(code, spec.data);
  const std::string ending = counter ? "Counter Based" : "Incorrect Data";
  if (code == kPostNet) {
    g.width = PostNetWidth(spec.data.size(), d.s);
    g.height = 8.765 * d.s;
  } else if (code == kUpcA || code == kEan13 || code == kIsbn || code == kIssn) {
    int size = HumanSize(spec, d, metrics);
    g.width = EanWidth(code, spec.data.size(), spec, d);
    g.height = d.height + (size > 0 ? 0.5625 * metrics.Ascent(size) : 0);
  } else {
    // Sized by a fixed text in the frame's font (EAN-8 by the short name).
    std::string name = code == kEan8 ? "EAN " : IsSymbology(code) ? BarcodeName(code) : "";
    g.width = d.textSize > 0 ? metrics.ArialTextWidth(name + ending, d.textSize) : 0;
    g.height = d.height;
  }
  const double margin = std::min(g.width, g.height) / 6;
  int size = d.textSize;
  while (size > 1 && (metrics.TextWidth(g.placeholderText, size) > g.width - 2 * margin ||
                      size > g.height - 2 * margin))
    --size;
  if (size > 0) {
    double w = metrics.TextWidth(g.placeholderText, size);
    g.texts.push_back({(g.width - w) / 2, (g.height + size) / 2, size, g.placeholderText});
  }
}

}  // namespace

int FitTextSize(int size, double barHeight, double barPlusSpace, TextMetrics& metrics) {
  size = std::min(size, static_cast<int>(barHeight / 2));
  if (size <= 0) return 0;
  const double limit = 3.5 * barPlusSpace;
  int lastReducing = size;
  double width = metrics.AverageWidth(size);
  while (width > limit && size > 1) {
    double smaller = metrics.AverageWidth(size - 1);
    --size;
    if (smaller < width) lastReducing = size;
    width = smaller;
  }
  return width > limit ? lastReducing : size;
}

BarcodeGeometry LayoutBarcode(const BarcodeSpec& original, int zoomNum, int zoomDen, TextMetrics& metrics,
                              bool pixelGrid) {
  const BarcodeSpec spec = ClampBarcodeSpec(original);
  BarcodeGeometry g;
  Dims d;
  // Zoom ratios are 16-bit values: larger parts are damage, held at the
  // largest so that sizes stay within int.
  constexpr int kMaxZoomPart = 32767;
  d.s = (zoomNum > 0 && zoomDen > 0)
            ? static_cast<double>(std::min(zoomNum, kMaxZoomPart)) / std::min(zoomDen, kMaxZoomPart)
            : 1.0;
  d.bar = (spec.barWidth + spec.widthAdjust) * kPointsPerMil * d.s;
  d.space = (spec.spaceWidth - spec.widthAdjust) * kPointsPerMil * d.s;
  d.bs = d.bar + d.space;
  d.m = d.bs / 2;
  d.height = spec.barHeight * d.s;
  d.textSize = static_cast<int>(spec.textSize * d.s);
  d.pixelGrid = pixelGrid;
  g.scale = d.s;
  g.quiet = static_cast<std::int32_t>(72 * d.s / 18);

  EncodeOptions options;
  options.addCheckSymbol = spec.addCheckSymbol != 0;
  options.isbnPrefix = spec.isbnPrefix;
  options.charGap = spec.charGap;
  const int code = spec.symbology;
  g.result = Encode(code, spec.data, options, g.encoding);

  if (g.Placeholder()) {
    LayoutPlaceholder(g, code, spec, d, metrics);
  } else if (code == kPostNet) {
    LayoutPostNet(g, d);
  } else if (code == kFimA || code == kFimB || code == kFimC) {
    LayoutFim(g, d);
  } else if (code == kHorBars) {
    LayoutHorBars(g, d);
  } else if (IsEanFamily(code)) {
    LayoutEanUpc(g, code, spec, d, metrics);
  } else {
    LayoutLinear(g, code, spec, d, metrics);
  }
  g.bounds = {-g.quiet, -g.quiet, ToInt32(g.width) + g.quiet, ToInt32(g.height) + g.quiet};
  return g;
}

}  // namespace kartello::barcode
