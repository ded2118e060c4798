/*
 * Checks the search rules and Replace All on small stories held as vectors of strings. Matching
 * within one paragraph is tested through FindInParagraph, the walk across paragraphs through the
 * Find helper, and replacing through ReplaceAll, which edits the story in place. The size limit is
 * checked both on its own and as the reason for Replace All to stop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "find/TextSearch.h"

using namespace kartello::text::find;

namespace {

std::optional<Match> Find(const std::vector<std::string>& story, std::size_t paragraph,
                          std::size_t offset, const char* what, SearchOptions options = {}) {
  return FindInStory([&](std::size_t i) { return std::string_view(story[i]); }, story.size(),
                     paragraph, offset, what, options);
}

TEST(TextSearch, MatchesByCaseWordAndPosition) {
  // The braces follow the member order of SearchOptions: wholeWord first, ignoreCase second.
  constexpr SearchOptions plain{}, ignoreCase{false, true}, wholeWord{true, false};
  struct Case {
    const char* name;
    const char* text;
    std::size_t from;
    const char* what;
    SearchOptions options;
    // Expected start of the match; nullopt means that nothing may be found.
    std::optional<std::size_t> start;
  } cases[] = {
      {"ignore case finds aB", "xaBy", 0, "Ab", ignoreCase, 1},
      {"case counts without it", "xaBy", 0, "Ab", plain, std::nullopt},
      {"ignore case is ASCII only", "\xE9t\xE9", 0, "\xC9T\xC9", ignoreCase, std::nullopt},
      {"whole word skips the an in and", "and an", 0, "an", wholeWord, 4},
      {"whole word at the paragraph's ends", "an", 0, "an", wholeWord, 0},
      {"digits and @ are word bytes", "1an an@ an", 0, "an", wholeWord, 8},
      {"punctuation is not", "(an)", 0, "an", wholeWord, 1},
      {"no whole word at all", "banana", 0, "an", wholeWord, std::nullopt},
      {"from the caret on", "an an", 1, "an", plain, 3},
      {"not before the caret", "an x", 1, "an", plain, std::nullopt},
      {"the paragraph's CR is not text", "an\r", 0, "n\r", plain, std::nullopt},
      {"a match ending at the CR is whole", "an\r", 0, "an", wholeWord, 0},
      {"empty search matches at the caret", "abc", 2, "", plain, 2},
  };
  for (const Case& c : cases) {
    // In "1an an@ an" the match at 1 fails on the digit before it and the one at 4 on the @ after
    // it, so 8 is the first whole word.
    std::optional<Match> match = FindInParagraph(c.text, c.from, c.what, c.options);
    ASSERT_EQ(match.has_value(), c.start.has_value()) << c.name;
    if (match) {
      EXPECT_EQ(match->start, *c.start) << c.name;
      EXPECT_EQ(match->end, *c.start + std::string_view(c.what).size()) << c.name;
    }
  }
}

TEST(TextSearch, RunsToTheStoryEndWithoutWrapOrSpanningParagraphs) {
  std::vector<std::string> story{"one two\r", "thr\r", "ee two\r"};
  EXPECT_EQ(Find(story, 0, 0, "two"), (Match{0, 4, 7}));
  // Offset 5 lies inside the "two" of paragraph 0, so that one is missed. The offset must not
  // carry over: applied to paragraph 2 it would miss the match at 3 as well.
  EXPECT_EQ(Find(story, 0, 5, "two"), (Match{2, 3, 6}));  // next paragraphs from their start
  EXPECT_EQ(Find(story, 1, 0, "one"), std::nullopt);       // no wrap-around
  EXPECT_EQ(Find(story, 0, 0, "three"), std::nullopt);     // never across a paragraph end
  // Without its CR the paragraph has 6 bytes, so offset 7 is already past the end and must simply
  // find nothing.
  EXPECT_EQ(Find(story, 2, 7, "two"), std::nullopt);
}

TEST(TextSearch, ReplaceAllStartsEachSearchAfterTheLastReplacement) {
  struct Case {
    std::vector<std::string> story;
    const char* what;
    const char* with;
    SearchOptions options;
    std::vector<std::string> after;
    std::size_t count;
  } cases[] = {
      {{"a a a"}, "a", "aa", {}, {"aa aa aa"}, 3},
      {{"x a", "a b"}, "a", "", {}, {"x ", " b"}, 2},
      {{"an and An"}, "an", "the", {true, true}, {"the and the"}, 2},
      {{"none"}, "z", "y", {}, {"none"}, 0},
      {{"abc"}, "", "y", {}, {"abc"}, 0},  // an empty match stops it
  };
  // Taken by non-const reference because ReplaceAll rewrites c.story, which is then compared with
  // c.after. In "an and An" the "an" at the start of "and" is rejected as part of a word, which
  // leaves two replacements.
  for (Case& c : cases) {
    ReplaceAllResult result = ReplaceAll(c.story, 0, 0, c.what, c.with, c.options);
    EXPECT_EQ(c.story, c.after) << c.what;
    EXPECT_EQ(result.count, c.count) << c.what;
    EXPECT_FALSE(result.tooLarge);
  }
  EXPECT_EQ(InstancesChangedText(3), "3 instances changed !");
}

TEST(TextSearch, AReplacementThatWouldMakeTheParagraphTooLargeIsRefused) {
  // The limit is inclusive: a sum of exactly 65000 still fits.
  EXPECT_TRUE(ReplacementFits(64000, 1000));
  EXPECT_FALSE(ReplacementFits(64000, 1001));
  EXPECT_FALSE(ReplacementFits(65000, 1));
  // Replace All stops there, keeping what it did before.
  std::vector<std::string> story{"a", std::string(64990, 'b') + "a"};
  // Paragraph 0 needs 1 + 10 bytes and is replaced; paragraph 1 would need 64991 + 10 = 65001, so
  // the run ends there with its text unchanged.
  ReplaceAllResult result = ReplaceAll(story, 0, 0, "a", std::string(10, 'c'), {});
  EXPECT_EQ(result.count, 1u);
  EXPECT_TRUE(result.tooLarge);
  EXPECT_EQ(story[0], std::string(10, 'c'));
  EXPECT_EQ(story[1].size(), 64991u);
}

}  // namespace
