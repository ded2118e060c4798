/*
 * Tests the word list in memory, without files: exact image bytes, order, answers to adding and
 * removing, suggestions and their limits, and refusal of damaged images. With builds a dictionary
 * from words and Suggest returns what Check offers for one. Expected bytes and orders follow from
 * the codes and from the two characters cut off by the bucket.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/LittleEndian.h"
#include "spelling/SpellDictionary.h"

using namespace kartello::text::spelling;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Words = std::vector<std::string>;

constexpr std::size_t kEmptyFileSize = 781 * 4;

SpellDictionary With(const Words& words) {
  SpellDictionary dictionary;
  // Expecting Added makes a duplicate or uncodable word in a test's own list show up as a failure.
  for (const std::string& word : words) EXPECT_EQ(dictionary.Add(word), AddResult::Added) << word;
  return dictionary;
}

Words Suggest(const SpellDictionary& dictionary, const std::string& word) {
  Words suggestions;
  dictionary.Check(word, &suggestions);
  return suggestions;
}

TEST(SpellDictionary, EmptyDictionaryIsOneZeroLengthPerBucket) {
  Bytes image = SpellDictionary().Encode();
  EXPECT_EQ(image, Bytes(kEmptyFileSize, 0));
  SpellDictionary read;
  EXPECT_EQ(read.Decode(image.data(), image.size()), 0);
  EXPECT_EQ(read.WordCount(), 0u);
  // Size zero returns before data is looked at, so null will do.
  EXPECT_EQ(read.Decode(nullptr, 0), 0);  // a new, empty file
}

TEST(SpellDictionary, AddingAAnAndGivesTheseBytes) {
  SpellDictionary dictionary = With({"and", "an", "a"});
  EXPECT_TRUE(dictionary.changed());
  Bytes image = dictionary.Encode();
  ASSERT_EQ(image.size(), kEmptyFileSize + 4 + 7);
  // Bucket (0, 13) is the 14th: "and" stored as "d".
  Bytes expected(kEmptyFileSize, 0);
  Bytes andBlock{1, 0, 1, 3};
  Bytes shortBlock{2, 0, 1, 0, 2, 0xA0, 0x01};  // "a", then "an" (0 | 13 << 5)
  // The length of bucket 13 sits at byte 52, after thirteen empty buckets, and its block goes in
  // at byte 56.
  expected[13 * 4] = 4;
  expected.insert(expected.begin() + 14 * 4, andBlock.begin(), andBlock.end());
  // The short-word bucket's length was the last four bytes of the empty image; the inserted block
  // has moved it on by four.
  expected[kEmptyFileSize + 4 - 4] = 7;
  expected.insert(expected.end(), shortBlock.begin(), shortBlock.end());
  EXPECT_EQ(image, expected);

  SpellDictionary read;
  ASSERT_EQ(read.Decode(image.data(), image.size()), 0);
  for (const char* word : {"a", "an", "and", "AND"}) EXPECT_TRUE(read.Check(word)) << word;
  // "andy" and "ad" share characters with "and" without being entries, so a shared prefix alone
  // must not count as found.
  for (const char* word : {"ad", "andy", "b", "n"}) EXPECT_FALSE(read.Check(word)) << word;
}

TEST(SpellDictionary, WordsKeepCodeOrderWithAPrefixFirst) {
  SpellDictionary dictionary = With({"don't", "dont", "don", "do-it", "don.", "done"});
  // n(13) t(19) < n ' (28); "don" rest "n" is a prefix of them all; '.' 26, '-' 27 follow z.
  EXPECT_EQ(Suggest(dictionary, "donx"), (Words{"don", "done", "dont", "don.", "don't"}));
  Bytes image = dictionary.Encode();
  SpellDictionary read;
  ASSERT_EQ(read.Decode(image.data(), image.size()), 0);
  EXPECT_EQ(read.Encode(), image);
}

TEST(SpellDictionary, AddAndRemoveAnswerWhatTheyDid) {
  SpellDictionary dictionary = With({"label"});
  // Both spellings have the same codes, so case does not make a second entry.
  EXPECT_EQ(dictionary.Add("Label"), AddResult::AlreadyThere);
  // These have a digit, an accented letter, a first character without a bucket, no characters at
  // all, and an underscore.
  for (const char* word : {"3rd", "caf\xE9", "-ism", "", "a_b"})
    EXPECT_EQ(dictionary.Add(word), AddResult::Uncodable) << word;
  EXPECT_FALSE(dictionary.Remove("labels"));
  EXPECT_FALSE(dictionary.Remove("3rd"));
  EXPECT_TRUE(dictionary.Remove("LABEL"));
  EXPECT_FALSE(dictionary.Check("label"));
  EXPECT_EQ(dictionary.WordCount(), 0u);
}

TEST(SpellDictionary, AFullBucketRefusesAnotherWord) {
  SpellDictionary dictionary;
  std::string word = "qq";
  int added = 0;
  // Every word qq + four letters lies in bucket (q, q): 26^4 > 65535.
  for (char a = 'a'; a <= 'z' && added < 65535; ++a)
    for (char b = 'a'; b <= 'z' && added < 65535; ++b)
      for (char c = 'a'; c <= 'z' && added < 65535; ++c)
        for (char d = 'a'; d <= 'z' && added < 65535; ++d)
          added += dictionary.Add(word + a + b + c + d) == AddResult::Added;
  // The words are made in code order, so each goes in at the end of the bucket. Only about a
  // seventh of the possible words is needed to fill it.
  ASSERT_EQ(added, 65535);
  // The loops stopped long before "zzzz", so this is a new word and not a duplicate.
  EXPECT_EQ(dictionary.Add("qqzzzz"), AddResult::BucketFull);
  EXPECT_FALSE(dictionary.Check("qqzzzz"));
  EXPECT_EQ(dictionary.Add("qa"), AddResult::Added);  // other buckets still take words
  Bytes image = dictionary.Encode();
  SpellDictionary read;
  ASSERT_EQ(read.Decode(image.data(), image.size()), 0);
  // The full bucket plus "qa", which shows that the largest count survives its 16 bits.
  EXPECT_EQ(read.WordCount(), 65536u);
}

TEST(SpellDictionary, SuggestionsStartAtTheLongestCommonPrefix) {
  SpellDictionary dictionary =
      With({"label", "labelled", "labels", "labour", "lab", "lace", "labelling", "labyrinth"});
  // "labell" rest "bell" shares 4 with "belled" first: from there, all sharing 4.
  EXPECT_EQ(Suggest(dictionary, "labell"), (Words{"labelled", "labelling"}));
  // Shares 1 ("b") with several: from the first of them, all sharing at least 1.
  EXPECT_EQ(Suggest(dictionary, "labx"), (Words{"lab", "label", "labelled", "labelling", "labels",
                                                "labour", "labyrinth"}));
  // The bucket for "lx" holds no entry, so the longest shared prefix stays 0.
  EXPECT_EQ(Suggest(dictionary, "lxyz"), Words{});  // empty bucket
  EXPECT_EQ(Suggest(dictionary, "laz"), Words{});   // nothing shares a character
  // A found word has the entries near it.
  Words near;
  EXPECT_TRUE(dictionary.Check("label", &near));
  // The search stops at "label" itself, whose rest has three codes; the list then takes every
  // later entry starting with "bel".
  EXPECT_EQ(near, (Words{"label", "labelled", "labelling", "labels"}));
}

TEST(SpellDictionary, ShortWordSuggestionsTakeNoBucketPrefix) {
  SpellDictionary dictionary = With({"an", "as", "at", "ax", "a"});
  EXPECT_FALSE(dictionary.Check("aq"));
  // The entries are whole words, so "aq" shares its "a" with all five, and "a" comes first as the
  // shorter one.
  EXPECT_EQ(Suggest(dictionary, "aq"), (Words{"a", "an", "as", "at", "ax"}));
}

TEST(SpellDictionary, SuggestionsAreBounded) {
  SpellDictionary dictionary;
  for (int i = 0; i < 40; ++i)
    dictionary.Add(std::string("sugges") + static_cast<char>('a' + i / 26) + static_cast<char>('a' + i % 26));
  Words suggestions = Suggest(dictionary, "suggesz");
  // All forty entries share "gges" with the word after the cut, so only the limit ends the list.
  EXPECT_EQ(suggestions.size(), kMaxSuggestions);
  EXPECT_EQ(suggestions.front(), "suggesaa");
  // A stored entry longer than a suggestion may be is passed over.
  SpellDictionary longWords;
  // The longest word that can be kept: 255 stored codes after the two of the bucket. With the
  // prefix it is 257 characters, over the 255 a suggestion may have.
  longWords.Add(std::string(257, 'x'));
  longWords.Add(std::string(250, 'x'));
  suggestions = Suggest(longWords, std::string(250, 'x') + "y");
  // Both entries share 248 codes with the word, so the longer one is missing because of its length
  // and not for want of a match.
  EXPECT_EQ(suggestions, Words{std::string(250, 'x')});
}

// Hostile files: each is refused and leaves the dictionary empty.
TEST(SpellDictionary, DamagedFilesAreRefused) {
  auto validWith = [](const Words& words) { return With(words).Encode(); };
  // Takes the image by value, so each case damages its own copy.
  auto setI32 = [](Bytes b, std::size_t at, std::int32_t v) {
    kartello::le::PutU32(b.data() + at, static_cast<std::uint32_t>(v));
    return b;
  };
  // The block lies at bytes 56 to 59: count in 56 and 57, word length in 58, packed code in 59.
  // The cases below change these bytes.
  Bytes good = validWith({"and"});  // bucket 13: 04 00 00 00 | 01 00 01 03
  // Each case breaks one rule. With length 5, for example, the block takes in a byte of the next
  // bucket's length, and its one word ends at 4 instead of 5. A word length of 2 needs two packed
  // bytes where one is left, and a count of 0 leaves two bytes unread.
  struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"too short for the lengths", Bytes(kEmptyFileSize - 1, 0)},
      {"three bytes", Bytes(3, 0)},
      {"bytes after the last bucket", [&] { Bytes b(kEmptyFileSize, 0); b.push_back(0); return b; }()},
      {"negative length", setI32(Bytes(kEmptyFileSize, 0), 0, -4)},
      {"length past the end", setI32(Bytes(kEmptyFileSize, 0), 0, 1 << 30)},
      {"length one more than the block", setI32(good, 13 * 4, 5)},
      {"block of one byte", [&] { Bytes b = setI32(good, 13 * 4, 1); b.erase(b.begin() + 56, b.begin() + 59); return b; }()},
      {"count past the block", [&] { Bytes b = good; b[56] = 2; return b; }()},
      {"count of 65535", [&] { Bytes b = good; b[56] = 0xFF; b[57] = 0xFF; return b; }()},
      {"word running past the block", [&] { Bytes b = good; b[58] = 2; return b; }()},
      {"word length 255 in a small block", [&] { Bytes b = good; b[58] = 255; return b; }()},
      {"code 30", [&] { Bytes b = good; b[59] = 30; return b; }()},
      {"code 31", [&] { Bytes b = good; b[59] = 31; return b; }()},
      {"block longer than its words", [&] { Bytes b = setI32(good, 13 * 4, 5); b.insert(b.begin() + 60, 0); return b; }()},
      {"count shorter than the block", [&] { Bytes b = good; b[56] = 0; return b; }()},
  };
  for (const Case& c : cases) {
    // Starting with a word and the changed mark shows that a failed Decode clears both.
    SpellDictionary dictionary = With({"label"});
    EXPECT_EQ(dictionary.Decode(c.bytes.data(), c.bytes.size()), kDictionaryDamaged) << c.name;
    EXPECT_EQ(dictionary.WordCount(), 0u) << c.name;
    EXPECT_FALSE(dictionary.changed()) << c.name;
  }
  SpellDictionary dictionary;
  // The same image without damage is read, so the refusals come from the changes made to it.
  EXPECT_EQ(dictionary.Decode(good.data(), good.size()), 0);
  EXPECT_TRUE(dictionary.Check("and"));
}

}  // namespace
