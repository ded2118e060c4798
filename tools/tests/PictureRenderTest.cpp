// Pictures imported from real files of every kind (PNG, JPEG, SVG, Windows
// and enhanced metafiles), saved in a label and drawn by `kartello-batch
// render`: each lands where its placement says. The outputs stay in the
// build folder for a person to look at (picture_sample.lbl and .png,
// picture_kinds.lbl, .png and .pdf).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "PictureImport.h"
#include "labeldoc/DocumentFile.h"
#include "labeldoc/testing/PlaceFrame.h"
#include "objects/PictureFrame.h"
#include "objects/testing/MetafileSamples.h"
#include "objects/testing/SampleEps.h"
#include "platform/testing/RecordingMessages.h"
#include "platform/testing/TempFolder.h"
#include "printing/testing/SampleStocks.h"

namespace kartello {
namespace {

std::string Output(const std::string& name) { return std::string(KARTELLO_TEST_OUTPUT) + "/" + name; }

// A picture w x h whose first half (left, or top when `across` is false) is
// red and whose second half is blue.
std::string WritePicture(const testing::TempFolder& dir, const std::string& name, int w, int h, bool across) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::blue);
  QPainter(&image).fillRect(across ? QRect(0, 0, w / 2, h) : QRect(0, 0, w, h / 2), Qt::red);
  const std::string path = dir.path() + "/" + name;
  EXPECT_TRUE(image.save(QString::fromStdString(path)));
  return path;
}

PictureFrame* PlacePicture(CLabelsDoc& doc, const std::string& file, int x, int y, int w, int h) {
  auto* frame = static_cast<PictureFrame*>(testing::PlaceFrame(doc, kPictureFrame, x, y, w, h));
  FrameBox box = frame->box();
  box.lineWidth = 0;  // no border over the picture's pixels
  frame->SetBox(box);
  EXPECT_TRUE(qtpictures::ImportPictureFile(*frame, file)) << file;
  return frame;
}

char Hue(const QImage& image, int x, int y) {
  const QColor c(image.pixel(x, y));
  const auto high = [](int v) { return v > 160; };
  const auto low = [](int v) { return v < 90; };
  if (c.red() > 200 && c.green() > 200 && c.blue() > 200) return 'w';
  if (high(c.red()) && low(c.green()) && low(c.blue())) return 'r';
  if (high(c.blue()) && low(c.red()) && low(c.green())) return 'b';
  if (c.green() > 100 && low(c.red()) && low(c.blue())) return 'g';
  if (high(c.red()) && low(c.green()) && high(c.blue())) return 'm';
  if (high(c.red()) && high(c.green()) && low(c.blue())) return 'y';
  return '?';
}

struct Probe {
  int x, y;
  char hue;
};

void ExpectHues(const QImage& image, const std::vector<Probe>& probes, const std::string& what) {
  ASSERT_FALSE(image.isNull()) << what;
  for (const Probe& probe : probes)
    EXPECT_EQ(Hue(image, probe.x, probe.y), probe.hue) << what << " at " << probe.x << "," << probe.y;
}

// The document is closed on return, so that the render command may open it.
std::string WriteSample() {
  testing::TempFolder dir;
  testing::RecordingMessages messages;
  CLabelsDoc doc;
  EXPECT_EQ(doc.NewDocument(testing::OneLabelSheet("Four by three", 4, 3), dir.path()), 0);

  // 40 x 20 pixels at 50 % across and 200 % down, offset (5, 5): 20 x 40
  // points from (25, 25).
  PictureFrame* png = PlacePicture(doc, WritePicture(dir, "halves.png", 40, 20, true), 20, 20, 100, 60);
  EXPECT_EQ(png->picture().fileType, PictureTypeCode("PICT"));
  EXPECT_EQ(png->picture().source, (std::array<std::int32_t, 4>{0, 0, 40, 20}));
  PictureRecord p = png->picture();
  p.scaleX = 50;
  p.scaleY = 200;
  p.offsetX = p.offsetY = 5;
  png->SetPicture(p);

  // A JPEG stretched to its 80 x 40 box, turned a quarter: its red top half
  // becomes the left half of a 40 x 80 picture around the box's centre
  // (190, 40), clipped to the box.
  PictureFrame* jpeg = PlacePicture(doc, WritePicture(dir, "halves.jpg", 64, 32, false), 150, 20, 80, 40);
  p = jpeg->picture();
  p.scaleWithBox = 1;
  p.angle = 90;
  jpeg->SetPicture(p);

  const std::string lbl = Output("picture_sample.lbl");
  EXPECT_TRUE(SaveDocument(doc, lbl));
  return lbl;
}

// `kartello-batch render LBL -o OUT` succeeds.
bool Render(const std::string& lbl, const std::string& out) {
  const std::string command = std::string("\"") + KARTELLO_BATCH + "\" render \"" + lbl + "\" -o \"" + out + "\" > /dev/null";
  return std::system(command.c_str()) == 0;
}

TEST(PictureRender, PlacedScaledAndTurnedPicturesLandWhereTheirPlacementSays) {
  const std::string lbl = WriteSample(), png_out = Output("picture_sample.png");
  ASSERT_TRUE(Render(lbl, png_out));
  ASSERT_TRUE(Render(lbl, Output("picture_sample.pdf")));
  ExpectHues(QImage(QString::fromStdString(png_out)),
             {
                 {26, 26, 'r'}, {34, 64, 'r'}, {36, 26, 'b'}, {44, 64, 'b'},  // the scaled PNG
                 {23, 40, 'w'}, {47, 40, 'w'}, {30, 67, 'w'}, {60, 30, 'w'},  // around it
                 {172, 40, 'r'}, {188, 22, 'r'}, {192, 58, 'b'}, {208, 40, 'b'},  // the turned JPEG
                 {160, 40, 'w'}, {220, 40, 'w'}, {190, 15, 'w'}, {190, 65, 'w'},  // beside it and outside the box
             },
             "picture_sample.png");
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}
std::string Text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string WriteSolidPicture(const testing::TempFolder& dir, const std::string& name, int w, int h, QColor color) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(color);
  const std::string path = dir.path() + "/" + name;
  EXPECT_TRUE(image.save(QString::fromStdString(path)));
  return path;
}

// One picture of each kind on a 4 x 3 inch label (288 x 216 points), each
// a solid colour so that a pixel tells which picture it belongs to.
std::string WriteKindsSample() {
  testing::TempFolder dir;
  testing::RecordingMessages messages;
  CLabelsDoc doc;
  EXPECT_EQ(doc.NewDocument(testing::OneLabelSheet("Four by three", 4, 3), dir.path()), 0);

  // A red PNG, 40 x 30 pixels at 100 %: (10, 10) to (50, 40).
  PlacePicture(doc, WriteSolidPicture(dir, "red.png", 40, 30, Qt::red), 10, 10, 60, 40);

  // A green SVG of 1 x 0.5 inch at 100 % is 72 x 36 points: (80, 10) to
  // (152, 46) in a box reaching (180, 70).
  WriteFile(dir.path() + "/green.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1in" height="0.5in" )"
                                       R"(viewBox="0 0 2 1"><rect width="2" height="1" fill="#00c000"/></svg>)");
  PictureFrame* svg = PlacePicture(doc, dir.path() + "/green.svg", 80, 10, 100, 60);
  EXPECT_EQ(svg->picture().source, (std::array<std::int32_t, 4>{0, 0, 72, 36}));

  // A blue placeable WMF of 1 x 0.5 inch, offset (10, 5) in its box:
  // (200, 15) to (272, 51).
  WriteFile(dir.path() + "/blue.wmf", Text(testing::SampleWmf(1440, 720, 1440, {{0, 0, 1440, 720, 0x0000FF}})));
  PictureFrame* wmf = PlacePicture(doc, dir.path() + "/blue.wmf", 190, 10, 90, 60);
  PictureRecord p = wmf->picture();
  p.offsetX = 10;
  p.offsetY = 5;
  wmf->SetPicture(p);

  // A magenta EMF stretched to its box: (10, 80) to (110, 130).
  WriteFile(dir.path() + "/magenta.emf", Text(testing::SampleEmf(100, 50, {{0, 0, 100, 50, 0xFF00FF}})));
  PictureFrame* emf = PlacePicture(doc, dir.path() + "/magenta.emf", 10, 80, 100, 50);
  EXPECT_EQ(emf->picture().pictureType, PictureRecord::kEnhancedMetafile);
  p = emf->picture();
  p.scaleWithBox = 1;
  emf->SetPicture(p);

  // A JPEG, red top and blue bottom, stretched to its 80 x 40 box at
  // (140, 90) and turned a quarter: red becomes the left half of a 40 x 80
  // picture around (180, 110), clipped to the box.
  PictureFrame* jpeg = PlacePicture(doc, WritePicture(dir, "turned.jpg", 64, 32, false), 140, 90, 80, 40);
  p = jpeg->picture();
  p.scaleWithBox = 1;
  p.angle = 90;
  jpeg->SetPicture(p);

  // An EPS of 40 x 30 points, red left and blue right, rendered by
  // Ghostscript, at 100 % in a taller box: (235, 150) to (275, 180).
  WriteFile(dir.path() + "/halves.eps", testing::TwoColourEps(40, 30));
  PictureFrame* eps = PlacePicture(doc, dir.path() + "/halves.eps", 235, 150, 45, 45);
  EXPECT_EQ(eps->picture().fileType, PictureTypeCode("EPSF"));

  const std::string lbl = Output("picture_kinds.lbl");
  EXPECT_TRUE(SaveDocument(doc, lbl));
  return lbl;
}

const std::vector<Probe> kKindsProbes = {
    {12, 12, 'r'}, {48, 38, 'r'}, {53, 25, 'w'}, {30, 44, 'w'},        // PNG at 100 %, its box beyond it
    {83, 13, 'g'}, {149, 43, 'g'}, {156, 28, 'w'}, {116, 50, 'w'},     // SVG at its own size
    {203, 18, 'b'}, {269, 48, 'b'}, {195, 30, 'w'}, {275, 30, 'w'},    // WMF offset in its box
    {236, 12, 'w'}, {236, 55, 'w'},
    {13, 83, 'm'}, {107, 127, 'm'}, {60, 75, 'w'}, {60, 134, 'w'},    // EMF filling its box
    {168, 100, 'r'}, {192, 120, 'b'}, {150, 110, 'w'}, {210, 110, 'w'},  // turned JPEG
    {180, 86, 'w'}, {180, 134, 'w'},                                   // above and below its box
    {5, 5, 'w'}, {130, 160, 'w'}, {283, 211, 'w'},                     // between the pictures
    {237, 152, 'r'}, {252, 178, 'r'}, {258, 152, 'b'}, {273, 178, 'b'}, {255, 189, 'w'},  // EPS
};

TEST(PictureRender, EveryKindOfPictureLandsWhereItsPlacementSays) {
  const std::string lbl = WriteKindsSample();
  const std::string png = Output("picture_kinds.png"), pdf = Output("picture_kinds.pdf");
  ASSERT_TRUE(Render(lbl, png));
  ExpectHues(QImage(QString::fromStdString(png)), kKindsProbes, "picture_kinds.png");

  // The printer's way (white under each picture but the enhanced metafile),
  // turned back into pixels at one a point.
  ASSERT_TRUE(Render(lbl, pdf));
  ASSERT_EQ(std::system(("pdftoppm -r 72 -png -singlefile \"" + pdf + "\" \"" + Output("picture_kinds_pdf") + "\"").c_str()), 0);
  ExpectHues(QImage(QString::fromStdString(Output("picture_kinds_pdf.png"))), kKindsProbes, "picture_kinds.pdf");
}

TEST(PictureRender, OnlyRegularPictureFilesAreImported) {
  testing::TempFolder dir;
  const std::string fifo = dir.path() + "/waiting.png";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string text = dir.path() + "/notes.png";
  std::FILE* f = std::fopen(text.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("not a picture", f);
  std::fclose(f);
  for (const std::string& path : {fifo, text, dir.path(), dir.path() + "/missing.png"}) {
    PictureFrame frame;
    EXPECT_FALSE(qtpictures::ImportPictureFile(frame, path)) << path;
    EXPECT_TRUE(frame.bitmap().empty());
    EXPECT_EQ(frame.picture(), PictureRecord{});
  }
}

}  // namespace
}  // namespace kartello
