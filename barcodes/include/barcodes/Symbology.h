#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The encoding stage of the barcode engine: data in, a row of bars and
// spaces measured in modules out. Geometry and drawing work from this row,
// and it can be compared module for module with other encoders.
namespace kartello::barcode {

enum Symbology : int {
  kPostNet = 1,
  kFimA = 2,
  kFimB = 3,
  kFimC = 4,
  kHorBars = 5,
  kInterleaved2of5 = 6,
  kCode39 = 7,
  kCode128 = 8,
  kUpcA = 9,
  kUpcE = 10,
  kEan13 = 11,
  kEan8 = 12,
  kIsbn = 13,
  kIssn = 14,
  kCodabar = 15,
};
inline constexpr int kFirstSymbology = 1;
inline constexpr int kLastSymbology = 15;
bool IsSymbology(int code);

// The name used in placeholder texts ("UPC-E ", "Code39 ", empty for FIM
// and HorBars; empty for unknown codes).
std::string BarcodeName(int code);
// The "Bar Code :" list entry ("PostNet" .. "CodeBar"); empty when unknown.
std::string BarcodeListEntry(int code);
// A code 1..15 or a list entry, case and blanks ignored; 0 when neither.
int ParseSymbology(std::string_view text);

// "[Counter]": the data of a counter that has no value yet.
inline constexpr std::string_view kCounterData = "[Counter]";
// What the placeholder says: name + "Counter Based" or name + "Incorrect Data".
std::string PlaceholderText(int code, std::string_view data);

enum class BarKind : std::uint8_t {
  kNormal,  // shortened under human-readable text
  kGuard,   // EAN/UPC guard bars: keep the full height
  kHalf,    // PostNet half bar
};

// One bar or space. Widths are in modules, except FIM whose unit is
// 1/300 inch. Ink-adjusted elements get the width adjustment (bars wider,
// spaces narrower); the Code 39 character gap does not.
struct Element {
  double modules = 1;
  bool bar = true;
  bool inkAdjusted = true;
  BarKind kind = BarKind::kNormal;
};

struct Encoding {
  // The characters encoded, check characters and start/stop included
  // (Code 39 "*A*"; EAN/UPC the full number without the supplement).
  std::string text;
  std::string supplement;           // 2 or 5 digits, or empty
  std::vector<Element> elements;    // bars and spaces, alternating, a bar first
  std::size_t supplementFirst = 0;  // index of the supplement's gap, 0 when none
  int checkValue = -1;              // Code 128: value of the check symbol added

  double Modules() const;
};

struct EncodeOptions {
  bool addCheckSymbol = true;
  int isbnPrefix = 0;     // 2 = 979, anything else 978 (ISBN only)
  double charGap = 1.0;   // choice 1..5 (Code 39)
};

enum class EncodeResult {
  kOk = 0,
  kIncorrectData,   // the placeholder reads "... Incorrect Data"
  kCounterBased,    // data "[Counter]": "... Counter Based"
  kUnknownSymbology,
};

// Validates, adds check characters and encodes. FIM gives its fixed bars;
// HorBars has no vertical bars (see HorBarTops). On failure out is cleared.
EncodeResult Encode(int code, std::string_view data, const EncodeOptions& options, Encoding& out);

// Check characters, exposed for the text lines and for tests. Digits in,
// the check digit (0..9) out.
int UpcCheckDigit(std::string_view digits11);    // weights 3,1,3,.. from the left
int Ean13CheckDigit(std::string_view digits12);  // weights 1,3,1,.. from the left
int Ean8CheckDigit(std::string_view digits7);    // weights 3,1,3,.. from the left
int PostNetCheckDigit(std::string_view digits);
int Interleaved2of5CheckDigit(std::string_view digits);  // weight 3 on the last
// Value 0..42 of the mod-43 check character of upper-case Code 39 data.
int Code39CheckValue(std::string_view data);
char Code39Character(int value);
// Codabar: from the character codes of all data characters.
int CodabarCheckDigit(std::string_view data);
// ISBN/ISSN text line: sum of digit x position (from 1) over the first nine
// characters, mod 11; 'X' for 10.
char IsbnTextCheckCharacter(std::string_view data);
// The UPC-A number (11 digits) that six UPC-E digits stand for.
std::string ExpandUpcE(std::string_view digits6);

// HorBars: tops of the bars (thickness t = 1/14 inch) spread over height h,
// in the unit of h and t. One bar lies at the top.
std::vector<double> HorBarTops(double height, double thickness);

}  // namespace kartello::barcode
