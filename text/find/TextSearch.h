#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Find/replace over a story's paragraphs, as pure functions of their text.
// A search runs from a position to the story's end: no wrap-around, and a
// match never spans paragraphs.
namespace kartello::text::find {

struct SearchOptions {
  bool wholeWord = false;
  bool ignoreCase = false;  // a..z match A..Z; other bytes match only themselves
};

struct Match {
  std::size_t paragraph = 0;
  std::size_t start = 0;
  std::size_t end = 0;
  bool operator==(const Match&) const = default;
};

// A paragraph grows to at most this many bytes through a replacement.
inline constexpr std::size_t kMaxReplacedParagraph = 65000;

// The first match in one paragraph's text (a trailing CR is not part of it)
// at or after from.
std::optional<Match> FindInParagraph(std::string_view text, std::size_t from, std::string_view what,
                                     const SearchOptions& options);

// The first match from (paragraph, offset) to the last paragraph; text(i)
// gives paragraph i.
using ParagraphText = std::function<std::string_view(std::size_t)>;
std::optional<Match> FindInStory(const ParagraphText& text, std::size_t paragraphCount,
                                 std::size_t paragraph, std::size_t offset, std::string_view what,
                                 const SearchOptions& options);

// Whether a paragraph of this length may take the replacement (else error 505).
bool ReplacementFits(std::size_t paragraphLength, std::size_t replacementLength);

// Replace All from (paragraph, offset): each search starts after the last
// replacement, so a replacement that contains the search text does not loop.
// Stops at the first empty match or at a replacement that would make its
// paragraph too large (tooLarge). replace(match) makes one replacement of
// withLength bytes, or declines it (the search goes on after the match).
struct ReplaceAllResult {
  std::size_t count = 0;
  bool tooLarge = false;
  Match last;  // the last replacement's match
};
using ReplaceMatch = std::function<bool(const Match&)>;
ReplaceAllResult ReplaceAllIn(const ParagraphText& text, std::size_t paragraphCount, std::size_t paragraph,
                              std::size_t offset, std::string_view what, std::size_t withLength,
                              const SearchOptions& options, const ReplaceMatch& replace);
// The same over plain paragraphs.
ReplaceAllResult ReplaceAll(std::vector<std::string>& paragraphs, std::size_t paragraph,
                            std::size_t offset, std::string_view what, std::string_view with,
                            const SearchOptions& options);

// Whether text equals what, by the options' case rule.
bool SameText(std::string_view text, std::string_view what, const SearchOptions& options);

// The information box's text after Replace All.
std::string InstancesChangedText(std::size_t count);

}  // namespace kartello::text::find
