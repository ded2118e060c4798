// UPC-A, UPC-E, EAN-13, EAN-8, ISBN and ISSN with their 2- and 5-digit
// supplements.
#include <string>

#include "Rows.h"

namespace kartello::barcode {
namespace {

// Left-hand odd set; the right-hand set is its complement and the even
// set the complement reversed.
constexpr const char* kOdd[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                  "0110001", "0101111", "0111011", "0110111", "0001011"};
// Parity of the left six digits of EAN-13 by the first digit ('E' even).
constexpr const char* kEan13Parity[10] = {"OOOOOO", "OOEOEE", "OOEEOE", "OOEEEO", "OEOOEE",
                                          "OEEOOE", "OEEEOO", "OEOEOE", "OEOEEO", "OEEOEO"};
// UPC-E with number system 0, by the check digit.
constexpr const char* kUpcEParity[10] = {"EEEOOO", "EEOEOO", "EEOOEO", "EEOOOE", "EOEEOO",
                                         "EOOEEO", "EOOOEE", "EOEOEO", "EOEOOE", "EOOEOE"};
// Five-digit supplement by its own check value.
constexpr const char* kAddOn5Parity[10] = {"EEOOO", "EOEOO", "EOOEO", "EOOOE", "OEEOO",
                                           "OOEEO", "OOOEE", "OEOEO", "OEOOE", "OOEOE"};

// The main symbol ends in a guard bar, so this light gap becomes an element of its own instead of
// widening a neighbour.
constexpr double kAddOnGap = 10;  // 5 x (bar + space)

// Looks up the seven modules of one digit in set 'O', 'E' or, for any other letter, the right-hand
// set. The digit indexes the table unchecked, so callers must have verified that it is '0' to '9'.
// For '1', 'O' gives 0011001, 'R' its complement 1100110, and 'E' that string reversed, 0110011.
std::string Digit(char digit, char set) {
  std::string bits = kOdd[digit - '0'];
  if (set == 'O') return bits;
  for (char& c : bits) c = c == '1' ? '0' : '1';  // right-hand set
  if (set == 'E') bits = std::string(bits.rbegin(), bits.rend());
  return bits;
}

// Sums the digits with weights alternating between 3 and 1 and returns what is missing to the next
// multiple of ten. 03600029145 starting with 3 sums to 58 and gives 2.
int Weighted(std::string_view digits, int firstWeight) {
  int sum = 0;
  int weight = firstWeight;
  for (char c : digits) {
    sum += (c - '0') * weight;
    weight = weight == 3 ? 1 : 3;
  }
  // The outer remainder turns 10 into 0 when the sum is already a multiple of ten.
  return (10 - sum % 10) % 10;
}

void AddSupplement(std::string_view digits, detail::Row& row, Encoding& out) {
  // Taken before the gap is added, so the index points at the gap and not at the first supplement
  // bar.
  out.supplementFirst = out.elements.size();
  row.Add(false, kAddOnGap, BarKind::kNormal, false);
  std::string parity;
  if (digits.size() == 2) {
    int value = (digits[0] - '0') * 10 + (digits[1] - '0');
    // The value modulo 4 picks the sets: 0 is OO, 1 OE, 2 EO and 3 EE. For 07 the remainder is 3,
    // so both digits are even.
    parity = std::string(value % 4 < 2 ? "O" : "E") + ((value % 2) ? "E" : "O");
  } else {
    // This check value is never drawn as a digit; it shows only in the parity. 12345 gives 3 x 9 +
    // 9 x 6 = 81, so row 1, EOEOO, is used.
    int sum = 3 * ((digits[0] - '0') + (digits[2] - '0') + (digits[4] - '0')) +
              9 * ((digits[1] - '0') + (digits[3] - '0'));
    parity = kAddOn5Parity[sum % 10];
  }
  row.Bits("1011");
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0) row.Bits("01");
    row.Bits(Digit(digits[i], parity[i]));
  }
  out.supplement = std::string(digits);
}

// Splits data of main + 0, 2 or 5 digits; false when the length is not one
// of those.
bool Split(std::string_view data, std::size_t mainLength, std::string_view& main,
           std::string_view& supplement) {
  if (!detail::AllDigits(data)) return false;
  // Unsigned, so it wraps when the data is too short; the length test on the next line comes first
  // and rejects that case.
  std::size_t extra = data.size() - mainLength;
  if (data.size() < mainLength || (extra != 0 && extra != 2 && extra != 5)) return false;
  main = data.substr(0, mainLength);
  supplement = data.substr(mainLength);
  return true;
}

}  // namespace

// The starting weights differ so that the last data digit gets 3 in each symbology: 11 or 7 digits
// begin with 3, 12 digits with 1.
int UpcCheckDigit(std::string_view digits) { return Weighted(digits, 3); }
int Ean13CheckDigit(std::string_view digits) { return Weighted(digits, 1); }
int Ean8CheckDigit(std::string_view digits) { return Weighted(digits, 3); }

std::string ExpandUpcE(std::string_view d) {
  if (d.size() != 6) return {};
  // Number system 0, then the manufacturer and product digits with the
  // zeros that the last digit says were suppressed.
  const char* layout;
  // In the layouts, a to e stand for the first five digits and 5 for the sixth, not for a literal
  // 5. 123456 takes the default and becomes 01234500006; 654321 becomes 06510000432.
  switch (d[5]) {
    case '0':
    case '1':
    case '2': layout = "0ab50000cde"; break;
    case '3': layout = "0abc00000de"; break;
    case '4': layout = "0abcd00000e"; break;
    default: layout = "0abcde00005"; break;
  }
  std::string out;
  for (const char* c = layout; *c; ++c) out += (*c >= 'a' && *c <= 'e') ? d[*c - 'a'] : *c == '5' ? d[5] : *c;
  return out;
}

// Weights the first nine positions 1 to 9 and takes the sum modulo 11, with X for 10. 030640615
// sums to 145 and gives 2. A character that is no digit adds nothing but still uses up its weight.
char IsbnTextCheckCharacter(std::string_view data) {
  int sum = 0;
  for (std::size_t i = 0; i < data.size() && i < 9; ++i)
    if (data[i] >= '0' && data[i] <= '9') sum += (data[i] - '0') * static_cast<int>(i + 1);
  int value = sum % 11;
  return value == 10 ? 'X' : static_cast<char>('0' + value);
}

namespace detail {

EncodeResult EncodeEanUpc(int code, std::string_view data, const EncodeOptions& options,
                          Encoding& out) {
  // Declared at function level because data, and later main and supplement, are views into it.
  std::string prefixed;
  if (code == kIsbn || code == kIssn) {
    prefixed = code == kIssn ? "977" : options.isbnPrefix == 2 ? "979" : "978";
    prefixed += data;
    data = prefixed;
    code = kEan13;
  }
  // Lengths without the check digit, which is computed here; a 12-digit UPC-A number that already
  // carries it leaves one extra digit and is refused.
  std::size_t mainLength = code == kUpcA ? 11 : code == kUpcE ? 6 : code == kEan13 ? 12 : 7;
  std::string_view main, supplement;
  if (!Split(data, mainLength, main, supplement)) return EncodeResult::kIncorrectData;

  Row row(out.elements);
  std::string number(main);
  switch (code) {
    case kUpcA:
    case kEan13: {
      // UPC-A is EAN-13 with an implied leading 0.
      int check = code == kUpcA ? UpcCheckDigit(main) : Ean13CheckDigit(main);
      number += static_cast<char>('0' + check);
      std::string full = number;
      if (code == kUpcA) full.insert(full.begin(), '0');
      // The first digit has no bars of its own; the sets of the next six digits carry it. A
      // leading 4 selects OEOOEE, and the 0 put before UPC-A makes all six odd.
      const char* parity = kEan13Parity[full[0] - '0'];
      row.Bits("101", BarKind::kGuard);
      for (int i = 0; i < 6; ++i) row.Bits(Digit(full[1 + i], parity[i]));
      row.Bits("01010", BarKind::kGuard);
      for (int i = 7; i < 13; ++i) row.Bits(Digit(full[i], 'R'));
      row.Bits("101", BarKind::kGuard);
      break;
    }
    case kEan8: {
      number += static_cast<char>('0' + Ean8CheckDigit(main));
      row.Bits("101", BarKind::kGuard);
      for (int i = 0; i < 4; ++i) row.Bits(Digit(number[i], 'O'));
      row.Bits("01010", BarKind::kGuard);
      for (int i = 4; i < 8; ++i) row.Bits(Digit(number[i], 'R'));
      row.Bits("101", BarKind::kGuard);
      break;
    }
    case kUpcE: {
      // The check digit belongs to the expanded 11-digit number and is carried only by the parity.
      // 123456 has check digit 5, hence EOOEEO and the text 01234565.
      int check = UpcCheckDigit(ExpandUpcE(main));
      const char* parity = kUpcEParity[check];
      row.Bits("101", BarKind::kGuard);
      for (int i = 0; i < 6; ++i) row.Bits(Digit(main[i], parity[i]));
      row.Bits("010101", BarKind::kGuard);
      number.insert(number.begin(), '0');
      number += static_cast<char>('0' + check);
      break;
    }
    default: return EncodeResult::kIncorrectData;
  }
  out.text = number;
  if (!supplement.empty()) AddSupplement(supplement, row, out);
  return EncodeResult::kOk;
}

}  // namespace detail
}  // namespace kartello::barcode
