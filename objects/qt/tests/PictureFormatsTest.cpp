// Every picture format the import takes, from real files written here:
// raster files through Qt's readers (GIF through ImageMagick, which Qt
// cannot write), SVG, Windows and enhanced metafiles rendered at 300 dpi,
// and a table of broken files that must be refused without harm.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "MetafileRender.h"
#include "PictureImport.h"
#include "objects/PictureFrame.h"
#include "objects/testing/MetafileSamples.h"
#include "platform/testing/TempFolder.h"
#include "render/PictureContent.h"

namespace kartello {
namespace {

using testing::MetafileRect;

// Text in a picture needs the fonts of a running application.
void EnsureApplication() {
  static int argc = 1;
  static char arg0[] = "pictures";
  static char* argv[] = {arg0, nullptr};
  if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}
void WriteText(const std::string& path, const std::string& text) {
  WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// 'r', 'b', 'g', 'w' or '?' for the colour of a pixel of the frame's bitmap
// at the fractions fx, fy of its width and height.
char HueAt(const PictureFrame& frame, double fx, double fy) {
  const draw::Bitmap bitmap = render::UnpackDib(frame.bitmap());
  if (bitmap.IsEmpty()) return '-';
  const draw::Color c = bitmap.At(static_cast<int>(fx * bitmap.Width()), static_cast<int>(fy * bitmap.Height()));
  if (c.r > 200 && c.g > 200 && c.b > 200) return 'w';
  if (c.r > 160 && c.g < 90 && c.b < 90) return 'r';
  if (c.b > 160 && c.r < 90 && c.g < 90) return 'b';
  if (c.g > 100 && c.r < 90 && c.b < 90) return 'g';
  return '?';
}

draw::BitmapSize BitmapSizeOf(const PictureFrame& frame) {
  const draw::Bitmap bitmap = render::UnpackDib(frame.bitmap());
  return {bitmap.Width(), bitmap.Height()};
}

TEST(PictureFormats, EveryRasterFormatLoadsWithItsPixels) {
  testing::TempFolder dir;
  QImage halves(48, 32, QImage::Format_RGB32);
  halves.fill(Qt::blue);
  QPainter(&halves).fillRect(0, 0, 24, 32, Qt::red);
  const std::string png = dir.File("halves.png");
  ASSERT_TRUE(halves.save(QString::fromStdString(png)));
  ASSERT_EQ(std::system(("convert \"" + png + "\" \"" + dir.File("halves.gif") + "\"").c_str()), 0);
  for (const char* format : {"bmp", "jpg", "ico", "tiff", "webp"}) {
    QImageWriter writer(QString::fromStdString(dir.File(std::string("halves.") + format)));
    EXPECT_TRUE(writer.write(halves)) << format << ": " << writer.errorString().toStdString();
  }
  for (const char* format : {"png", "gif", "bmp", "jpg", "ico", "tiff", "webp"}) {
    PictureFrame frame;
    ASSERT_TRUE(qtpictures::ImportPictureFile(frame, dir.File(std::string("halves.") + format))) << format;
    EXPECT_EQ(frame.picture().fileType, PictureTypeCode("PICT")) << format;
    EXPECT_EQ(frame.picture().source, (std::array<std::int32_t, 4>{0, 0, 48, 32})) << format;
    EXPECT_EQ(frame.picture().ext, std::string(".") + format);
    EXPECT_FALSE(frame.hasImportedFile()) << format;
    EXPECT_EQ(std::string() + HueAt(frame, 0.2, 0.5) + HueAt(frame, 0.8, 0.5), "rb") << format;
  }
}

// Red left, blue right halves of a 2 x 1 inch picture in every vector form.
const std::vector<MetafileRect> kHalves = {{0, 0, 720, 720, 0xFF0000}, {720, 0, 1440, 720, 0x0000FF}};

TEST(PictureFormats, VectorPicturesAreDrawnAt300DotsPerInchAtTheirOwnSize) {
  EnsureApplication();
  testing::TempFolder dir;
  WriteBytes(dir.File("halves.wmf"), testing::SampleWmf(1440, 720, 720, kHalves));
  WriteBytes(dir.File("plain.wmf"), testing::SampleWmf(144, 72, 72, {{0, 0, 72, 72, 0xFF0000}, {72, 0, 144, 72, 0x0000FF}}, false));
  WriteBytes(dir.File("text.wmf"), testing::SampleWmf(1440, 720, 720, kHalves, true, "Label text"));
  const std::vector<std::uint8_t> emf = testing::SampleEmf(200, 100, {{0, 0, 100, 100, 0xFF0000}, {100, 0, 200, 100, 0x0000FF}});
  WriteBytes(dir.File("halves.emf"), emf);
  // Qt takes percentages in an SVG poorly; view box units it takes well.
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" )";
  const std::string halvesSvg = R"(<rect width="10" height="10" fill="red"/><rect x="10" width="10" height="10" fill="blue"/></svg>)";
  WriteText(dir.File("points.svg"), svg + R"(width="144pt" height="72pt" viewBox="0 0 20 10">)" + halvesSvg);
  WriteText(dir.File("inches.svg"), "<?xml version=\"1.0\"?>\n" + svg + R"(width="2in" height="1in" viewBox="0 0 20 10">)" + halvesSvg);
  // 192 x 96 CSS pixels (1/96 inch) from the view box alone.
  WriteText(dir.File("viewbox"), svg + R"x(viewBox="0 0 192 96"><g transform="scale(9.6)">)x" + halvesSvg.substr(0, halvesSvg.size() - 6) + "</g></svg>");
  WriteText(dir.File("wide.svg"), svg + R"(width="50.8mm" viewBox="0 0 20 10">)" + halvesSvg);

  struct Case {
    const char* file;
    std::uint8_t pictureType;
    std::uint32_t fileType;
    int slack;  // points: a plain metafile's size is estimated from what it draws
  };
  const Case cases[] = {
      {"halves.wmf", 1, PictureTypeCode(" WMF"), 0}, {"plain.wmf", 1, PictureTypeCode(" WMF"), 1},
      {"text.wmf", 1, PictureTypeCode(" WMF"), 0},  {"halves.emf", 5, PictureTypeCode(" EMF"), 0}, {"points.svg", 1, PictureTypeCode("PICT"), 0},
      {"inches.svg", 1, PictureTypeCode("PICT"), 0}, {"viewbox", 1, PictureTypeCode("PICT"), 0},
      {"wide.svg", 1, PictureTypeCode("PICT"), 0},
  };
  for (const Case& c : cases) {
    PictureFrame frame;
    ASSERT_TRUE(qtpictures::ImportPictureFile(frame, dir.File(c.file))) << c.file;
    EXPECT_EQ(frame.picture().pictureType, c.pictureType) << c.file;
    EXPECT_EQ(frame.picture().fileType, c.fileType) << c.file;
    // 2 x 1 inches: 144 x 72 points, 600 x 300 pixels at 300 dpi.
    const auto& source = frame.picture().source;
    EXPECT_NEAR(source[2] - source[0], 144, c.slack) << c.file;
    EXPECT_NEAR(source[3] - source[1], 72, c.slack) << c.file;
    EXPECT_NEAR(BitmapSizeOf(frame).width, 600, c.slack * 300 / 72) << c.file;
    EXPECT_NEAR(BitmapSizeOf(frame).height, 300, c.slack * 300 / 72) << c.file;
    EXPECT_EQ(std::string() + HueAt(frame, 0.05, 0.1) + HueAt(frame, 0.45, 0.9) + HueAt(frame, 0.55, 0.1) +
                  HueAt(frame, 0.95, 0.9),
              "rrbb")
        << c.file;
    // The text's letters show black in the top band.
    const draw::Bitmap bitmap = render::UnpackDib(frame.bitmap());
    int black = 0;
    for (int y = 0; y < bitmap.Height() / 3; ++y)
      for (int x = 0; x < bitmap.Width(); ++x) black += bitmap.At(x, y) == draw::kBlack;
    EXPECT_EQ(black > 1000, std::string(c.file) == "text.wmf") << c.file << ": " << black << " black pixels";
    // Enhanced metafiles keep their bits; the others only the bitmap.
    EXPECT_EQ(frame.hasImportedFile(), c.pictureType == 5) << c.file;
    if (c.pictureType == 5) {
      EXPECT_EQ(frame.importedFile(), emf);
    }
  }
}

TEST(PictureFormats, LargeVectorPicturesAreDrawnSmallerButKeepTheirSize) {
  testing::TempFolder dir;
  struct Case {
    const char* svgSize;
    std::int32_t width, height;
    draw::BitmapSize bitmap;
  };
  const Case cases[] = {
      {R"(width="4000pt" height="10pt")", 4000, 10, {16384, 42}},  // a side at most 16384
      {R"(width="2000pt" height="2000pt")", 2000, 2000, {4096, 4096}},  // 16 M pixels at most
  };
  for (const Case& c : cases) {
    const std::string file = dir.File("large.svg");
    WriteText(file, std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" )") + c.svgSize +
                        R"( viewBox="0 0 1 1" preserveAspectRatio="none"><rect width="1" height="1" fill="green"/></svg>)");
    PictureFrame frame;
    ASSERT_TRUE(qtpictures::ImportPictureFile(frame, file)) << c.svgSize;
    EXPECT_EQ(frame.picture().source, (std::array<std::int32_t, 4>{0, 0, c.width, c.height})) << c.svgSize;
    EXPECT_EQ(BitmapSizeOf(frame), c.bitmap) << c.svgSize;
    EXPECT_EQ(HueAt(frame, 0.99, 0.99), 'g') << c.svgSize;
  }
}

// An SVG image taken from an outside file is left out: the file might be
// a FIFO that never answers, and the picture must bring what it shows.
TEST(PictureFormats, SvgImagesFromOutsideFilesAreNotOpened) {
  testing::TempFolder dir;
  const std::string fifo = dir.File("never.png");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  WriteText(dir.File("linked.svg"),
            R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="72pt" height="72pt" viewBox="0 0 96 96">)"
            R"(<rect width="96" height="96" fill="blue"/>)"
            R"(<image x="0" y="0" width="96" height="96" xlink:href=")" + fifo + R"("/></svg>)");
  PictureFrame frame;
  ASSERT_TRUE(qtpictures::ImportPictureFile(frame, dir.File("linked.svg")));
  EXPECT_EQ(HueAt(frame, 0.5, 0.5), 'b');
}

// Broken and hostile files: refused, or drawn, never a crash or a hang;
// a refusal leaves the frame as it was.
TEST(PictureFormats, BrokenVectorFilesAreRefusedSafely) {
  using Bytes = std::vector<std::uint8_t>;
  const Bytes wmf = testing::SampleWmf(1440, 720, 720, kHalves);
  const Bytes emf = testing::SampleEmf(200, 100, {{0, 0, 100, 100, 0xFF0000}});
  auto cut = [](Bytes b, std::size_t n) {
    b.resize(n);
    return b;
  };
  auto patched = [](Bytes b, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    return b;
  };
  // The bytes from `from` on replaced by a fixed pseudo-random sequence.
  auto noisy = [](Bytes b, std::size_t from) {
    std::uint32_t state = 12345;
    for (std::size_t i = from; i < b.size(); ++i) {
      state = state * 1103515245 + 12345;
      b[i] = static_cast<std::uint8_t>(state >> 16);
    }
    return b;
  };
  const std::string deep = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">" +
                           [] { std::string s; for (int i = 0; i < 100000; ++i) s += "<g>"; return s; }();
  const std::string deepClosed = deep + [] { std::string s; for (int i = 0; i < 100000; ++i) s += "</g>"; return s; }() + "</svg>";
  struct Case {
    const char* name;
    Bytes bytes;
    bool loads;
  };
  const Case cases[] = {
      {"wmf header only.wmf", cut(wmf, 40), false},
      {"wmf cut in a record.wmf", cut(wmf, wmf.size() - 20), false},
      {"wmf record of size 0.wmf", patched(wmf, 40, 0), false},
      {"wmf record past the end.wmf", patched(wmf, 40, 0x7FFFFFFF), false},
      {"wmf of zero size.wmf", patched(patched(wmf, 6, 0), 10, 0), true},  // size taken from the drawing
      {"wmf records of noise.wmf", noisy(wmf, 40), false},
      {"emf header only.emf", cut(emf, 88), false},
      {"emf cut in a record.emf", cut(emf, emf.size() - 6), false},
      {"emf without its end record.emf", cut(emf, emf.size() - 20), false},
      {"emf header size huge.emf", patched(emf, 4, 0xFFFFFFF0), false},
      {"emf record size past the end.emf", patched(emf, 92, 0x7FFFFFF0), false},
      {"emf record size 0.emf", patched(emf, 92, 0), false},
      {"emf empty bounds.emf", patched(emf, 16, 0), false},
      {"emf frame of a billion points.emf", patched(emf, 32, 0x7FFFFFFF), false},
      {"emf handles huge.emf", patched(emf, 56, 0xFFFF), true},
      {"emf records of noise.emf", noisy(emf, 88), false},
      {"broken.svg", Bytes{'<', 's', 'v', 'g', '>', '<', 'r'}, false},
      {"not svg.svg", Bytes{'<', '?', 'x', 'm', 'l', '?', '>', '<', 'h', 't', 'm', 'l', '/', '>'}, false},
      {"no size.svg", Bytes{'<', 's', 'v', 'g', '/', '>'}, false},
      {"deep.svg", Bytes(deepClosed.begin(), deepClosed.end()), false},
  };
  testing::TempFolder dir;
  for (const Case& c : cases) {
    WriteBytes(dir.File(c.name), c.bytes);
    PictureFrame frame;
    const bool loaded = qtpictures::ImportPictureFile(frame, dir.File(c.name));
    EXPECT_EQ(loaded, c.loads) << c.name;
    if (!loaded) {
      EXPECT_TRUE(frame.bitmap().empty()) << c.name;
      EXPECT_EQ(frame.picture(), PictureRecord{}) << c.name;
    }
  }
}

}  // namespace
}  // namespace kartello
