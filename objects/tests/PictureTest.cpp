// Picture placement, format detection and the search for a picture's file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "objects/PictureFiles.h"
#include "objects/PicturePlacement.h"

namespace kartello {
namespace {

// With scaleWithBox set the picture takes the whole box, and the scales 50 and 200 and offsets of
// 7 have no effect. Otherwise the source size is scaled in percent from the box corner plus the
// offsets: 40 x 30 at 50 and 200 percent becomes 20 x 60, giving {100, 50, 120, 110}.
TEST(PicturePlacement, ScaleWithBoxScalesOffsetsAndAngles) {
  struct Case {
    const char* what;
    std::uint8_t scaleWithBox;
    // Percentages, applied before rounding to whole units: 40 at 29 percent is 11.6 and becomes
    // 12, while 30 at 0.5 percent is 0.15 and leaves a rectangle of no height.
    float scaleX, scaleY;
    std::int32_t offsetX, offsetY;
    float boxAngle;
    std::int16_t pictureAngle;
    Rect rect;
    // The box and picture angles are summed and wrapped into one turn: 350 + 100 = 450 gives 90,
    // and 0 - 90 gives 270.
    double angle;
    // Judged on the wrapped total, so 90 + 270 = 360 counts as 0 and not turned although both
    // angles are nonzero.
    bool turned;
  };
  // Box at (100, 50), 80 x 60 points; picture source 40 x 30 pixels.
  const Case cases[] = {
      {"fills the box", 1, 50, 200, 7, 7, 0, 0, {100, 50, 180, 110}, 0, false},
      {"source size at 100 %", 0, 100, 100, 0, 0, 0, 0, {100, 50, 140, 80}, 0, false},
      {"half as wide, twice as high", 0, 50, 200, 0, 0, 0, 0, {100, 50, 120, 110}, 0, false},
      {"offset inside the box", 0, 100, 100, -5, 12, 0, 0, {95, 62, 135, 92}, 0, false},
      {"fractional percent rounds", 0, 29, 0.5f, 0, 0, 0, 0, {100, 50, 112, 50}, 0, false},
      {"90 + 270 is a whole turn", 0, 100, 100, 0, 0, 90, 270, {100, 50, 140, 80}, 0, false},
      {"angles add", 1, 100, 100, 0, 0, 30, 15, {100, 50, 180, 110}, 45, true},
      {"negative total wraps", 1, 100, 100, 0, 0, 0, -90, {100, 50, 180, 110}, 270, true},
      {"beyond a turn wraps", 1, 100, 100, 0, 0, 350, 100, {100, 50, 180, 110}, 90, true},
  };
  for (const Case& c : cases) {
    PictureRecord p;
    p.source = {0, 0, 40, 30};
    p.scaleWithBox = c.scaleWithBox;
    p.scaleX = c.scaleX;
    p.scaleY = c.scaleY;
    p.offsetX = c.offsetX;
    p.offsetY = c.offsetY;
    p.angle = c.pictureAngle;
    FrameBox box;
    box.x = 100;
    box.y = 50;
    box.width = 80;
    box.height = 60;
    box.angle = c.boxAngle;
    const PicturePlacement place = PlacePicture(p, box);
    EXPECT_EQ(place.rect.left, c.rect.left) << c.what;
    EXPECT_EQ(place.rect.top, c.rect.top) << c.what;
    EXPECT_EQ(place.rect.right, c.rect.right) << c.what;
    EXPECT_EQ(place.rect.bottom, c.rect.bottom) << c.what;
    EXPECT_DOUBLE_EQ(place.angle, c.angle) << c.what;
    EXPECT_EQ(place.turned, c.turned) << c.what;
  }
}

// Both edges must stick at the largest 32-bit value; a wrapped sum would turn negative and throw
// the picture to the far side.
TEST(PicturePlacement, HugeValuesSaturateInsteadOfOverflowing) {
  PictureRecord p;
  p.scaleWithBox = 0;
  // The width alone, 4294967294, does not fit in 32 bits, even before the huge scale is applied.
  p.source = {-2147483647, 0, 2147483647, 1};
  p.scaleX = 3e38f;
  p.offsetX = 2147483647;
  FrameBox box;
  box.x = 2147483647;
  const PicturePlacement place = PlacePicture(p, box);
  EXPECT_EQ(place.rect.left, 2147483647);
  EXPECT_EQ(place.rect.right, 2147483647);
}

using namespace std::string_literals;
using namespace std::string_view_literals;

// Copies by the view's length, so zero bytes inside a signature reach the detector.
std::vector<std::uint8_t> Head(std::string_view s) { return {s.begin(), s.end()}; }

TEST(PictureFormat, DetectedByContent) {
  constexpr PictureFormat kRaster{}, kWmf{1, PictureTypeCode(" WMF")}, kEmf{5, PictureTypeCode(" EMF")},
      kEps{4, PictureTypeCode("EPSF")};
  // An enhanced metafile needs both marks: the leading record type 1 and " EMF" at byte 40. The 44
  // bytes end exactly after the second.
  std::string emf(44, '\0');
  emf[0] = 1;
  emf.replace(40, 4, " EMF");
  struct Case {
    const char* name;
    std::string head;
    // Empty when the picture is refused, which differs from kRaster, a recognised format with
    // default fields.
    std::optional<PictureFormat> format;
  };
  // The s and sv suffixes keep the literal's full length. A plain literal would end at its first
  // zero byte, leaving icon.ico with an empty head. The name matters only where the bytes settle
  // nothing: garbage in odd.EPS passes as EPS, but an empty head does not.
  const Case cases[] = {
      {"a.png", std::string("\x89PNG\r\n\x1a\n"sv), kRaster},
      {"photo.jpg", std::string("\xff\xd8\xff\xe0"sv), kRaster},
      {"photo.PNG", std::string("\xff\xd8\xff\xe0"sv), kRaster},  // the bytes decide, not the name
      {"anim.gif", "GIF89a", kRaster},
      {"old.gif", "GIF87a", kRaster},
      {"logo.bmp", "BM6\0\0"s, kRaster},
      {"icon.ico", std::string("\0\0\1\0\1\0"sv), kRaster},
      {"scan.tif", std::string("II*\0"sv), kRaster},
      {"scan2.tif", std::string("MM\0*"sv), kRaster},
      {"pic.webp", "RIFF\x10\0\0\0WEBPVP8 "s, kRaster},
      {"sound.wav", "RIFF\x10\0\0\0WAVEfmt "s, std::nullopt},
      {"clip.wmf", std::string("\xd7\xcd\xc6\x9a\0\0"sv), kWmf},
      {"plain.wmf", std::string("\1\0\x09\0\0\3"sv), kWmf},
      {"draw.emf", emf, kEmf},
      {"dos.eps", std::string("\xc5\xd0\xd3\xc6\x1e\0\0\0"sv), kEps},
      {"art.ps", "%!PS-Adobe-3.0 EPSF-3.0\n", kEps},
      {"odd.EPS", "garbage", kEps},
      {"empty.eps", "", std::nullopt},
      {"notes.txt", "hello", std::nullopt},
      {"fake.jpg", "hello", std::nullopt},
      {"short", "\x89P", std::nullopt},
      // SVG is kept as a bitmap: "<svg" anywhere, a prologue only for .svg.
      {"logo.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"", kRaster},
      {"logo", "\xef\xbb\xbf\n  <svg width=\"10\"", kRaster},
      {"logo.SVG", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", kRaster},
      {"drawn.svg", "<!-- made by hand -->", kRaster},
      {"data.xml", "<?xml version=\"1.0\"?>\n<svg", std::nullopt},
      {"page.svg", "<html><svg>", std::nullopt},
      {"outline.eps", "<svg>", kRaster},  // the bytes say SVG, so not EPS by name
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> head = Head(c.head);
    EXPECT_EQ(DetectPictureFormat(c.name, head), c.format) << c.name;
  }
}

// The existence check is passed in, so the order is tested without touching the disk. A file
// present in all three places must come from the stored folder.
TEST(PictureFile, SearchOrderStoredPathThenCurrentThenProgramDirectory) {
  PictureRecord p;
  // The folder keeps its closing slash and the extension its dot, so the three parts simply join
  // into a path.
  p.dir = "/old/pictures/";
  p.name = "logo";
  p.ext = ".png";
  struct Case {
    std::set<std::string> files;
    std::string found;
  };
  const Case cases[] = {
      {{"/old/pictures/logo.png", "/cwd/logo.png", "/prog/logo.png"}, "/old/pictures/logo.png"},
      {{"/cwd/logo.png", "/prog/logo.png"}, "/cwd/logo.png"},
      {{"/prog/logo.png"}, "/prog/logo.png"},
      {{"/prog/other.png", "/cwd/logo.eps"}, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> asked;
    auto exists = [&](const std::string& path) {
      asked.push_back(path);
      return c.files.count(path) > 0;
    };
    // One folder comes without a closing slash and the other with it; both must join to the name
    // with a single slash.
    EXPECT_EQ(FindPictureFile(p, "/cwd", "/prog/", exists), c.found);
  }
  // Without a name there is nothing to look for, so the result stays empty even though this check
  // accepts every path.
  PictureRecord none;
  EXPECT_EQ(FindPictureFile(none, "/cwd", "/prog", [](const std::string&) { return true; }), "");
}

// Existing is not enough: opening a pipe that has no writer would block the reader, and a folder
// holds no picture bytes.
TEST(PictureFile, OnlyRegularFilesCount) {
  const std::string dir = ::testing::TempDir() + "picture_file_test";
  std::filesystem::create_directories(dir);
  const std::string fifo = dir + "/pipe.png";
  // mkfifo fails if the name exists, and an earlier run stopped by a failed assertion leaves its
  // pipe behind.
  std::filesystem::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(IsRegularPictureFile(fifo));
  EXPECT_FALSE(IsRegularPictureFile(dir));
  EXPECT_FALSE(IsRegularPictureFile(dir + "/missing.png"));
  // The file stays empty, since its kind is what counts and not its contents.
  std::FILE* f = std::fopen((dir + "/real.png").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(IsRegularPictureFile(dir + "/real.png"));
  std::filesystem::remove_all(dir);
}

// The path splits after the last slash and before the last dot, so archive.tar.gz keeps
// archive.tar as its name. A leading dot belongs to the name, as in .hidden. A path without a file
// name or with an overlong folder or name is refused.
TEST(PictureFile, ImportSplitsThePathAndResetsThePlacement) {
  struct Case {
    std::string path, dir, name, ext;
    bool stored;
  };
  const Case cases[] = {
      {"/home/anna/logo.png", "/home/anna/", "logo", ".png", true},
      {"/pics/archive.tar.gz", "/pics/", "archive.tar", ".gz", true},
      {"/pics/.hidden", "/pics/", ".hidden", "", true},
      {"relative", "", "relative", "", true},
      {"/pics/", "", "", "", false},
      {"/" + std::string(300, 'd') + "/a.png", "", "", "", false},
      {"/p/" + std::string(256, 'n') + ".png", "", "", "", false},
  };
  for (const Case& c : cases) {
    PictureRecord p;
    // These values differ from those expected after the import, so a field that is not reset shows
    // up.
    p.scaleWithBox = 1;
    p.scaleX = 30;
    p.angle = 45;
    p.offsetX = 9;
    p.display = 0;  // kept
    const PictureRecord before = p;
    ASSERT_EQ(SetImportedPicture(p, PictureFormat{}, c.path, 120, 80), c.stored) << c.path;
    if (!c.stored) {
      // A refused import must leave the whole record untouched, never half of a new path beside
      // the old placement.
      EXPECT_EQ(p, before) << c.path;
      continue;
    }
    EXPECT_EQ(p.dir, c.dir) << c.path;
    EXPECT_EQ(p.name, c.name) << c.path;
    EXPECT_EQ(p.ext, c.ext) << c.path;
    // Joining the stored parts must give back exactly the path that was split.
    EXPECT_EQ(PictureFilePath(p), c.path);
    EXPECT_EQ(p.source, (std::array<std::int32_t, 4>{0, 0, 120, 80}));
    EXPECT_EQ(p.scaleWithBox, 0);
    EXPECT_EQ(p.scaleX, 100.0f);
    EXPECT_EQ(p.angle, 0);
    EXPECT_EQ(p.offsetX, 0);
    EXPECT_EQ(p.hasFileReference, 1);
    EXPECT_EQ(p.display, 0);
  }
}

// The stored picture type decides the wording, not the extension: logo.eps gets the short text
// until pictureType is set to kEps.
TEST(PictureFile, NotFoundNamesEpsFiles) {
  PictureRecord p;
  p.name = "logo";
  p.ext = ".eps";
  EXPECT_EQ(PictureNotFoundText(p), "Picture file not found.");
  p.pictureType = PictureRecord::kEps;
  EXPECT_EQ(PictureNotFoundText(p), "Picture file not found.\nlogo.eps ( EPS File ).");
}

}  // namespace
}  // namespace kartello
