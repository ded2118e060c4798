/*
 * Finds the next word at or after an offset: it skips to a letter, then runs on over word bytes.
 */
#include "spelling/WordScanner.h"

namespace kartello::text::spelling {

namespace {

bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 213; }

bool IsWordByte(unsigned char c) {
  return IsLetter(c) || c == '\'' || c == '-' || c == '.' || c == 180;
}

}  // namespace

std::optional<TextWord> NextWord(std::string_view text, std::size_t from) {
  std::size_t start = from;
  while (start < text.size() && !IsLetter(static_cast<unsigned char>(text[start]))) ++start;
  if (start >= text.size()) return std::nullopt;
  std::size_t end = start + 1;
  while (end < text.size() && IsWordByte(static_cast<unsigned char>(text[end]))) ++end;
  TextWord word{start, end - start, end - start};
  // Just one byte is dropped: "end.." keeps one dot. The run starts with a letter, so length stays
  // at least 1.
  if (!IsLetter(static_cast<unsigned char>(text[end - 1]))) --word.length;
  return word;
}

}  // namespace kartello::text::spelling
