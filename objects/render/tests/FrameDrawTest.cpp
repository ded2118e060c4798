// The draw sequence of frames on the recording backend: which steps run,
// with which brushes and raster operations; hit testing and handles.
#include <gtest/gtest.h>

#include <algorithm>

#include "objects/testing/TestBox.h"
#include "platform/testing/draw/RecordingContext.h"
#include "render/FrameDraw.h"
#include "render/SideBorder.h"

namespace kartello::render {
namespace {

using kartello::testing::TestBox;

using draw::Point;
using testing::RecordingContext;

// Only the box is replaced here; visibility, colours and patterns stay as CreateFrame set them.
// Tests lean on those defaults, for instance on a background that is not clear, so a changed
// default can alter their expected draw sequences.
std::unique_ptr<FrameObject> Frame(int kind, FrameBox box) {
  auto f = CreateFrame(kind);
  f->SetBox(box);
  return f;
}


// The log lines in order, keeping only those that start with one of the prefixes.
std::vector<std::string> Only(const RecordingContext& dc, std::initializer_list<const char*> prefixes) {
  std::vector<std::string> out;
  // Each line is tried against each prefix, so prefixes passed together must not overlap: with
  // "Rop" and "Rop copy" a copy line would be listed twice.
  for (const auto& line : dc.log)
    for (const char* p : prefixes)
      if (line.rfind(p, 0) == 0) out.push_back(line);
  return out;
}

// On screen only the visible flag counts; printing needs both flags. A frame that is printable but
// hidden, {0, 1, true, false}, therefore stays off the paper too. A FillPath call serves as the
// sign that something was drawn.
TEST(FrameDraw, VisibilityDecidesWhetherAnythingIsDrawn) {
  struct Case { int visible, printable; bool printing, drawn; };
  const Case cases[] = {
      {1, 1, false, true}, {1, 0, false, true}, {0, 1, false, false},
      {1, 1, true, true},  {1, 0, true, false}, {0, 1, true, false},
  };
  ColorTable colors;
  for (const Case& c : cases) {
    auto f = Frame(kRectangleFrame, TestBox(10, 10, 40, 20));
    f->visible = static_cast<std::uint8_t>(c.visible);
    f->printable = static_cast<std::uint8_t>(c.printable);
    RecordingContext dc;
    DrawOptions o;
    o.printing = c.printing;
    DrawFrame(*f, dc, colors, o);
    EXPECT_EQ(!dc.Calls("FillPath").empty(), c.drawn) << c.visible << c.printable << c.printing;
    // Checked for the undrawn cases as well, so leaving early may not skip the Restore of a Save
    // already made.
    EXPECT_EQ(dc.saveDepth(), 0);
  }
}

// Calls the fill step on its own with a zero line width, so no border or selection output mixes
// with the brushes. Background 255 is clear; pattern 0 is solid and pattern 1 hollow. The brush
// order matters because each later FillPath covers the earlier ones.
TEST(FrameDraw, FillStepFollowsBackgroundAndPattern) {
  // Colours: 0 white, 3 red, 6 blue. Expected FillPath brushes of the fill step.
  struct Case {
    int background, fill, pattern;
    bool printing, mode3;
    std::vector<std::string> expected;  // "Brush ..." / "Rop ..." lines before each FillPath
  };
  const Case cases[] = {
      // Clear background, hollow fill: nothing at all.
      {255, 3, 1, false, false, {}},
      // Background equal to the fill colour: only the background.
      {6, 6, 0, false, false, {"Brush solid 0000FF", "FillPath"}},
      // Background then the solid fill over it, copied.
      {6, 3, 0, false, false, {"Brush solid 0000FF", "FillPath", "Brush solid FF0000", "Rop copy", "FillPath"}},
      // Printing paints white under the background first.
      {6, 3, 1, true, false, {"Brush solid FFFFFF", "FillPath", "Brush solid 0000FF", "FillPath"}},
      // Clear background: the pattern is masked onto what lies underneath...
      {255, 3, 0, false, false, {"Brush solid FF0000", "Rop mask", "FillPath"}},
      // ...except in printing mode 3.
      {255, 3, 0, true, true, {"Brush solid FF0000", "Rop copy", "FillPath"}},
      // A pattern outside the table selects no brush and paints nothing more.
      {6, 3, 99, false, false, {"Brush solid 0000FF", "FillPath"}},
  };
  ColorTable colors;
  for (const Case& c : cases) {
    auto f = Frame(kRectangleFrame, TestBox(10, 10, 40, 20, 0, 0));
    f->backgroundColor = static_cast<std::uint8_t>(c.background);
    f->fillColor = static_cast<std::uint8_t>(c.fill);
    f->fillPattern = static_cast<std::uint8_t>(c.pattern);
    RecordingContext dc;
    DrawOptions o;
    o.printing = c.printing;
    o.printMode3 = c.mode3;
    DrawFrameFill(*f, dc, colors, o);
    // Reduces the log to decisions. FillPath lines lose their coordinates, and a "Rop copy" ahead
    // of the first entry is dropped because it only sets the normal state. One that follows a
    // brush is kept: for background 6 and fill 3 it proves that the second fill is copied rather
    // than masked.
    std::vector<std::string> got;
    for (const auto& line : Only(dc, {"Brush", "Rop", "FillPath"})) {
      if (line.rfind("FillPath", 0) == 0) got.push_back("FillPath");
      else if (line != "Rop copy" || !got.empty()) got.push_back(line);
    }
    // Trailing "Rop copy" restores the state after the step; not a decision.
    while (!got.empty() && got.back() == "Rop copy") got.pop_back();
    EXPECT_EQ(got, c.expected) << "bg " << c.background << " fill " << c.fill << " pattern " << c.pattern;
  }
}

// Background 6 and fill 3 differ, which normally takes two paints; dragging makes it a single one.
// Painting the same shape twice with not-xor gives back the old pixels, which works only if each
// pass paints the shape once.
TEST(FrameDraw, DraggedFillIsOneNotXorPaint) {
  ColorTable colors;
  auto f = Frame(kEllipseFrame, TestBox(0, 0, 30, 30, 0, 0));
  f->backgroundColor = 6;
  f->fillColor = 3;
  RecordingContext dc;
  DrawOptions o;
  o.dragging = true;
  DrawFrameFill(*f, dc, colors, o);
  EXPECT_EQ(Only(dc, {"Rop", "FillPath"}).size(), 3u);  // notxor, the path, back to copy
  EXPECT_EQ(Only(dc, {"Rop"}).front(), "Rop notxor");
}

TEST(FrameDraw, LineStepDecisions) {
  ColorTable colors;
  {  // Hollow line over a clear background: no line at all.
    auto f = Frame(kRectangleFrame, TestBox(0, 0, 40, 20));
    f->backgroundColor = 255;
    // Pattern 1 is hollow for lines as it is for fills. With nothing underneath there is nothing
    // to paint, so even the white underlay is left out.
    f->linePattern = 1;
    RecordingContext dc;
    DrawFrameLine(*f, dc, colors, DrawOptions{});
    EXPECT_TRUE(dc.Calls("FillPath").empty());
  }
  {  // A background: the border goes down white first, then in its colour, copied.
    auto f = Frame(kRectangleFrame, TestBox(0, 0, 40, 20));
    f->lineColor = 3;
    RecordingContext dc;
    DrawFrameLine(*f, dc, colors, DrawOptions{});
    auto calls = Only(dc, {"Brush", "Rop"});
    // Stops the test when the log is too short, since the next three checks index into it.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "Rop copy");
    EXPECT_EQ(calls[1], "Brush solid FFFFFF");
    EXPECT_EQ(calls[2], "Brush solid FF0000");
  }
  {  // Clear background: masked, no white underlay.
    auto f = Frame(kRectangleFrame, TestBox(0, 0, 40, 20));
    f->backgroundColor = 255;
    RecordingContext dc;
    DrawFrameLine(*f, dc, colors, DrawOptions{});
    EXPECT_EQ(Only(dc, {"Rop"}).front(), "Rop mask");
    EXPECT_TRUE(Only(dc, {"Brush solid FFFFFF"}).empty());
  }
  {  // No width, or a style outside 1..9: nothing.
    for (int style : {0, 10, 42}) {
      auto f = Frame(kRectangleFrame, TestBox(0, 0, 40, 20));
      // SetBox takes a whole box, so the lambda copies the current one, changes the style and
      // hands the copy back. Styles 0 and 10 are the nearest values on either side of the valid
      // range.
      f->SetBox([&] { FrameBox b = f->box(); b.lineStyle = static_cast<std::int16_t>(style); return b; }());
      RecordingContext dc;
      DrawFrameLine(*f, dc, colors, DrawOptions{});
      EXPECT_TRUE(dc.Calls("FillPath").empty()) << style;
    }
    auto f = Frame(kRectangleFrame, TestBox(0, 0, 40, 20, 0, 0));
    RecordingContext dc;
    DrawFrameLine(*f, dc, colors, DrawOptions{});
    // Stricter than the style checks above: with zero width not even a brush or raster operation
    // may be logged.
    EXPECT_TRUE(dc.log.empty());
  }
}

TEST(FrameDraw, HairlinesThickenOnScreenAboveHalfZoom) {
  ColorTable colors;
  struct Case { int num, den; bool thicken, printing; int expectedWidth; };
  // A one-point line becomes 2 pixels wide only when thickening is asked for, the output is not
  // printed and the scale is above one half. The bound itself is excluded: 1/2 keeps width 1,
  // while 3/4 gives 2.
  const Case cases[] = {
      {1, 1, true, false, 2}, {1, 1, false, false, 1}, {1, 2, true, false, 1},
      {3, 4, true, false, 2}, {1, 1, true, true, 1},
  };
  for (const Case& c : cases) {
    auto f = Frame(kRectangleFrame, TestBox(0, 0, 40, 20, 0, 1));
    // A clear background suppresses the white underlay, whose additional FillPath calls would not
    // match the list built below.
    f->backgroundColor = 255;
    RecordingContext dc;
    DrawOptions o;
    o.scale = {c.num, c.den};
    o.thickenHairlines = c.thicken;
    o.printing = c.printing;
    DrawFrameLine(*f, dc, colors, o);
    // The expected paths come from the same DeviceBox and RectangleBorder functions as the
    // drawing, so this test checks the chosen width and not the geometry. DeviceBox has its own
    // test with fixed numbers at the end.
    const ShapeBox box = DeviceBox(f->box(), o.scale);
    std::vector<std::string> want;
    for (const auto& p : RectangleBorder(box, 15, 1, c.expectedWidth))
      want.push_back("FillPath alt " + RecordingContext::Format(p));
    EXPECT_EQ(dc.Calls("FillPath"), want) << c.num << "/" << c.den;
  }
}

// The save and clip must come first in the log, as a clip set later would not limit what was
// already painted. The depth check then shows that the clip is gone again when DrawFrame returns.
TEST(FrameDraw, ClipAndSelectionWrapTheSteps) {
  ColorTable colors;
  auto f = Frame(kRectangleFrame, TestBox(10, 10, 40, 20));
  f->selected = 1;
  RecordingContext dc;
  DrawOptions o;
  o.clip = true;
  DrawFrame(*f, dc, colors, o);
  ASSERT_GE(dc.log.size(), 3u);
  EXPECT_EQ(dc.log[0], "Save");
  EXPECT_EQ(dc.log[1].rfind("ClipPath", 0), 0u);
  // Eight handles, 4 × 4 squares centred on the corners and midpoints, after the frame.
  auto handles = dc.Calls("FillRect");
  ASSERT_EQ(handles.size(), 8u);
  // The box spans (10, 10) to (50, 30). The first handle is centred on the origin corner, 10 ± 2,
  // and the third on the opposite corner, 50 ± 2 by 30 ± 2.
  EXPECT_EQ(handles[0], "FillRect 8,8,12,12");
  EXPECT_EQ(handles[2], "FillRect 48,28,52,32");
  EXPECT_EQ(dc.saveDepth(), 0);

  // Printing never shows the selection; a locked frame shows an outline, not handles.
  RecordingContext printed;
  o.printing = true;
  DrawFrame(*f, printed, colors, o);
  EXPECT_TRUE(printed.Calls("FillRect").empty());
  f->locked = 1;
  RecordingContext locked;
  // Takes fresh options because o still has printing set, which would hide the outline being
  // looked for.
  DrawFrame(*f, locked, colors, DrawOptions{});
  EXPECT_TRUE(locked.Calls("FillRect").empty());
  EXPECT_EQ(locked.Calls("Brush pattern").size(), 1u);
}

// An unselected group leaves no paint at all. Once selected it gets one not-xor outline but still
// no handles, so HandleCount is 0 for it in spite of the selection.
TEST(FrameDraw, GroupDrawsOnlyItsSelectionOutline) {
  ColorTable colors;
  auto g = Frame(kGroupFrame, TestBox(0, 0, 50, 50));
  RecordingContext dc;
  DrawFrame(*g, dc, colors, DrawOptions{});
  EXPECT_TRUE(dc.Calls("FillPath").empty());
  g->selected = 1;
  RecordingContext sel;
  DrawFrame(*g, sel, colors, DrawOptions{});
  EXPECT_EQ(sel.Calls("FillPath").size(), 1u);
  EXPECT_EQ(Only(sel, {"Rop"}).front(), "Rop notxor");
  EXPECT_EQ(HandleCount(*g), 0);
}

TEST(FrameDraw, HitTesting) {
  auto rect = Frame(kRectangleFrame, TestBox(10, 10, 40, 20));
  auto turned = Frame(kRectangleFrame, TestBox(100, 100, 40, 20, 90));  // covers x 100..120, y 60..100
  auto ellipse = Frame(kEllipseFrame, TestBox(0, 0, 40, 40));
  FrameBox lineBox = TestBox(0, 100, 80, 0, 0, 1);
  auto line = Frame(kLineFrame, lineBox);
  struct Case { const FrameObject* f; Point p; draw::Scale s; bool hit; };
  // Left and top edges belong to the frame, right and bottom ones do not: the first box covers x
  // 10 to 49, so 50 misses. At scale 2 it spans 20 to 100 by 20 to 60 and (90, 50) hits. Point
  // (110, 105) would lie in the unturned box but not in the turned one. Point (2, 2) is inside the
  // ellipse's box but about 25 from its centre, with a radius of 20. The line accepts a click one
  // pixel below it, but not six.
  const Case cases[] = {
      {rect.get(), {10, 10}, {1, 1}, true},   {rect.get(), {49, 29}, {1, 1}, true},
      {rect.get(), {50, 29}, {1, 1}, false},  {rect.get(), {9, 15}, {1, 1}, false},
      {rect.get(), {90, 50}, {2, 1}, true},   {rect.get(), {90, 50}, {1, 1}, false},
      {turned.get(), {110, 80}, {1, 1}, true}, {turned.get(), {110, 105}, {1, 1}, false},
      {ellipse.get(), {20, 20}, {1, 1}, true}, {ellipse.get(), {2, 2}, {1, 1}, false},
      {line.get(), {40, 100}, {1, 1}, true},  {line.get(), {40, 101}, {1, 1}, true},
      {line.get(), {40, 106}, {1, 1}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HitTestFrame(*c.f, c.p, c.s), c.hit) << c.f->kind() << " " << c.p.x << "," << c.p.y;
  rect->selectable = 0;
  EXPECT_FALSE(HitTestFrame(*rect, {20, 20}, {1, 1}));
}

TEST(FrameDraw, HandlesAreOfferedOnlyWhereTheyCanBeUsed) {
  auto rect = Frame(kRectangleFrame, TestBox(10, 10, 40, 20));
  EXPECT_EQ(HandleCount(*rect), 8);
  // Handle numbers start at 1, and 0 means none. (13, 13) is 3 pixels from the corner on both
  // axes; (15, 15) is 5 away and misses.
  EXPECT_EQ(HitHandle(*rect, {13, 13}, {1, 1}), 1);  // within 4 pixels of the origin corner
  EXPECT_EQ(HitHandle(*rect, {15, 15}, {1, 1}), 0);
  EXPECT_EQ(HitHandle(*rect, {30, 30}, {1, 1}), 7);  // bottom midpoint
  auto line = Frame(kLineFrame, TestBox(0, 0, 30, 40, 0, 1));
  EXPECT_EQ(HandleCount(*line), 2);
  // A line has handles at its two ends only, given in device pixels: the end (30, 40) becomes (60,
  // 80) at scale 2.
  auto pts = HandlePoints(*line, {2, 1});
  EXPECT_EQ(pts[0], (Point{0, 0}));
  EXPECT_EQ(pts[1], (Point{60, 80}));
  // The unary plus turns each lambda into a plain function pointer. Without it the four would have
  // different types and could not share one braced list. Each change alone must be enough to take
  // all handles away, even for a hit exactly on the corner.
  for (auto change : {+[](FrameObject& f) { f.locked = 1; }, +[](FrameObject& f) { f.resizable = 0; },
                      +[](FrameObject& f) { f.selectable = 0; }, +[](FrameObject& f) { f.AppendLink(7); }}) {
    auto f = Frame(kRectangleFrame, TestBox(10, 10, 40, 20));
    change(*f);
    EXPECT_EQ(HandleCount(*f), 0);
    EXPECT_EQ(HitHandle(*f, {10, 10}, {1, 1}), 0);
  }
}

// Runs each listed kind with nine border styles, upright and turned, on a fresh context each time,
// so a leftover state points to a single combination. It asks only that something is painted and
// that save depth and raster operation are back to normal.
TEST(FrameDraw, EveryShapeKindDrawsItsBorderStylesWithoutLeavingState) {
  ColorTable colors;
  for (int kind : {0, 1, 2, 3, 4, 6}) {
    for (int style = 1; style <= 9; ++style) {
      for (float angle : {0.0f, 30.0f}) {
        auto f = Frame(kind, TestBox(20, 20, 60, 40, angle, 6));
        FrameBox b = f->box();
        b.lineStyle = static_cast<std::int16_t>(style);
        if (kind == kLineFrame) b.sides = 0x23;  // arrow at the first end, barbed at the second
        f->SetBox(b);
        // Gives patterns 9 to 17, so the fill changes along with the border style.
        f->fillPattern = static_cast<std::uint8_t>(8 + style);
        RecordingContext dc;
        DrawOptions o;
        o.scale = {2, 1};
        DrawFrame(*f, dc, colors, o);
        EXPECT_FALSE(Only(dc, {"FillPath", "StrokePath"}).empty()) << kind << " " << style;
        EXPECT_EQ(dc.saveDepth(), 0);
        EXPECT_EQ(dc.GetRasterOp(), draw::RasterOp::Copy);
      }
    }
  }
}

TEST(FrameDraw, DeviceBoxKeepsThinLinesVisible) {
  FrameBox b = TestBox(10, 20, 30, 40, 15, 1);
  // At a quarter of the size fractions are dropped: 10 / 4 = 2.5 gives 2 and 30 / 4 = 7.5 gives 7.
  // The line width would fall to 0 in the same way but is held at 1.
  const ShapeBox d = DeviceBox(b, {1, 4});
  EXPECT_EQ(d.x, 2);
  EXPECT_EQ(d.y, 5);
  EXPECT_EQ(d.width, 7);
  EXPECT_EQ(d.height, 10);
  EXPECT_EQ(d.angle, 15.0);
  EXPECT_EQ(DeviceLineWidth(b, {1, 4}), 1);
  b.lineWidth = 0;
  // The minimum of 1 is for lines that have a width; a width of 0 stays 0 even when enlarged.
  EXPECT_EQ(DeviceLineWidth(b, {4, 1}), 0);
  // A NaN angle would spread into each coordinate computed from it, so DeviceBox replaces it with
  // 0.
  b.angle = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(DeviceBox(b, {1, 1}).angle, 0.0);
}

}  // namespace
}  // namespace kartello::render
