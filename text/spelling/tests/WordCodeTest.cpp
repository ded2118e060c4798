/*
 * Tests the coding, packing and placing of words, and the scanner that finds words in text. Packed
 * bytes are compared with values worked out by hand, and tables of cases cover the edges of
 * placing and scanning.
 */
#include <gtest/gtest.h>

#include <vector>

#include "spelling/WordCode.h"
#include "spelling/WordScanner.h"

using namespace kartello::text::spelling;

namespace {

std::vector<std::uint8_t> Packed(const char* word) {
  std::vector<std::uint8_t> out;
  // The optional is used without a test, so the word must have a code for every character.
  AppendPacked(*CodeWord(word), out);
  return out;
}

TEST(WordCode, PacksFiveBitsACodeEightCodesInFiveBytes) {
  // a..h are codes 0..7: 0 | 1<<5 | 2<<10 | ... | 7<<35 as a 40-bit little-endian value.
  EXPECT_EQ(Packed("abcdefgh"), (std::vector<std::uint8_t>{8, 0x20, 0x88, 0x41, 0x8A, 0x39}));
  // The ninth code starts at bit 40, the first bit of a new byte, so 8 stands there unshifted.
  EXPECT_EQ(Packed("abcdefghi"), (std::vector<std::uint8_t>{9, 0x20, 0x88, 0x41, 0x8A, 0x39, 0x08}));
  EXPECT_EQ(Packed("d"), (std::vector<std::uint8_t>{1, 3}));
  // Codes 25 to 29 fill 25 bits, so the fourth byte holds a single bit, the top one of the space.
  EXPECT_EQ(Packed("z.-' "), (std::vector<std::uint8_t>{5, 0x59, 0x6F, 0xDE, 0x01}));
}

TEST(WordCode, PackedWordsReadBackAndDamagedOnesAreRefused) {
  std::vector<std::uint8_t> bytes = Packed("don't-stop me.");
  std::size_t pos = 0;
  Codes codes;
  ASSERT_TRUE(ReadPacked(bytes.data(), bytes.size(), pos, codes));
  EXPECT_EQ(DecodeWord(codes), "don't-stop me.");
  EXPECT_EQ(pos, bytes.size());

  // pos went to the end on the first read and has to be set back before each new one.
  pos = 0;  // one byte short
  EXPECT_FALSE(ReadPacked(bytes.data(), bytes.size() - 1, pos, codes));
  // In the second array 0x03E0 is code 0 followed by 31 << 5, so the bad code lies across two
  // bytes.
  std::vector<std::uint8_t> code30{1, 30}, code31{2, 0xE0, 0x03}, empty;
  pos = 0;
  EXPECT_FALSE(ReadPacked(code30.data(), code30.size(), pos, codes));
  pos = 0;
  EXPECT_FALSE(ReadPacked(code31.data(), code31.size(), pos, codes));
  pos = 0;
  EXPECT_FALSE(ReadPacked(empty.data(), 0, pos, codes));
}

TEST(WordCode, CodingLowersCaseAndTakesOnlyTheThirtyCharacters) {
  EXPECT_EQ(DecodeWord(*CodeWord("DoN't")), "don't");
  EXPECT_EQ(DecodeWord(*CodeWord("don\xB4t")), "don't");
  EXPECT_EQ(DecodeWord(*CodeWord("don\xD5t")), "don't");
  for (const char* word : {"3rd", "a_b", "caf\xE9", "x{", "tab\t", "semi;", "\x7F"})
    EXPECT_FALSE(CodeWord(word)) << word;
}

TEST(WordCode, PlacementByFirstTwoCharacters) {
  // Short words may begin with an apostrophe because they need no letter bucket, while "'twas" has
  // three or more characters and finds none. "a.m." shows a dot as second character: 0 * 30 + 26.
  struct Case {
    const char* word;
    int bucket;  // -1: cannot be kept
    const char* stored;
  } cases[] = {
      {"a", kShortWordBucket, "a"},  {"an", kShortWordBucket, "an"}, {"'s", kShortWordBucket, "'s"},
      {"and", 13, "d"},              {"zoo", 25 * 30 + 14, "o"},      {"a.m.", 26, "m."},
      {"-ism", -1, ""},              {"'twas", -1, ""},               {"", -1, ""},
  };
  for (const Case& c : cases) {
    std::optional<Placement> place = PlaceWord(*CodeWord(c.word));
    if (c.bucket < 0) {
      EXPECT_FALSE(place) << c.word;
      continue;
    }
    ASSERT_TRUE(place) << c.word;
    EXPECT_EQ(place->bucket, c.bucket) << c.word;
    EXPECT_EQ(DecodeWord(place->stored), c.stored) << c.word;
  }
  // 257 codes leave 255 to store, the most a length byte can hold.
  EXPECT_TRUE(PlaceWord(Codes(257, 0)));
  EXPECT_FALSE(PlaceWord(Codes(258, 0)));  // the rest would not fit the length byte
}

TEST(WordScanner, FindsWordsAndDropsATrailingNonLetter) {
  // "3rd" starts at its first letter, and "one two" from offset 3 skips the space. In "a.m. next"
  // the run takes the last dot but the length does not.
  struct Case {
    const char* text;
    std::size_t from, start, run, length;
  } cases[] = {
      {"end.", 0, 0, 4, 3},        {"don't", 0, 0, 5, 5},      {"3rd", 0, 1, 2, 2},
      {"  well-known, x", 0, 2, 10, 10}, {"a.m. next", 0, 0, 4, 3}, {"one two", 3, 4, 3, 3},
      {"rock'", 0, 0, 5, 4},       {"\xD5tis", 0, 0, 4, 4},    {"e.g.,", 0, 0, 4, 3},
  };
  for (const Case& c : cases) {
    std::optional<TextWord> word = NextWord(c.text, c.from);
    ASSERT_TRUE(word) << c.text;
    EXPECT_EQ(word->start, c.start) << c.text;
    EXPECT_EQ(word->runLength, c.run) << c.text;
    EXPECT_EQ(word->length, c.length) << c.text;
  }
  // Digits, dots, hyphens and byte 180 cannot start a word, even though all but the digits may
  // continue one.
  for (const char* text : {"", "123 4.5", "--- '' ...", "\xB4"}) EXPECT_FALSE(NextWord(text, 0)) << text;
  // Starting at the end of the text finds nothing, which is how a scan comes to its end.
  EXPECT_FALSE(NextWord("abc", 3));
}

}  // namespace
