/*
 * Converts text between records and exchange files: base64 in both directions, Windows-1252 to and
 * from UTF-8, and the splitting, comparing and trimming of lines. The functions share no state and
 * each returns its result, though Trim returns a view into its argument.
 */
#include "ExchangeText.h"

#include "database/Exchange.h"
#include "engine/Cp1252.h"

namespace kartello::db {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Sextet(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  // Every started group of 3 bytes becomes 4 characters, so 4 bytes need (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                 static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    // One leftover byte gives two characters and "==", two give three and "=". "M" (0x4D) splits
    // into 19 and 16, hence "TQ==".
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string Base64Decode(std::string_view text) {
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (char ch : text) {
    if (ch == '=') break;
    int s = Sextet(static_cast<unsigned char>(ch));
    // Characters outside the alphabet, such as line breaks, are skipped rather than ending the
    // text.
    if (s < 0) continue;
    bits = bits << 6 | static_cast<unsigned>(s);
    count += 6;
    // Up to 7 bits wait for the next character. For "TQ==" the 12 bits 19 and 16 yield 0x4D, and
    // the 4 left over are padding and get dropped.
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

namespace exchange {

namespace {
bool ValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many continuation bytes follow; -1 marks bytes that cannot start a
    // character, such as 0x80 to 0xC1.
    int more = c < 0x80 ? 0 : c >= 0xC2 && c < 0xE0 ? 1 : (c >> 4) == 0xE ? 2 : c >= 0xF0 && c < 0xF5 ? 3 : -1;
    // A sequence cut off by the end of the text is refused before its missing bytes would be read.
    if (more < 0 || s.size() - i <= static_cast<std::size_t>(more)) return false;
    for (int k = 1; k <= more; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += static_cast<std::size_t>(more) + 1;
  }
  return true;
}
}  // namespace

std::string ToFile(std::string_view text) { return cp1252::ToUtf8(text); }

std::string FromFile(std::string_view bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return ValidUtf8(bytes) ? cp1252::FromUtf8(bytes) : std::string(bytes);
  return std::string(bytes);
}

std::vector<std::string> UnfoldedLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find_first_of("\r\n", i);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(i, end - i);
    if (!lines.empty() && !line.empty() && (line[0] == ' ' || line[0] == '\t') && i > 0)
      lines.back().append(line.substr(1));
    else
      lines.emplace_back(line);
    i = end;
    // CR is tested before LF so that CR LF counts as one line end; empty lines are kept in the
    // result.
    if (i < text.size() && text[i] == '\r') ++i;
    if (i < text.size() && text[i] == '\n') ++i;
  }
  return lines;
}

// Folds only the ASCII letters; accented letters must match byte for byte.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace exchange
}  // namespace kartello::db
