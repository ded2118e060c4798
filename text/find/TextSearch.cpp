/*
 * Finds byte strings in paragraphs and drives Replace All on top of the same search.
 * FindInParagraph steps through the offsets of one text, FindInStory runs it paragraph by
 * paragraph, and ReplaceAllIn repeats FindInStory, moving its position past each match. The text
 * is fetched through a callback on every search, so the next search sees what the replace callback
 * changed; nothing is kept between calls.
 */
#include "find/TextSearch.h"

namespace kartello::text::find {

namespace {

unsigned char Folded(unsigned char c, bool ignoreCase) {
  return ignoreCase && c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// Digits, '@' and A..Z, a..z.
bool IsWordByte(unsigned char c) {
  return (c >= 48 && c <= 57) || (c >= 64 && c <= 90) || (c >= 97 && c <= 122);
}

bool MatchesAt(std::string_view text, std::size_t at, std::string_view what, bool ignoreCase) {
  // Needs at <= text.size(), or the unsigned subtraction wraps; both callers keep to this.
  if (what.size() > text.size() - at) return false;
  for (std::size_t i = 0; i < what.size(); ++i)
    if (Folded(static_cast<unsigned char>(text[at + i]), ignoreCase) !=
        Folded(static_cast<unsigned char>(what[i]), ignoreCase))
      return false;
  return true;
}

bool IsWholeWord(std::string_view text, std::size_t start, std::size_t end) {
  // Beyond either edge of the paragraph a space stands in, so a match touching the edge can still
  // be whole.
  unsigned char before = start == 0 ? ' ' : static_cast<unsigned char>(text[start - 1]);
  unsigned char after = end >= text.size() ? ' ' : static_cast<unsigned char>(text[end]);
  return !IsWordByte(before) && !IsWordByte(after);
}

std::string_view WithoutParagraphEnd(std::string_view text) {
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<Match> FindInParagraph(std::string_view text, std::size_t from, std::string_view what,
                                     const SearchOptions& options) {
  text = WithoutParagraphEnd(text);
  std::size_t at = from;
  // The end offset itself is tried, so an empty search text can match there; a from beyond it
  // finds nothing.
  while (at <= text.size()) {
    if (!MatchesAt(text, at, what, options.ignoreCase)) {
      ++at;
      continue;
    }
    std::size_t end = at + what.size();
    if (!options.wholeWord || IsWholeWord(text, at, end)) return Match{0, at, end};
    // An empty match has end == at and must still move one byte, or the loop would not end. In
    // "banana", "an" rejected at 1 resumes at 3.
    at = end > at ? end : at + 1;  // resume after the rejected match
  }
  return std::nullopt;
}

std::optional<Match> FindInStory(const ParagraphText& text, std::size_t paragraphCount,
                                 std::size_t paragraph, std::size_t offset, std::string_view what,
                                 const SearchOptions& options) {
  for (std::size_t p = paragraph; p < paragraphCount; ++p) {
    std::optional<Match> match = FindInParagraph(text(p), p == paragraph ? offset : 0, what, options);
    if (match) {
      match->paragraph = p;
      return match;
    }
  }
  return std::nullopt;
}

bool ReplacementFits(std::size_t paragraphLength, std::size_t replacementLength) {
  // The matched bytes are not deducted: 64991 + 10 gives 65001 and is refused, however long the
  // match is.
  return paragraphLength + replacementLength <= kMaxReplacedParagraph;
}

ReplaceAllResult ReplaceAllIn(const ParagraphText& text, std::size_t paragraphCount, std::size_t paragraph,
                              std::size_t offset, std::string_view what, std::size_t withLength,
                              const SearchOptions& options, const ReplaceMatch& replace) {
  ReplaceAllResult result;
  for (;;) {
    std::optional<Match> match = FindInStory(text, paragraphCount, paragraph, offset, what, options);
    // Replacing an empty match by nothing would not move the offset, and the loop would never end.
    if (!match || match->start == match->end) break;
    if (!ReplacementFits(WithoutParagraphEnd(text(match->paragraph)).size(), withLength)) {
      result.tooLarge = true;
      break;
    }
    paragraph = match->paragraph;
    if (replace(*match)) {
      // Counted in the edited text: "a a a" with a replaced by aa gives offsets 2, 5 and 8, while
      // last holds the match as found before its replacement, here 6 to 7.
      offset = match->start + withLength;
      ++result.count;
      result.last = *match;
    } else {
      offset = match->end;
    }
  }
  return result;
}

ReplaceAllResult ReplaceAll(std::vector<std::string>& paragraphs, std::size_t paragraph,
                            std::size_t offset, std::string_view what, std::string_view with,
                            const SearchOptions& options) {
  ParagraphText text = [&](std::size_t i) { return std::string_view(paragraphs[i]); };
  return ReplaceAllIn(text, paragraphs.size(), paragraph, offset, what, with.size(), options,
                      [&](const Match& m) {
                        paragraphs[m.paragraph].replace(m.start, m.end - m.start, with);
                        return true;
                      });
}

bool SameText(std::string_view text, std::string_view what, const SearchOptions& options) {
  return text.size() == what.size() && MatchesAt(text, 0, what, options.ignoreCase);
}

std::string InstancesChangedText(std::size_t count) {
  return std::to_string(count) + " instances changed !";
}

}  // namespace kartello::text::find
