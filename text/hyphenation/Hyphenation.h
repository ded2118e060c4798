#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Word hyphenation for the line builder: Liang's pattern algorithm over the
// standard US English patterns (compiled in, see UsPatterns.inc), plus two
// rules of our own. Text is single-byte Windows-1252; only a..z and A..Z
// take part in patterns.
namespace kartello::hyph {

inline constexpr std::size_t kMaxWordLength = 252;
inline constexpr std::size_t kMaxFormLength = 256;

// Values v[0..n] for a word of n characters, v[m] for the gap before
// character m. After the rules only odd values remain (non-zero = allowed
// point). All zero when the word is shorter than 3 or longer than 252.
std::vector<std::uint8_t> HyphenationPoints(std::string_view word);

// The gaps m (between characters m - 1 and m) where a '-' may go: a
// point of HyphenationPoints between two letters, in increasing order.
std::vector<std::size_t> HyphenPoints(std::string_view word);

// The word with '-' after every letter whose following gap is a point,
// limited to 256 characters. A '-' is only placed between two letters.
std::string HyphenatedForm(std::string_view word);

struct BreakWord {
  std::size_t start = 0;  // paragraph offset of the word's first character
  std::string text;       // at most 252 characters
};

// The word that crosses offset `at` (the character that did not fit):
// backwards over letters, digits and the punctuation that may cling to a
// word, forwards over letters and digits only.
BreakWord WordAtBreak(std::string_view paragraph, std::size_t at);

// Number of letters of the word before the last '-' of `form` that lies
// before `at`, where the word starts at paragraph offset `start`; 0 when
// there is none.
std::size_t LastFittingPoint(std::string_view form, std::size_t start, std::size_t at);

// Number of patterns compiled in (4447).
std::size_t PatternCount();

}  // namespace kartello::hyph
