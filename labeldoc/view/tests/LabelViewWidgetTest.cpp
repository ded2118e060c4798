// The label view's widgets offscreen: zoom commands and the "Zoom" dialog,
// fit to window, rulers following the view, guides dragged from a ruler,
// the painted page, and the per-file state.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>

#include "CLabelsView.h"
#include "CRuler.h"
#include "LabelViewPanel.h"
#include "ZoomDialog.h"
#include "labelview/Guides.h"
#include "TestLabel.h"
#include "platform/testing/TempFolder.h"

// Font lookups keep fontconfig's caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace kartello::labelview {
namespace {

// The static argc and argv outlive the application, which refers to them for its whole life.
// Calling this again returns the same object.
QApplication& App() {
  static int argc = 1;
  static char name[] = "labelview_tests";
  static char* argv[] = {name};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// A 4 by 2 inch label page with one filled frame, 72 by 36 points, placed 36 points in from the
// page's left and top. The paint test samples colours inside and beside it.
struct Window {
  Window() {
    // Must run first: Qt allows no widget before the application exists.
    App();
    EXPECT_EQ(doc.NewDocument(TestLabel(4, 2), folder.path()), 0);
    FrameObject* f = doc.NewFrame(kRectangleFrame);
    const Rect page = doc.currPage().pageSlots[0].rect;
    FrameBox b;
    b.x = page.left + 36;
    b.y = page.top + 36;
    b.width = 72;
    b.height = 36;
    b.lineWidth = 0;
    f->SetBox(b);
    // Colour index 3 is the red the paint test expects.
    f->fillColor = 3;
    f->backgroundColor = 3;
    panel = std::make_unique<LabelViewPanel>(&doc);
    panel->resize(640, 480);
    panel->show();
    QApplication::processEvents();
  }
  CLabelsView& view() { return *panel->view(); }
  // Declared in this order so that the panel is destroyed before the document it shows, and the
  // document before its folder.
  kartello::testing::TempFolder folder;
  CLabelsDoc doc;
  std::unique_ptr<LabelViewPanel> panel;
};

TEST(LabelViewWidget, ZoomCommandsAndTheZoomDialog) {
  Window w;
  EXPECT_EQ(w.view().zoom(), (Zoom{kZoom100, 1, 1}));
  EXPECT_EQ(w.panel->zoomIndicatorText(), "100%");
  ASSERT_TRUE(w.view().SetZoomKind(kZoom200));
  EXPECT_EQ(w.panel->zoomIndicatorText(), "200%");
  // The canvas of 864 by 432 points doubled, plus one pixel each way: 1729 by 865.
  EXPECT_EQ(w.view().Range(), (Size{864 * 2 + 1, 432 * 2 + 1}));
  EXPECT_EQ(w.panel->horizontalRuler()->zoomPercent(), 200);

  // "Other...": refused values and Cancel change nothing.
  int answer = 5;
  // Takes the place of the dialog. It captures answer by reference, so changing the variable
  // changes the next reply, and 0 acts as Cancel.
  w.view().askZoom = [&](int current, int* typed) {
    EXPECT_EQ(current, 200);
    *typed = answer;
    return answer != 0;
  };
  // The callback reports OK with 5, so it is the view that refuses the value for being under 10.
  EXPECT_FALSE(w.view().SetZoomKind(kZoomOther));
  answer = 0;
  EXPECT_FALSE(w.view().SetZoomKind(kZoomOther));
  EXPECT_EQ(w.view().zoom(), (Zoom{kZoom200, 2, 1}));
  answer = 400;
  ASSERT_TRUE(w.view().SetZoomKind(kZoomOther));
  // A typed percentage is kept as a fraction over 100, while the fixed 200 % is 2 over 1.
  EXPECT_EQ(w.view().zoom(), (Zoom{kZoomOther, 400, 100}));
  EXPECT_EQ(w.panel->zoomIndicatorText(), "400%");
  // The page remembers the zoom that was in force before the change; the two refused attempts left
  // no trace here.
  EXPECT_EQ(w.doc.currPage().previousZoom, (Zoom{kZoom200, 2, 1}));

  // The dialog itself keeps a value outside 10..400 from being accepted.
  ZoomDialog dialog(100);
  // accept() is called without exec(). The result starts as Rejected, so finding it unchanged
  // shows that accept() returned early.
  dialog.edit()->setText("5");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  dialog.edit()->setText("400");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.value(), 400);
}

TEST(LabelViewWidget, FitInWindowFollowsResizesButNotAnEmptyClient) {
  Window w;
  ASSERT_TRUE(w.view().SetZoomKind(kZoomFit));
  const QSize client = w.view().viewport()->size();
  // 288 by 144 is the page in points, 4 by 2 inches at 72 to the inch.
  const int expected = FitZoomPercent(client.width(), client.height(), 288, 144);
  EXPECT_EQ(w.view().zoom(), (Zoom{kZoomFit, static_cast<std::int16_t>(expected), 100}));
  EXPECT_EQ(w.panel->zoomIndicatorText(), "Fit");
  w.panel->resize(400, 300);
  QApplication::processEvents();
  const QSize smaller = w.view().viewport()->size();
  // No zoom command was given after the resize: the view recomputes the fit by itself.
  EXPECT_EQ(w.view().zoom().numerator, FitZoomPercent(smaller.width(), smaller.height(), 288, 144));
  const Zoom before = w.view().zoom();
  // An empty client area gives no usable percentage, so the last one has to survive.
  w.view().resize(0, 0);
  QApplication::processEvents();
  EXPECT_EQ(w.view().zoom(), before);
}

TEST(LabelViewWidget, GuidesDraggedFromTheRulers) {
  Window w;
  CLabelsView& v = w.view();
  const Rect page = w.doc.currPage().pageSlots[0].rect;
  const draw::Point s = v.scrollPosition();
  // A point 50 points below the page's top at 100 %.
  const QPoint onPage(page.left + 100 - s.x, page.top + 50 - s.y);
  // The drag functions take global positions, since such a drag starts on a ruler, outside the
  // viewport.
  v.BeginGuideDrag(kHorizontalGuide, v.viewport()->mapToGlobal(QPoint(onPage.x(), 0)));
  v.GuideDragTo(v.viewport()->mapToGlobal(onPage));
  // A horizontal guide is a y position, so it is the vertical ruler that marks it.
  EXPECT_EQ(w.panel->verticalRuler()->marker(), onPage.y());
  // The result is the slot used, here the first.
  EXPECT_EQ(v.EndGuideDrag(v.viewport()->mapToGlobal(onPage)), 0);
  EXPECT_EQ(w.doc.currPage().pageSlots[0].guides[0], (Guide{50, kHorizontalGuide, 0}));
  // Dropped on the pasteboard: nothing.
  const QPoint pasteboard(page.left - 20 - s.x, page.top + 10 - s.y);
  v.BeginGuideDrag(kVerticalGuide, v.viewport()->mapToGlobal(pasteboard));
  EXPECT_EQ(v.EndGuideDrag(v.viewport()->mapToGlobal(pasteboard)), -1);
  // Orientation 0 marks a free slot.
  EXPECT_EQ(w.doc.currPage().pageSlots[0].guides[1].orientation, 0);
  // Snapping pulls a point onto the guide.
  v.SetSnapToGuides(true);
  // y 55 is 5 points from the guide at 50 and is pulled to it; x stays, as there is no vertical
  // guide.
  EXPECT_EQ(v.Snap({page.left + 100, page.top + 55}), (draw::Point{page.left + 100, page.top + 50}));
}

TEST(LabelViewWidget, PaintsThePageAndFramesAndSetsTheRulerOrigin) {
  Window w;
  CLabelsView& v = w.view();
  for (int zoom : {kZoom100, kZoom200}) {
    ASSERT_TRUE(v.SetZoomKind(zoom));
    QApplication::processEvents();
    const int k = zoom == kZoom200 ? 2 : 1;
    const QImage image = v.viewport()->grab().toImage();
    const Rect page = w.doc.currPage().pageSlots[0].rect;
    const draw::Point s = v.scrollPosition();
    // Turns a canvas point into an image pixel by scaling first and then taking off the scroll,
    // which is in pixels. At 200 %, x 348 is pixel 696 less the scroll.
    auto at = [&](int px, int py) { return QColor(image.pixel(px * k - s.x, py * k - s.y)); };
    // Inside the red frame, and the page's outline at its top edge.
    EXPECT_EQ(at(page.left + 60, page.top + 50), QColor(255, 0, 0)) << zoom;
    // The outline lies just outside the page, one pixel above its top edge.
    EXPECT_EQ(QColor(image.pixel((page.left + 150) * k - s.x, page.top * k - 1 - s.y)), QColor(0, 0, 0)) << zoom;
    // The nonprinting margin of 5 points is grey inside the page's edge.
    EXPECT_EQ(at(page.left + 150, page.top + 2), QColor(192, 192, 192)) << zoom;
    // Bare paper: the frame ends 108 points from the page's left, and the grey margin is only at
    // the edges.
    EXPECT_EQ(at(page.left + 150, page.top + 70), QColor(255, 255, 255)) << zoom;
    // Rulers number inches from the page's corner.
    EXPECT_EQ(w.panel->horizontalRuler()->origin(), page.left);
    EXPECT_EQ(w.panel->horizontalRuler()->scroll(), s.x);
  }
  // Releasing the corner box's drag puts zero there.
  const draw::Point s = v.scrollPosition();
  // The loop left the view at 200 %, hence the division by 200 below: viewport x 100 plus the
  // scroll, halved, is the new origin in points.
  v.BeginOriginDrag(v.viewport()->mapToGlobal(QPoint(10, 10)));
  v.EndOriginDrag(v.viewport()->mapToGlobal(QPoint(100, 60)));
  EXPECT_DOUBLE_EQ(w.panel->horizontalRuler()->origin(), (100 + s.x) * 100.0 / 200);
  EXPECT_DOUBLE_EQ(w.panel->verticalRuler()->origin(), (60 + s.y) * 100.0 / 200);
}

TEST(LabelViewWidget, ViewStateRoundTrip) {
  Window w;
  CLabelsView& v = w.view();
  ASSERT_TRUE(v.SetZoomKind(kZoom200));
  // Both values lie within the scroll range at 200 %, so they are not cut back.
  v.ScrollTo(300, 100);
  w.panel->horizontalRuler()->SetOrigin(12.5);
  DocViewState s = v.CaptureState("/x.lbl");
  EXPECT_EQ(s.zoomKind, kZoom200);
  EXPECT_EQ(s.scrollX, 300);
  EXPECT_EQ(s.scrollY, 100);
  EXPECT_EQ(s.horizontalOrigin, 12.5);
  EXPECT_EQ(s.horizontalUnit, kUnitInches);

  Window other;
  // The second window has the same panel size and document size, so the same scroll position can
  // be reached.
  other.view().ApplyState(s);
  EXPECT_EQ(other.view().zoom(), (Zoom{kZoom200, 2, 1}));
  EXPECT_EQ(other.view().scrollPosition(), (draw::Point{300, 100}));
  EXPECT_EQ(other.panel->horizontalRuler()->origin(), 12.5);
  DocViewState none;
  // A state flagged this way is ignored as a whole: its 25 % is not applied and the zoom stays at
  // 200 %.
  none.noRecord = true;
  none.zoomKind = kZoom25;
  other.view().ApplyState(none);
  EXPECT_EQ(other.view().zoom().kind, kZoom200);
}

}  // namespace
}  // namespace kartello::labelview
