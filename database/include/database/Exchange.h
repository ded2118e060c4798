#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/Fields.h"
#include "database/Record.h"

// Address exchange with other programs: vCard 3.0 and LDIF. Records hold
// Windows-1252 text; files carry UTF-8 (a file that is not valid UTF-8 is
// read as Windows-1252). No I/O here: callers read and write the bytes.
namespace kartello::db {

// The names vCard import gives user fields 1 and 2.
inline constexpr std::string_view kVCardEmailName = "E-Mail";
inline constexpr std::string_view kVCardWebName = "WWW";

// One card, lines ending in CR LF.
std::string VCardFromRecord(const DbRecord& record);
// Every card of a file, in file order (records are blank-flag free).
std::vector<DbRecord> RecordsFromVCards(std::string_view text);

// The names an LDIF export puts on user fields and categories.
struct ExchangeNames {
  std::array<std::string, kUserFieldCount> userFields;  // empty: unnamed
  std::array<std::string, kCategoryCount> categories;
};

// The first line of an LDIF file.
inline constexpr std::string_view kLdifVersionLine = "version: 1\r\n";
// One entry and the empty line closing it.
std::string LdifFromRecord(const DbRecord& record, const ExchangeNames& names);

struct LdifImport {
  std::vector<DbRecord> records;
  bool hadVersion = false;  // false: "The file is not LDIF data file"
  // Names the file gave, last entry wins; unset where no entry named them.
  std::array<std::optional<std::string>, kUserFieldCount> userFields;
  std::optional<std::array<std::string, kCategoryCount>> categories;
};
LdifImport RecordsFromLdif(std::string_view text);

// Delimited text: one record a line, the six delimiters of the import and
// export dialogs (index 5 is "," with every field in double quotes).
inline constexpr int kDelimiterCount = 6;
inline constexpr std::array<std::string_view, kDelimiterCount> kDelimiterNames = {
    "Space", "Comma", "Tab", "Colon", "Semicolon", "Double Quotes AND Comma"};
inline constexpr int kQuotedComma = 5;
// The delimiter a file's first 9,999 bytes suggest.
int GuessDelimiter(std::string_view start);
// Lines ending at CR, LF, CR LF or LF CR; a long line stays one line.
std::vector<std::string_view> TextLines(std::string_view text);
// Fields of a line, each cut to 255 bytes with trailing spaces removed. Under
// quoted commas a comma inside quotes does not split and "" is one quote.
std::vector<std::string> SplitDelimited(std::string_view line, int delimiter);
// One line without its CR LF.
std::string JoinDelimited(const std::vector<std::string>& fields, int delimiter);

// The categories as 14 "0"/"1" characters, the first for category 1.
std::string CategoryText(std::uint16_t bits);
std::uint16_t CategoryBits(std::string_view text);

// RFC 4648 base64 with "=" padding; decoding skips bytes outside the
// alphabet and stops at the first "=".
std::string Base64Encode(std::string_view bytes);
std::string Base64Decode(std::string_view text);

}  // namespace kartello::db
