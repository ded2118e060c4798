/*
 * Builds the text by which a record is sorted, either a fixed-width bulk mail key or up to three
 * header-chosen fields strung together. Both forms take field text through KeyText, so no key
 * contains a zero byte from a field.
 */
#include "database/SortKey.h"

#include <algorithm>

namespace kartello::db {

namespace {
// Keys are zero-terminated on disk, so a field's text ends at a zero byte.
std::string_view KeyText(const DbRecord& record, int field) {
  std::string_view text = record.Field(field);
  std::size_t zero = text.find('\0');
  return zero == std::string_view::npos ? text : text.substr(0, zero);
}

std::string Padded(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, std::min(text.size(), width)));
  s.resize(width, ' ');
  return s;
}
}  // namespace

char LowerCp1252(char c) {
  auto b = static_cast<unsigned char>(c);
  if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 32);
  // 0xD7 is the multiplication sign, which has no lower case. The letters in 0x80 to 0x9F lie
  // outside the regular offset of 32 and are mapped separately below.
  if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 32);
  if (b == 0x8A || b == 0x8C || b == 0x8E) return static_cast<char>(b + 16);
  if (b == 0x9F) return static_cast<char>(0xFF);
  return c;
}

// Padding keeps the parts in fixed columns: 1 + 13 + 4 = 18 characters, whichever part comes
// first.
std::string BulkMailKey(const DbRecord& record, char classChar, bool stateFirst) {
  std::string zip = Padded(KeyText(record, kZipCode), 13);
  std::string state = Padded(KeyText(record, kState), 4);
  return std::string(1, classChar) + (stateFirst ? state + zip : zip + state);
}

std::string BuildSortKey(const DbRecord& record, const DbHeader& header) {
  if (header.BulkMailMode() != 0) return BulkMailKey(record, ' ', false);
  std::string key;
  for (int n = 0; n < 3; ++n) {
    int field = header.SortField(n);
    if (field < 0 || field >= kTextFieldCount) continue;
    int room = std::min(FieldWidth(field), kMaxSortKey - static_cast<int>(key.size()));
    if (room < 1) continue;
    std::string_view text = KeyText(record, field);
    if (text.size() > static_cast<std::size_t>(room)) text = text.substr(0, static_cast<std::size_t>(room));
    key += text;
    // A space ends text shorter than its room; text that fills the room gets none, so the key
    // cannot pass kMaxSortKey. "Lee" in a field 10 wide adds "Lee ".
    if (text.size() < static_cast<std::size_t>(room)) key += ' ';
  }
  if (!key.empty()) key[0] = LowerCp1252(key[0]);
  return key;
}

}  // namespace kartello::db
