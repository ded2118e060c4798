#include <gtest/gtest.h>

#include <QPdfWriter>
#include <QPixmap>
#include <QPrinter>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "QtDrawTestSupport.h"

// Font lookups keep fontconfig's caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace kartello::qt {
namespace {

using namespace kartello::draw;
using testsupport::Count;
using testsupport::EnsureApp;
using testsupport::Is;

class QtDraw : public ::testing::Test {
 protected:
  void SetUp() override { EnsureApp(); }
};

TEST_F(QtDraw, FontMetricsUseTheCharacterHeightAndTheWindowsCodePage) {
  QtFontService fonts;
  FontMetrics m20, m40;
  ASSERT_EQ(fonts.Metrics(FontSpec{"Arial", 20}, &m20), 0);
  ASSERT_EQ(fonts.Metrics(FontSpec{"Arial", 40}, &m40), 0);
  // Pixel size is the em: the cell (ascent + descent) is somewhat larger.
  EXPECT_GE(m20.ascent + m20.descent, 20);
  EXPECT_LE(m20.ascent + m20.descent, 26);
  EXPECT_LT(m20.Advance('i'), m20.Advance('W'));
  EXPECT_EQ(m20.Advance(0x09), 0);
  EXPECT_GT(m20.Advance(0x80), 0);                    // the euro sign, not a C1 control
  EXPECT_EQ(m20.Advance(0xE9), m20.Advance('e'));     // é as wide as e in this face
  EXPECT_EQ(m20.TextWidth("WiW"), 2 * m20.Advance('W') + m20.Advance('i'));
  EXPECT_NEAR(m40.Advance('M'), 2 * m20.Advance('M'), 1);  // no hinting: scales evenly
  FontSpec bold{"Arial", 20, 700};
  FontMetrics mb;
  ASSERT_EQ(fonts.Metrics(bold, &mb), 0);
  EXPECT_GE(mb.TextWidth("Mailing"), m20.TextWidth("Mailing"));
  // A context on an image measures the same.
  QtImageContext dc(10, 10);
  dc.SetFont(FontSpec{"Arial", 20});
  EXPECT_EQ(dc.GetFontMetrics().TextWidth("Label"), m20.TextWidth("Label"));
}

TEST_F(QtDraw, RasterOperationsOnImages) {
  QtImageContext dc(40, 10);
  ASSERT_TRUE(dc.HasRasterOps());
  dc.SetBrush(Brush::Solid({255, 0, 0}));
  dc.FillRect({0, 0, 40, 10});
  // Not-xor drawn twice gives back what was there.
  dc.SetRasterOp(RasterOp::NotXor);
  dc.SetBrush(Brush::Solid({0, 0, 0}));
  dc.FillRect({0, 0, 20, 10});
  EXPECT_TRUE(Is(dc.image(), 5, 5, QColor(0, 255, 255)));  // NOT(black XOR red)
  dc.FillRect({0, 0, 20, 10});
  EXPECT_TRUE(Is(dc.image(), 5, 5, QColor(255, 0, 0)));
  // Mask: a pattern's white 1 bits leave the red underneath; its 0 bits in
  // blue AND red give black.
  dc.SetRasterOp(RasterOp::Mask);
  dc.SetBrush(Brush::Patterned(Pattern8{{0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F}},
                               {0, 0, 255}, {255, 255, 255}));
  dc.FillRect({0, 0, 8, 8});
  EXPECT_TRUE(Is(dc.image(), 1, 1, QColor(0, 0, 0)));
  EXPECT_TRUE(Is(dc.image(), 6, 1, QColor(255, 0, 0)));
}

TEST_F(QtDraw, ClipSaveRestoreAndOrigin) {
  QtImageContext dc(50, 50);
  dc.SetBrush(Brush::Solid({0, 0, 0}));
  dc.Save();
  dc.SetOrigin({10, 10});
  dc.IntersectClipRect({0, 0, 20, 20});  // device 10..30
  Path diamond;
  const Point pts[4] = {{10, 0}, {20, 10}, {10, 20}, {0, 10}};
  diamond.AddPolygon(pts, 4);
  dc.IntersectClip(diamond);
  dc.FillRect({-10, -10, 40, 40});
  EXPECT_TRUE(Is(dc.image(), 20, 20, QColor(0, 0, 0)));    // the diamond's centre
  EXPECT_FALSE(Is(dc.image(), 11, 11, QColor(0, 0, 0)));   // clipped corner
  EXPECT_FALSE(Is(dc.image(), 35, 35, QColor(0, 0, 0)));
  dc.Restore();
  EXPECT_EQ(dc.GetOrigin(), (Point{}));
  dc.FillRect({40, 40, 50, 50});  // no clip any more
  EXPECT_EQ(Count(dc.image(), QColor(0, 0, 0), 40, 40, 50, 50), 100);
}

TEST_F(QtDraw, TextSitsOnItsBaselineAndTurnsCounterClockwise) {
  QtImageContext dc(200, 200);
  dc.SetFont(FontSpec{"Arial", 30});
  dc.SetTextColor({0, 0, 0});
  dc.SetBackgroundMode(BackgroundMode::Transparent);
  dc.SetTextAlign(kAlignBaseline | kAlignUpdatePosition);
  dc.MoveTo({20, 60});
  dc.TextOut({}, "HH");
  const long width = dc.TextWidth("HH");
  EXPECT_EQ(dc.CurrentPosition(), (Point{20 + static_cast<std::int32_t>(width), 60}));
  const QColor black(0, 0, 0);
  // Capitals stand on the baseline: ink above it, none below.
  EXPECT_GT(Count(dc.image(), black, 20, 30, 20 + width, 60), 50);
  EXPECT_EQ(Count(dc.image(), black, 0, 61, 200, 100), 0);
  // At 90 degrees the text runs upward from its start point.
  dc.SetFont(FontSpec{"Arial", 30, 400, false, false, 90});
  dc.SetTextAlign(kAlignBaseline);
  dc.TextOut({150, 190}, "HH");
  EXPECT_GT(Count(dc.image(), black, 120, 190 - width, 150, 190), 50);
  EXPECT_EQ(Count(dc.image(), black, 151, 100, 200, 200), 0);
  // An opaque background fills the text cell.
  dc.SetFont(FontSpec{"Arial", 20});
  dc.SetTextAlign(kAlignTop);
  dc.SetBackgroundMode(BackgroundMode::Opaque);
  dc.SetBackgroundColor({0, 255, 0});
  dc.TextOut({20, 120}, "i");
  EXPECT_GT(Count(dc.image(), QColor(0, 255, 0), 20, 120, 40, 145), 20);
}

TEST_F(QtDraw, OffscreenBitmapsRoundTripAndWhiteCanBeTransparent) {
  QtImageContext dc(40, 20);
  std::unique_ptr<DrawContext> off = dc.CreateOffscreen(10, 10);
  ASSERT_NE(off, nullptr);
  off->SetBrush(Brush::Solid({0, 0, 255}));
  off->FillRect({0, 0, 5, 10});
  Bitmap bitmap = off->TakeBitmap();
  ASSERT_EQ(bitmap.Width(), 10);
  EXPECT_EQ(bitmap.At(2, 2), (Color{0, 0, 255}));
  EXPECT_EQ(bitmap.At(7, 2), kWhite);
  dc.SetBrush(Brush::Solid({255, 0, 0}));
  dc.FillRect({0, 0, 40, 20});
  dc.DrawBitmap(bitmap, {0, 0, 20, 20}, BitmapMode::WhiteTransparent);  // stretched ×2
  EXPECT_TRUE(Is(dc.image(), 9, 5, QColor(0, 0, 255)));
  EXPECT_TRUE(Is(dc.image(), 15, 5, QColor(255, 0, 0)));
  dc.DrawBitmap(bitmap, {20, 0, 40, 20}, BitmapMode::Copy);
  EXPECT_TRUE(Is(dc.image(), 35, 5, QColor(255, 255, 255)));
  // Huge requests are clamped, never allocated in full.
  QtImageContext huge(1L << 30, 1L << 30);
  EXPECT_LE(long(huge.image().width()) * huge.image().height(), kMaxBitmapPixels);
  QtImageContext empty(0, 10);
  EXPECT_EQ(empty.painter(), nullptr);
  empty.FillRect({0, 0, 5, 5});  // harmless
  EXPECT_TRUE(empty.TakeBitmap().IsEmpty());
}

TEST_F(QtDraw, PdfPagesHaveNoRasterOpsAndMaskLetsTheUnderlyingShowThrough) {
  QTemporaryDir dir;
  const QString path = dir.filePath("out.pdf");
  {
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));  // device (0, 0) at the paper's corner
    QtPageContext dc(&writer, DeviceKind::Pdf);
    ASSERT_TRUE(dc.IsActive());
    EXPECT_TRUE(dc.IsPrinter());
    EXPECT_FALSE(dc.HasRasterOps());
    EXPECT_FALSE(dc.SupportsPostScript());
    EXPECT_EQ(dc.DotsPerInchX(), 72);
    dc.SetBrush(Brush::Solid({255, 0, 0}));
    dc.FillRect({72, 72, 144, 144});
    dc.SetRasterOp(RasterOp::Mask);
    dc.SetBrush(Brush::Patterned(Pattern8{{0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF}},
                                 {0, 0, 255}, kWhite, 4));
    dc.FillRect({72, 72, 144, 144});
    dc.SetFont(FontSpec{"Arial", 12});
    dc.TextOut({72, 200}, "Kartello");
    EXPECT_EQ(dc.NewPage(), 0);
    dc.FillRect({0, 0, 10, 10});
    EXPECT_EQ(dc.Finish(), 0);
    EXPECT_NE(dc.Finish(), 0);
  }
  const std::string command = "pdfinfo '" + path.toStdString() + "' 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  pclose(pipe);
  int pages = 0;
  const std::size_t at = output.find("Pages:");
  ASSERT_NE(at, std::string::npos) << output;
  EXPECT_EQ(std::sscanf(output.c_str() + at, "Pages: %d", &pages), 1);
  EXPECT_EQ(pages, 2);
  // Rendered back: the red square keeps red rows between the blue ones.
  const std::string png = dir.filePath("page").toStdString();
  ASSERT_EQ(std::system(("pdftoppm -r 72 -f 1 -l 1 -png '" + path.toStdString() + "' '" + png +
                         "' 2>/dev/null").c_str()),
            0);
  QImage page(QString::fromStdString(png + "-1.png"));
  ASSERT_FALSE(page.isNull());
  int red = 0, blue = 0;  // stripe edges are smoothed by the renderer
  for (int y = 72; y < 144; ++y) {
    for (int x = 72; x < 144; ++x) {
      const QColor c(page.pixel(x, y));
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++red;
      else if (c.red() < 60 && c.green() < 60 && c.blue() > 120) ++blue;
    }
  }
  EXPECT_GT(red, 1500);
  EXPECT_GT(blue, 1500);
}

TEST_F(QtDraw, ScreenPixmapsHaveRasterOpsAndPrintersTheirResolution) {
  // What a widget's paint event hands over: a painter on a screen device.
  QPixmap pixmap(20, 20);
  pixmap.fill(Qt::white);
  {
    QPainter painter(&pixmap);
    QtPainterContext dc(&painter, DeviceKind::Screen);
    EXPECT_FALSE(dc.IsPrinter());
    EXPECT_TRUE(dc.HasRasterOps());
    EXPECT_EQ(dc.SurfaceSize(), (BitmapSize{20, 20}));
    dc.SetRasterOp(RasterOp::NotXor);
    dc.SetPen(Pen{kBlack, 1});
    dc.MoveTo({2, 5});
    dc.LineTo({17, 5});  // white NOT-XOR black = black
    dc.MoveTo({2, 5});
    dc.LineTo({9, 5});  // drawn again: white
  }
  const QImage image = pixmap.toImage();
  EXPECT_TRUE(Is(image, 5, 5, QColor(255, 255, 255)));
  EXPECT_TRUE(Is(image, 12, 5, QColor(0, 0, 0)));

  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("printed.pdf"));
  printer.setFullPage(true);
  QtPageContext dc(&printer, DeviceKind::Printer);
  ASSERT_TRUE(dc.IsActive());
  EXPECT_TRUE(dc.IsPrinter());
  EXPECT_FALSE(dc.HasRasterOps());
  EXPECT_GE(dc.DotsPerInchX(), 300);
  dc.SetFont(FontSpec{"Arial", 100});
  EXPECT_GT(dc.GetFontMetrics().Advance('W'), 50);
  dc.TextOut({300, 300}, "Printed");
  EXPECT_EQ(dc.Finish(), 0);
  EXPECT_GT(QFileInfo(dir.filePath("printed.pdf")).size(), 500);
}

}  // namespace
}  // namespace kartello::qt
