/*
 * Builds a dictionary from the system's word list, compares the written file with the shipped one,
 * then reopens it to look up every kept word and a thousand random strings. The test is skipped
 * where the list is not installed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/Cp1252.h"
#include "platform/testing/TempFolder.h"
#include "spelling/DictionaryFile.h"

using namespace kartello::text::spelling;

namespace {

constexpr const char* kWordList = "/usr/share/dict/american-english";

std::vector<std::string> WordList() {
  std::vector<std::string> words;
  std::ifstream in(kWordList);
  // The coder works on single bytes, so each UTF-8 line is converted first.
  for (std::string line; std::getline(in, line);) words.push_back(kartello::cp1252::FromUtf8(line));
  return words;
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The whole word list goes in, survives the file and comes back; random
// strings that are not words stay out.
TEST(ShippedDictionary, HoldsTheWholeWordListAndNoNonWords) {
  std::vector<std::string> words = WordList();
  if (words.empty()) GTEST_SKIP() << kWordList << " is missing (scripts/setup.sh installs it)";
  kartello::testing::TempFolder folder;
  std::string path = folder.File("american.dic");
  // Creates the empty file that Open expects.
  std::ofstream(path).close();
  DictionaryFile file;
  ASSERT_EQ(file.Open(path), 0);
  std::vector<std::string> kept;
  // Words reported as AlreadyThere are kept too, such as a second spelling differing only in case:
  // they must be found all the same.
  for (const std::string& word : words)
    if (file.words().Add(word) != AddResult::Uncodable) kept.push_back(word);
  EXPECT_GT(kept.size(), 95000u);
  // The image reaches the disk only here, so the comparison has to follow.
  ASSERT_EQ(file.Close(), 0);

  // The shipped file is exactly what this list makes.
  EXPECT_EQ(ReadFile(path), ReadFile(KARTELLO_SHIPPED_DICTIONARY))
      << "regenerate it with text/spelling/tools/make_dictionary.sh";

  ASSERT_EQ(file.Open(path), 0);
  std::size_t missing = 0;
  for (const std::string& word : kept) missing += !file.words().Check(word);
  EXPECT_EQ(missing, 0u);

  std::set<std::string> known;
  for (const std::string& word : kept) {
    std::string lower = word;
    // Check ignores case, so a random string must be compared with the lower-cased words.
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    known.insert(lower);
  }
  // The fixed seed makes each run try the same strings.
  std::mt19937 random(21);
  int tried = 0;
  while (tried < 1000) {
    std::string word(4 + random() % 8, 'a');
    for (char& c : word) c = static_cast<char>('a' + random() % 26);
    // A string that happens to be a real word is drawn again and does not count towards the
    // thousand.
    if (known.count(word)) continue;
    ++tried;
    EXPECT_FALSE(file.words().Check(word)) << word;
  }
}

}  // namespace
