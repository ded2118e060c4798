// EPS files: the PostScript section behind a DOS binary header, the
// bounding box, the preview's font size, reading only regular files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/LittleEndian.h"
#include "objects/EpsFile.h"
#include "platform/testing/TempFolder.h"

namespace kartello {
namespace {

// A C string converts up to its first zero byte. The result owns its bytes, so a span taken of it
// is good for as long as the vector lives.
std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// A DOS EPS file: the 30-byte header naming (offset, length), then body.
std::vector<std::uint8_t> DosEps(std::uint32_t offset, std::uint32_t length, std::string_view body) {
  // The body starts at byte 30, so a case that names offset 30 means the first byte of the body.
  // Header bytes that are not set below stay zero.
  std::vector<std::uint8_t> file(30 + body.size(), 0);
  std::copy(std::begin(kDosEpsMagic), std::end(kDosEpsMagic), file.begin());
  // Offset and length go in as given, without being compared with the body, so a case can name a
  // section that lies partly or wholly outside the file.
  le::PutU32(file.data() + 4, offset);
  le::PutU32(file.data() + 8, length);
  std::copy(body.begin(), body.end(), file.begin() + 30);
  return file;
}

// These 59 bytes make a DOS file of 89 bytes, the sizes behind the offsets in the cases below.
constexpr std::string_view kPs = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 50\nshowpage\n";

TEST(EpsFile, PostScriptSectionIsTheWholeFileOrWhatTheDosHeaderNames) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    std::optional<std::string> section;
  };
  const std::string ps(kPs);
  // Offset 89 with length 0 is still a section, the empty one at the end; offset 90 is none. In 32
  // bits 0xFFFFFFF0 + 0x20 gives 0x10, which would pass a check made on the wrapped sum. The
  // header cut short has nine bytes: the magic, the offset and one byte of the length.
  const Case cases[] = {
      {"plain PostScript", Bytes(kPs), ps},
      {"an empty file", {}, ""},
      {"DOS header: only the section, not the TIFF after it", DosEps(30, ps.size(), ps + "II*\0TIFF"), ps},
      {"DOS header: section ending at the end of the file", DosEps(30, ps.size(), ps), ps},
      {"DOS header: empty section at the end", DosEps(30 + ps.size(), 0, ps), ""},
      {"DOS header: offset beyond the file", DosEps(31 + ps.size(), 0, ps), std::nullopt},
      {"DOS header: length beyond the file", DosEps(30, ps.size() + 1, ps), std::nullopt},
      {"DOS header: offset + length wraps around", DosEps(0xFFFFFFF0u, 0x20, ps), std::nullopt},
      {"DOS header cut short", {0xC5, 0xD0, 0xD3, 0xC6, 30, 0, 0, 0, 1}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto section = EpsPostScriptSection(c.file);
    // Ends the test on a mismatch, so the expected text is not taken from an empty optional below.
    ASSERT_EQ(section.has_value(), c.section.has_value()) << c.what;
    if (section) {
      EXPECT_EQ(std::string(section->begin(), section->end()), *c.section) << c.what;
    }
  }
}

TEST(EpsFile, BoundingBoxIsTheFirstCommentCutAtTheDecimalPointAndRangeChecked) {
  struct Case {
    const char* what;
    const char* text;
    std::optional<EpsBoundingBox> box;
  };
  // Cutting goes towards zero: -20.9 becomes -20, not -21. A first comment that says (atend) lets
  // the search go on, while one with a word or too few numbers ends without a box; the 4 on the
  // next line is not taken as the fourth number. Width is right minus left: -16384 to 0 gives
  // 16384 and passes, 0 to 16385 is one too many.
  const Case cases[] = {
      {"plain", "%!PS\n%%BoundingBox: 0 0 100 50\n", EpsBoundingBox{0, 0, 100, 50}},
      {"fractions cut off, signs kept", "%%BoundingBox: 10.7 -20.9 +110.2 30.99\n", EpsBoundingBox{10, -20, 110, 30}},
      {"tabs and no newline at the end", "%%BoundingBox:\t1\t2 3 4", EpsBoundingBox{1, 2, 3, 4}},
      {"the first of two", "%%BoundingBox: 1 2 30 40\n%%BoundingBox: 0 0 9 9\n", EpsBoundingBox{1, 2, 30, 40}},
      {"(atend) defers to the trailer", "%%BoundingBox: (atend)\nx\n%%BoundingBox: 5 6 7 8\n",
       EpsBoundingBox{5, 6, 7, 8}},
      {"HiRes box is not the box", "%%HiResBoundingBox: 0 0 1 1\n%%BoundingBox: 0 0 2 2\n", EpsBoundingBox{0, 0, 2, 2}},
      {"no box", "%!PS\nshowpage\n", std::nullopt},
      {"(atend) without a trailer", "%%BoundingBox: (atend)\n", std::nullopt},
      {"three numbers", "%%BoundingBox: 1 2 3\n4\n", std::nullopt},
      {"a word for a number", "%%BoundingBox: 1 2 three 4\n", std::nullopt},
      {"a lone decimal point", "%%BoundingBox: . 2 3 4\n", std::nullopt},
      {"huge number", "%%BoundingBox: 0 0 99999999999999999999 10\n", std::nullopt},
      {"beyond the coordinate range", "%%BoundingBox: -1000001 0 10 10\n", std::nullopt},
      {"inverted", "%%BoundingBox: 100 0 50 10\n", std::nullopt},
      {"empty", "%%BoundingBox: 10 10 10 20\n", std::nullopt},
      {"wider than any picture", "%%BoundingBox: 0 0 16385 10\n", std::nullopt},
      {"as wide as allowed", "%%BoundingBox: -16384 -1 0 0\n", EpsBoundingBox{-16384, -1, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseEpsBoundingBox(Bytes(c.text)), c.box) << c.what;

  // Together: the box is read from the section only.
  const std::string trailer = "%%BoundingBox: 0 0 1 1\n";
  const auto info = ReadEpsInfo(DosEps(30, kPs.size(), std::string(kPs) + trailer));
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->box, (EpsBoundingBox{0, 0, 100, 50}));
  EXPECT_EQ(info->postScript.size(), kPs.size());
  // The ten bytes of the section end inside "showpage". The only box comment lies behind them, so
  // reading fails although the file contains one.
  EXPECT_FALSE(ReadEpsInfo(DosEps(30, 10, "%!PS\nshowpage\n" + trailer)).has_value());
}

TEST(EpsFile, PreviewFontIsWidthPerCharacterTimesOnePointFourWithinHalfTheHeightAndNineAtLeast) {
  struct Case {
    int width, height;
    std::size_t length;
    int fontHeight;
  };
  // The order of the limits shows in the fourth case: 1.4 x 100 is cut to half the height, 5, and
  // then raised to 9, so the least size wins over the height. For 73 and seven characters, 73 / 7
  // x 1.4 is 14.6.
  const Case cases[] = {
      {100, 50, 10, 14},   // 1.4 x 10
      {1000, 40, 5, 20},   // half the height
      {30, 100, 20, 9},    // 2.1, raised to 9
      {100, 10, 1, 9},     // half the height is 5, raised to 9
      {73, 500, 7, 14},    // 14.6 cut to 14
      {50, 50, 0, 25},     // no name: as if one character
  };
  for (const Case& c : cases)
    EXPECT_EQ(EpsPreviewFontHeight(c.width, c.height, c.length), c.fontHeight) << c.width << "x" << c.height;
}

TEST(EpsFile, OnlyRegularFilesAreRead) {
  testing::TempFolder dir;
  const std::string fifo = dir.File("waiting.eps"), file = dir.File("logo.eps");
  // A plain open for reading waits on a pipe that has no writer, so a reader that opened it that
  // way would hang here instead of failing.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::FILE* f = std::fopen(file.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(kPs.data(), 1, kPs.size(), f);
  // Closing writes out the buffered bytes; before that the file could still look empty to the read
  // below.
  std::fclose(f);
  // Marker content: the three refused reads must leave it as it is, and the successful one must
  // replace it, not append to it.
  std::vector<std::uint8_t> bytes{1, 2, 3};
  EXPECT_FALSE(ReadPictureFileBytes(fifo, bytes));
  EXPECT_FALSE(ReadPictureFileBytes(dir.path(), bytes));
  EXPECT_FALSE(ReadPictureFileBytes(dir.File("missing.eps"), bytes));
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3}));
  ASSERT_TRUE(ReadPictureFileBytes(file, bytes));
  EXPECT_EQ(bytes, Bytes(kPs));
}

}  // namespace
}  // namespace kartello
