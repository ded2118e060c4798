/*
 * Starts a whole application on temporary data and settings folders, places two selected rectangle
 * frames in a new label document and works its menu through QAction objects looked up by the
 * number in their data. Before the entries' states are read, aboutToShow is emitted by hand in
 * place of opening the menu. The frames are read directly after the changes, so what the menu
 * shows and what the frames hold are checked apart.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

#include "TestApplication.h"
#include "CLabelsView.h"
#include "KartelloApp.h"
#include "LabelDocWindow.h"
#include "MainWindow.h"
#include "labeldoc/testing/PlaceFrame.h"
#include "labeltools/Tools.h"
#include "platform/testing/TempFolder.h"
#include "printing/testing/SampleStocks.h"
#include "undo/Undo.h"

// The Graphics menu as a person uses it: frames are selected and an entry
// of the menu changes them all, checked afterwards, undone in one step.
namespace kartello::app {
namespace {

// Searches below the bar at every depth, so entries of submenus are found too. The checkable test
// passes over plain actions with the same number; an action without a number reads as 0.
QAction* ActionWithId(QMenuBar* bar, int id) {
  for (QAction* a : bar->findChildren<QAction*>())
    if (a->data().toInt() == id && a->isCheckable()) return a;
  return nullptr;
}

QMenu* GraphicsMenu(QMenuBar* bar) {
  for (QAction* a : bar->actions())
    if (a->text() == "&Graphics") return a->menu();
  return nullptr;
}

TEST(GraphicsMenu, EntriesSetTheSelectedFramesAndShowTheirValues) {
  TheApp();
  // Declared before the application, so they are destroyed after it.
  kartello::testing::TempFolder data, settingsDir;
  setenv("KARTELLO_DATA_DIR", data.path().c_str(), 1);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(settingsDir.path()));
  KartelloApp app{{"kartello"}};
  ASSERT_TRUE(app.Start());
  app.SetCurrentLabelType(kartello::testing::Avery5160());
  ASSERT_TRUE(app.CreateLabelDocument(app.currentLabelType()));
  auto* window = qobject_cast<LabelDocWindow*>(app.mainWindow()->documentArea()->subWindowList().front()->widget());
  ASSERT_NE(window, nullptr);
  CLabelsDoc& doc = window->document();
  FrameObject* a = kartello::testing::PlaceFrame(doc, kRectangleFrame, 10, 10, 40, 20);
  FrameObject* b = kartello::testing::PlaceFrame(doc, kRectangleFrame, 60, 10, 40, 20);
  ASSERT_TRUE(a && b);
  auto& tools = window->view()->tools();
  tools.pointer().selection().Select(a);
  tools.pointer().selection().Select(b);

  QMenuBar* bar = app.mainWindow()->menuBar();
  QMenu* graphics = GraphicsMenu(bar);
  ASSERT_NE(graphics, nullptr);
  emit graphics->aboutToShow();
  QAction* fourPt = ActionWithId(bar, 32948);
  QAction* pattern27 = ActionWithId(bar, 35127);
  ASSERT_TRUE(fourPt && pattern27);
  EXPECT_TRUE(fourPt->isEnabled());
  EXPECT_FALSE(fourPt->isChecked());
  EXPECT_TRUE(ActionWithId(bar, 32946)->isChecked());  // the default 2 points

  fourPt->trigger();
  pattern27->trigger();
  EXPECT_EQ(a->box().lineWidth, 6);
  EXPECT_EQ(b->box().lineWidth, 6);
  EXPECT_EQ(a->fillPattern, 27);
  EXPECT_EQ(b->fillPattern, 27);
  emit graphics->aboutToShow();
  EXPECT_TRUE(fourPt->isChecked());
  EXPECT_TRUE(pattern27->isChecked());

  // Each trigger made its own undo step: the first Undo takes back pattern 27, set last, and
  // leaves the width of 6.
  ASSERT_EQ(Undo(doc), 0);  // the pattern step
  EXPECT_EQ(a->fillPattern, 0);
  EXPECT_EQ(a->box().lineWidth, 6);

  // Nothing selected: the entries are disabled.
  tools.pointer().selection().Clear();
  emit graphics->aboutToShow();
  EXPECT_FALSE(fourPt->isEnabled());
}

}  // namespace
}  // namespace kartello::app
