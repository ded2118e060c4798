/*
 * Checks how data becomes a row of bars and spaces, from single check digits up to whole symbols,
 * without drawing anything. Encode validates the data, fills an Encoding with the encoded text,
 * any supplement and the elements, and returns a result code. A failure must leave text and
 * elements empty even if the Encoding held something before. Widths are counted in modules, and
 * Modules gives the width of the whole row.
 */
#include "barcodes/Symbology.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace kartello::barcode {
namespace {

// Uses EXPECT because a gtest ASSERT cannot be used in a function that returns a value. After a
// failure the caller therefore goes on with whatever Encode left in e, and must check sizes before
// indexing.
Encoding MustEncode(int code, std::string_view data, EncodeOptions options = {}) {
  Encoding e;
  EXPECT_EQ(Encode(code, data, options, e), EncodeResult::kOk) << code << " " << data;
  return e;
}

int BarCount(const Encoding& e) {
  int n = 0;
  for (const Element& el : e.elements) n += el.bar;
  return n;
}

TEST(Symbology, CheckDigits) {
  EXPECT_EQ(UpcCheckDigit("10000000000"), 7);
  EXPECT_EQ(UpcCheckDigit("00000000000"), 0);
  // The first, third, fifth digit and so on weigh 3: 3 x (0+6+0+2+1+5) = 42, the others add
  // 3+0+0+9+4 = 16, and 58 needs 2 to reach 60.
  EXPECT_EQ(UpcCheckDigit("03600029145"), 2);
  // The weights start with 1 here, the reverse of UPC-A: a 1 in first place needs 9, a 1 in second
  // place counts 3 and needs 7.
  EXPECT_EQ(Ean13CheckDigit("100000000000"), 9);
  EXPECT_EQ(Ean13CheckDigit("010000000000"), 7);
  EXPECT_EQ(Ean13CheckDigit("400638133393"), 1);
  EXPECT_EQ(Ean8CheckDigit("1000000"), 7);
  EXPECT_EQ(Ean8CheckDigit("9638507"), 4);
  // No weights: 1+2+3+4+5 = 15 needs 5 to reach 20.
  EXPECT_EQ(PostNetCheckDigit("12345"), 5);
  // The last digit weighs 3 and the weights alternate towards the left: 9 + 2 + 3 = 14 needs 6.
  // Counting from the right means that a leading zero added for padding cannot change the digit.
  EXPECT_EQ(Interleaved2of5CheckDigit("123"), 6);
  EXPECT_EQ(Code39CheckValue("ABC"), 33);
  EXPECT_EQ(Code39Character(35), 'Z');
  EXPECT_EQ(Code39Character(Code39CheckValue("Z Z")), 'M');  // 35 + 38 + 35 = 108, mod 43 = 22
  // The character codes are summed, start and stop letters included. Here 65 + 49 + 66 = 180, and
  // the outer % 10 turns the resulting 10 into 0.
  EXPECT_EQ(CodabarCheckDigit("A1B"), (10 - (65 + 49 + 66) % 10) % 10);
  // Weights fall from 10 to 2 and the total must divide by 11. The first sum is 130, so 2 makes
  // 132; the second is 199 and needs 10, which is written X.
  EXPECT_EQ(IsbnTextCheckCharacter("030640615"), '2');  // 0-306-40615-2
  EXPECT_EQ(IsbnTextCheckCharacter("080442957"), 'X');  // 0-8044-2957-X
}

TEST(Symbology, UpcEExpansion) {
  // The last digit chooses where the zeros go. For 0 to 2 it follows the first two digits, then
  // come four zeros and the other three: 123451 gives 0 12 1 0000 345. For 3 and 4 the first three
  // or four digits are followed by five zeros, and from 5 up the first five by four zeros and the
  // last digit itself.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"123450", "01200000345"}, {"123451", "01210000345"}, {"123452", "01220000345"},
      {"123453", "01230000045"}, {"123454", "01234000005"}, {"123455", "01234500005"},
      {"654329", "06543200009"},
  };
  for (const auto& [e, a] : cases) EXPECT_EQ(ExpandUpcE(e), a) << e;
}

// What each symbology accepts, and the string it then encodes.
TEST(Symbology, ValidationAndEncodedText) {
  // For a failing row, text is the empty string that Encode must leave behind.
  struct Case {
    int code;
    std::string data;
    bool check;
    EncodeResult result;
    std::string text;
  };
  using R = EncodeResult;
  // Lengths matter as much as characters. The EAN and UPC codes take their digits without the
  // check digit, optionally followed by a supplement of two or five, so one digit too many is an
  // error. The supplement does not appear in text. Interleaved 2 of 5 needs an even count and gets
  // a leading zero if necessary: 1234 with its check digit 8 has five digits and becomes 012348.
  const std::vector<Case> cases = {
      {kPostNet, "12345", true, R::kOk, "123455"},
      {kPostNet, "123456789", true, R::kOk, "1234567895"},
      {kPostNet, "12345678901", false, R::kOk, "123456789014"},  // always a check digit
      {kPostNet, "1234", true, R::kIncorrectData, ""},
      {kPostNet, "1234567890", true, R::kIncorrectData, ""},
      {kPostNet, "1234a", true, R::kIncorrectData, ""},
      {kInterleaved2of5, "123", true, R::kOk, "1236"},
      {kInterleaved2of5, "123", false, R::kOk, "0123"},
      {kInterleaved2of5, "1234", true, R::kOk, "012348"},
      {kInterleaved2of5, "12 3", true, R::kIncorrectData, ""},
      {kInterleaved2of5, "", false, R::kIncorrectData, ""},
      {kCode39, "abc", false, R::kOk, "*ABC*"},
      {kCode39, "abc", true, R::kOk, "*ABCX*"},
      {kCode39, "A+B", false, R::kOk, "*A+B*"},
      {kCode39, "ZZZZ", true, R::kOk, "*ZZZZB*"},  // 4 x 35 mod 43 = 11
      {kCode39, "A!B", true, R::kIncorrectData, ""},  // no pattern for '!'
      {kCode39, "A*B", true, R::kIncorrectData, ""},
      {kCode39, "[Counter]", true, R::kCounterBased, ""},
      {kCode39, "\xE9", true, R::kIncorrectData, ""},
      {kCode128, "Hello", true, R::kOk, "Hello"},
      {kCode128, "", true, R::kIncorrectData, ""},
      {kCode128, "[Counter]", true, R::kCounterBased, ""},
      {kCode128, "a\tb", true, R::kIncorrectData, ""},        // no control characters in set B
      {kCode128, "\x85" "A\tB", true, R::kOk, "\x85" "A\tB"},  // ... but in set A
      {kCode128, "\x85" "AaB", true, R::kIncorrectData, ""},       // which has no lower case
      {kCode128, "\x87" "a", true, R::kIncorrectData, ""},
      {kCode128, "AB\x89" "12", true, R::kOk, "AB\x89" "12"},    // a start byte switches the set
      {kCode128, "\x89" "123", true, R::kIncorrectData, ""},
      {kCode128, "\x83" "1234", true, R::kOk, "\x83" "1234"},
      {kCode128, "\x83" "123", true, R::kIncorrectData, ""},  // set C needs digit pairs
      {kCode128, "\x83" "12ab", true, R::kIncorrectData, ""},
      {kCode128, "\x8A", true, R::kIncorrectData, ""},  // 138 is past the special symbols
      {kUpcA, "10000000000", true, R::kOk, "100000000007"},
      {kUpcA, "00000000000", true, R::kOk, "000000000000"},
      {kUpcA, "1234567890112", true, R::kOk, "123456789012"},
      {kUpcA, "123456789012", true, R::kIncorrectData, ""},  // a typed check digit
      {kUpcA, "1234567890", true, R::kIncorrectData, ""},
      {kUpcA, "12345678901234", true, R::kIncorrectData, ""},
      {kUpcA, "1234567890A", true, R::kIncorrectData, ""},
      {kUpcE, "123456", true, R::kOk, "01234565"},
      {kUpcE, "12345612345", true, R::kOk, "01234565"},
      {kUpcE, "1234567", true, R::kIncorrectData, ""},
      {kEan13, "100000000000", true, R::kOk, "1000000000009"},
      {kEan13, "010000000000", true, R::kOk, "0100000000007"},
      {kEan13, "12345678901", true, R::kIncorrectData, ""},
      {kEan13, "1234567890123", true, R::kIncorrectData, ""},
      {kEan8, "1000000", true, R::kOk, "10000007"},
      {kEan8, "100000012", true, R::kOk, "10000007"},
      {kEan8, "10000001", true, R::kIncorrectData, ""},
      {kIssn, "123456701", true, R::kOk, "9771234567010"},
      {kIssn, "12345670", true, R::kIncorrectData, ""},
      {kCodabar, "A40156B", true, R::kOk, "A40156" + std::to_string(CodabarCheckDigit("A40156B")) + "B"},
      {kCodabar, "a40156b", false, R::kOk, "A40156B"},
      {kCodabar, "1234", true, R::kIncorrectData, ""},  // no start and stop letters
      {kCodabar, "A1234", true, R::kIncorrectData, ""},
      {kCodabar, "1234B", true, R::kIncorrectData, ""},
      {kCodabar, "A12C34B", true, R::kIncorrectData, ""},  // a stop inside
      {kCodabar, "A", true, R::kIncorrectData, ""},
      {kCodabar, "AB", false, R::kOk, "AB"},
      {kCodabar, "A12E", true, R::kIncorrectData, ""},
      {kCodabar, "", true, R::kIncorrectData, ""},
      {0, "123", true, R::kUnknownSymbology, ""},
      {16, "123", true, R::kUnknownSymbology, ""},
  };
  for (const auto& c : cases) {
    EncodeOptions options;
    options.addCheckSymbol = c.check;
    Encoding e;
    // Shows that Encode replaces or clears what an earlier call left, on failure as well as
    // success.
    e.text = "stale";
    EXPECT_EQ(Encode(c.code, c.data, options, e), c.result) << c.code << " " << c.data;
    EXPECT_EQ(e.text, c.text) << c.code << " " << c.data;
    // A caller that ignored the result would find no bars to draw, not half a symbol.
    if (c.result != R::kOk) {
      EXPECT_TRUE(e.elements.empty());
    }
  }
}

TEST(Symbology, IsbnPrefix) {
  EncodeOptions options;
  // Only the value 2 selects 979; 0, 1 and the out-of-range 7 give 978.
  for (auto [prefix, first] : {std::pair{0, "978"}, {1, "978"}, {2, "979"}, {7, "978"}}) {
    options.isbnPrefix = prefix;
    Encoding e = MustEncode(kIsbn, "030640615", options);
    EXPECT_EQ(e.text.substr(0, 3), first) << prefix;
    EXPECT_EQ(e.text, std::string(first) + "030640615" +
                          static_cast<char>('0' + Ean13CheckDigit(std::string(first) + "030640615")));
  }
  // The ISBN setting is still 2 but has no effect on ISSN, which keeps its own prefix.
  options.isbnPrefix = 2;
  EXPECT_EQ(MustEncode(kIssn, "123456701", options).text.substr(0, 3), "977");
  Encoding e;
  // Ten digits are nine plus one, so a typed ISBN check digit is refused. Eleven are nine plus a
  // two-digit supplement.
  EXPECT_EQ(Encode(kIsbn, "0306406152", options, e), EncodeResult::kIncorrectData);
  EXPECT_EQ(MustEncode(kIsbn, "03064061512", options).supplement, "12");
}

// Rows always alternate from a bar, and their widths follow the symbology's
// size rule.
TEST(Symbology, RowShapeAndWidth) {
  struct Case {
    int code;
    std::string data;
    bool check;
    double modules;
  };
  // A supplement widens the row by a gap of 10 modules plus 20 for two digits or 47 for five. A
  // Code 128 row begins in set B, so a leading byte that asks for another set costs a symbol:
  // "\x83" "123456" is start, switch, three pairs and check, 6 symbols, and (6 + 1) x 11 + 2 = 79
  // modules. A leading "\x88" asks for set B, which is already in force, and adds nothing.
  const std::vector<Case> cases = {
      {kUpcA, "12345678901", true, 95},
      {kUpcA, "1234567890112", true, 95 + 30},
      {kUpcA, "1234567890112345", true, 95 + 57},
      {kEan13, "123456789012", true, 95},
      {kEan13, "12345678901212345", true, 95 + 57},
      {kEan8, "1234567", true, 67},
      {kEan8, "123456712", true, 67 + 30},
      {kUpcE, "123456", true, 51},
      {kUpcE, "12345612345", true, 51 + 57},
      {kIsbn, "030640615", true, 95},
      // Code 39: (k - 1) gaps + 12 modules a character, k with start/stop.
      {kCode39, "ABC", false, 4 + 5 * 12},
      {kCode39, "ABC", true, 5 + 6 * 12},
      // Code 128: ((symbols + 1) x 11 + 2) modules, start and check counted.
      {kCode128, "Hello", true, (7 + 1) * 11 + 2},
      {kCode128, "Hello", false, (6 + 1) * 11 + 2},
      {kCode128, "\x83" "123456", true, (6 + 1) * 11 + 2},
      // Interleaved 2 of 5: 9 x (digits + 1) modules.
      {kInterleaved2of5, "123", true, 9 * 5},
      {kInterleaved2of5, "1234", true, 9 * 7},
      // PostNet: one module a bar and a space.
      {kPostNet, "12345", true, 2 * 32 - 1},
      // Codabar: the summed elements, 11 modules for two wide elements, 13
      // for three, and one space between characters.
      {kCodabar, "A1B", false, 13 + 1 + 11 + 1 + 13},
      {kCodabar, "A0123B", false, 13 + 1 + 4 * 12 + 13},
      {kCodabar, "D::D", false, 14 * 4 - 1},
      // Start bytes in the data: the Code A/B/C symbol when the set changes,
      // nothing when it does not.
      {kCode128, "AB\x89" "1234", true, (7 + 1) * 11 + 2},
      {kCode128, "\x89" "12\x89" "34", true, (5 + 1) * 11 + 2},
      {kCode128, "\x88" "AB", true, (4 + 1) * 11 + 2},
      {kCode128, "\x87" "A\x88" "b", true, (6 + 1) * 11 + 2},
  };
  for (const auto& c : cases) {
    EncodeOptions options;
    options.addCheckSymbol = c.check;
    Encoding e = MustEncode(c.code, c.data, options);
    EXPECT_DOUBLE_EQ(e.Modules(), c.modules) << c.code << " " << c.data;
    ASSERT_FALSE(e.elements.empty());
    for (std::size_t i = 0; i < e.elements.size(); ++i)
      EXPECT_EQ(e.elements[i].bar, i % 2 == 0) << c.code << " " << c.data << " element " << i;
    // A row has an odd number of elements: it must not end in a space, which would widen the
    // measured symbol.
    EXPECT_TRUE(e.elements.back().bar) << c.code << " " << c.data;
  }
}

TEST(Symbology, Code39CharacterGap) {
  for (int choice = 1; choice <= 5; ++choice) {
    EncodeOptions options;
    options.addCheckSymbol = false;
    options.charGap = choice;
    Encoding e = MustEncode(kCode39, "AB", options);
    // Choices 1 to 5 give gaps of 1, 1.5, 2, 2.5 and 3 modules. "*AB*" has four characters and so
    // three gaps.
    double gap = 1 + (choice - 1) / 2.0;
    EXPECT_DOUBLE_EQ(e.Modules(), 3 * gap + 4 * 12) << choice;
    // The gap after the start character is not ink-adjusted.
    ASSERT_GT(e.elements.size(), 9u);
    // A character has nine elements, five bars and four spaces, so index 9 is the first gap.
    EXPECT_FALSE(e.elements[9].inkAdjusted);
    EXPECT_DOUBLE_EQ(e.elements[9].modules, gap);
  }
}

TEST(Symbology, PostNetBars) {
  Encoding e = MustEncode(kPostNet, "12345");
  // Two frame bars and five for each of six digits, the check digit included: 2 + 6 x 5 = 32.
  ASSERT_EQ(BarCount(e), 32);
  std::string heights;
  for (const Element& el : e.elements)
    if (el.bar) heights += el.kind == BarKind::kHalf ? '.' : '|';
  // Frame bar, 1 2 3 4 5, check 5, frame bar.
  EXPECT_EQ(heights, "|" "...||" "..|.|" "..||." ".|..|" ".|.|." ".|.|." "|");
}

TEST(Symbology, EanGuardsKeepFullHeight) {
  Encoding e = MustEncode(kUpcA, "12345678901");
  int guards = 0;
  for (const Element& el : e.elements) guards += el.kind == BarKind::kGuard;
  // The other 24 of the 30 bars belong to the twelve digits, two each, and must not be marked as
  // guards.
  EXPECT_EQ(guards, 6);  // two bars in each of the three guards
  EXPECT_EQ(e.elements.front().kind, BarKind::kGuard);
  EXPECT_EQ(e.elements.back().kind, BarKind::kGuard);
  EXPECT_EQ(BarCount(e), 30);
}

TEST(Symbology, FimBars) {
  // Edges are the left edges of the bars, measured from the start of the row.
  struct Case {
    int code;
    std::vector<int> edges;
  };
  // The last bar starts at 150 and is 9 wide, which gives the total of 159. A module is 1/300 inch
  // here, as 159 / 300 = 0.53.
  const std::vector<Case> cases = {{kFimA, {0, 19, 75, 131, 150}},
                                   {kFimB, {0, 38, 56, 94, 112, 150}},
                                   {kFimC, {0, 19, 56, 94, 131, 150}}};
  for (const auto& c : cases) {
    Encoding e = MustEncode(c.code, "ignored data");
    std::vector<int> edges;
    double x = 0;
    for (const Element& el : e.elements) {
      if (el.bar) {
        edges.push_back(static_cast<int>(x));
        EXPECT_EQ(el.modules, 9);
      }
      x += el.modules;
    }
    EXPECT_EQ(edges, c.edges);
    EXPECT_EQ(x, 159);  // 0.53 inch
  }
  Encoding e;
  // These two kinds do not depend on the data, so neither an empty string nor the counter marker
  // makes them fail.
  EXPECT_EQ(Encode(kHorBars, "", {}, e), EncodeResult::kOk);
  EXPECT_EQ(Encode(kFimA, "[Counter]", {}, e), EncodeResult::kOk);
}

// The number of bars follows round((height / t + 1) / 2), with halves rounded up: a height of 0
// still gives one bar, and 1.5 t gives round(1.25) = 1. At -3 t the result is -1, which yields no
// bars.
TEST(Symbology, HorBarTops) {
  const double t = 1.0 / 14;
  EXPECT_EQ(HorBarTops(0, t).size(), 1u);  // round(0.5) = 1
  EXPECT_EQ(HorBarTops(t, t), std::vector<double>{0.0});
  EXPECT_EQ(HorBarTops(1.5 * t, t), std::vector<double>{0.0});  // a single bar at the top
  EXPECT_TRUE(HorBarTops(-3 * t, t).empty());
  std::vector<double> tops = HorBarTops(1.0, t);  // n = round(7.5) = 8
  ASSERT_EQ(tops.size(), 8u);
  EXPECT_DOUBLE_EQ(tops.front(), 0);
  // The last bar ends exactly at the bottom of the height, so its top is one thickness above it.
  EXPECT_DOUBLE_EQ(tops.back(), 1.0 - t);
  // An infinite height must give an empty list; a bar count taken from it would have no bound.
  EXPECT_TRUE(HorBarTops(std::numeric_limits<double>::infinity(), t).empty());
}

TEST(Symbology, NamesAndPlaceholders) {
  EXPECT_EQ(PlaceholderText(kUpcE, "12"), "UPC-E Incorrect Data");
  EXPECT_EQ(PlaceholderText(kCode39, "[Counter]"), "Code39 Counter Based");
  EXPECT_EQ(PlaceholderText(kPostNet, ""), "Postnet Incorrect Data");
  // FIM codes and unknown numbers contribute no name, so the reason stands alone.
  EXPECT_EQ(PlaceholderText(kFimA, "x"), "Incorrect Data");
  EXPECT_EQ(PlaceholderText(99, "x"), "Incorrect Data");
  // The trailing blank is part of the name, and PlaceholderText relies on it to separate name and
  // reason. BarcodeListEntry returns its name without one.
  EXPECT_EQ(BarcodeName(kIssn), "ISSN ");
  EXPECT_EQ(BarcodeName(kCodabar), "Codabar ");
  EXPECT_EQ(BarcodeListEntry(kInterleaved2of5), "InterLeaved2of5");

  // Accepts a number from 1 to 15 or a name, regardless of case and blanks; anything else gives 0,
  // which Encode reports as an unknown symbology.
  const std::vector<std::pair<std::string, int>> parse = {
      {"9", kUpcA},          {"15", kCodabar},  {"upca", kUpcA},    {"UPC A", kUpcA},
      {" ean 13 ", kEan13},  {"fim c", kFimC},  {"codebar", kCodabar}, {"0", 0},
      {"16", 0},             {"", 0},           {"code 93", 0},     {"999", 0},
  };
  for (const auto& [text, code] : parse) EXPECT_EQ(ParseSymbology(text), code) << text;
}

}  // namespace
}  // namespace kartello::barcode
