// Scripted drags through the tools and the tracker, without a display:
// creating frames, selecting with groups and Shift, moving with snapping,
// resizing turned frames, rotating, zooming, scrolling, keys and menus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "labeltools/LabelTools.h"
#include "labeltools/Tools.h"
#include "objects/PictureFrame.h"
#include "platform/testing/RecordingMessages.h"
#include "platform/testing/TempFolder.h"
#include "printing/testing/SampleStocks.h"
#include "undo/Undo.h"
#include "printing/LabelType.h"
#include "render/FrameDraw.h"

namespace kartello::labeltools {
namespace {

// A view without a window: a zoom, a scroll position, a client area, and
// vertical and horizontal guides (canvas points) to snap to.
class FakeHost : public ToolHost {
 public:
  Zoom z{4, 1, 1};
  draw::Point s;
  draw::Point client{400, 300};
  std::vector<int> guidesX, guidesY;
  int autoscrolls = 0, redraws = 0;
  std::vector<int> toolsShown;

  Zoom zoom() const override { return z; }
  draw::Point scroll() const override { return s; }
  draw::Point clientSize() const override { return client; }
  void ScrollTo(int x, int y) override { s = {std::max(x, 0), std::max(y, 0)}; }
  bool Autoscroll(draw::Point c) override {
    const int dx = c.x < 0 ? -5 : c.x >= client.x ? 5 : 0;
    const int dy = c.y < 0 ? -5 : c.y >= client.y ? 5 : 0;
    const draw::Point before = s;
    ScrollTo(s.x + dx, s.y + dy);
    ++autoscrolls;
    return !(before == s);
  }
  draw::Point Snap(draw::Point p) const override {
    for (int g : guidesX) if (std::abs(p.x - g) <= 9) { p.x = g; break; }
    for (int g : guidesY) if (std::abs(p.y - g) <= 9) { p.y = g; break; }
    return p;
  }
  void SetZoom(const Zoom& zoom) override { z = zoom; }
  void Redraw() override { ++redraws; }
  void ToolChanged(int index) override { toolsShown.push_back(index); }
};

LabelType BigLabel() { return kartello::testing::OneLabelSheet("Tools test", 8, 6); }

constexpr Mods kNone{};
constexpr Mods kShift{true, false, false};
constexpr Mods kCtrl{false, true, false};
constexpr Mods kAlt{false, false, true};
constexpr Mods kCtrlAlt{false, true, true};

struct Fixture {
  Fixture() {
    EXPECT_EQ(doc.NewDocument(BigLabel(), folder.path()), 0);
    tools.SetHost(&host);
  }
  // A drag in client pixels through a few intermediate points.
  void Drag(draw::Point from, draw::Point to, Mods mods = kNone, std::int64_t holdMs = 0) {
    tools.MousePress(from, mods, 1, now);
    now += holdMs;
    for (int i = 1; i <= 4; ++i) {
      now += 20;
      tools.MouseMove({from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4}, mods, now);
    }
    tools.MouseRelease(to, mods, now += 20);
  }
  void Click(draw::Point at, Mods mods = kNone) {
    tools.MousePress(at, mods, 1, now);
    tools.MouseRelease(at, mods, now += 20);
  }
  FrameObject* Rectangle(int x, int y, int w, int h, int kind = kRectangleFrame) {
    FrameObject* f = doc.NewFrame(kind);
    FrameBox b = f->box();
    b.x = x;
    b.y = y;
    b.width = static_cast<std::int16_t>(w);
    b.height = static_cast<std::int16_t>(h);
    f->SetBox(b);
    return f;
  }
  int FrameCount() { return doc.currPage().displayList.count(); }
  FrameObject* Last() { return doc.currPage().displayList.frames().back(); }
  std::vector<FrameObject*> Selected() { return tools.pointer().selection().frames(); }

  kartello::testing::RecordingMessages messages;
  kartello::testing::TempFolder folder;
  CLabelsDoc doc;
  FakeHost host;
  LabelTools tools{doc};
  std::int64_t now = 5000;
};

void ExpectBox(const FrameObject* f, int x, int y, int w, int h) {
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->box().x, x);
  EXPECT_EQ(f->box().y, y);
  EXPECT_EQ(f->box().width, w);
  EXPECT_EQ(f->box().height, h);
}

TEST(Tools, ToolCommandsSelectToolsAndClearTheUndoRecord) {
  Fixture t;
  EXPECT_EQ(t.tools.activeIndex(), kPointerTool);
  EXPECT_TRUE(t.tools.Command(33288));
  EXPECT_EQ(t.tools.activeIndex(), kRectangleTool);
  EXPECT_EQ(t.host.toolsShown.back(), kRectangleTool);
  EXPECT_TRUE(t.tools.Command(33295));
  EXPECT_EQ(t.tools.activeIndex(), kPreviewTool);
  EXPECT_TRUE(t.tools.Command(33144 + 13));  // "Place Database Field" Picture
  EXPECT_EQ(t.tools.activeIndex(), kDatabaseFieldTool);
  EXPECT_EQ(t.tools.tool(kDatabaseFieldTool).kindCreated(), kFieldPictureFrame);
  EXPECT_FALSE(t.tools.Command(33296));
  EXPECT_EQ(t.tools.tool(kBarcodeTool).defaults.barcodeData, "0123456789123");
  EXPECT_EQ(t.tools.tool(kLineTool).defaults.lineWidth, 1);
  EXPECT_EQ(t.tools.tool(kFrameTextTool).defaults.lineWidth, 0);
}

TEST(Tools, RectangleDragCreatesFrameAndReturnsToPointer) {
  Fixture t;
  t.tools.SelectTool(kRectangleTool);
  t.Drag({100, 100}, {172, 136});
  ASSERT_EQ(t.FrameCount(), 1);
  FrameObject* f = t.Last();
  EXPECT_EQ(f->kind(), kRectangleFrame);
  ExpectBox(f, 100, 100, 72, 36);
  EXPECT_EQ(t.tools.activeIndex(), kPointerTool);
  EXPECT_EQ(t.Selected(), std::vector<FrameObject*>{f});
  EXPECT_EQ(f->selected, 1);
  // Selecting the Pointer tool cleared the "New Frame" record.
  EXPECT_EQ(CurrentUndoKind(t.doc), 0);
  EXPECT_FALSE(t.tools.Dragging());
}

TEST(Tools, CtrlAtReleaseKeepsTheToolAndTheNewFrameRecord) {
  Fixture t;
  t.tools.SelectTool(kEllipseTool);
  t.tools.MousePress({50, 50}, kNone, 1, 0);
  t.tools.MouseMove({90, 80}, kNone, 10);
  t.tools.MouseRelease({90, 80}, kCtrl, 20);
  ASSERT_EQ(t.FrameCount(), 1);
  EXPECT_EQ(t.tools.activeIndex(), kEllipseTool);
  EXPECT_EQ(CurrentUndoKind(t.doc), kUndoNewFrame);
  EXPECT_EQ(UndoFrameIds(t.doc), std::vector<std::uint16_t>{t.Last()->frameId()});
}

TEST(Tools, MinimumSizesAndClickPlacedKinds) {
  struct Case {
    int tool;
    int field;
    draw::Point to;
    int kind;  // 0: nothing made
  };
  const Case cases[] = {
      {kRectangleTool, 0, {100, 100}, 0},                  // a click makes no rectangle
      {kRectangleTool, 0, {103, 103}, 0},                  // 3 × 3 pixels
      {kRectangleTool, 0, {104, 100}, kRectangleFrame},    // 4 wide is enough
      {kLineTool, 0, {150, 102}, kLineFrame},              // 50 × 2
      {kEllipseTool, 0, {102, 103}, 0},
      {kBarcodeTool, 0, {100, 100}, kBarcodeFrame},        // placed by a click
      {kCounterTool, 0, {100, 100}, kCounterFrame},
      {kDatabaseFieldTool, 2, {100, 100}, kFieldFrame},
      {kDatabaseFieldTool, 13, {100, 100}, 0},             // the Picture field is drawn
      {kDatabaseFieldTool, 13, {160, 140}, kFieldPictureFrame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "tool " << c.tool << " to " << c.to.x << "," << c.to.y);
    Fixture t;
    t.tools.databaseField().field = c.field;
    t.tools.SelectTool(c.tool);
    t.Drag({100, 100}, c.to);
    if (c.kind == 0) {
      EXPECT_EQ(t.FrameCount(), 0);
      EXPECT_EQ(t.tools.activeIndex(), c.tool);
      continue;
    }
    ASSERT_EQ(t.FrameCount(), 1);
    EXPECT_EQ(t.Last()->kind(), c.kind);
    if (c.tool == kDatabaseFieldTool) {
      EXPECT_EQ(t.Last()->recordField, c.field);
    }
  }
  // A click-placed frame is 5 × 5 pixels at the release point, whatever was dragged.
  Fixture t;
  t.tools.SelectTool(kBarcodeTool);
  t.Drag({100, 100}, {180, 150});
  ExpectBox(t.Last(), 180, 150, 5, 5);
}

TEST(Tools, ShiftConstrainsTheRubberBand) {
  Fixture t;
  t.tools.SelectTool(kEllipseTool);
  t.Drag({100, 100}, {160, 130}, kShift);
  ExpectBox(t.Last(), 100, 100, 60, 60);  // a circle

  t.tools.SelectTool(kLineTool);
  t.Drag({100, 200}, {160, 210}, kShift);  // shallow: horizontal
  ExpectBox(t.Last(), 100, 200, 60, 0);
  EXPECT_EQ(t.Last()->box().angle, 0);
  EXPECT_FLOAT_EQ(t.Last()->box().lineLength, 60);

  t.tools.SelectTool(kLineTool);
  t.Drag({300, 200}, {340, 170}, kShift);  // steep enough: diagonal up
  ExpectBox(t.Last(), 300, 200, 40, -40);
  EXPECT_FLOAT_EQ(t.Last()->box().angle, 45);
}

TEST(Tools, CurvesTurnToTheQuadrantTheyWereDraggedInto) {
  struct Case {
    draw::Point to;
    int x, y, w, h, angle;
  };
  // Every drag covers the rectangle 100..160 × 160..200.
  const Case cases[] = {
      {{160, 200}, 100, 160, 60, 40, 0},    // down and right
      {{160, 160}, 100, 200, 40, 60, 90},   // up and right
      {{100, 160}, 160, 200, 60, 40, 180},  // up and left
      {{100, 200}, 160, 160, 40, 60, 270},  // down and left
  };
  const draw::Point starts[] = {{100, 160}, {100, 200}, {160, 200}, {160, 160}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    Fixture t;
    t.tools.SelectTool(kCurveTool);
    t.Drag(starts[i], cases[i].to);
    ExpectBox(t.Last(), cases[i].x, cases[i].y, cases[i].w, cases[i].h);
    EXPECT_EQ(t.Last()->box().angle, cases[i].angle);
    EXPECT_EQ(t.Last()->Bounds(), (Rect{100, 160, 160, 200}));
  }
}

TEST(Tools, FramesAreMadeInPointsAtTheZoomAndClampedToTheCanvas) {
  Fixture t;
  t.host.z = {5, 2, 1};  // 200 %
  t.host.s = {40, 20};
  t.tools.SelectTool(kRectangleTool);
  t.Drag({60, 80}, {160, 180});
  ExpectBox(t.Last(), 50, 50, 50, 50);

  Fixture u;
  u.tools.SelectTool(kRectangleTool);
  u.Drag({20, 20}, {-50, -30});  // beyond the canvas's top-left corner
  ExpectBox(u.Last(), 0, 0, 20, 20);
}

TEST(Tools, AutoscrollWhenThePointerLeavesTheClientArea) {
  Fixture t;
  t.tools.SelectTool(kRectangleTool);
  t.tools.MousePress({300, 200}, kNone, 1, 0);
  t.tools.MouseMove({420, 250}, kNone, 10);  // right of the client area
  EXPECT_EQ(t.host.s, (draw::Point{5, 0}));
  EXPECT_EQ(t.tools.tracker()->result, Tracker::kMovedAndScrolled);
  t.tools.Tick(60);  // still outside: the view goes on scrolling
  EXPECT_EQ(t.host.s, (draw::Point{10, 0}));
  t.tools.MouseRelease({420, 250}, kNone, 70);
  ExpectBox(t.Last(), 300, 200, 130, 50);
}

TEST(Tools, SelectionRulesWithGroupsAndShift) {
  Fixture t;
  FrameObject* a = t.Rectangle(100, 100, 50, 50);
  FrameObject* b = t.Rectangle(200, 100, 50, 50);
  FrameObject* c = t.Rectangle(300, 100, 50, 50);
  FrameObject* g = t.doc.NewFrame(kGroupFrame);
  b->AppendLink(g->frameId());
  c->AppendLink(g->frameId());

  t.Click({120, 120});
  EXPECT_EQ(t.Selected(), std::vector<FrameObject*>{a});
  // Shift+click on a group member adds the whole group.
  t.Click({220, 120}, kShift);
  EXPECT_EQ(t.Selected(), (std::vector<FrameObject*>{a, b, c}));
  EXPECT_EQ(t.tools.pointer().selection().groups(), std::vector<FrameObject*>{g});
  // Shift+click on another member removes the group again, moving nothing.
  t.Click({320, 120}, kShift);
  EXPECT_EQ(t.Selected(), std::vector<FrameObject*>{a});
  EXPECT_TRUE(t.tools.pointer().selection().groups().empty());
  EXPECT_EQ(c->selected, 0);
  t.Click({120, 120}, kShift);
  EXPECT_TRUE(t.Selected().empty());
  ExpectBox(a, 100, 100, 50, 50);

  // A click on a plain member selects the group; one on empty space clears.
  t.Click({330, 130});
  EXPECT_EQ(t.Selected(), (std::vector<FrameObject*>{b, c}));
  t.Click({450, 300});
  EXPECT_TRUE(t.Selected().empty());

  // A rubber band that only touches a frame selects it.
  t.Drag({90, 90}, {105, 105});
  EXPECT_EQ(t.Selected(), std::vector<FrameObject*>{a});
  ExpectBox(a, 100, 100, 50, 50);
}

TEST(Tools, CtrlClicksReachFramesFurtherBack) {
  Fixture t;
  FrameObject* back = t.Rectangle(100, 100, 100, 100);
  FrameObject* front = t.Rectangle(120, 120, 40, 40);
  t.Click({130, 130});
  EXPECT_EQ(t.Selected(), std::vector<FrameObject*>{front});
  t.Click({130, 130}, kCtrl);
  EXPECT_EQ(t.Selected(), (std::vector<FrameObject*>{back, front}));
}

TEST(Tools, MoveSnapsTheNearestCornerToAGuide) {
  Fixture t;
  FrameObject* f = t.Rectangle(100, 100, 72, 36);
  t.host.guidesX = {200};
  t.Drag({110, 110}, {135, 110});  // right edge 172 + 25 = 197, within 9 of 200
  ExpectBox(f, 128, 100, 72, 36);
  EXPECT_EQ(CurrentUndoKind(t.doc), kUndoMoveFrame);
  EXPECT_EQ(UndoFrameIds(t.doc), std::vector<std::uint16_t>{f->frameId()});
  EXPECT_FALSE(t.tools.pointer().lastMoveLive());

  // Two corners want corrections: the smaller one wins.
  Fixture u;
  FrameObject* g = u.Rectangle(100, 100, 50, 50);
  u.host.guidesX = {98, 153};  // left edge −2, right edge +3
  u.Drag({110, 110}, {110, 140});
  ExpectBox(g, 98, 130, 50, 50);
  // Away from the guides the frame follows the pointer again.
  u.Drag({110, 140}, {140, 140});
  ExpectBox(g, 128, 130, 50, 50);
}

TEST(Tools, HoldingStillMakesTheMoveLiveAndCancelPutsItBack) {
  Fixture t;
  FrameObject* f = t.Rectangle(100, 100, 50, 50);
  t.tools.MousePress({120, 120}, kNone, 1, 0);
  t.tools.MouseMove({150, 130}, kNone, 1200);
  EXPECT_TRUE(t.tools.pointer().lastMoveLive());
  ExpectBox(f, 130, 110, 50, 50);  // moves with the pointer
  t.tools.CancelDrag();            // Escape or focus loss
  EXPECT_FALSE(t.tools.Dragging());
  ExpectBox(f, 100, 100, 50, 50);
  // A move that is not live only shows an outline until the release.
  t.tools.MousePress({120, 120}, kNone, 1, 2000);
  t.tools.MouseMove({150, 130}, kNone, 2100);
  ExpectBox(f, 100, 100, 50, 50);
  ASSERT_NE(t.tools.feedback(), nullptr);
  EXPECT_EQ(t.tools.feedback()->outlines.at(0)[0], (draw::Point{130, 110}));
  t.tools.CancelDrag();
  ExpectBox(f, 100, 100, 50, 50);
  EXPECT_EQ(t.tools.feedback(), nullptr);
}

TEST(Tools, LockedSelectionShowsCursorFourAndDoesNotMove) {
  Fixture t;
  FrameObject* f = t.Rectangle(100, 100, 50, 50);
  f->locked = 1;
  t.Click({120, 120});
  ASSERT_EQ(t.Selected(), std::vector<FrameObject*>{f});
  EXPECT_EQ(t.tools.Cursor({120, 120}, kNone), kCursorLocked);
  t.tools.MousePress({120, 120}, kNone, 1, 0);
  EXPECT_EQ(t.tools.Cursor({160, 160}, kNone), kCursorLocked);
  t.tools.MouseMove({160, 160}, kNone, 10);
  t.tools.MouseRelease({160, 160}, kNone, 20);
  ExpectBox(f, 100, 100, 50, 50);
  EXPECT_EQ(t.tools.Cursor({300, 300}, kNone), kCursorArrow);
}

TEST(Tools, ResizeByCornerAndEdgeHandles) {
  Fixture t;
  FrameObject* f = t.Rectangle(100, 100, 50, 20);
  t.Click({120, 110});
  EXPECT_EQ(t.tools.Cursor({150, 120}, kNone), kCursorHandle);
  EXPECT_EQ(t.tools.Cursor({120, 110}, kNone), kCursorMove);
  t.Drag({150, 120}, {170, 130});  // handle 3
  ExpectBox(f, 100, 100, 70, 30);
  EXPECT_EQ(CurrentUndoKind(t.doc), kUndoResizeFrame);
  t.Drag({100, 115}, {90, 140});  // handle 8, the left edge: width only
  ExpectBox(f, 90, 100, 80, 30);
  t.Drag({170, 130}, {200, 140}, kShift);  // corner with Shift: a square
  ExpectBox(f, 90, 100, 110, 110);
}

TEST(Tools, ResizeOfATurnedFrameWorksInItsAxes) {
  Fixture t;
  FrameObject* f = t.Rectangle(200, 200, 50, 20);
  f->SetBoxValue(4, 90);  // the width runs up the page
  t.Click({210, 180});
  ASSERT_EQ(t.Selected(), std::vector<FrameObject*>{f});
  // Handle 6 (the middle of the far edge) lies at (210, 150).
  const auto h = render::HandlePoints(*f, {1, 1});
  ASSERT_EQ(h[5], (draw::Point{210, 150}));
  t.Drag({210, 150}, {215, 140});
  ExpectBox(f, 200, 200, 60, 20);
  EXPECT_EQ(f->box().angle, 90);
  // Handle 7 (the edge across from the origin side) by 6 to the right.
  const auto h2 = render::HandlePoints(*f, {1, 1});
  t.Drag(h2[6], {h2[6].x + 6, h2[6].y});
  ExpectBox(f, 200, 200, 60, 26);
}

TEST(Tools, LineEndsFollowTheirHandles) {
  Fixture t;
  t.tools.SelectTool(kLineTool);
  t.Drag({100, 100}, {200, 100});
  FrameObject* line = t.Last();
  ASSERT_EQ(t.Selected(), std::vector<FrameObject*>{line});
  t.Drag({200, 100}, {200, 160});  // handle 2, the second end
  ExpectBox(line, 100, 100, 100, 60);
  t.Drag({200, 160}, {260, 170}, kShift);  // shallow from the fixed end: horizontal
  ExpectBox(line, 100, 100, 160, 0);
  t.Drag({100, 100}, {120, 80});  // handle 1, the first end
  ExpectBox(line, 120, 80, 140, 20);
}

TEST(Tools, RotateToolAnglesFromThePointer) {
  Fixture t;
  FrameObject* f = t.Rectangle(200, 200, 60, 30);
  t.Click({210, 210});
  t.tools.SelectTool(kRotateTool);
  EXPECT_EQ(t.tools.rotate().selection().frames(), std::vector<FrameObject*>{f});
  // Straight up from the pivot: 90 degrees counter-clockwise.
  t.Drag({200, 200}, {200, 150});
  EXPECT_EQ(f->box().angle, 90);
  EXPECT_EQ(f->box().x, 200);
  EXPECT_EQ(CurrentUndoKind(t.doc), kUndoRotateFrame);
  // The angle always applies to the geometry at the press.
  t.tools.MousePress({260, 215}, kNone, 1, 0);
  t.tools.MouseMove({260, 165}, kNone, 10);   // 90 more
  t.tools.MouseMove({210, 215}, kNone, 20);   // 180
  t.tools.MouseRelease({310, 215}, kNone, 30);  // back to 0
  EXPECT_EQ(f->box().angle, 90);
  EXPECT_EQ(f->box().x, 200);
  // A zero-length line gives 0 with a warning beep.
  t.messages.Clear();
  t.tools.MousePress({260, 215}, kNone, 1, 0);
  t.tools.MouseMove({300, 215}, kNone, 10);
  t.tools.MouseMove({260, 215}, kNone, 20);
  t.tools.MouseRelease({260, 215}, kNone, 30);
  EXPECT_EQ(f->box().angle, 90);
  EXPECT_EQ(t.messages.beeps.size(), 1u);
}

TEST(Tools, RotatingALockedFrameOnlyBeeps) {
  Fixture t;
  FrameObject* f = t.Rectangle(200, 200, 60, 30);
  f->locked = 1;
  t.tools.SelectTool(kRotateTool);
  t.Drag({210, 210}, {210, 150});
  EXPECT_EQ(f->box().angle, 0);
  EXPECT_EQ(t.messages.beeps.size(), 1u);
  EXPECT_FALSE(t.tools.Dragging());
}

TEST(Tools, ZoomToolClicksBandsAndClamps) {
  Fixture t;
  t.host.z = {4, 4, 1};  // 400 %
  t.tools.SelectTool(kZoomTool);
  t.Click({100, 100});
  EXPECT_EQ(t.host.z, (Zoom{7, 400, 100}));
  t.host.z = {1, 1, 4};  // 25 %
  t.Click({100, 100}, kCtrl);
  EXPECT_EQ(t.host.z, (Zoom{7, 10, 100}));
  EXPECT_EQ(t.tools.Cursor({0, 0}, kCtrl), kCursorZoomOut);
  EXPECT_EQ(t.tools.Cursor({0, 0}, kNone), kCursorZoomIn);

  // A band zooms to fit it and centres it.
  t.host.z = {4, 1, 1};
  t.host.s = {0, 0};
  t.Drag({100, 100}, {200, 150});
  EXPECT_EQ(t.host.z, (Zoom{7, 400, 100}));  // min(400·100/100, 300·100/50)
  EXPECT_EQ(t.tools.zoomTool().centre, (draw::Point{150, 125}));
  EXPECT_EQ(t.host.s, (draw::Point{400, 350}));

  // A right-button release zooms out by the step at that point.
  t.host.z = {4, 1, 1};
  t.host.s = {0, 0};
  EXPECT_EQ(t.tools.RightRelease({100, 100}, kNone), kMenuNone);
  EXPECT_EQ(t.host.z, (Zoom{7, 75, 100}));
}

TEST(Tools, HandAndCtrlAltDragsScrollWithoutAnUndoRecord) {
  Fixture t;
  t.host.s = {100, 100};
  FrameObject* f = t.Rectangle(150, 150, 50, 50);
  t.Drag({100, 100}, {70, 60}, kCtrlAlt);
  EXPECT_EQ(t.host.s, (draw::Point{130, 140}));
  ExpectBox(f, 150, 150, 50, 50);
  EXPECT_EQ(CurrentUndoKind(t.doc), 0);
  EXPECT_TRUE(t.Selected().empty());

  t.tools.SelectTool(kHandTool);
  t.Drag({100, 100}, {110, 120});
  EXPECT_EQ(t.host.s, (draw::Point{120, 120}));
}

TEST(Tools, ArrowKeysNudgeAndDeleteRemoves) {
  Fixture t;
  FrameObject* f = t.Rectangle(100, 100, 50, 50);
  EXPECT_FALSE(t.tools.Key(kKeyRight, kNone));  // nothing selected
  t.Click({120, 120});
  EXPECT_TRUE(t.tools.Key(kKeyRight, kShift));
  ExpectBox(f, 110, 100, 50, 50);
  EXPECT_TRUE(t.tools.Key(kKeyUp, kNone));
  ExpectBox(f, 110, 99, 50, 50);
  EXPECT_EQ(CurrentUndoKind(t.doc), kUndoMoveFrame);
  EXPECT_TRUE(t.tools.Key(kKeyDelete, kNone));
  EXPECT_EQ(t.FrameCount(), 0);
  EXPECT_EQ(CurrentUndoKind(t.doc), kUndoDeleteFrame);
  EXPECT_TRUE(t.Selected().empty());
}

TEST(Tools, RightButtonMenusFollowTheSelection) {
  Fixture t;
  EXPECT_EQ(t.tools.RightRelease({10, 10}, kNone), kMenuEmptySelection);
  t.Rectangle(100, 100, 50, 50, kCounterFrame);
  t.Rectangle(200, 100, 50, 50, kCounterFrame);
  t.Rectangle(300, 100, 50, 50, kBarcodeFrame);
  t.Click({120, 120});
  EXPECT_EQ(t.tools.RightRelease({10, 10}, kNone), kMenuCounter);
  t.Click({220, 120}, kShift);
  EXPECT_EQ(t.tools.RightRelease({10, 10}, kNone), kMenuCounter);
  t.Click({320, 120}, kShift);
  EXPECT_EQ(t.tools.RightRelease({10, 10}, kNone), kMenuObjects);  // mixed
  t.tools.SelectTool(kTextTool);
  EXPECT_EQ(t.tools.RightRelease({10, 10}, kNone), kMenuText);
  EXPECT_FALSE(MenuItems(kMenuObjects).empty());
  EXPECT_TRUE(MenuItems(kMenuNone).empty());
}

TEST(Tools, PreviewToolSwitchesMergePreviewOfFieldFrames) {
  Fixture t;
  FrameObject* field = t.Rectangle(100, 100, 50, 50, kFieldFrame);
  FrameObject* box = t.Rectangle(200, 100, 50, 50);
  t.tools.SelectTool(kPreviewTool);
  EXPECT_EQ(t.tools.Cursor({120, 120}, kNone), kCursorPreview);
  EXPECT_EQ(t.tools.Cursor({220, 120}, kNone), kCursorArrow);
  t.Click({120, 120});
  EXPECT_EQ(field->mergePreview, 1);
  t.Click({220, 120});
  EXPECT_EQ(box->mergePreview, 0);
  t.Click({120, 120});
  EXPECT_EQ(field->mergePreview, 0);
}

TEST(Tools, FrameTextToolHandsItsFrameToTheTextTool) {
  Fixture t;
  t.tools.SelectTool(kFrameTextTool);
  t.Drag({100, 100}, {200, 150});
  EXPECT_EQ(t.tools.activeIndex(), kTextTool);
  EXPECT_EQ(static_cast<TextTool&>(t.tools.tool(kTextTool)).editing, t.Last());
}

// What the Text tool hands its editor.
struct RecordingInput : TextInput {
  std::vector<FrameObject*> made, edited;
  std::vector<int> clicks;
  int drags = 0;
  void NewTextFrame(FrameObject& f) override { made.push_back(&f); }
  void Edit(FrameObject* f) override { edited.push_back(f); }
  void Press(FrameObject&, draw::Point, int n, Mods) override { clicks.push_back(n); }
  void Drag(FrameObject&, draw::Point) override { ++drags; }
};

TEST(Tools, TheTextToolDrawsTextFramesAndFeedsItsEditor) {
  Fixture t;
  RecordingInput input;
  t.tools.textInput = &input;
  // Both text tools give their new frames a story through the editor.
  t.tools.SelectTool(kFrameTextTool);
  t.Drag({20, 20}, {90, 60});
  ASSERT_EQ(input.made.size(), 1u);
  EXPECT_EQ(input.edited.back(), t.Last());
  // The Text tool draws one on empty canvas too, and stays active.
  t.Drag({100, 100}, {200, 150});
  EXPECT_EQ(t.tools.activeIndex(), kTextTool);
  ASSERT_EQ(input.made.size(), 2u);
  EXPECT_EQ(input.made.back(), t.Last());
  EXPECT_EQ(input.made.back()->kind(), kTextFrame);
  EXPECT_EQ(input.edited.back(), t.Last());
  EXPECT_EQ(CurrentUndoKind(t.doc), kUndoNewFrame);
  // A press on a text frame goes to the editor, a drag on from there too.
  t.tools.MousePress({120, 120}, kNone, 2, t.now);
  t.Drag({110, 110}, {150, 120});
  EXPECT_EQ(input.clicks, (std::vector<int>{2, 1}));
  EXPECT_GT(input.drags, 0);
  EXPECT_EQ(t.FrameCount(), 2);
  // Another tool ends the editing.
  t.tools.SelectTool(kPointerTool);
  EXPECT_EQ(input.edited.back(), nullptr);
}

TEST(Tools, LeavingThePageEndsTheDragAndClearsTheSelection) {
  Fixture t;
  t.doc.InsertPages(CLabelsDoc::InsertWhere::End, 1, 1);
  FrameObject* f = t.Rectangle(100, 100, 50, 50);
  t.Click({120, 120});
  t.tools.MousePress({120, 120}, kNone, 1, 0);
  t.tools.MouseMove({140, 140}, kNone, 10);
  t.doc.GoToPage(2);
  EXPECT_FALSE(t.tools.Dragging());
  EXPECT_TRUE(t.Selected().empty());
  (void)f;
}

TEST(Tools, PicturesFollowAltResizesAndAltDrags) {
  Fixture t;
  auto* pic = static_cast<PictureFrame*>(t.Rectangle(200, 100, 100, 50, kPictureFrame));
  t.Click({250, 125});
  t.Drag({300, 125}, {350, 125}, kAlt);  // handle 6 with Alt: 50 % wider
  ExpectBox(pic, 200, 100, 150, 50);
  EXPECT_FLOAT_EQ(pic->picture().scaleX, 150);
  EXPECT_FLOAT_EQ(pic->picture().scaleY, 100);
  // Alt inside the frame moves the picture, not the frame.
  t.Drag({250, 125}, {262, 130}, kAlt);
  ExpectBox(pic, 200, 100, 150, 50);
  EXPECT_EQ(pic->picture().offsetX, 12);
  EXPECT_EQ(pic->picture().offsetY, 5);
  EXPECT_EQ(CurrentUndoKind(t.doc), kUndoMovePicture);
  // Without "Scale With Box" the picture keeps its place on the page.
  PictureRecord r = pic->picture();
  r.scaleWithBox = 0;
  pic->SetPicture(r);
  t.Drag({200, 125}, {190, 125});  // left edge
  EXPECT_EQ(pic->picture().offsetX, 22);

  // A picture frame that starts with no width keeps its scale.
  Fixture u;
  auto* thin = static_cast<PictureFrame*>(u.Rectangle(100, 100, 0, 50, kPictureFrame));
  u.tools.pointer().selection().Select(thin);
  u.Drag({100, 125}, {140, 125}, kAlt);
  ExpectBox(thin, 100, 100, 40, 50);
  EXPECT_FLOAT_EQ(thin->picture().scaleX, 100);
}

TEST(Tools, UndoAfterToolOperations) {
  Fixture t;
  FrameObject* f = t.Rectangle(100, 100, 50, 50);
  // Move, undo, redo, undo: back where it was, and the item offers redo.
  t.Drag({120, 120}, {150, 140});
  ExpectBox(f, 130, 120, 50, 50);
  ASSERT_EQ(UndoCommand(t.doc), 0);
  ExpectBox(f, 100, 100, 50, 50);
  ASSERT_EQ(UndoCommand(t.doc), 0);
  ExpectBox(f, 130, 120, 50, 50);
  ASSERT_EQ(UndoCommand(t.doc), 0);
  ExpectBox(f, 100, 100, 50, 50);
  EXPECT_EQ(UndoMenuText(t.doc), "Redo Move Frame");
  // A rotation is one step too.
  t.tools.SelectTool(kRotateTool);
  EXPECT_EQ(UndoMenuText(t.doc), "Can't Undo");  // activating a tool clears it
  t.Drag({100, 100}, {100, 50});
  EXPECT_EQ(f->box().angle, 90);
  ASSERT_EQ(UndoCommand(t.doc), 0);
  EXPECT_EQ(f->box().angle, 0);
  // A frame drawn with Ctrl held can be taken away again.
  t.tools.SelectTool(kRectangleTool);
  t.tools.MousePress({300, 300}, kNone, 1, 0);
  t.tools.MouseMove({340, 330}, kNone, 10);
  t.tools.MouseRelease({340, 330}, kCtrl, 20);
  ASSERT_EQ(t.FrameCount(), 2);
  EXPECT_EQ(UndoMenuText(t.doc), "Undo New Frame");
  ASSERT_EQ(UndoCommand(t.doc), 0);
  EXPECT_EQ(t.FrameCount(), 1);
  // The Pointer tool does not select a frame that undo took away.
  t.tools.SelectTool(kPointerTool);
  EXPECT_TRUE(t.Selected().empty());
}

}  // namespace
}  // namespace kartello::labeltools
