// The drawing order of the view on the recording backend: canvas, pages,
// nonprinting areas and guides behind or in front of the frames.
#include <gtest/gtest.h>

#include "labeldoc/CLabelsDoc.h"
#include "labelview/Guides.h"
#include "labelview/LabelScene.h"
#include "TestLabel.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/draw/RecordingContext.h"

namespace kartello::labelview {
namespace {

using kartello::testing::RecordingContext;

struct Fixture {
  explicit Fixture(double corner = 0) {
    EXPECT_EQ(doc.NewDocument(TestLabel(4, 2, corner), folder.path()), 0);
    page = doc.currPage().pageSlots[0].rect;
    FrameObject* f = doc.NewFrame(kRectangleFrame);
    FrameBox b;
    b.x = page.left + 10;
    b.y = page.top + 20;
    b.width = 50;
    b.height = 30;
    f->SetBox(b);
    f->fillColor = 3;
    AddGuide(doc.currPage().pageSlots[0].guides, kVerticalGuide, 72);
  }
  kartello::testing::TempFolder folder;
  CLabelsDoc doc;
  Rect page;
};

// Names the kind of each drawing call so the order can be compared.
std::vector<std::string> Steps(const RecordingContext& dc) {
  std::vector<std::string> out;
  for (const auto& l : dc.log) {
    std::string step;
    if (l.rfind("FillRect", 0) == 0) step = "client";
    else if (l.rfind("Rectangle 0,0", 0) == 0 || l.rfind("Rectangle -", 0) == 0) step = "canvas";
    else if (l.rfind("Rectangle", 0) == 0 || l.rfind("StrokePath", 0) == 0) step = "page";
    else if (l.rfind("LineTo", 0) == 0) step = "line";
    else if (l.rfind("FillPath", 0) == 0) step = "fill";
    else if (l.rfind("Brush solid C0C0C0", 0) == 0) step = "grey";
    else if (l.rfind("Pen 21FFFF", 0) == 0) step = "guidepen";
    else continue;
    if (out.empty() || out.back() != step) out.push_back(step);
  }
  return out;
}

TEST(LabelScene, GuidesInBackOrInFront) {
  for (int inBack : {1, 0}) {
    Fixture fx;
    fx.doc.prefs()[DocPrefs::kGuidesInBack] = inBack;
    RecordingContext dc;
    SceneOptions o;
    o.client = {400, 300};
    o.showNonprinting = true;
    DrawLabelScene(fx.doc, dc, o);
    const std::vector<std::string> back = {"client", "canvas", "page", "line", "grey", "fill",
                                           "guidepen", "line", "fill"};
    const std::vector<std::string> front = {"client", "canvas", "page", "line", "fill", "grey",
                                            "fill", "guidepen", "line"};
    EXPECT_EQ(Steps(dc), inBack ? back : front);
    EXPECT_EQ(dc.saveDepth(), 0);
  }
}

TEST(LabelScene, GeometryAtTwoHundredPercentScrolled) {
  Fixture fx;
  RecordingContext dc;
  SceneOptions o;
  o.zoom = {kZoom200, 2, 1};
  o.scroll = {500, 200};
  o.client = {400, 300};
  DrawLabelScene(fx.doc, dc, o);
  // The client area in canvas pixels, the canvas 864 × 432 points doubled, all shifted by the scroll.
  EXPECT_EQ(dc.Calls("FillRect")[0], "FillRect 0,0,400,300");
  EXPECT_EQ(dc.Calls("Rectangle")[0], "Rectangle -500,-200,1228,664");
  // Page 288,144 .. 576,288 points, outlined 2 pixels wide, shadowed below and right.
  EXPECT_EQ(dc.Calls("Rectangle")[1], "Rectangle 74,86,654,378");
  EXPECT_EQ(dc.Calls("LineTo")[0], "LineTo 77,378 654,378");
  EXPECT_EQ(dc.Calls("LineTo")[1], "LineTo 654,89 654,378");
  // The vertical guide at 72 points from the page's left, from its top to its bottom.
  EXPECT_EQ(dc.Calls("LineTo")[2], "LineTo 220,88 220,375");
}

TEST(LabelScene, RoundedPagesHaveNoShadowAndLimitTheNonprintingArea) {
  Fixture fx(0.25);
  RecordingContext dc;
  SceneOptions o;
  o.client = {400, 300};
  o.showNonprinting = true;
  o.showGuides = false;
  DrawLabelScene(fx.doc, dc, o);
  EXPECT_EQ(dc.Calls("Rectangle").size(), 1u);  // only the canvas
  EXPECT_EQ(dc.Calls("StrokePath").size(), 1u);
  EXPECT_TRUE(dc.Calls("LineTo").empty());
  const draw::Path shape = PageShape({288, 144, 576, 288}, 0.25, {1, 1});
  EXPECT_NE(dc.Calls("StrokePath")[0].find(RecordingContext::Format(shape)), std::string::npos);
  EXPECT_EQ(shape.Bounds(), (draw::Rect{288, 144, 576, 288}));
  // Radius 18 points: the rounded outline starts 18 to the right of the corner.
  EXPECT_EQ(shape.Elements()[0].p[0], (draw::Point{306, 144}));
}

TEST(LabelScene, PageFramesForRenderingStartAtThePageCorner) {
  Fixture fx;
  fx.doc.currPage().displayList.at(0)->selected = 1;
  RecordingContext dc;
  DrawPageFrames(fx.doc, dc, {2, 1}, render::ColorTable());
  auto fills = dc.Calls("FillPath");
  ASSERT_FALSE(fills.empty());
  EXPECT_NE(fills[0].find("M 20,40"), std::string::npos) << fills[0];
  EXPECT_TRUE(dc.Calls("FillRect").empty());  // no handles
}

TEST(LabelScene, FrameAtFindsTheFrontmostHit) {
  Fixture fx;  // a 50 × 30 rectangle at page + (10, 20)
  FrameObject* back = fx.doc.currPage().displayList.at(0);
  FrameObject* front = fx.doc.NewFrame(kEllipseFrame);
  FrameBox b;
  b.x = fx.page.left + 40;
  b.y = fx.page.top + 20;
  b.width = 40;
  b.height = 40;
  front->SetBox(b);
  const draw::Scale two{2, 1};
  auto at = [&](int x, int y) { return FrameAt(fx.doc, {(fx.page.left + x) * 2, (fx.page.top + y) * 2}, two); };
  EXPECT_EQ(at(15, 25), back);
  EXPECT_EQ(at(55, 40), front);   // both: the front one
  EXPECT_EQ(at(41, 21), back);    // the ellipse's corner is not the ellipse
  EXPECT_EQ(at(5, 5), nullptr);
  front->visible = 0;
  EXPECT_EQ(at(55, 40), back);
}

}  // namespace
}  // namespace kartello::labelview
