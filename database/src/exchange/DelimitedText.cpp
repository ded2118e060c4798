// Delimited text lines. Quoted fields follow the common spreadsheet form, so
// that a comma or quote inside a field survives a round trip.
#include "database/Exchange.h"

namespace kartello::db {
namespace {

constexpr std::size_t kMaxFieldText = 255;
// Indexed by delimiter number. The comma appears twice because only kQuotedComma makes the split
// and join code below treat quotes specially.
constexpr char kDelimiterChars[kDelimiterCount] = {' ', ',', '\t', ':', ';', ','};

std::string Cleaned(std::string field) {
  // Cut first, then strip, so that a cut landing just after a space leaves no trailing blank.
  if (field.size() > kMaxFieldText) field.resize(kMaxFieldText);
  while (!field.empty() && field.back() == ' ') field.pop_back();
  return field;
}

}  // namespace

int GuessDelimiter(std::string_view start) {
  start = start.substr(0, 9999);
  int counts[5] = {};
  for (char c : start)
    for (int d = 0; d < 5; ++d)
      if (c == kDelimiterChars[d]) ++counts[d];
  // Space is the starting choice only if it occurs; otherwise comma is, which is also the answer
  // when nothing is found. A later candidate must be strictly more frequent to win: "Ann
  // Lee,Oslo,NO" has one space and two commas, so the result is 1.
  int best = counts[0] == 0 ? 1 : 0;
  for (int d = 0; d < 5; ++d)
    if (counts[d] > counts[best]) best = d;
  return best;
}

std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find_first_of("\r\n", i);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(i, end - i));
    i = end;
    if (i < text.size()) {
      char first = text[i++];
      // Two different end characters in a row count as one line end, two equal ones as two.
      // "a\r\n\r\nb" gives "a", an empty line and "b".
      if (i < text.size() && (text[i] == '\r' || text[i] == '\n') && text[i] != first) ++i;
    }
  }
  return lines;
}

// Gives at least one field, even for an empty line, and a separator at the end adds an empty last
// field.
std::vector<std::string> SplitDelimited(std::string_view line, int delimiter) {
  std::vector<std::string> fields;
  if (delimiter < 0 || delimiter >= kDelimiterCount) delimiter = 1;
  const char sep = kDelimiterChars[delimiter];
  if (delimiter != kQuotedComma) {
    std::size_t start = 0;
    while (true) {
      std::size_t end = line.find(sep, start);
      fields.push_back(Cleaned(std::string(line.substr(start, end == std::string_view::npos ? end : end - start))));
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
    return fields;
  }
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      // A doubled quote inside quotes stands for one quote and must be tested before the closing
      // quote. The line "a ""b"", c",d splits into a "b", c and d.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.push_back(Cleaned(std::move(field)));
      field.clear();
    } else {
      field += c;
    }
  }
  fields.push_back(Cleaned(std::move(field)));
  return fields;
}

std::string JoinDelimited(const std::vector<std::string>& fields, int delimiter) {
  if (delimiter < 0 || delimiter >= kDelimiterCount) delimiter = 1;
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += kDelimiterChars[delimiter];
    if (delimiter != kQuotedComma) {
      line += fields[i];
      continue;
    }
    // Every field is quoted, needed or not, and inner quotes are doubled: 6" pipe becomes "6""
    // pipe".
    line += '"';
    for (char c : fields[i]) {
      if (c == '"') line += '"';
      line += c;
    }
    line += '"';
  }
  return line;
}

// The lowest bit comes first, so bits 5 starts with "101". CategoryBits reads the same order back,
// taking characters other than '1' as off and ignoring text beyond kCategoryCount.
std::string CategoryText(std::uint16_t bits) {
  std::string s;
  for (int i = 0; i < kCategoryCount; ++i) s += (bits >> i & 1) ? '1' : '0';
  return s;
}

std::uint16_t CategoryBits(std::string_view text) {
  std::uint16_t bits = 0;
  for (std::size_t i = 0; i < text.size() && i < kCategoryCount; ++i)
    if (text[i] == '1') bits = static_cast<std::uint16_t>(bits | 1u << i);
  return bits;
}

}  // namespace kartello::db
