/*
 * Checks the conversions between memory and stored or shown forms: little-endian record fields,
 * code page 1252 against UTF-8, and paths against their split parts. Most checks go both ways, so
 * that a value must come back as it went in, while others pin exact bytes. The rest feed in short
 * records, bad UTF-8 and overlong paths and expect a replacement value or an error result.
 */
#include <gtest/gtest.h>

#include "engine/Cp1252.h"
#include "engine/FileSpec.h"
#include "engine/LittleEndian.h"

namespace kartello {
namespace {

TEST(LittleEndian, FieldsRoundTripAtTheirOffsets) {
  // The fields fill the record without gaps: 2 + 2 + 4 + 4 + 8 + 4 = 24 bytes.
  le::Writer w(24);
  w.I16(0, -1111);
  w.U16(2, 0x8300);
  w.I32(4, -12345);
  w.F32(8, 28.3168f);
  w.F64(12, 2.625);
  w.Text(20, 4, "dlKQ");  // cut to 3 characters and a zero
  const auto& b = w.bytes();
  EXPECT_EQ(b[0], 0xA9);  // -1111 = 0xFBA9, low byte first
  EXPECT_EQ(b[1], 0xFB);
  EXPECT_EQ(b[3], 0x83);

  le::Reader r(b);
  EXPECT_EQ(r.I16(0), -1111);
  EXPECT_EQ(r.U16(2), 0x8300);
  EXPECT_EQ(r.I32(4), -12345);
  EXPECT_FLOAT_EQ(r.F32(8), 28.3168f);
  EXPECT_DOUBLE_EQ(r.F64(12), 2.625);
  bool terminated = false;
  EXPECT_EQ(r.Text(20, 4, &terminated), "dlK");
  EXPECT_TRUE(terminated);
  EXPECT_TRUE(r.ok());
}

TEST(LittleEndian, ReadsOutsideTheRecordGiveZeroAndClearOk) {
  std::uint8_t bytes[6] = {1, 2, 3, 4, 'a', 'b'};
  le::Reader r(bytes, sizeof bytes);
  // Four bytes from offset 4 would end at 8, past the 6 there are.
  EXPECT_EQ(r.I32(4), 0);
  EXPECT_FALSE(r.ok());
  // A second reader is used because the first one's ok flag is already cleared.
  le::Reader text(bytes, sizeof bytes);
  bool terminated = true;
  EXPECT_EQ(text.Text(4, 2, &terminated), "ab");
  EXPECT_FALSE(terminated);  // no zero inside the field
  // The first letter lands in the lowest byte: 'd' is 0x64 and 'Q', the last, is 0x51 at the top.
  EXPECT_EQ(le::FourCC("dlKQ"), 0x514B6C64u);
}

TEST(Cp1252, EveryByteSurvivesARoundTripThroughUtf8) {
  std::string all;
  // The loop includes bytes such as 0x81 that code page 1252 leaves unassigned; they must survive
  // too. Zero is left out.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(cp1252::FromUtf8(cp1252::ToUtf8(all)), all);
  EXPECT_EQ(cp1252::ToUtf8("\x80"), "\xE2\x82\xAC");  // euro sign
  EXPECT_EQ(cp1252::ToUtf8("\xE9"), "\xC3\xA9");      // e acute
}

TEST(Cp1252, CharactersOutsideTheCodePageAndBadUtf8AreReplaced) {
  // The literal is split because "b" is a hex digit and would otherwise be read as part of the
  // \xAD escape.
  EXPECT_EQ(cp1252::FromUtf8("a\xE4\xB8\xAD" "b"), "a?b");  // a CJK character
  EXPECT_EQ(cp1252::FromUtf8("\xC3"), "?");                 // truncated sequence
  EXPECT_EQ(cp1252::FromUtf8("\xFF" "x"), "?x");
}

TEST(FileSpec, SplitAndJoin) {
  struct Case {
    const char* path;
    const char* dir;
    const char* name;
    const char* ext;
  } cases[] = {
      {"/home/ann/labels/party.lbl", "/home/ann/labels/", "party", ".lbl"},
      {"/tmp/archive.tar.gz", "/tmp/", "archive.tar", ".gz"},
      {"/tmp/README", "/tmp/", "README", ""},
      {"notes.txt", "", "notes", ".txt"},
  };
  // Only the last dot starts the extension, and the dot belongs to it; joining the parts must give
  // back the very same path.
  for (const auto& c : cases) {
    FileSpec spec;
    EXPECT_EQ(SplitPath(c.path, spec), 0) << c.path;
    EXPECT_EQ(spec.dir, c.dir);
    EXPECT_EQ(spec.name, c.name);
    EXPECT_EQ(spec.ext, c.ext);
    std::string joined;
    EXPECT_EQ(JoinPath(spec, joined), 0);
    EXPECT_EQ(joined, c.path);
  }
  EXPECT_EQ(StripExtension("party.final.lbl"), "party.final");
  EXPECT_EQ(GetExtension("party.final.lbl"), ".lbl");
  EXPECT_EQ(GetExtension("party"), "");
  EXPECT_TRUE(SameFile(FileSpec::FromPath("/a/b.lbl"), FileSpec::FromPath("/a/b.lbl")));
  EXPECT_FALSE(SameFile(FileSpec::FromPath("/a/b.lbl"), FileSpec::FromPath("/a/b.dbl")));
}

TEST(FileSpec, ALongJoinIsReportedAndCut) {
  FileSpec spec;
  // The parts add up to 202 + 100 + 4 = 306 characters, so the join has to cut 50 of them.
  spec.dir = "/" + std::string(200, 'd') + "/";
  spec.name = std::string(100, 'n');
  spec.ext = ".lbl";
  std::string joined;
  EXPECT_NE(JoinPath(spec, joined), 0);
  EXPECT_EQ(joined.size(), 256u);

  // A part too long for its field marks the FileSpec as cut.
  FileSpec longName;
  EXPECT_NE(SplitPath("/tmp/" + std::string(300, 'x') + ".lbl", longName), 0);
  EXPECT_TRUE(longName.cut);
  EXPECT_NE(JoinPath(longName, joined), 0);
}

}  // namespace
}  // namespace kartello
