#include <gtest/gtest.h>

#include "printing/LabelSetup.h"
#include "printing/testing/SampleStocks.h"

namespace kartello {
namespace {

PrinterGeometry Border(double points) {
  PrinterGeometry g;
  g.paperWidth = 612;
  g.paperHeight = 792;
  g.printableLeft = g.printableTop = points;
  g.printableWidth = 612 - 2 * points;
  g.printableHeight = 792 - 2 * points;
  return g;
}

LabelType Grid(double width, double height, double top, double left, double gap, int across, int down) {
  LabelType t = testing::Avery5160("grid");
  t.width = width;
  t.height = height;
  t.top = top;
  t.left = left;
  t.horizontal = gap;
  t.vertical = gap;
  t.across = across;
  t.down = down;
  return t;
}

TEST(NonprintingMargins, FromLabelTypeAndPrinter) {
  struct Case {
    const char* what;
    LabelType type;
    PrinterGeometry paper;
    NonprintingMargins expected;
  };
  const Case cases[] = {
      {"a sheet whose labels all lie inside the printable area", testing::Avery5160(), Border(0), {0, 0, 0, 0}},
      {"a quarter-inch border over a top margin of 1/8 inch", Grid(2, 1, 0.125, 0.5, 0, 2, 3), Border(18),
       {0, 9, 0, 0}},
      // Left 31 - 13.5 truncates to 17; the third column ends at 13 + 189 + 2 x 198 = 598, 15 beyond 583.
      {"the address sheet on the no-printer paper", testing::Avery5160(), DefaultPrinterGeometry(), {17, 0, 15, 0}},
      // The second column already ends at 612: the walk stops there, not at the third (918).
      {"the walk stops at the first column beyond the printable edge", Grid(4, 4, 0.25, 0.25, 0.25, 3, 3),
       DefaultPrinterGeometry(), {13, 12, 29, 158}},
      // One 21-point label ending at 611: 28 beyond, but 5 points stay printable.
      {"at least five points of the label stay printable", Grid(0.3, 0.3, 10.5, 8.2, 0, 1, 1), DefaultPrinterGeometry(),
       {0, 0, 16, 16}},
  };
  for (const Case& c : cases) EXPECT_EQ(ComputeNonprintingMargins(c.type, c.paper), c.expected) << c.what;
}

}  // namespace
}  // namespace kartello
