#pragma once

#include "barcodes/BarcodeSpec.h"

// The rules of the "Barcode Info" dialog that do not depend on the window
// system: which controls a symbology enables, and the limits of the bar
// width and of the width adjustment.
namespace kartello::barcodeframes {

struct BarcodeControls {
  bool data = true;
  bool dataLabel = true;  // FIM and HorBars hide the "Data :" label
  bool barHeight = true;
  bool barWidth = true;   // with "Adjust Width:"
  bool humanReadable = true;
  bool systemAndCheckChar = false;  // "Prnt System Number", "Print Check Char"
  bool startEndAndGap = false;      // "Print Start/End Char", "Char Gap :"
  bool checkSymbol = false;         // "Print check symbol"
  bool bearers = false;
  bool isbnPrefix = false;  // "Attachment :" in place of "Char Gap :"
};
BarcodeControls EnabledControls(int symbology);

struct BarWidthLimits {
  int low = 4, high = 50;
};
// 5 to 26 mils for the EAN/UPC family (UPC A, UPC E, EAN 13, EAN 8, ISBN,
// ISSN), 4 to 50 for the others.
BarWidthLimits BarWidthLimitsOf(int symbology);
int ClampBarWidth(int mils, int symbology);
// Between -(bar width) / 2 and 0.
double ClampWidthAdjust(double adjust, double barWidth);

// The "Bar Height :" list: points of each entry, and the entry of a height
// (the nearest one).
inline constexpr int kBarHeights[] = {9, 18, 36, 54, 72, 90, 108, 126, 144};
inline constexpr const char* kBarHeightTexts[] = {"   1/8  inches", "   1/4  inches", "   1/2  inches",
                                                   "   3/4  inches", "1         inch",  "1 1/4  inches",
                                                   "1 1/2  inches", "1 3/4  inches", "2         inches"};
int BarHeightEntry(double points);

inline constexpr const char* kCharGapTexts[] = {"One   Bar Width", "1.5     Bar Width", "Two   Bar Widths",
                                                "2.5     Bar Widths", "Three Bar Widths"};

}  // namespace kartello::barcodeframes
