// The encoding stage against zint's module dumps. zint is a Debian package
// installed for the tests; without it these tests are skipped.
#include "barcodes/Symbology.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace kartello::barcode {
namespace {

bool HaveZint() {
  // The static makes the command run once per process, however many tests ask.
  static const bool have = std::system("zint --version > /dev/null 2>&1") == 0;
  return have;
}

// zint's --dump: one line per row, each row as hex digits (4 modules each,
// the last padded with 0), groups separated by blanks. Returns the rows as
// '0'/'1' strings.
std::vector<std::string> ZintRows(const std::string& args, const std::string& data) {
  // The data passes through a shell, so it is put in single quotes. A quote inside closes the
  // string, adds an escaped quote and opens it again: a'b becomes 'a'\''b'. The Code 128 loop
  // needs this, since its characters include 39.
  std::string quoted = "'";
  for (char c : data) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  quoted += "'";
  // Error output is merged into the pipe, so that a complaint from zint reaches the parser and
  // shows up in the failed test.
  std::string command = "zint " + args + " --dump -d " + quoted + " 2>&1";
  std::vector<std::string> rows;
  FILE* pipe = popen(command.c_str(), "r");
  // No rows makes the caller's check of the row count fail, so a pipe that cannot be opened is not
  // taken for a match.
  if (!pipe) return rows;
  std::string line;
  int c;
  while (true) {
    c = fgetc(pipe);
    // The end of the output also closes a row, in case the last line has no newline. Empty lines
    // are dropped and do not count as rows.
    if (c == '\n' || c == EOF) {
      if (!line.empty()) rows.push_back(line);
      line.clear();
      if (c == EOF) break;
      continue;
    }
    if (c == ' ') continue;
    // Only digits and capital A to F count as a dump; any other character is treated as the start
    // of a message.
    int v = std::isdigit(c) ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
    if (v < 0) {
      rows.push_back("zint said: " + command);  // an error message, not a dump
      break;
    }
    // The highest bit is the leftmost module, so A becomes 1010.
    for (int bit = 3; bit >= 0; --bit) line += ((v >> bit) & 1) ? '1' : '0';
  }
  pclose(pipe);
  return rows;
}

// Our row as modules, padded like zint's.
std::string Bits(const Encoding& e, bool onlyFullBars = false) {
  std::string bits;
  for (const Element& el : e.elements) {
    // The cast drops any fraction; the check after it makes sure that there was none, as a half
    // module has no place in a string of bits.
    int n = static_cast<int>(el.modules);
    EXPECT_EQ(n, el.modules) << "fractional module";
    // With onlyFullBars a half bar is written as a space of the same width, so later bars keep
    // their columns.
    char mark = el.bar && !(onlyFullBars && el.kind == BarKind::kHalf) ? '1' : '0';
    bits.append(n, mark);
  }
  while (bits.size() % 4) bits += '0';
  return bits;
}

struct Case {
  std::string data;
  bool check;
};

// A failed ASSERT returns from this function only. The remaining cases are skipped, but the
// calling test goes on with its next call.
void Compare(int code, const std::string& zintArgs, const std::vector<Case>& cases,
             const std::string& zintSuffix = "") {
  for (const auto& c : cases) {
    EncodeOptions options;
    options.addCheckSymbol = c.check;
    Encoding e;
    ASSERT_EQ(Encode(code, c.data, options, e), EncodeResult::kOk) << c.data;
    std::vector<std::string> rows = ZintRows(zintArgs, c.data);
    ASSERT_EQ(rows.size(), 1u) << c.data << (rows.empty() ? "" : rows.back());
    EXPECT_EQ(Bits(e), rows[0]) << c.data;
  }
}

TEST(ZintCompare, Code39) {
  if (!HaveZint()) GTEST_SKIP() << "zint is not installed";
  std::vector<Case> cases;
  for (const char* d : {"ABC", "0123456789", "KLMNOPQRSTUVWXYZ", "-. $/+%", "CODE 39", "A", "ZZ9"}) {
    cases.push_back({d, false});
  }
  Compare(kCode39, "-b 8", cases);
  // The same data goes through again with a check symbol on both sides; --vers=1 is the matching
  // zint option. The character gap keeps its default of one module, as a fractional gap would fail
  // in Bits.
  for (auto& c : cases) c.check = true;
  Compare(kCode39, "-b 8 --vers=1", cases);
}

TEST(ZintCompare, Interleaved2of5) {
  if (!HaveZint()) GTEST_SKIP() << "zint is not installed";
  std::vector<Case> plain, checked;
  // Odd and even lengths are both present, so the leading zero is tested with and without a check
  // digit.
  for (const char* d : {"123", "1234", "0", "00", "9876543210", "13579", "24680135792468"}) {
    plain.push_back({d, false});
    checked.push_back({d, true});
  }
  Compare(kInterleaved2of5, "-b 3", plain);
  Compare(kInterleaved2of5, "-b 3 --vers=1", checked);
}

TEST(ZintCompare, Code128SetB) {
  if (!HaveZint()) GTEST_SKIP() << "zint is not installed";
  std::vector<Case> cases;
  for (const char* d : {"Hello World", "AB12", "1234567890", "a", " !\"#$%&()*+,-./", "0123456789:;<=>?@",
                        "ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`", "abcdefghijklmnopqrstuvwxyz{|}~", "[Count]"})
    cases.push_back({d, true});
  // Every check value: data whose check symbols run through 0..102.
  for (int i = 0; i < 103; ++i) cases.push_back({std::string(1, static_cast<char>(32 + i % 95)) + "x" +
                                                     std::string(1, static_cast<char>(32 + (i * 7) % 95)), true});
  // None of the data holds a start byte, so each row stays in set B. The remainder by 95 keeps the
  // generated characters within 32..126, which that set can encode.
  Compare(kCode128, "-b 60", cases);
}

TEST(ZintCompare, EanUpcWithSupplements) {
  if (!HaveZint()) GTEST_SKIP() << "zint is not installed";
  // --addongap=10: our supplement follows 5 x (bar + space) after the symbol.
  struct Table {
    // The main length is the number of digits before the supplement, without the check digit.
    int code;
    const char* args;
    std::size_t mainLength;
    std::vector<std::string> data;
  };
  const std::vector<Table> tables = {
      {kUpcA, "-b 34 --addongap=10", 11,
       {"12345678901", "00000000000", "10000000000", "03600029145", "1234567890112", "9999999999905",
        "1234567890152495", "0360002914590000", "7501031311399999"}},
      {kUpcE, "-b 37 --addongap=10", 6,
       {"123456", "123450", "123451", "123452", "123453", "123454", "000000", "999999", "65432112",
        "65432199", "12345652495", "00000000001"}},
      {kEan13, "-b 13 --addongap=10", 12,
       {"400638133393", "123456789012", "000000000000", "999999999999", "501234567890",
        "71234567890123", "97803064061512", "97803064061500", "97803064061599", "978030640615" "52495",
        "978030640615" "00000", "978030640615" "12345", "978030640615" "90000"}},
      {kEan8, "-b 13 --addongap=10", 7,
       {"9638507", "0000000", "1234567", "963850712", "963850799", "123456712345", "000000024680"}},
  };
  for (const auto& t : tables) {
    for (const auto& d : t.data) {
      Encoding e;
      ASSERT_EQ(Encode(t.code, d, {}, e), EncodeResult::kOk) << d;
      // zint wants a plus sign before the supplement, while Encode tells the two apart by length:
      // 1234567890112 with a main length of 11 becomes 12345678901+12.
      std::string zintData = d.substr(0, t.mainLength);
      if (d.size() > t.mainLength) zintData += "+" + d.substr(t.mainLength);
      std::vector<std::string> rows = ZintRows(t.args, zintData);
      ASSERT_EQ(rows.size(), 1u) << d << (rows.empty() ? "" : rows.back());
      EXPECT_EQ(Bits(e), rows[0]) << t.code << " " << d;
    }
  }
}

TEST(ZintCompare, PostNet) {
  if (!HaveZint()) GTEST_SKIP() << "zint is not installed";
  for (const char* d : {"12345", "00000", "99999", "123456789", "55555", "12345678901", "98765432109"}) {
    Encoding e;
    ASSERT_EQ(Encode(kPostNet, d, {}, e), EncodeResult::kOk) << d;
    // Row 0 holds the tops of the full bars, row 1 every bar.
    std::vector<std::string> rows = ZintRows("-b 40", d);
    // Bars of two heights take two rows, where the other symbologies compared here give one.
    ASSERT_EQ(rows.size(), 2u) << d;
    // Comparing both rows checks the heights as well as the positions: a half bar wrongly made
    // full would pass the second comparison but fail this one.
    EXPECT_EQ(Bits(e, true), rows[0]) << d;
    EXPECT_EQ(Bits(e), rows[1]) << d;
  }
}

}  // namespace
}  // namespace kartello::barcode
