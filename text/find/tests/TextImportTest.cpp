/*
 * Checks how imported bytes are split into paragraphs and how reading a file reports its outcome.
 * The splitting tests run tables of inputs through ImportParagraphs, comparing contents for short
 * texts and lengths for long ones. The reading test works on real files in a temporary folder and
 * passes one buffer through all its calls.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "find/TextImport.h"
#include "platform/ErrorCodes.h"
#include "platform/testing/TempFolder.h"

using namespace kartello::text::find;

namespace {

using Paragraphs = std::vector<std::string>;

std::vector<std::size_t> Sizes(const Paragraphs& paragraphs) {
  std::vector<std::size_t> sizes;
  for (const std::string& p : paragraphs) sizes.push_back(p.size());
  return sizes;
}

TEST(TextImport, CrEndsAParagraphAndLfReadsAsASpace) {
  struct Case {
    const char* name;
    std::string file;
    Paragraphs paragraphs;
  } cases[] = {
      {"two CR-terminated lines", "first\rsecond\r", {"first", "second"}},
      {"text after the last CR", "first\rlast", {"first", "last"}},
      {"an empty line", "a\r\rb", {"a", "", "b"}},
      {"a CRLF file", "one\r\ntwo\r\n", {"one", " two", " "}},
      {"LF only", "one\ntwo\n", {"one two "}},
      {"no CR at all", "word", {"word"}},
  };
  // In the CRLF case the LF becomes a space after its CR has already ended the paragraph, so it
  // opens the next one: "one", " two", " ".
  for (const Case& c : cases) EXPECT_EQ(ImportParagraphs(c.file), c.paragraphs) << c.name;
}

TEST(TextImport, LongRunsAreCutSoThatNoParagraphPasses65000Bytes) {
  struct Case {
    std::string file;
    std::vector<std::size_t> sizes;
  } cases[] = {
      {std::string(70000, 'x'), {64000, 6000}},
      {std::string(140000, 'x'), {64000, 64000, 12000}},
      {std::string(65000, 'x'), {65000}},
      {std::string(65001, 'x'), {63001, 2000}},
      {"ab\r" + std::string(70000, 'x') + "\rcd", {2, 64000, 6000, 2}},
  };
  for (const Case& c : cases) {
    // For 140000 bytes the first cut takes 64000 (k = 38), the second 64000 of the remaining 76000
    // (k = 6), and 12000 are left.
    Paragraphs paragraphs = ImportParagraphs(c.file);
    EXPECT_EQ(Sizes(paragraphs), c.sizes) << c.file.size();
    std::string joined = std::accumulate(paragraphs.begin(), paragraphs.end(), std::string());
    std::string withoutCr = c.file;
    std::erase(withoutCr, '\r');
    EXPECT_EQ(joined, withoutCr);  // every byte but the CRs, in order
  }
}

TEST(TextImport, EmptyMissingAndReadableFiles) {
  kartello::testing::TempFolder folder;
  // Filled beforehand, so the check below proves that a failed open empties the buffer.
  std::string bytes = "kept";
  EXPECT_EQ(ReadImportFile(folder.File("missing.txt"), bytes), kartello::err::kFileNotFound);
  EXPECT_TRUE(bytes.empty());
  std::ofstream(folder.File("empty.txt")).close();
  EXPECT_EQ(ReadImportFile(folder.File("empty.txt"), bytes), kNothingToImport);
  // Binary mode keeps a Windows stream from writing the LF as CR LF, which would break the byte
  // comparison below.
  std::ofstream(folder.File("text.txt"), std::ios::binary) << "xy\r\nz";
  EXPECT_EQ(ReadImportFile(folder.File("text.txt"), bytes), 0);
  EXPECT_EQ(bytes, "xy\r\nz");
}

}  // namespace
