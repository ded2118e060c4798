// The tools on the real widget, offscreen: a rectangle drawn by a mouse
// drag, moved, resized and undone; Escape and focus loss end a drag; arrow
// keys and Delete; the right-button menu; cursors.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "CLabelsView.h"
#include "LabelViewPanel.h"
#include "TestLabel.h"
#include "engine/LittleEndian.h"
#include "platform/testing/TempFolder.h"
#include "undo/Undo.h"

// Font lookups keep fontconfig's caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace kartello::labelview {
namespace {

// QApplication keeps references to argc and argv, so both are static. The application is created
// on first use, shared by the tests and never deleted.
QApplication& App() {
  static int argc = 1;
  static char name[] = "labelview_tools_tests";
  static char* argv[] = {name};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// A document with one 4 by 2 inch label page, shown in a real panel, with helpers that turn canvas
// points into mouse events on the viewport.
struct Window {
  Window() {
    App();
    EXPECT_EQ(doc.NewDocument(TestLabel(4, 2), folder.path()), 0);
    panel = std::make_unique<LabelViewPanel>(&doc);
    panel->resize(640, 480);
    panel->show();
    // Handles the pending show and resize events, so the scroll position At() reads is settled.
    QApplication::processEvents();
    view().setFocus();
  }
  CLabelsView& view() { return *panel->view(); }
  QWidget* vp() { return view().viewport(); }
  // A canvas point (points at 100 %) in the viewport.
  QPoint At(int x, int y) {
    // With a scroll of 100, canvas x 324 is viewport x 224. There is no zoom factor, so this holds
    // at 100 % only.
    const draw::Point s = view().scrollPosition();
    return {x - s.x, y - s.y};
  }
  Rect page() { return doc.currPage().pageSlots[0].rect; }
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {}) {
    QTest::mousePress(vp(), Qt::LeftButton, mods, from);
    // Four moves, the last one exactly at the end point, so the tool sees a drag under way and not
    // just a press and a release.
    for (int i = 1; i <= 4; ++i)
      QTest::mouseMove(vp(), from + (to - from) * i / 4);
    QTest::mouseRelease(vp(), Qt::LeftButton, mods, to);
  }
  // Needs at least one frame: back() on an empty list is undefined.
  FrameObject* Last() { return doc.currPage().displayList.frames().back(); }
  int Count() { return doc.currPage().displayList.count(); }

  // Members are destroyed in reverse order: the panel goes before the document it points to, and
  // the document before its folder.
  kartello::testing::TempFolder folder;
  CLabelsDoc doc;
  std::unique_ptr<LabelViewPanel> panel;
};

// The geometry as the frame stores it: origin at 0 and 4, height at 8,
// width at 10 of its record.
void ExpectBox(const FrameObject* f, int x, int y, int w, int h) {
  // A failed ASSERT returns from this helper only; the calling test goes on.
  ASSERT_NE(f, nullptr);
  std::vector<std::uint8_t> record;
  f->WriteRecord(record);
  // The last field read is the width, in bytes 10 and 11, hence at least 12 bytes.
  ASSERT_GE(record.size(), 12u);
  EXPECT_EQ(le::GetI32(&record[0]), x);
  EXPECT_EQ(le::GetI32(&record[4]), y);
  EXPECT_EQ(le::GetI16(&record[10]), w);
  EXPECT_EQ(le::GetI16(&record[8]), h);
}

TEST(LabelToolsWidget, DrawMoveResizeAndUndoWithTheMouse) {
  Window w;
  QSignalSpy toolSpy(&w.view(), &CLabelsView::toolChanged);
  ASSERT_TRUE(w.view().ToolCommand(33288));  // "Rectangle"
  EXPECT_EQ(toolSpy.count(), 1);
  const int x = w.page().left + 36, y = w.page().top + 36;
  w.Drag(w.At(x, y), w.At(x + 72, y + 36));
  ASSERT_EQ(w.Count(), 1);
  FrameObject* f = w.Last();
  EXPECT_EQ(f->kind(), kRectangleFrame);
  ExpectBox(f, x, y, 72, 36);
  // Drawing hands control back to the Pointer tool with the new frame selected. The move and
  // resize below rely on both.
  EXPECT_EQ(w.view().tools().activeIndex(), labeltools::kPointerTool);
  EXPECT_EQ(f->selected, 1);
  EXPECT_EQ(UndoMenuText(w.doc), "Can't Undo");

  // Move it by dragging its inside.
  w.Drag(w.At(x + 10, y + 10), w.At(x + 30, y + 22));
  // The drag ends differ by 20 and 12, so the origin shifts by that much and the size stays.
  ExpectBox(f, x + 20, y + 12, 72, 36);
  // Resize it by its bottom-right handle.
  w.Drag(w.At(x + 92, y + 48), w.At(x + 102, y + 54));
  // After the move the handle is at x + 20 + 72 = x + 92 and y + 12 + 36 = y + 48. Pulling it by
  // 10 and 6 gives 82 by 42.
  ExpectBox(f, x + 20, y + 12, 82, 42);
  EXPECT_EQ(UndoMenuText(w.doc), "Undo Resize Frame");

  // Undo puts the size back, redo brings the new one again.
  ASSERT_EQ(UndoCommand(w.doc), 0);
  ExpectBox(f, x + 20, y + 12, 72, 36);
  // There is no separate redo: a second undo swaps the new size back in.
  ASSERT_EQ(UndoCommand(w.doc), 0);
  ExpectBox(f, x + 20, y + 12, 82, 42);
}

TEST(LabelToolsWidget, EscapeAndFocusLossEndADragWithoutItsEffect) {
  Window w;
  const int x = w.page().left + 36, y = w.page().top + 36;
  w.view().ToolCommand(33288);
  w.Drag(w.At(x, y), w.At(x + 50, y + 50));
  FrameObject* f = w.Last();

  // The button stays down across the next lines, so Escape arrives in the middle of a move by 30
  // points each way.
  QTest::mousePress(w.vp(), Qt::LeftButton, {}, w.At(x + 10, y + 10));
  QTest::mouseMove(w.vp(), w.At(x + 40, y + 40));
  EXPECT_TRUE(w.view().tools().Dragging());
  QTest::keyClick(&w.view(), Qt::Key_Escape);
  EXPECT_FALSE(w.view().tools().Dragging());
  // The release after the cancel must not apply the move either.
  QTest::mouseRelease(w.vp(), Qt::LeftButton, {}, w.At(x + 40, y + 40));
  ExpectBox(f, x, y, 50, 50);

  QTest::mousePress(w.vp(), Qt::LeftButton, {}, w.At(x + 10, y + 10));
  QTest::mouseMove(w.vp(), w.At(x + 40, y + 40));
  // The event is sent directly, so the test does not depend on the window system changing the
  // active window.
  QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(&w.view(), &out);
  EXPECT_FALSE(w.view().tools().Dragging());
  QTest::mouseRelease(w.vp(), Qt::LeftButton, {}, w.At(x + 40, y + 40));
  ExpectBox(f, x, y, 50, 50);

  // A rubber band cancelled creates nothing.
  w.view().ToolCommand(33290);  // "Ellipse"
  QTest::mousePress(w.vp(), Qt::LeftButton, {}, w.At(x + 100, y));
  QTest::mouseMove(w.vp(), w.At(x + 150, y + 40));
  QTest::keyClick(&w.view(), Qt::Key_Escape);
  QTest::mouseRelease(w.vp(), Qt::LeftButton, {}, w.At(x + 150, y + 40));
  // Only the rectangle drawn at the start is there.
  EXPECT_EQ(w.Count(), 1);
}

TEST(LabelToolsWidget, ArrowKeysNudgeAndDeleteRemoves) {
  Window w;
  const int x = w.page().left + 36, y = w.page().top + 36;
  w.view().ToolCommand(33288);
  w.Drag(w.At(x, y), w.At(x + 50, y + 50));
  FrameObject* f = w.Last();
  QTest::keyClick(&w.view(), Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(&w.view(), Qt::Key_Down);
  // Right with Shift moved the frame 10 points, and Down without it moved 1.
  ExpectBox(f, x + 10, y + 1, 50, 50);
  EXPECT_EQ(UndoMenuText(w.doc), "Undo Move Frame");
  QTest::keyClick(&w.view(), Qt::Key_Delete);
  EXPECT_EQ(w.Count(), 0);
  EXPECT_EQ(UndoMenuText(w.doc), "Undo Delete Frame");
}

TEST(LabelToolsWidget, RightButtonMenuAndCursors) {
  Window w;
  const int x = w.page().left + 36, y = w.page().top + 36;
  w.view().ToolCommand(33288);
  // Choosing a tool does not change the cursor by itself; the next mouse move does.
  EXPECT_EQ(w.vp()->cursor().shape(), Qt::ArrowCursor);
  QTest::mouseMove(w.vp(), w.At(x - 5, y - 5));
  EXPECT_EQ(w.vp()->cursor().shape(), Qt::CrossCursor);
  w.Drag(w.At(x, y), w.At(x + 50, y + 50));
  QTest::mouseMove(w.vp(), w.At(x + 20, y + 20));
  EXPECT_EQ(w.vp()->cursor().shape(), Qt::SizeAllCursor);
  QTest::mouseMove(w.vp(), w.At(x + 50, y + 50));
  // The point is the frame's bottom-right corner, where the resize handle takes precedence over
  // the inside.
  EXPECT_EQ(w.vp()->cursor().shape(), Qt::SizeFDiagCursor);

  QStringList items;
  // Queued before the click, because the menu is open while the click is still being handled. The
  // timer fires then, notes the items and picks one; queued afterwards, it would come too late.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions())
      if (!a->isSeparator()) items << a->text();
    // Return triggers the active action, so "Delete" has to be made active first.
    for (QAction* a : menu->actions())
      if (a->text() == "Delete") menu->setActiveAction(a);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  QTest::mouseClick(w.vp(), Qt::RightButton, {}, w.At(x + 20, y + 20));
  EXPECT_TRUE(items.contains("Object Info..."));
  // The menu's Delete runs through the view's command table.
  EXPECT_EQ(w.Count(), 0);
  EXPECT_EQ(UndoMenuText(w.doc), "Undo Delete Frame");
}

}  // namespace
}  // namespace kartello::labelview
