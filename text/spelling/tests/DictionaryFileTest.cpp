/*
 * Tests the dictionary file on real files in a temporary folder: words are added or removed
 * through words(), Close writes them, and the bytes on disk or a second Open show the result.
 * Sizes are worked out from the bucket layout.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ErrorCodes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestFileSystem.h"
#include "spelling/DictionaryFile.h"

using namespace kartello::text::spelling;
namespace err = kartello::err;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class DictionaryFileTest : public ::testing::Test {
 protected:
  kartello::testing::TempFolder folder;
  // Built from folder, so it must be declared after it.
  std::string path = folder.File("words.dic");
};

TEST_F(DictionaryFileTest, AddedWordsAreWrittenBackAndFoundAfterReopening) {
  // Open needs an existing file; one of no bytes opens as an empty dictionary.
  WriteFile(path, {});
  DictionaryFile file;
  ASSERT_EQ(file.Open(path), 0);
  for (const char* word : {"and", "an", "a"}) file.words().Add(word);
  ASSERT_EQ(file.Close(), 0);
  // 781 lengths of four bytes, a block of 4 for "and" (count 2, length byte 1, codes 1) and one of
  // 7 for "a" and "an" (2 + 2 + 3).
  EXPECT_EQ(ReadFile(path).size(), 781u * 4 + 4 + 7);

  ASSERT_EQ(file.Open(path), 0);
  EXPECT_TRUE(file.words().Check("and"));
  // Removing words makes the file shorter: it is cut at the end of the new image.
  EXPECT_TRUE(file.words().Remove("and"));
  ASSERT_EQ(file.Close(), 0);
  EXPECT_EQ(ReadFile(path).size(), 781u * 4 + 7);
  ASSERT_EQ(file.Open(path), 0);
  EXPECT_FALSE(file.words().Check("and"));
  EXPECT_TRUE(file.words().Check("an"));
}

TEST_F(DictionaryFileTest, AnUnchangedDictionaryIsNotRewritten) {
  WriteFile(path, {});
  {
    DictionaryFile file;
    ASSERT_EQ(file.Open(path), 0);
    file.words().Check("word");
    ASSERT_EQ(file.Close(), 0);
  }
  // A rewrite would have left 3124 bytes of zero lengths even without a word.
  EXPECT_TRUE(ReadFile(path).empty());
}

TEST_F(DictionaryFileTest, MissingAndDamagedFilesDoNotOpen) {
  DictionaryFile file;
  EXPECT_EQ(file.Open(folder.File("none.dic")), err::kFileNotFound);
  EXPECT_FALSE(file.isOpen());
  Bytes damaged(781 * 4, 0);
  // The first bucket now claims nine bytes, but its count reads as 0 and so fills only two of
  // them.
  damaged[0] = 9;
  WriteFile(path, damaged);
  EXPECT_EQ(file.Open(path), kDictionaryDamaged);
  EXPECT_FALSE(file.isOpen());
  // A refused file keeps its bytes.
  EXPECT_EQ(ReadFile(path), damaged);
}

TEST_F(DictionaryFileTest, AFailedWriteBackReportsItsCode) {
  WriteFile(path, {});
  kartello::testing::TestFileSystem files;
  DictionaryFile file;
  ASSERT_EQ(file.Open(path), 0);
  file.words().Add("word");
  // Set after Open and the added word, so the failure falls on the write made by Close.
  files.failWritesFrom = 1;
  EXPECT_EQ(file.Close(), err::kDiskFull);
  EXPECT_FALSE(file.isOpen());
}

}  // namespace
