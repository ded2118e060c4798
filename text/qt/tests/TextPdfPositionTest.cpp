/*
 * Lays out two paragraphs once, draws them into a PDF at each resolution and compares the word
 * positions read back with those of the layout. The reading is done by the pdftotext program,
 * which must be on the path; without it the output is empty and the comparison of word counts
 * fails.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "layout/LineLayout.h"
#include "platform/qt/draw/QtDraw.h"

// Text lands where the layout put it on a printer-resolution page: each
// word's left edge in the PDF (as pdftotext reads it) lies within half a
// point of the layout's position, at 300 and at 600 dots per inch.
namespace kartello::text {
namespace {

std::string PdfText(const std::string& path) {
  const std::string command = "pdftotext -bbox '" + path + "' - 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  if (!pipe) return out;
  // Lines longer than the buffer arrive in pieces, which the appending joins again.
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  pclose(pipe);
  return out;
}

// xMin of each word in order.
std::vector<double> WordLefts(const std::string& xhtml) {
  std::vector<double> out;
  for (std::size_t at = xhtml.find("<word "); at != std::string::npos; at = xhtml.find("<word ", at + 1)) {
    const std::size_t x = xhtml.find("xMin=\"", at);
    // 6 is the length of xMin=" and atof stops at the closing quote.
    out.push_back(std::atof(xhtml.c_str() + x + 6));
  }
  return out;
}

Paragraph SizedParagraph(const std::string& text, std::int16_t size) {
  Paragraph p;
  p.text = text + "\r";
  CharAttributes a;
  a.Set(kRunSize, size);
  // The range takes in the closing "\r", so the end of the paragraph has the same size as its
  // words.
  ApplyToRuns(p.runs, 0, p.text.size(), kRunSize, a);
  return p;
}

TEST(TextPdf, WordsLandWhereTheLayoutPutThemAtPrinterResolutions) {
  int argc = 1;
  char name[] = "text_qt_tests";
  char* argv[] = {name};
  QApplication app(argc, argv);
  qt::QtFontService fonts;
  draw::FontService* previous = draw::SetFontService(&fonts);
  const std::vector<Paragraph> paragraphs = {
      SizedParagraph("Eight point Arial labels print where they were laid out", 8),
      SizedParagraph("Ten point Arial keeps every word in its place", 10)};
  StyleTable styles;
  const FontTable table = FontTable::ForNewDocument({});
  LineLayout layout(paragraphs, styles, table, LayoutPrefs{});
  const LayoutFrame area{LRect{0, 0, 420, 100}, {}};
  const FrameLines lines = layout.LayoutFrame(area, {});
  // One line for each paragraph: the area is wide enough that neither text wraps.
  ASSERT_EQ(lines.lines.size(), 2u);
  // Where each word starts, in points from the page's left edge.
  constexpr int kMargin = 20;
  std::vector<double> expected;
  for (const LineRecord& l : lines.lines) {
    const std::vector<std::int32_t> xs = layout.Boundaries(l);
    const std::string& t = paragraphs[static_cast<std::size_t>(l.paragraph)].text;
    // A word starts at a character that is no space and is first in the line or follows a space.
    // xs[k] is the left edge of character k, counted from the area, so the margin is added.
    for (int k = 0; k < l.count; ++k)
      if (t[static_cast<std::size_t>(l.start + k)] != ' ' && (k == 0 || t[static_cast<std::size_t>(l.start + k - 1)] == ' '))
        expected.push_back(kMargin + xs[static_cast<std::size_t>(k)]);
  }
  QTemporaryDir dir;
  for (int dpi : {300, 600}) {
    const QString path = dir.filePath(QString("line%1.pdf").arg(dpi));
    {
      // The inner block ends the writer's life before the file is read, so the PDF is complete by
      // then.
      QPdfWriter writer(path);
      writer.setResolution(dpi);
      // The area of 420 by 100 points with a margin of 20 on each side.
      writer.setPageSize(QPageSize(QSizeF(460, 140), QPageSize::Point));
      writer.setPageMargins(QMarginsF(0, 0, 0, 0));
      qt::QtPageContext dc(&writer, draw::DeviceKind::Pdf);
      ASSERT_TRUE(dc.IsActive());
      dc.SetScale({dpi, 72});
      // The origin is in device pixels and the division drops the fraction: at 300 dpi 83.33
      // becomes 83, a shift of 0.08 points, well inside the tolerance.
      dc.SetOrigin({kMargin * dpi / 72, kMargin * dpi / 72});
      layout.DrawLines(dc, lines, area, 0, -1, false);
      ASSERT_EQ(dc.Finish(), 0);
    }
    const std::vector<double> lefts = WordLefts(PdfText(path.toStdString()));
    // The loop below indexes expected by the words found, so the counts must agree first.
    ASSERT_EQ(lefts.size(), expected.size()) << dpi;
    for (std::size_t i = 0; i < lefts.size(); ++i) EXPECT_NEAR(lefts[i], expected[i], 0.5) << dpi << " dpi, word " << i;
  }
  draw::SetFontService(previous);
}

}  // namespace
}  // namespace kartello::text
