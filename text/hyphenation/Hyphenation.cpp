/*
 * Finds where a word may be broken with a hyphen. The compiled-in patterns are split into keys and
 * gap digits, sorted and indexed once at first use, then looked up for the substrings of a word.
 * The resulting gap values are narrowed to gaps between two letters, and from these come the break
 * offsets and the hyphenated form. Two helpers link this to a paragraph: one cuts out the word at
 * a line break, the other picks the last hyphen that still fits.
 */
#include "hyphenation/Hyphenation.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kartello::hyph {
namespace {

const char* const kPatterns[] = {
#include "UsPatterns.inc"
};
constexpr std::size_t kPatternCount = sizeof(kPatterns) / sizeof(kPatterns[0]);

// The index is keyed by a pattern's first two characters, so a key needs at least two of them.
constexpr std::size_t kMinKey = 2;
constexpr std::size_t kMaxKey = 8;

// One pattern split into its key (letters and dots) and the digits of the
// key's gaps (key length + 1 values).
struct Pattern {
  char key[kMaxKey + 1] = {};
  std::uint8_t length = 0;
  std::uint8_t values[kMaxKey + 1] = {};
};

// 0 for the word-boundary dot, 1..26 for a..z, -1 for anything else.
int KeyCode(char c) {
  if (c == '.') return 0;
  if (c >= 'a' && c <= 'z') return c - 'a' + 1;
  return -1;
}

struct Slot {
  std::uint16_t count = 0;
  std::uint16_t first = 0;
};

// Patterns sorted by (key length, key) and the direct index on key length
// and first two characters.
class PatternIndex {
 public:
  // The text "a1b" becomes key "ab" with values 0, 1, 0: a digit belongs to the gap before the
  // next letter, and a gap without a digit keeps 0.
  PatternIndex() {
    patterns_.reserve(kPatternCount);
    for (const char* text : kPatterns) {
      Pattern p;
      for (const char* c = text; *c; ++c) {
        if (*c >= '0' && *c <= '9') {
          p.values[p.length] = static_cast<std::uint8_t>(*c - '0');
        } else if (p.length < kMaxKey) {
          p.key[p.length++] = *c;
        }
      }
      if (p.length >= kMinKey) patterns_.push_back(p);
    }
    // Keys of one length with the same first two characters must lie side by side, as a slot
    // records just a start and a count.
    std::sort(patterns_.begin(), patterns_.end(), [](const Pattern& a, const Pattern& b) {
      if (a.length != b.length) return a.length < b.length;
      return std::strcmp(a.key, b.key) < 0;
    });
    for (std::size_t i = 0; i < patterns_.size(); ++i) {
      const Pattern& p = patterns_[i];
      Slot& s = slots_[p.length - kMinKey][KeyCode(p.key[0])][KeyCode(p.key[1])];
      if (s.count == 0) s.first = static_cast<std::uint16_t>(i);
      ++s.count;
    }
  }

  // The pattern whose key is the `length` characters at `key`, or null.
  const Pattern* Find(const char* key, std::size_t length) const {
    if (length < kMinKey || length > kMaxKey) return nullptr;
    // KeyCode's -1 must not reach the table as an index; capitals fail here too, so callers lower
    // the word first.
    for (std::size_t i = 0; i < length; ++i)
      if (KeyCode(key[i]) < 0) return nullptr;
    const Slot& s = slots_[length - kMinKey][KeyCode(key[0])][KeyCode(key[1])];
    const Pattern* first = patterns_.data() + s.first;
    // The keys of a slot share this length, so comparing that many characters is a full match; the
    // text at `key` is not zero-terminated.
    auto compare = [&](const Pattern& p) { return std::strncmp(key, p.key, length); };
    switch (s.count) {
      case 0:
        return nullptr;
      case 1:
        return compare(first[0]) == 0 ? first : nullptr;
      case 2:
        if (compare(first[0]) == 0) return first;
        return compare(first[1]) == 0 ? first + 1 : nullptr;
      // The middle key is tried first and the sign picks its neighbour, so two comparisons settle
      // three sorted keys.
      case 3: {
        int c = compare(first[1]);
        if (c == 0) return first + 1;
        const Pattern* other = c < 0 ? first : first + 2;
        return compare(*other) == 0 ? other : nullptr;
      }
      default:
        for (std::size_t i = 0; i < s.count; ++i)
          if (compare(first[i]) == 0) return first + i;
        return nullptr;
    }
  }

  std::size_t size() const { return patterns_.size(); }

 private:
  std::vector<Pattern> patterns_;
  Slot slots_[kMaxKey - kMinKey + 1][27][27] = {};
};

const PatternIndex& Index() {
  static const PatternIndex index;
  return index;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Letters and digits: bytes 48..57, 64..90 and 97..122.
bool IsWordChar(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 64 && c <= 90) || (c >= 97 && c <= 122);
}

// Punctuation that may stand before or inside a word at a break.
bool IsClinging(unsigned char c) {
  static constexpr unsigned char kBytes[] = {33,  34,  35,  37,  39,  40,  41,  44,  46,  58,
                                             59,  60,  62,  63,  91,  93,  96,  123, 125, 171,
                                             180, 199, 200, 210, 211, 212, 213, 227};
  return std::find(std::begin(kBytes), std::end(kBytes), c) != std::end(kBytes);
}

}  // namespace

std::size_t PatternCount() { return Index().size(); }

std::vector<std::uint8_t> HyphenationPoints(std::string_view word) {
  const std::size_t n = word.size();
  std::vector<std::uint8_t> v(n + 1, 0);
  if (n < 3 || n > kMaxWordLength) return v;

  // ".word." in lower case; dotted gap g is word gap g - 1.
  char dotted[kMaxWordLength + 2];
  dotted[0] = '.';
  for (std::size_t i = 0; i < n; ++i) dotted[i + 1] = Lower(word[i]);
  dotted[n + 1] = '.';
  const std::size_t size = n + 2;

  const PatternIndex& index = Index();
  for (std::size_t i = 0; i < size; ++i) {
    for (std::size_t j = kMinKey; j <= kMaxKey && i + j <= size; ++j) {
      const Pattern* p = index.Find(dotted + i, j);
      if (!p) continue;
      // Gap k of the pattern is dotted gap i + k; only the word's own gaps
      // 0..n (dotted gaps 1..n+1) are kept.
      for (std::size_t k = 0; k <= j; ++k) {
        std::size_t g = i + k;
        // The highest digit at a gap wins: 1 from one pattern and 2 from another leave 2, which is
        // even and is cleared below.
        if (g >= 1 && g <= n + 1) v[g - 1] = std::max(v[g - 1], p->values[k]);
      }
    }
  }
  for (auto& value : v)
    if (value % 2 == 0) value = 0;

  // No break between two equal final letters: in "tall" v[3] is cleared.
  if (Lower(word[n - 1]) == Lower(word[n - 2])) v[n - 1] = 0;
  // A long word in "anti" breaks after the prefix and not inside it: "antibody" gets v[4] = 1,
  // which allows "anti-body".
  if (n >= 8 && word.substr(0, 4) == "anti") {
    v[1] = v[2] = v[3] = 0;
    v[4] = 1;
  }
  return v;
}

std::vector<std::size_t> HyphenPoints(std::string_view word) {
  const std::vector<std::uint8_t> v = HyphenationPoints(word);
  std::vector<std::size_t> out;
  for (std::size_t m = 1; m < word.size(); ++m)
    if (v[m] != 0 && IsLetter(word[m - 1]) && IsLetter(word[m])) out.push_back(m);
  return out;
}

std::string HyphenatedForm(std::string_view word) {
  const std::vector<std::size_t> points = HyphenPoints(word);
  std::string form;
  auto next = points.begin();
  for (std::size_t i = 0; i < word.size() && form.size() < kMaxFormLength; ++i) {
    form += word[i];
    bool point = next != points.end() && *next == i + 1;
    // The point is used up even when the length limit keeps its '-' out.
    if (point) ++next;
    if (point && form.size() < kMaxFormLength) form += '-';
  }
  return form;
}

// For "the table" and at = 6 the scan back stops at offset 4 and the scan forward at 9, giving
// "table" with start 4. A space at `at` gives the word that ends there.
BreakWord WordAtBreak(std::string_view paragraph, std::size_t at) {
  BreakWord result;
  if (paragraph.empty()) return result;
  at = std::min(at, paragraph.size());
  std::size_t start = at;
  while (start > 0) {
    unsigned char c = static_cast<unsigned char>(paragraph[start - 1]);
    if (!IsWordChar(c) && !IsClinging(c)) break;
    --start;
  }
  std::size_t end = at;
  while (end < paragraph.size() && IsWordChar(static_cast<unsigned char>(paragraph[end]))) ++end;
  result.start = start;
  // Cutting at the end keeps text index m equal to paragraph offset start + m.
  result.text = std::string(paragraph.substr(start, std::min(end - start, kMaxWordLength)));
  return result;
}

// The form "ta-ble" with start 4 and at 6 gives 2, as 4 + 2 <= 6; with at 5 it gives 0.
std::size_t LastFittingPoint(std::string_view form, std::size_t start, std::size_t at) {
  std::size_t letters = 0;
  std::size_t best = 0;
  for (char c : form) {
    if (c == '-') {
      if (start + letters <= at) best = letters;
      else break;
    } else {
      ++letters;
    }
  }
  return best;
}

}  // namespace kartello::hyph
