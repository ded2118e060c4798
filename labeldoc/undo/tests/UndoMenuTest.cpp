// The Edit menu's undo item in the main window, on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTest>

#include "CLabelsView.h"
#include "CommandIds.h"
#include "KartelloApp.h"
#include "LabelDocWindow.h"
#include "MainWindow.h"
#include "SplashWindow.h"
#include "labeltools/Tools.h"
#include "platform/testing/RecordingMessages.h"
#include "platform/testing/TempFolder.h"
#include "printing/testing/SampleStocks.h"
#include "undo/Undo.h"

// Font lookups keep fontconfig's caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace kartello::app {
namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "undo_menu_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

class EditMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    setenv("KARTELLO_DATA_DIR", data.path().c_str(), 1);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(settingsDir.path()));
    app = std::make_unique<KartelloApp>(QStringList{"kartello"});
    ASSERT_TRUE(app->Start());
    window = app->mainWindow();
    ASSERT_TRUE(app->CreateLabelDocument(testing::Avery5160()));
    ASSERT_NE(app->ActiveLabelWindow(), nullptr);
  }
  void TearDown() override {
    // No save-changes question on the way out.
    if (LabelDocWindow* w = app->ActiveLabelWindow()) w->document().SetModified(false);
    app->CloseAll();
    app.reset();
    unsetenv("KARTELLO_DATA_DIR");
  }
  QAction* Item() {
    window->UpdateCommands();
    return window->command(cmd::kUndo);
  }

  testing::TempFolder data, settingsDir;
  testing::RecordingMessages messages;
  std::unique_ptr<KartelloApp> app;
  MainWindow* window = nullptr;
};

TEST_F(EditMenu, TheItemFollowsTheRecordAndCtrlZUndoesAndRedoes) {
  QAction* item = Item();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), "Can't Undo\tCtrl+Z");
  EXPECT_FALSE(item->isEnabled());
  bool inEditMenu = false;
  for (QAction* menu : window->menuBar()->actions())
    if (menu->text() == "&Edit" && menu->menu()) inEditMenu = menu->menu()->actions().contains(item);
  EXPECT_TRUE(inEditMenu);

  CLabelsDoc& doc = app->ActiveLabelWindow()->document();
  FrameObject* f = doc.NewFrame(kRectangleFrame);
  ASSERT_NE(f, nullptr);
  const FrameBox before = f->box();
  f->BeginChange();
  f->MoveBy(12, 7);
  std::uint16_t id = f->frameId();
  ASSERT_EQ(RecordMove(doc, 0, FrameIds(&id, 1)), 0);

  // The key works while the item still shows the state before the move (it
  // is brought up to date when the menu opens). The splash shown at
  // start-up has to go first: it holds the activation.
  ASSERT_FALSE(window->command(cmd::kUndo)->isEnabled());
  if (SplashWindow* splash = SplashWindow::Current()) splash->close();
  QApplication::processEvents();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }));
  // Through the window, as the platform delivers keys, so shortcuts apply.
  QTest::keyClick(window->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(f->box(), before);
  EXPECT_EQ(window->command(cmd::kUndo)->text(), "Redo Move Frame\tCtrl+Z");
  EXPECT_TRUE(window->command(cmd::kUndo)->isEnabled());
  item->trigger();
  EXPECT_EQ(f->box().x, before.x + 12);
  EXPECT_EQ(Item()->text(), "Undo Move Frame\tCtrl+Z");

  ClearUndo(doc);  // a tool was selected
  EXPECT_EQ(Item()->text(), "Can't Undo\tCtrl+Z");
  EXPECT_FALSE(Item()->isEnabled());
}

TEST_F(EditMenu, UndoingADeletionSelectsTheFrameAndUndoingANewFrameDropsItFromTheSelection) {
  LabelDocWindow* w = app->ActiveLabelWindow();
  CLabelsDoc& doc = w->document();
  labeltools::Selection& selection = w->view()->tools().pointer().selection();
  FrameObject* f = doc.NewFrame(kEllipseFrame);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(RecordDelete(doc, 0, f), 0);
  EXPECT_EQ(Item()->text(), "Undo Delete Frame\tCtrl+Z");
  Item()->trigger();
  ASSERT_EQ(selection.frames().size(), 1u);
  EXPECT_EQ(selection.frames()[0], f);
  EXPECT_EQ(Item()->text(), "Redo Delete Frame\tCtrl+Z");

  FrameObject* g = doc.NewFrame(kRectangleFrame);
  ASSERT_EQ(RecordNewFrame(doc, 3, g->frameId()), 0);
  selection.Select(g, true);
  Item()->trigger();
  EXPECT_EQ(selection.frames(), std::vector<FrameObject*>{f});
  EXPECT_EQ(Item()->text(), "Can't Undo\tCtrl+Z");
}

}  // namespace
}  // namespace kartello::app
