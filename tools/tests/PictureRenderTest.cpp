// Pictures imported from real PNG and JPEG files, saved in a label and drawn
// by `kartello-batch render`: each lands where its placement says. The
// outputs stay in the build folder for a person to look at
// (picture_sample.lbl and .png).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <string>

#include "PictureImport.h"
#include "labeldoc/DocumentFile.h"
#include "labeldoc/testing/PlaceFrame.h"
#include "objects/PictureFrame.h"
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
  if (c.red() > 200 && c.green() > 200 && c.blue() > 200) return 'w';
  if (c.red() > 160 && c.green() < 90 && c.blue() < 90) return 'r';
  if (c.blue() > 160 && c.red() < 90 && c.green() < 90) return 'b';
  return '?';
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

TEST(PictureRender, PlacedScaledAndTurnedPicturesLandWhereTheirPlacementSays) {
  const std::string lbl = WriteSample(), png_out = Output("picture_sample.png");
  const std::string batch = std::string("\"") + KARTELLO_BATCH + "\" render \"" + lbl + "\"";
  ASSERT_EQ(std::system((batch + " -o \"" + png_out + "\" > /dev/null").c_str()), 0);
  ASSERT_EQ(std::system((batch + " -o \"" + Output("picture_sample.pdf") + "\" > /dev/null").c_str()), 0);
  const QImage image(QString::fromStdString(png_out));
  ASSERT_FALSE(image.isNull());

  struct Probe {
    int x, y;
    char hue;
  };
  const Probe probes[] = {
      {26, 26, 'r'}, {34, 64, 'r'}, {36, 26, 'b'}, {44, 64, 'b'},  // the scaled PNG
      {23, 40, 'w'}, {47, 40, 'w'}, {30, 67, 'w'}, {60, 30, 'w'},  // around it
      {172, 40, 'r'}, {188, 22, 'r'}, {192, 58, 'b'}, {208, 40, 'b'},  // the turned JPEG
      {160, 40, 'w'}, {220, 40, 'w'}, {190, 15, 'w'}, {190, 65, 'w'},  // beside it and outside the box
  };
  for (const Probe& probe : probes)
    EXPECT_EQ(Hue(image, probe.x, probe.y), probe.hue) << "at " << probe.x << "," << probe.y;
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
