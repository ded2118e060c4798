#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace kartello::text::spelling {

// A word of the text: a run that starts with a letter ('A'..'Z', 'a'..'z',
// byte 213) and goes on over letters, apostrophes, '-', '.' and byte 180.
struct TextWord {
  std::size_t start = 0;
  std::size_t runLength = 0;  // the next scan starts at start + runLength
  std::size_t length = 0;     // what is checked: the run without a trailing non-letter
};

// Words this long or longer end the check of their paragraph.
inline constexpr std::size_t kTooLongWord = 254;

std::optional<TextWord> NextWord(std::string_view text, std::size_t from);

}  // namespace kartello::text::spelling
