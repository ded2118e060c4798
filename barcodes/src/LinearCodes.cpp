// PostNet, FIM, Interleaved 2 of 5, Code 39, Code 128 and Codabar.
#include <algorithm>
#include <cstring>
#include <span>
#include <string>

#include "Rows.h"

namespace kartello::barcode {
namespace {

// Full bars of each digit's five (two of five).
constexpr const char* kPostNetBars[10] = {"11000", "00011", "00101", "00110", "01001",
                                      "01010", "01100", "10001", "10010", "10100"};
// Wide elements of each digit (two of five), for Interleaved 2 of 5.
constexpr const char* kTwoOfFive[10] = {"00110", "10001", "01001", "11000", "00101",
                                        "10100", "01100", "00011", "10010", "01010"};

// Code 39 characters in the order of their check values, then the start/stop.
constexpr char kCode39Chars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";
// Wide elements (bar, space, bar, ...) of each character above.
constexpr const char* kCode39Widths[44] = {
    "000110100", "100100001", "001100001", "101100000", "000110001", "100110000", "001110000",
    "000100101", "100100100", "001100100", "100001001", "001001001", "101001000", "000011001",
    "100011000", "001011000", "000001101", "100001100", "001001100", "000011100", "100000011",
    "001000011", "101000010", "000010011", "100010010", "001010010", "000000111", "100000110",
    "001000110", "000010110", "110000001", "011000001", "111000000", "010010001", "110010000",
    "011010000", "010000101", "110000100", "011000100", "010101000", "010100010", "010001010",
    "000101010", "010010100"};
// Also the number of characters that have a check value, 0 to 42, so it serves as the upper bound
// there.
constexpr int kCode39Star = 43;

// Code 128 module widths of the symbols 0..105; 106 is the stop with its final bar.
constexpr const char* kCode128Widths[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};
// Switch symbols, pushed when the data changes the character set.
constexpr int kCodeC = 99;
constexpr int kCodeB = 100;
constexpr int kCodeA = 101;
constexpr int kStartB = 104;
constexpr int kStop = 106;

constexpr char kCodabarChars[] = "0123456789-$:/.+ABCD";
// Wide elements (bar, space, bar, ...) of each character above.
constexpr const char* kCodabarWidths[20] = {
    "0000011", "0000110", "0001001", "1100000", "0010010", "1000010", "0100001",
    "0100100", "0110000", "1001000", "0001100", "0011000", "1000101", "1010001",
    "1010100", "0010101", "0011010", "0101001", "0001011", "0001110"};

// The NUL test is needed because strchr would find the string's terminator and return an index
// past the table. '*' is found and yields 43, so callers must exclude it themselves where it is
// not allowed.
int Code39Index(char c) {
  const char* p = c ? std::strchr(kCode39Chars, c) : nullptr;
  return p ? static_cast<int>(p - kCode39Chars) : -1;
}

// Plain ASCII folding that ignores the locale; other bytes come back unchanged.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

}  // namespace

// Brings the digit sum up to a multiple of ten: 12345 sums to 15 and gives 5. Expects digits only.
int PostNetCheckDigit(std::string_view digits) {
  int sum = 0;
  for (char c : digits) sum += c - '0';
  return (10 - sum % 10) % 10;
}

// Weights run from the right, starting with 3, so a zero put in front later does not alter the
// result. 12345 gives 15 + 4 + 9 + 2 + 3 = 33 and check digit 7.
int Interleaved2of5CheckDigit(std::string_view digits) {
  int sum = 0;
  int weight = 3;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    sum += (*it - '0') * weight;
    weight = weight == 3 ? 1 : 3;
  }
  return (10 - sum % 10) % 10;
}

// Sums table positions modulo 43, skipping '*' and unknown characters. CODE39 gives 12 + 24 + 13 +
// 14 + 3 + 9 = 75, remainder 32, which is W.
int Code39CheckValue(std::string_view data) {
  int sum = 0;
  for (char c : data) {
    int value = Code39Index(c);
    if (value >= 0 && value < kCode39Star) sum += value;
  }
  return sum % 43;
}

char Code39Character(int value) { return value >= 0 && value < 43 ? kCode39Chars[value] : '?'; }

// Adds the character codes themselves, start and stop letters included, not positions in the
// Codabar table. A40156B sums to 387 and gives 3.
int CodabarCheckDigit(std::string_view data) {
  int sum = 0;
  for (char c : data) sum += static_cast<unsigned char>(c);
  return (10 - sum % 10) % 10;
}

namespace detail {

EncodeResult EncodePostNet(std::string_view data, Encoding& out) {
  if (!AllDigits(data) || (data.size() != 5 && data.size() != 9 && data.size() != 11))
    return EncodeResult::kIncorrectData;
  out.text = std::string(data) + static_cast<char>('0' + PostNetCheckDigit(data));
  Row row(out.elements);
  // A full frame bar opens the row and another closes it, around five bars for each digit and the
  // check digit.
  row.Add(true, 1);
  for (char digit : out.text) {
    for (char c : std::string_view(kPostNetBars[digit - '0'])) {
      // The space before each bar is essential: Row merges neighbouring bars, which would lose the
      // full and half heights.
      row.Add(false, 1);
      row.Add(true, 1, c == '1' ? BarKind::kNormal : BarKind::kHalf);
    }
  }
  row.Add(false, 1);
  row.Add(true, 1);
  return EncodeResult::kOk;
}

EncodeResult EncodeFim(int code, Encoding& out) {
  // Left edges in 1/300 inch; every bar is 9/300 (0.03 inch) wide.
  static constexpr int kA[] = {0, 19, 75, 131, 150};
  static constexpr int kB[] = {0, 38, 56, 94, 112, 150};
  static constexpr int kC[] = {0, 19, 56, 94, 131, 150};
  // Any code other than the first two selects the third pattern, so the caller must pass one of
  // the three FIM codes.
  std::span<const int> edges = code == kFimA ? std::span<const int>(kA)
                               : code == kFimB ? std::span<const int>(kB)
                                               : std::span<const int>(kC);
  Row row(out.elements);
  for (std::size_t i = 0; i < edges.size(); ++i) {
    // Edges are left to left, so the bar's own 9 units come off: from 0 to 19 leaves a space of
    // 10.
    if (i > 0) row.Add(false, edges[i] - edges[i - 1] - 9, BarKind::kNormal, false);
    row.Add(true, 9, BarKind::kNormal, false);
  }
  return EncodeResult::kOk;
}

EncodeResult EncodeInterleaved(std::string_view data, const EncodeOptions& options, Encoding& out) {
  if (data.empty() || !AllDigits(data)) return EncodeResult::kIncorrectData;
  std::string digits(data);
  if (options.addCheckSymbol) digits += static_cast<char>('0' + Interleaved2of5CheckDigit(data));
  // Digits are encoded in pairs, so an odd count gets a leading zero, after the check digit is
  // known. 42 gets check digit 0, becomes 420 and then 0420.
  if (digits.size() % 2) digits.insert(digits.begin(), '0');
  out.text = digits;
  Row row(out.elements);
  // The start ends in a space, so the first pair can begin with a bar.
  row.Widths("1111");
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const char* bars = kTwoOfFive[digits[i] - '0'];
    const char* spaces = kTwoOfFive[digits[i + 1] - '0'];
    // The first digit of the pair sets the widths of the bars and the second those of the spaces
    // between them, both three modules when wide.
    for (int k = 0; k < 5; ++k) {
      row.Add(true, bars[k] == '1' ? 3 : 1);
      row.Add(false, spaces[k] == '1' ? 3 : 1);
    }
  }
  row.Widths("311");
  return EncodeResult::kOk;
}

EncodeResult EncodeCode39(std::string_view data, const EncodeOptions& options, Encoding& out) {
  if (data.empty()) return EncodeResult::kIncorrectData;
  std::string upper;
  for (char c : data) {
    c = Upper(c);
    // Only characters with a pattern and a check value; '*' is the start/stop.
    int index = Code39Index(c);
    if (index < 0 || index == kCode39Star) return EncodeResult::kIncorrectData;
    upper += c;
  }
  // Computed on the upper-cased text, since lower-case letters have no check value. abc becomes
  // ABC, sums to 33 and gets X.
  if (options.addCheckSymbol) upper += Code39Character(Code39CheckValue(upper));
  out.text = "*" + upper + "*";
  // A charGap of 1 gives one module, 3 gives two.
  double gap = 1 + (options.charGap - 1) / 2;
  Row row(out.elements);
  for (std::size_t i = 0; i < out.text.size(); ++i) {
    // Each pattern starts and ends with a bar, so without this gap the bars of adjacent characters
    // would merge.
    if (i > 0) row.Add(false, gap, BarKind::kNormal, false);
    row.WideNarrow(kCode39Widths[Code39Index(out.text[i])], 2);
  }
  return EncodeResult::kOk;
}

// Turns the data into symbol values while tracking the current set, then appends the check symbol
// and stop and writes the widths. The symbol starts in set B, and each data byte is interpreted in
// the set in force when it is reached.
EncodeResult EncodeCode128(std::string_view data, const EncodeOptions& options, Encoding& out) {
  if (data.empty()) return EncodeResult::kIncorrectData;
  enum Set { kSetA, kSetB, kSetC } set = kSetB;
  std::vector<int> values{kStartB};
  for (std::size_t i = 0; i < data.size(); ++i) {
    // Through unsigned char, since a plain char may be negative for the bytes above 127 tested
    // below.
    int c = static_cast<unsigned char>(data[i]);
    if (c >= 135 && c <= 137) {
      // A start symbol after the start makes the barcode unreadable: the
      // Start A/B/C characters switch the set with the Code A/B/C symbol of
      // the current set instead (nothing when already in that set).
      const Set to = c == 135 ? kSetA : c == 136 ? kSetB : kSetC;
      if (to != set) values.push_back(to == kSetA ? kCodeA : to == kSetB ? kCodeB : kCodeC);
      set = to;
      continue;
    }
    int value;
    if (c >= 128) {
      // Special symbols 96..102 carried in the data, some switching the set.
      if (c > 137) return EncodeResult::kIncorrectData;
      // Maps 128..134 to the values 96..102. Three of these also change the set, which must be
      // tracked here or the following characters would get values from the wrong set.
      value = c - 32;
      if (c == 131) set = kSetC;
      if (c == 132) set = kSetB;
      if (c == 133) set = kSetA;
    } else if (set == kSetC) {
      // Set C takes two digits per symbol, so a single digit left at the end is refused, not
      // encoded in another set.
      if (i + 1 >= data.size() || !AllDigits(data.substr(i, 2))) return EncodeResult::kIncorrectData;
      value = (c - '0') * 10 + (data[i + 1] - '0');
      ++i;
    } else if (set == kSetA) {
      // Set A has no lower-case letters.
      if (c >= 96) return EncodeResult::kIncorrectData;
      // Control characters 0..31 become 64..95, and 32..95 become 0..63.
      value = c < 32 ? c + 64 : c - 32;
    } else {
      // Set B has no symbols for control characters.
      if (c < 32) return EncodeResult::kIncorrectData;
      value = c - 32;
    }
    values.push_back(value);
  }
  if (options.addCheckSymbol) {
    // The start symbol counts once and each later symbol is multiplied by its position. For the
    // data A this is 104 + 33 x 1 = 137, and 137 modulo 103 is 34.
    long sum = values[0];
    for (std::size_t i = 1; i < values.size(); ++i) sum += static_cast<long>(values[i]) * static_cast<long>(i);
    out.checkValue = static_cast<int>(sum % 103);
    values.push_back(out.checkValue);
  }
  values.push_back(kStop);
  out.text = std::string(data);
  Row row(out.elements);
  // Symbols have six widths and so end in a space, which keeps the next one's bar separate; only
  // the stop has a seventh, its closing bar.
  for (int value : values) row.Widths(kCode128Widths[value]);
  return EncodeResult::kOk;
}

EncodeResult EncodeCodabar(std::string_view data, const EncodeOptions& options, Encoding& out) {
  if (data.empty()) return EncodeResult::kIncorrectData;
  std::string text;
  for (char c : data) {
    if (c >= 'a' && c <= 'd') c = Upper(c);
    // NUL is tested apart because strchr would match the terminator.
    if (!c || !std::strchr(kCodabarChars, c)) return EncodeResult::kIncorrectData;
    text += c;
  }
  // Scanners read a Codabar symbol only between its start and stop letters,
  // and a letter inside would end it early.
  auto letter = [](char c) { return c >= 'A' && c <= 'D'; };
  if (text.size() < 2 || !letter(text.front()) || !letter(text.back())) return EncodeResult::kIncorrectData;
  // The length test above guarantees both letters, so this range is valid, though empty for a text
  // of just two.
  if (std::any_of(text.begin() + 1, text.end() - 1, letter)) return EncodeResult::kIncorrectData;
  if (options.addCheckSymbol) {
    // Before a closing start/stop letter, so that the symbol still ends in one.
    char check = static_cast<char>('0' + CodabarCheckDigit(text));
    // Index of the closing letter; inserting there moves it back by one, so A40156B becomes
    // A401563B.
    std::size_t at = text.size() - 1;
    text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), check);
  }
  out.text = text;
  Row row(out.elements);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Keeps the closing bar of one character from merging with the opening bar of the next.
    if (i > 0) row.Add(false, 1);
    row.WideNarrow(kCodabarWidths[std::strchr(kCodabarChars, text[i]) - kCodabarChars], 3);
  }
  return EncodeResult::kOk;
}

}  // namespace detail
}  // namespace kartello::barcode
