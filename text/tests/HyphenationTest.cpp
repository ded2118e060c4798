#include "hyphenation/Hyphenation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace kartello::hyph {
namespace {

TEST(Hyphenation, AllStandardPatternsAreCompiledIn) { EXPECT_EQ(PatternCount(), 4447u); }

// Words sampled from a dictionary with the points TeX finds with the same
// patterns (text/hyphenation/tools/make_expected.sh).
TEST(Hyphenation, MatchesTexOnSampledWords) {
  std::ifstream in(KARTELLO_TEXT_TEST_DATA "/tex_hyphenation.txt");
  ASSERT_TRUE(in) << "missing test data";
  std::string line;
  int count = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    auto tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    std::string word = line.substr(0, tab);
    EXPECT_EQ(HyphenatedForm(word), line.substr(tab + 1)) << word;
    ++count;
  }
  EXPECT_GT(count, 300);
}

TEST(Hyphenation, FormsAndRules) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"hyphenation", "hy-phen-ation"},
      {"Hyphenation", "Hy-phen-ation"},  // patterns see lower case
      {"at", "at"},                      // too short
      // A doubled last letter never gives a point before it (patterns
      // alone would give base-bal-l and ad-d).
      {"baseball", "base-ball"},
      {"add", "add"},
      // Lower-case "anti" in a long word breaks after it only; with a
      // capital the patterns decide.
      {"antibodies", "anti-bod-ies"},
      {"Antibodies", "An-ti-bod-ies"},
      {"antiquity", "anti-q-ui-ty"},  // the points after "anti" stay
      {"Antiquity", "An-tiq-ui-ty"},
      {"antique", "an-tique"},  // shorter than 8 letters
      // Leading punctuation stays with the word; no point next to it.
      {"(hyphenation", "(hy-phen-ation"},
      {"\"quotation", "\"quo-ta-tion"},
  };
  for (const auto& [word, form] : cases) EXPECT_EQ(HyphenatedForm(word), form) << word;
}

TEST(Hyphenation, PointsHaveOneValuePerGapAndOnlyOddOnes) {
  auto v = HyphenationPoints("hyphenation");
  ASSERT_EQ(v.size(), 12u);
  for (std::size_t i = 0; i < v.size(); ++i) {
    bool point = i == 2 || i == 6;
    EXPECT_EQ(v[i] != 0, point) << i;
    if (point) {
      EXPECT_EQ(v[i] % 2, 1);
    }
  }
}

TEST(Hyphenation, OverlongWordsAreLeftWhole) {
  std::string word;
  while (word.size() < 253) word += "hyphenation";
  word.resize(253);
  auto v = HyphenationPoints(word);
  ASSERT_EQ(v.size(), 254u);
  for (auto value : v) EXPECT_EQ(value, 0);
  EXPECT_EQ(HyphenatedForm(word), word.substr(0, kMaxFormLength));

  // 252 letters are hyphenated, and the form stops at 256 characters.
  word.resize(252);
  std::string form = HyphenatedForm(word);
  EXPECT_EQ(form.size(), kMaxFormLength);
  EXPECT_EQ(form.substr(0, 13), "hy-phen-ation");
}

TEST(Hyphenation, WordAtBreak) {
  struct Case {
    std::string paragraph;
    std::size_t at;
    std::size_t start;
    std::string word;
  };
  const std::vector<Case> cases = {
      {"the hyphenation of words", 8, 4, "hyphenation"},
      {"the hyphenation", 4, 4, "hyphenation"},          // break on its first letter
      {"see (hyphenation) here", 9, 4, "(hyphenation"},  // opening bracket kept, closing cut
      {"a \"quoted\" word", 5, 2, "\"quoted"},
      {"state-of-the-art", 14, 13, "art"},  // '-' separates words
      {"hyphenation", 3, 0, "hyphenation"},
      {"x\x93quote", 4, 2, "quote"},  // a curly quote (147) is not part of a word
      {"", 0, 0, ""},
  };
  for (const auto& c : cases) {
    BreakWord w = WordAtBreak(c.paragraph, c.at);
    EXPECT_EQ(w.start, c.start) << c.paragraph;
    EXPECT_EQ(w.text, c.word) << c.paragraph;
  }
  std::string long_word(300, 'a');
  BreakWord w = WordAtBreak("x " + long_word, 100);
  EXPECT_EQ(w.start, 2u);
  EXPECT_EQ(w.text.size(), kMaxWordLength);
}

TEST(Hyphenation, LastFittingPoint) {
  // "hy-phen-ation" starting at paragraph offset 10.
  const std::vector<std::pair<std::size_t, std::size_t>> cases = {
      {10, 0}, {11, 0}, {12, 2}, {15, 2}, {16, 6}, {21, 6}, {40, 6},
  };
  for (const auto& [at, letters] : cases)
    EXPECT_EQ(LastFittingPoint("hy-phen-ation", 10, at), letters) << at;
  EXPECT_EQ(LastFittingPoint("(hy-phen-ation", 0, 5), 3u);
  EXPECT_EQ(LastFittingPoint("aloof", 0, 5), 0u);
}

}  // namespace
}  // namespace kartello::hyph
