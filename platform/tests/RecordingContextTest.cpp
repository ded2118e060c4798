/*
 * Checks the recording context that other drawing tests can compare against: the text of its log,
 * the state it keeps and the fixed font behind its text widths. Each test drives a fresh context
 * through the drawing calls, then reads the log, or the lines picked from it by prefix, and the
 * state getters.
 */
#include <gtest/gtest.h>

#include "platform/testing/draw/RecordingContext.h"

namespace kartello::testing {
namespace {

using namespace kartello::draw;

TEST(RecordingContext, LogsCallsWithOriginAppliedIntegerCoordinates) {
  RecordingContext dc;
  dc.SetOrigin({100, 10});
  dc.SetPen(Pen{Color{255, 0, 0}, 2, PenStyle::Solid});
  dc.SetBrush(Brush::Patterned(Pattern8{{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}},
                               kBlack, kWhite, 2));
  dc.MoveTo({0, 0});
  dc.LineTo({5, 6});
  dc.FillRect({1, 2, 3, 4});
  Path path;
  path.MoveTo({0, 0}).CubicTo({1, 1}, {2, 2}, {3, 3}).Close();
  dc.FillPath(path, FillRule::Winding);
  dc.IntersectClipRect({0, 0, 10, 10});
  // MoveTo and SetOrigin leave no line of their own; they show up only in the coordinates that
  // follow, so the line from 0,0 to 5,6 is logged as 100,10 to 105,16.
  const std::vector<std::string> expected = {
      "Pen FF0000 2 solid",
      "Brush pattern 000000 FFFFFF cell 2 rows AA 55 AA 55 AA 55 AA 55",
      "LineTo 100,10 105,16",
      "FillRect 101,12,103,14",
      "FillPath wind M 100,10 C 101,11 102,12 103,13 Z",
      "ClipRect 100,10,110,20",
  };
  EXPECT_EQ(dc.log, expected);
  // The position stays in the caller's coordinates, without the origin.
  EXPECT_EQ(dc.CurrentPosition(), (Point{5, 6}));
  // The prefix matches both FillRect and FillPath.
  EXPECT_EQ(dc.Calls("Fill").size(), 2u);
}

TEST(RecordingContext, SaveRestoreBringsBackStateAndIgnoresExtraRestores) {
  RecordingContext dc;
  dc.SetRasterOp(RasterOp::Copy);
  dc.SetTextColor(kBlack);
  dc.Save();
  dc.SetRasterOp(RasterOp::NotXor);
  dc.SetTextColor(kWhite);
  dc.SetOrigin({7, 7});
  dc.Restore();
  EXPECT_EQ(dc.GetRasterOp(), RasterOp::Copy);
  EXPECT_EQ(dc.textColor(), kBlack);
  EXPECT_EQ(dc.GetOrigin(), (Point{}));
  dc.Restore();  // unbalanced: ignored
  EXPECT_EQ(dc.saveDepth(), 0);
  // The ignored Restore is not logged either.
  EXPECT_EQ(dc.Calls("Restore").size(), 1u);
}

TEST(RecordingContext, TextUsesTheFixedFontAndUpdatesThePosition) {
  // Height 20: space and "il" 5, "mwMW@" 15, others 10.
  FontMetrics m = FixedTestFont::For(20);
  EXPECT_EQ(m.ascent, 15);
  EXPECT_EQ(m.descent, 5);
  EXPECT_EQ(m.externalLeading, 2);
  EXPECT_EQ(m.averageWidth, 10);
  EXPECT_EQ(m.TextWidth("Mail box"), 15 + 10 + 5 + 5 + 5 + 10 + 10 + 10);
  RecordingContext dc;
  dc.SetFont(FontSpec{"Arial", 20, 700, true, false, 90});
  dc.SetTextAlign(kAlignBaseline | kAlignUpdatePosition);
  dc.MoveTo({10, 50});
  // With kAlignUpdatePosition the point passed is ignored and text starts at the current position.
  // "ab" moves x from 10 to 30 and "W" adds 15, giving 45. The font's angle of 90 does not turn
  // this movement.
  dc.TextOut({0, 0}, "ab");
  dc.TextOut({0, 0}, "W");
  EXPECT_EQ(dc.CurrentPosition(), (Point{45, 50}));
  EXPECT_EQ(dc.Calls("TextOut"), (std::vector<std::string>{"TextOut 10,50 \"ab\"", "TextOut 30,50 \"W\""}));
  EXPECT_EQ(dc.Calls("Font"), (std::vector<std::string>{"Font Arial 20 700 italic angle 90"}));
  EXPECT_EQ(dc.TextWidth("il"), 10);
}

TEST(RecordingContext, OffscreenIsClampedAndPassThroughNeedsPostScript) {
  RecordingContext dc;
  // The width is cut to kMaxBitmapSide, 16384, while the height of 2 stays; the sides are limited
  // separately here.
  std::unique_ptr<DrawContext> off = dc.CreateOffscreen(100000, 2);
  ASSERT_NE(off, nullptr);
  EXPECT_EQ(off->SurfaceSize(), (BitmapSize{kMaxBitmapSide, 2}));
  Bitmap bitmap = off->TakeBitmap();
  EXPECT_EQ(bitmap.Width(), kMaxBitmapSide);
  dc.DrawBitmap(bitmap, {0, 0, 50, 2}, BitmapMode::WhiteTransparent);
  EXPECT_EQ(dc.log.back(), "Bitmap 16384x2 0,0,50,2 white");
  // Only a context made by CreateOffscreen has given up a bitmap here; the plain one returns an
  // empty one.
  EXPECT_TRUE(dc.TakeBitmap().IsEmpty());
  const std::uint8_t ps[] = {'%', '!'};
  EXPECT_NE(dc.PassThrough(ps, 2), 0);
  dc.postScript = true;
  EXPECT_EQ(dc.PassThrough(ps, 2), 0);
}

TEST(RecordingContext, ScopedTestFontsReplacesTheFontService) {
  FontMetrics m;
  {
    ScopedTestFonts fonts;
    ASSERT_EQ(Fonts().Metrics(FontSpec{"Arial", 20}, &m), 0);
    EXPECT_EQ(m.Advance('m'), 15);
  }
  // The inner scope has ended, so the destructor has put the previous service back; left
  // installed, the fixed font would still give 15.
  ASSERT_EQ(Fonts().Metrics(FontSpec{"Arial", 20}, &m), 0);
  EXPECT_EQ(m.Advance('m'), 10);  // the plain service again
}

}  // namespace
}  // namespace kartello::testing
