#include "printing/PrintDevice.h"

#include <algorithm>

namespace kartello {

PrinterGeometry DefaultPrinterGeometry() {
  PrinterGeometry g;
  g.paperWidth = 582 + 31;
  g.paperHeight = 761 + 30;
  g.printableLeft = 31;
  g.printableTop = 30;
  g.printableWidth = 552;
  g.printableHeight = 730;
  g.dotsPerInchX = g.dotsPerInchY = 300;
  return g;
}

draw::Scale PrintScale(const PrinterGeometry& geometry) {
  const int dpi = std::clamp(std::min(geometry.dotsPerInchX, geometry.dotsPerInchY), 1, 9600);
  // 720 dots per inch is 10 per point exactly; keep the ratio small.
  return dpi % 72 == 0 ? draw::Scale{dpi / 72, 1} : draw::Scale{dpi, 72};
}

}  // namespace kartello
