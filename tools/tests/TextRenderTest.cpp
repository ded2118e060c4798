// A label with styled text frames, a chain of two frames and an object the
// text runs around, saved and drawn by `kartello-batch render` into a PNG and
// a PDF. The documents and the outputs stay in the build folder for a person
// to look at (text_sample.lbl and .png, text_sample_pdf.lbl and text_sample.pdf).
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <string>

#include "document/DocumentText.h"
#include "labeldoc/DocumentFile.h"
#include "labeldoc/testing/PlaceFrame.h"
#include "platform/testing/RecordingMessages.h"
#include "platform/testing/TempFolder.h"
#include "printing/testing/SampleStocks.h"

namespace kartello::text {
namespace {

constexpr int kZoom = 200;
constexpr int kRed = 3, kBlue = 6;

struct Sample {
  FrameObject* Place(int kind, int x, int y, int w, int h) {
    return kartello::testing::PlaceFrame(doc, kind, x, y, w, h);
  }
  // A text frame with paragraphs; styles(story) styles them.
  FrameObject* Text(int x, int y, int w, int h, const std::vector<std::string>& paragraphs,
                    const std::function<void(Story&)>& styles = {}) {
    FrameObject* f = Place(kTextFrame, x, y, w, h);
    std::uint16_t id = 0;
    EXPECT_EQ(text.GiveNewStory(*f, &id), 0);
    Story s(text.store(), id, text.styles());
    EXPECT_EQ(s.Select(0), 0);
    EXPECT_EQ(s.InsertBytes(0, paragraphs[0]), 0);
    for (std::size_t i = 1; i < paragraphs.size(); ++i)
      EXPECT_EQ(s.InsertParagraphAfter(static_cast<int>(i) - 1, paragraphs[i]), 0);
    if (styles) styles(s);
    EXPECT_EQ(s.Flush(), 0);
    return f;
  }
  static void Style(Story& s, int paragraph, std::size_t from, std::size_t to, std::uint16_t bit, std::int16_t v) {
    ASSERT_EQ(s.Select(paragraph), 0);
    CharAttributes a;
    a.Set(bit, v);
    ASSERT_EQ(s.Apply(from, to, bit, a), 0);
  }

  CLabelsDoc doc;
  DocumentText text{doc};
};

int Dark(const QImage& image, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
    for (int x = std::max(left, 0); x < std::min(right, image.width()); ++x)
      if (QColor(image.pixel(x, y)).lightness() < 128) ++n;
  return n;
}

// Writes the sample document as stem.lbl in the build folder and returns its
// path (each test its own file: tests may run at the same time).
std::string WriteSample(const std::string& stem) {
  kartello::testing::TempFolder dir;  // the swap file's folder
  kartello::testing::RecordingMessages messages;
  Sample s;
  EXPECT_EQ(s.doc.NewDocument(kartello::testing::Avery5160(), dir.path()), 0);
  // A bold red title over a smaller, centred, italic blue line.
  FrameObject* title = s.Text(4, 0, 181, 37, {"Kartello Labels", "printed every day"}, [](Story& st) {
    Sample::Style(st, 0, 0, 15, kRunSize, 14);
    Sample::Style(st, 0, 0, 15, kRunStyle, kFaceBold);
    Sample::Style(st, 0, 0, 15, kRunColor, kRed);
    Sample::Style(st, 1, 0, 18, kRunSize, 9);  // with its CR, which sets the line's height too
    Sample::Style(st, 1, 0, 18, kRunColor, kBlue);
    Sample::Style(st, 1, 0, 18, kRunStyle, kFaceItalic);
    ParagraphOverride centred;
    centred.mask = kFmtAlignment;
    centred.format.alignment = kAlignCenter;
    st.SetOverride(centred);
  });
  // The title and the frames below overlap a little: neither pushes the other's text away.
  title->runaroundType = 0;
  title->noRunaround = 1;
  // Two linked frames side by side; the story is too long for the first.
  FrameObject* left = s.Text(4, 32, 70, 38,
                             {"This story starts in the left frame and carries on in the right one "
                              "because both frames are linked into a chain."});
  FrameObject* right = s.Place(kTextFrame, 78, 32, 44, 38);
  s.doc.LinkTextFrame(right->frameId(), left->frameId());
  // A frame whose lines run around a grey square near its left side.
  s.Text(126, 32, 60, 38, {"Lines run around the grey square on its wider side."});
  FrameObject* square = s.Place(kRectangleFrame, 136, 44, 12, 12);
  square->fillColor = 12;  // light grey, no border: only text would be dark there
  square->runaroundMargin = 2;
  FrameBox borderless = square->box();
  borderless.lineWidth = 0;
  square->SetBox(borderless);

  const std::string lbl = std::string(KARTELLO_TEST_OUTPUT) + "/" + stem + ".lbl";
  EXPECT_TRUE(SaveDocument(s.doc, lbl));
  return lbl;
}

// Runs the render command into out.
int Render(const std::string& lbl, const std::string& out) {
  std::remove(out.c_str());
  const std::string command = std::string("\"") + KARTELLO_BATCH + "\" render \"" + lbl + "\" --zoom " +
                              std::to_string(kZoom) + " -o \"" + out + "\" > /dev/null";
  return std::system(command.c_str());
}

TEST(TextRender, StyledTextChainsAndRunaroundInTheRenderedLabel) {
  const std::string lbl = WriteSample("text_sample");
  const std::string png = std::string(KARTELLO_TEST_OUTPUT) + "/text_sample.png";
  ASSERT_EQ(Render(lbl, png), 0);

  QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  ASSERT_EQ(image.width(), 189 * kZoom / 100);
  ASSERT_EQ(image.height(), 72 * kZoom / 100);
  auto px = [](int points) { return points * kZoom / 100; };

  // The title is red and the second line blue.
  int red = 0, blue = 0;
  for (int y = 0; y < px(32); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c(image.pixel(x, y));
      if (c.red() > 160 && c.green() < 90 && c.blue() < 90) ++red;
      if (c.blue() > 160 && c.red() < 90 && c.green() < 90) ++blue;
    }
  EXPECT_GT(red, 50);
  EXPECT_GT(blue, 50);
  // The chain continues in the right frame; its first line shows ink.
  EXPECT_GT(Dark(image, px(78), px(32), px(122), px(50)), 20);
  // Beside the square the lines take its wider side, the right one, and
  // never run over it.
  EXPECT_EQ(Dark(image, px(126), px(46), px(148), px(54)), 0);
  EXPECT_GT(Dark(image, px(150), px(44), px(186), px(56)), 20);
}

// The PDF carries the text as text: each word lies inside its frame.
TEST(TextRender, ThePdfPageHoldsTheWordsWhereTheFramesAre) {
  const std::string lbl = WriteSample("text_sample_pdf");
  const std::string pdf = std::string(KARTELLO_TEST_OUTPUT) + "/text_sample.pdf";
  ASSERT_EQ(Render(lbl, pdf), 0);
  const std::string command = "pdftotext -bbox \"" + pdf + "\" - 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string xhtml;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) xhtml += buffer;
  pclose(pipe);
  EXPECT_NE(xhtml.find("<page width=\"189."), std::string::npos) << xhtml;
  // xMin of a word (points from the page's left edge).
  auto left = [&](const std::string& word) {
    const std::size_t at = xhtml.find(">" + word + "</word>");
    if (at == std::string::npos) return -1.0;
    const std::size_t x = xhtml.rfind("xMin=\"", at);
    return std::atof(xhtml.c_str() + x + 6);
  };
  EXPECT_GE(left("Kartello"), 4.0);
  EXPECT_LT(left("Kartello"), 20.0);
  EXPECT_GE(left("story"), 4.0);   // the chain's first frame: 4 to 74
  EXPECT_LT(left("story"), 74.0);
  EXPECT_GE(left("left"), 78.0);   // continued in the second frame: 78 to 122
  EXPECT_LT(left("left"), 122.0);
  EXPECT_GE(left("Lines"), 150.0);  // right of the square and its margin
}

}  // namespace
}  // namespace kartello::text
