// EPS pictures rendered by Ghostscript (or shown as the grey preview when
// it is missing, fails or runs too long) and imported into a frame.
#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <string>

#include "EpsImport.h"
#include "EpsRender.h"
#include "PictureImport.h"
#include "objects/testing/SampleEps.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/testing/TempFolder.h"

namespace kartello::qtpictures {
namespace {

// The preview writes with the application's fonts.
void NeedApplication() {
  // QGuiApplication keeps references to argc and argv, so they are static to outlive this call.
  // The application is never deleted here, and later calls find it through instance().
  static int argc = 1;
  static char arg0[] = "eps";
  static char* argv[] = {arg0, nullptr};
  if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
}

bool HaveGhostscript() { return RunProcess({"gs", "--version"}, 10000).Succeeded(); }

// Each call overwrites the kept bytes, so an EpsInfo from an earlier call must not be used after
// the next one.
EpsInfo Info(const std::string& ps) {
  static std::string keep;  // EpsInfo refers to the bytes
  keep = ps;
  const auto info = ReadEpsInfo(std::span(reinterpret_cast<const std::uint8_t*>(keep.data()), keep.size()));
  EXPECT_TRUE(info.has_value());
  return info.value_or(EpsInfo{});
}

// Temporary files go to a folder of the test's own, to see what is left.
class TempPaths : public DefaultPathService {
 public:
  // Installs itself as the path service and remembers the one before, which the destructor puts
  // back; nested objects must therefore end in reverse order.
  explicit TempPaths(std::string temp) : temp_(std::move(temp)), previous_(SetPathService(this)) {}
  ~TempPaths() override { SetPathService(previous_); }
  std::string TempFolder() override { return temp_; }

 private:
  std::string temp_;
  PathService* previous_;
};

// Red, blue and dark are matched with tolerance, but the preview's grey must be exactly 192 in
// each channel. Anything else gives '?', which equals none of the expected letters.
char Hue(const QImage& image, int x, int y) {
  const QColor c(image.pixel(x, y));
  if (c.red() > 200 && c.green() < 60 && c.blue() < 60) return 'r';
  if (c.blue() > 200 && c.red() < 60 && c.green() < 60) return 'b';
  if (c.red() == 192 && c.green() == 192 && c.blue() == 192) return 'g';
  if (c.red() < 100 && c.green() < 100 && c.blue() < 100) return 'k';
  return '?';
}

// The grey preview: grey everywhere but for dark text around mid-height.
void ExpectPreview(const QImage& image, int width, int height) {
  ASSERT_EQ(image.width(), width);
  ASSERT_EQ(image.height(), height);
  int dark = 0, darkAboveText = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const char hue = Hue(image, x, y);
      if (hue == 'k') ++dark;
      // Counts dark pixels outside the middle half: for a height of 60 these are rows 0 to 14 and
      // 46 to 59.
      if (hue == 'k' && (y < height / 4 || y > height * 3 / 4)) ++darkAboveText;
    }
  EXPECT_EQ(Hue(image, 0, 0), 'g');
  EXPECT_EQ(Hue(image, width - 1, height - 1), 'g');
  // More than 20 dark pixels show that text was really drawn, not just the grey ground.
  EXPECT_GT(dark, 20);
  EXPECT_EQ(darkAboveText, 0);
}

TEST(EpsRender, GhostscriptRendersTheBoxAtTheResolutionInAPrivateFolderItRemoves) {
  if (!HaveGhostscript()) GTEST_SKIP() << "Ghostscript is not installed";
  testing::TempFolder temp;
  // A % in the folder's name must not become a page number.
  const std::string folder = temp.File("100%d");
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  TempPaths paths(folder);
  EpsRenderOptions options;
  options.dotsPerInch = 145;  // 144 after the room left for rounding
  const QImage image = RenderEpsWithGhostscript(Info(testing::TwoColourEps(72, 36)), options);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), 144);
  EXPECT_EQ(image.height(), 72);
  // The colours meet at x = 72, half of 144. The samples at 69 and 74 stay a little off that edge,
  // and those near the corners show that the box fills the bitmap.
  EXPECT_EQ(Hue(image, 2, 2), 'r');
  EXPECT_EQ(Hue(image, 69, 69), 'r');
  EXPECT_EQ(Hue(image, 74, 2), 'b');
  EXPECT_EQ(Hue(image, 141, 69), 'b');
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  // The folder itself must be the only entry in its parent; an output name with the %d replaced
  // would have landed beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), {}), 1);
}

TEST(EpsRender, TheGreyPreviewStandsInWhenGhostscriptIsMissingFailsOrRunsTooLong) {
  NeedApplication();
  testing::TempFolder temp;
  TempPaths paths(temp.path());
  struct Case {
    const char* what;
    std::string postScript;
    std::string program;
    int timeoutMs;
  };
  const std::string box = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 120 60\n";
  // Only the endless loop gets a short limit, 700 ms; the other cases should fail long before
  // their 20 seconds are over.
  const Case cases[] = {
      {"missing", testing::TwoColourEps(120, 60), "/nonexistent/gs", 20000},
      {"fails", box + "this is no PostScript\n", "gs", 20000},
      {"runs forever", box + "{ 1 pop } loop\n", "gs", 700},
  };
  for (const Case& c : cases) {
    // The missing program is tested even on machines without Ghostscript, since it needs none.
    if (c.program == "gs" && !HaveGhostscript()) continue;
    EpsRenderOptions options;
    options.program = c.program;
    options.timeoutMs = c.timeoutMs;
    const EpsInfo info = Info(c.postScript);
    EXPECT_TRUE(RenderEpsWithGhostscript(info, options).isNull()) << c.what;
    // The same options make the rendering fail again inside EpsPicture, which must then return the
    // preview at one pixel per point, 120 x 60 for this box.
    ExpectPreview(EpsPicture(info, "logo.eps", options), 120, 60);
    EXPECT_TRUE(std::filesystem::is_empty(temp.path())) << c.what;
  }
}

TEST(EpsRender, ResolutionKeepsTheBitmapWithinItsLimits) {
  struct Case {
    EpsBoundingBox box;
    int dpi;
    long maxPixels;
    int expected;
  };
  // Each expected value but the last is one below the tightest limit. 720 points are 10 inches, so
  // 2048 pixels a side allow 204 whole dots per inch, giving 203; 16384 points at 72 dpi just
  // reach the side limit, giving 71.
  const Case cases[] = {
      {{0, 0, 72, 72}, 300, 4L << 20, 299},          // 299 x 299 pixels
      {{0, 0, 720, 720}, 300, 4L << 20, 203},        // 2048 x 2048 is 4 M
      {{0, 0, 16384, 1}, 300, 1L << 30, 71},         // the side limit
      {{-50, -50, 50, 50}, 0, 1000, 1},              // at least 1
  };
  for (const Case& c : cases) {
    EpsRenderOptions options;
    options.dotsPerInch = c.dpi;
    options.maxPixels = c.maxPixels;
    EXPECT_EQ(EpsRenderDotsPerInch(c.box, options), c.expected) << c.box.Width();
  }
}

TEST(EpsImport, AnEpsFrameKeepsTheFileItsPictureAndTheBoxSizeThroughTheStoredRecord) {
  NeedApplication();
  testing::TempFolder dir;
  const std::string eps = testing::TwoColourEps(90, 45);
  // Behind a DOS binary header, with a preview after the PostScript.
  std::string file(30, '\0');
  // Four magic bytes, then little-endian 32-bit fields: the PostScript's offset at 4, here 30 for
  // the header's own size, and its length at 8.
  file[0] = '\xC5', file[1] = '\xD0', file[2] = '\xD3', file[3] = '\xC6', file[4] = 30;
  // Only the low byte of the length is written, so the sample must stay under 256 bytes.
  file[8] = static_cast<char>(eps.size());
  file += eps + "II*\0 not used";
  const std::string path = dir.File("logo.eps");
  std::ofstream(path, std::ios::binary) << file;

  PictureFrame frame;
  ASSERT_TRUE(ImportPictureFile(frame, path));
  const PictureRecord& p = frame.picture();
  EXPECT_EQ(p.pictureType, PictureRecord::kEps);
  EXPECT_EQ(p.fileType, PictureTypeCode("EPSF"));
  // The source size is the bounding box in points, not the pixel size of the rendered bitmap.
  EXPECT_EQ(p.source, (std::array<std::int32_t, 4>{0, 0, 90, 45}));
  EXPECT_EQ(p.name + p.ext, "logo.eps");
  EXPECT_EQ(p.scaleWithBox, 0);
  // The whole file is kept, with its binary header and the bytes after the PostScript, not just
  // the PostScript section.
  EXPECT_EQ(std::string(frame.importedFile().begin(), frame.importedFile().end()), file);
  ASSERT_FALSE(frame.bitmap().empty());

  // Writing the record and reading it into a new frame must bring back picture, file bytes and
  // bitmap alike.
  std::vector<std::uint8_t> stored;
  frame.WriteRecord(stored);
  PictureFrame copy;
  ASSERT_TRUE(copy.ReadRecord(stored));
  EXPECT_EQ(copy.picture(), p);
  EXPECT_EQ(copy.importedFile(), frame.importedFile());
  EXPECT_EQ(copy.bitmap(), frame.bitmap());

  // Refused, frame untouched: no bounding box, a header pointing outside.
  for (const std::string& bad : {std::string("%!PS\nshowpage\n"), std::string("\xC5\xD0\xD3\xC6\xFF\0\0\0\1\0\0\0", 12)}) {
    // The second bad file is 12 bytes long, yet its header puts the PostScript at offset 255. The
    // temporary stream closes at the end of the statement, so the bytes are on file before the
    // import reads them.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bad;
    PictureFrame untouched;
    EXPECT_FALSE(ImportPictureFile(untouched, path));
    EXPECT_EQ(untouched.picture(), PictureRecord{});
    EXPECT_FALSE(untouched.hasImportedFile());
  }
}

}  // namespace
}  // namespace kartello::qtpictures
