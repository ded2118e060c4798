/*
 * Runs the program in process and checks its window, documents, settings, keys, splash and help
 * through the objects it hands out. The fixture points the data folder and the settings at
 * temporary folders before a test calls Start(), and two starts in one test share those folders,
 * which is how stored placement and recent files are checked. Modal dialogs block the calling
 * code, so a timer set beforehand answers them from inside their event loop. Replaceable globals
 * such as the help opener and the hook observer are put back at the end of their tests.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolBar>
#include <QUrl>

#include "TestApplication.h"
#include "ClipboardWindow.h"
#include "ContextHelp.h"
#include "DocTemplates.h"
#include "CommandIds.h"
#include "HookedServices.h"
#include "Hyperlink.h"
#include "Hooks.h"
#include "KartelloApp.h"
#include "CLabelsView.h"
#include "LabelDocWindow.h"
#include "LabelViewPanel.h"
#include "MainWindow.h"
#include "SplashWindow.h"
#include "dbwin/DbEngine.h"
#include "labeldoc/DocumentFile.h"
#include "labeltools/Tools.h"
#include "platform/testing/RecordingMessages.h"
#include "platform/testing/TempFolder.h"
#include "printing/testing/SampleStocks.h"

namespace kartello::app {
namespace {

class MainWindowTest : public ::testing::Test {
 protected:
  // Qt widgets need an application object before the first of them is built, hence TheApp() at the
  // head. Both locations are set before Start() constructs a KartelloApp, so that it already finds
  // the temporary folders.
  void SetUp() override {
    TheApp();
    setenv("KARTELLO_DATA_DIR", data.path().c_str(), 1);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(settingsDir.path()));
  }
  // The environment belongs to the process, so without this the next test would inherit this
  // test's folder.
  void TearDown() override { unsetenv("KARTELLO_DATA_DIR"); }
  // Reports a failed start but still returns the object, because gtest's ASSERT macros cannot
  // leave a function that returns a value. The caller owns the result; letting it go out of scope
  // and calling again stands for quitting and restarting.
  std::unique_ptr<KartelloApp> Start(QStringList args = {"kartello"}) {
    auto app = std::make_unique<KartelloApp>(args);
    EXPECT_TRUE(app->Start());
    return app;
  }
  testing::TempFolder data, settingsDir;
  testing::RecordingMessages messages;
};

TEST_F(MainWindowTest, StartsEmptyWithItsPanesAndCloses) {
  auto app = Start();
  MainWindow* w = app->mainWindow();
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(w->documentArea()->subWindowList().isEmpty());
  EXPECT_FALSE(w->command(cmd::kCloseAll)->isEnabled());
  EXPECT_TRUE(w->command(cmd::kNewLabel)->isEnabled());
  EXPECT_FALSE(w->command(cmd::kFloatingToolPalette)->isEnabled());
  EXPECT_EQ(w->command(cmd::kAbout)->text(), "About Kartello...");
  EXPECT_FALSE(app->clipboardWindow()->isVisible());
  app->ToggleClipboard();
  EXPECT_TRUE(w->command(cmd::kShowClipboard)->isChecked());
  EXPECT_TRUE(w->close());
}

TEST_F(MainWindowTest, PlacementIsStoredOnCloseAndRestoredOnStart) {
  {
    auto app = Start();
    app->mainWindow()->setGeometry(30, 40, 600, 400);
    app->mainWindow()->close();
  }
  QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Orvanesoft", "Kartello");
  EXPECT_EQ(settings.value("Window size/Rect").toString().size(), 19);
  EXPECT_EQ(settings.value("Window size/icon").toInt(), 0);
  // The stored rectangle is left alone and the maximised flag is raised; sync() writes it out
  // before the next start reads it.
  settings.setValue("Window size/max", 1);
  settings.sync();
  auto app = Start();
  EXPECT_EQ(app->placement().show, ShowState::Maximized);
  // Held as left, top, right, bottom: 30 + 600 gives 630 and 40 + 400 gives 440, the size to
  // return to from maximised.
  EXPECT_EQ(app->placement().normal, (NormalRect{30, 40, 630, 440}));
}

// Both flags can be set at once. Dropping the maximised one while the window is minimised would
// bring it back at its normal size, so each has to survive start and close unchanged.
TEST_F(MainWindowTest, AWindowMinimisedWhileMaximisedRestoresMaximised) {
  {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Orvanesoft", "Kartello");
    settings.setValue("Window size/icon", 1);
    settings.setValue("Window size/max", 1);
  }
  {
    auto app = Start();
    EXPECT_TRUE(app->mainWindow()->isMinimized());
    EXPECT_TRUE(app->mainWindow()->windowState() & Qt::WindowMaximized);  // what restoring brings back
    app->mainWindow()->close();
  }
  QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Orvanesoft", "Kartello");
  EXPECT_EQ(settings.value("Window size/icon").toInt(), 1);
  EXPECT_EQ(settings.value("Window size/max").toInt(), 1);
}

TEST_F(MainWindowTest, TheLockKeyPanesShowTheKeyboardsState) {
  auto app = Start();
  MainWindow* w = app->mainWindow();
  // No X11 display here: the state is unknown and no pane claims a lock.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(w->lockPane(i)->text(), "") << i;
  // The fields run caps, num, scroll, the same order as panes 0, 1 and 2, so this lights the first
  // and the last.
  w->ShowLockKeys(LockKeys{true, false, true});
  EXPECT_EQ(w->lockPane(0)->text(), "CAP");
  EXPECT_EQ(w->lockPane(1)->text(), "");
  EXPECT_EQ(w->lockPane(2)->text(), "SCRL");
  w->ShowLockKeys(LockKeys{false, true, false});
  EXPECT_EQ(w->lockPane(0)->text(), "");
  EXPECT_EQ(w->lockPane(1)->text(), "NUM");
}

TEST_F(MainWindowTest, TenDocumentsDisableTheNewAndOpenCommandsAndRefuseDrops) {
  auto app = Start();
  MainWindow* w = app->mainWindow();
  // Ten is the limit: the eleventh document below is refused, and New Label comes back once
  // CloseAll has brought the count down to 0.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(app->CreateLabelDocument(testing::Avery5160())) << i;
  EXPECT_EQ(app->OpenDocumentCount(), 10);
  for (int id : {cmd::kNewDatabase, cmd::kNewLabel, cmd::kOpenDatabase, cmd::kOpenLabel})
    EXPECT_FALSE(w->command(id)->isEnabled()) << id;
  EXPECT_TRUE(w->command(cmd::kCloseAll)->isEnabled());
  EXPECT_FALSE(app->CreateLabelDocument(testing::Avery5160()));
  EXPECT_FALSE(app->OpenFile("/tmp/dropped.lbl"));
  EXPECT_TRUE(messages.shown.empty());  // refused silently
  EXPECT_TRUE(app->recentFiles().isEmpty());
  app->CloseAll();
  EXPECT_EQ(app->OpenDocumentCount(), 0);
  EXPECT_TRUE(w->command(cmd::kNewLabel)->isEnabled());
}

TEST_F(MainWindowTest, ALabelDocumentOpensInItsChildWindowForTheStock) {
  auto app = Start();
  app->SetCurrentLabelType(testing::Avery5160());
  ASSERT_TRUE(app->CreateLabelDocument(app->currentLabelType()));
  QMdiSubWindow* child = app->mainWindow()->documentArea()->subWindowList().front();
  auto* view = qobject_cast<LabelDocWindow*>(child->widget());
  ASSERT_NE(view, nullptr);
  // The width of one label, not of the sheet: Avery 5160 labels are 2.625 inches wide, and 2.625 ×
  // 72 = 189 points.
  EXPECT_EQ(view->document().layout().pageWidth, 189);
  EXPECT_TRUE(child->isMaximized());
  EXPECT_EQ(view->windowTitle(), "Label1");
  EXPECT_FALSE(app->mainWindow()->windowIcon().isNull());  // the program's icon, from its data
  EXPECT_FALSE(child->windowIcon().isNull());
  EXPECT_TRUE(app->mainWindow()->command(cmd::kFloatingToolPalette)->isEnabled());
  EXPECT_EQ(app->mainWindow()->labelTypePane()->toolTip(), "Avery 5160 Address Labels");
  // The tool palette is at hand: a picture button for each tool, enabled.
  QToolBar* palette = app->mainWindow()->toolBar(cmd::kFloatingToolPalette);
  ASSERT_NE(palette, nullptr);
  EXPECT_FALSE(palette->isHidden());
  for (int id = cmd::kToolFirst; id <= cmd::kToolLast; ++id) {
    QAction* tool = app->mainWindow()->command(id);
    EXPECT_FALSE(tool->icon().isNull()) << id;
    EXPECT_TRUE(tool->isEnabled()) << id;
  }
}

TEST_F(MainWindowTest, OnlyFilesThatOpenedGoToTheRecentList) {
  std::string path = data.File("party.lbl");
  {
    // The document lives only in this block, so it has let go of its file before the application
    // opens the same path.
    CLabelsDoc doc;
    ASSERT_EQ(doc.NewDocument(testing::Avery5160(), data.path()), 0);
    ASSERT_TRUE(SaveDocument(doc, path));
  }
  std::string broken = data.File("broken.lbl");
  std::FILE* f = std::fopen(broken.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("not a label document", f);
  std::fclose(f);
  auto app = Start();
  EXPECT_FALSE(app->OpenFile(QString::fromStdString(data.File("missing.lbl"))));
  EXPECT_FALSE(app->OpenFile(QString::fromStdString(broken)));
  EXPECT_FALSE(app->OpenFile(QString::fromStdString(data.File("missing.dbl"))));
  EXPECT_FALSE(app->OpenFile("/tmp/notes.txt"));  // not a document
  EXPECT_TRUE(app->recentFiles().isEmpty());
  ASSERT_TRUE(app->OpenFile(QString::fromStdString(path)));
  const QStringList opened{QString::fromStdString(path)};
  EXPECT_EQ(app->recentFiles(), opened);
  // Started while the first application is still alive, so the list must have been stored when the
  // file opened, not at shutdown.
  auto again = Start();
  EXPECT_EQ(again->recentFiles(), opened);
}

TEST_F(MainWindowTest, CancelToOneSaveQuestionStopsCloseAll) {
  auto app = Start();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(app->CreateLabelDocument(testing::Avery5160()));
  auto windows = app->mainWindow()->documentArea()->subWindowList();
  for (QMdiSubWindow* w : windows) qobject_cast<LabelDocWindow*>(w->widget())->document().SetModified(true);
  int asked = 0;
  QTimer answer;
  // CloseAll blocks inside the message box, whose own event loop keeps this timer firing every 5
  // ms. Each tick that finds a box counts it and clicks Cancel, so asked is the number of
  // questions put. A second question from the remaining two documents would raise it to 2.
  QObject::connect(&answer, &QTimer::timeout, [&asked] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      ++asked;
      box->button(QMessageBox::Cancel)->click();
    }
  });
  answer.start(5);
  app->CloseAll();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(app->OpenDocumentCount(), 3);
  EXPECT_FALSE(app->mainWindow()->close());  // quitting stops there too
  EXPECT_EQ(asked, 2);
  answer.stop();
  // Clearing the flags lets CloseAll finish without a question; the timer is stopped by now, so a
  // box would wait for an answer that never comes.
  for (QMdiSubWindow* w : windows) qobject_cast<LabelDocWindow*>(w->widget())->document().SetModified(false);
  app->CloseAll();
  EXPECT_EQ(app->OpenDocumentCount(), 0);
}

TEST_F(MainWindowTest, ASavedDocumentOpensInItsWindowOnce) {
  std::string path = data.File("party.lbl");
  {
    CLabelsDoc doc;
    ASSERT_EQ(doc.NewDocument(testing::Avery5160(), data.path()), 0);
    ASSERT_TRUE(SaveDocument(doc, path));
  }
  auto app = Start();
  ASSERT_TRUE(app->OpenFile(QString::fromStdString(path)));
  ASSERT_TRUE(app->OpenFile(QString::fromStdString(path)));  // already open: brought to the front
  EXPECT_EQ(app->OpenDocumentCount(), 1);
  LabelDocWindow* view = app->ActiveLabelWindow();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->windowTitle(), "party.lbl");
  EXPECT_EQ(view->document().labelType().across, 3);
  EXPECT_FALSE(app->mainWindow()->command(cmd::kSave)->isEnabled());  // unchanged
  EXPECT_TRUE(app->SaveActive(false));  // it has its file: no dialog
  app->CloseAll();
  EXPECT_EQ(app->OpenDocumentCount(), 0);
}

TEST_F(MainWindowTest, KeysFollowTheCommandStateWithoutOpeningAMenu) {
  std::string path = data.File("keys.lbl");
  {
    CLabelsDoc doc;
    ASSERT_EQ(doc.NewDocument(testing::Avery5160(), data.path()), 0);
    ASSERT_TRUE(SaveDocument(doc, path));
  }
  auto app = Start();
  ASSERT_TRUE(app->OpenFile(QString::fromStdString(path)));
  MainWindow* w = app->mainWindow();
  // The key's own action, as the shortcut map fires it (offscreen windows
  // do not become active reliably enough for real key events).
  auto press = [w](const char* keys) {
    // Walks the actions attached to the window itself and fires the first whose shortcut matches.
    // A key without an action is reported as a failure, so a misspelt one cannot pass unnoticed.
    for (QAction* a : w->actions())
      if (a->shortcut() == QKeySequence(keys)) return a->trigger();
    ADD_FAILURE() << "no key " << keys;
  };
  LabelDocWindow* window = app->ActiveLabelWindow();
  labelview::CLabelsView* view = window->view();
  view->setFocus();
  CLabelsDoc& doc = window->document();
  const Rect page = doc.GetBoundPG(0);
  // The frames reach from 10 to 40 and from 50 to 80 across, measured from the page's left edge,
  // so the two do not overlap. The box is copied, changed and handed back through SetBox.
  for (int i = 0; i < 2; ++i) {
    FrameObject* f = doc.NewFrame(kRectangleFrame);
    FrameBox b = f->box();
    b.x = page.left + 10 + 40 * i;
    b.y = page.top + 10;
    b.width = 30;
    b.height = 20;
    f->SetBox(b);
  }
  ASSERT_TRUE(doc.modified());
  // No menu has been opened since the frames were drawn.
  press("Ctrl+S");
  EXPECT_FALSE(doc.modified());
  press("Ctrl+A");
  EXPECT_EQ(view->tools().pointer().selection().count(), 2);
  EXPECT_TRUE(w->command(32887)->isEnabled());  // Group, brought up to date after the key
  press("Ctrl+G");
  EXPECT_EQ(doc.currPage().groupList.count(), 1);
  // The group is duplicated as a whole: 2 frames become 4 and 1 group becomes 2.
  press("Ctrl+D");
  EXPECT_EQ(doc.currPage().displayList.count(), 4);
  EXPECT_EQ(doc.currPage().groupList.count(), 2);
  EXPECT_FALSE(w->command(32859)->isEnabled());  // Delete Page: one page only

  // Pages: insert two before page 1, the same page stays shown as page 3.
  labelview::LabelViewPanel* panel = window->panel();
  EXPECT_EQ(panel->pageIndicatorText(), "pg. 1 of 1");
  // Stands in for the dialog: it checks the page numbers passed in, fills the answer and returns
  // true for OK. Inserting 2 before page 1 moves the shown page to 1 + 2 = 3, the last one, so
  // Next is disabled and its 4 frames are still there.
  view->askInsertPage = [](int current, int count, labelview::InsertPageAnswer* a) {
    EXPECT_EQ(current, 1);
    EXPECT_EQ(count, 1);
    a->count = 2;
    a->where = CLabelsDoc::InsertWhere::BeforePage;
    a->page = 1;
    return true;
  };
  w->RunCommand(32858);
  EXPECT_EQ(panel->pageIndicatorText(), "pg. 3 of 3");
  EXPECT_TRUE(panel->previousPageButton()->isEnabled());
  EXPECT_FALSE(panel->nextPageButton()->isEnabled());
  EXPECT_EQ(doc.currPage().displayList.count(), 4);
  panel->previousPageButton()->click();
  EXPECT_EQ(panel->pageIndicatorText(), "pg. 2 of 3");
  EXPECT_TRUE(w->command(32859)->isEnabled());
  doc.SetModified(false);  // closes without asking
  app->CloseAll();
}

TEST_F(MainWindowTest, DoubleClickingAFrameOpensItsDialog) {
  auto app = Start();
  ASSERT_TRUE(app->CreateLabelDocument(testing::Avery5160()));
  LabelDocWindow* window = app->ActiveLabelWindow();
  labelview::CLabelsView* view = window->view();
  CLabelsDoc& doc = window->document();
  // The title of the modal dialog the double click brings up (closed again),
  // or "" when none came up.
  auto dialogFor = [&](int kind) {
    FrameObject* f = doc.NewFrame(kind);
    view->tools().pointer().selection().Clear();
    view->tools().pointer().selection().Select(f, false);
    QString title;
    // Queued before the signal is emitted, because the dialog blocks there and its event loop runs
    // this. When no dialog comes up, processEvents() below runs it instead, while title still
    // exists.
    QTimer::singleShot(0, [&title] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        title = modal->windowTitle();
        modal->close();
      }
    });
    emit view->frameInfoRequested(f);
    QApplication::processEvents();
    return title;
  };
  EXPECT_EQ(dialogFor(kBarcodeFrame), "Barcode Info");
  EXPECT_EQ(dialogFor(kCounterFrame), "Counter Specification");
  EXPECT_EQ(dialogFor(kQuickAddressFrame), "Quick Address Specification");
  EXPECT_EQ(dialogFor(kRectangleFrame), "Object Info");  // other frames open their information dialog
  doc.SetModified(false);
  app->CloseAll();
}

TEST_F(MainWindowTest, TheSplashIsShownOnceAtATime) {
  auto app = Start();
  SplashWindow* first = SplashWindow::Show(app->mainWindow(), 5);
  // The second call gets the window already open: the same pointer, now with the build
  // information.
  SplashWindow* second = SplashWindow::Show(app->mainWindow(), 10, true);
  EXPECT_EQ(first, second);
  EXPECT_TRUE(second->showsBuildInformation());
  second->close();
  QApplication::processEvents();
}

TEST_F(MainWindowTest, TheSplashStaysOpenForCtrlAltAndShiftAndClosesOnAnyOtherKey) {
  auto app = Start();
  // Closing may delete the window, which sets a QPointer to null; the last check therefore accepts
  // either a null pointer or a hidden window.
  QPointer<SplashWindow> splash = SplashWindow::Show(app->mainWindow(), 5);
  for (Qt::Key modifier : {Qt::Key_Control, Qt::Key_Alt, Qt::Key_Shift}) {
    QTest::keyPress(splash.data(), modifier);
    ASSERT_TRUE(splash && splash->isVisible()) << modifier;
  }
  QTest::keyPress(splash.data(), Qt::Key_A);
  EXPECT_TRUE(!splash || !splash->isVisible());
  QApplication::processEvents();
}

TEST_F(MainWindowTest, TheAboutBoxLinkSaysWhyItCouldNotOpen) {
  auto app = Start();
  app->About();
  QPointer<SplashWindow> about = SplashWindow::Current();
  ASSERT_TRUE(about);
  EXPECT_TRUE(about->link()->text().contains(kWebAddress));
  // No opener on PATH and no browser set: "file not found".
  const std::string path = std::getenv("PATH");
  setenv("PATH", data.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", data.path().c_str(), 1);
  QLabel* link = about->link();
  QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(10, link->height() / 2));
  setenv("PATH", path.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(messages.beeps, std::vector<BeepKind>{BeepKind::Warning});
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].kind, MessageKind::Warning);
  EXPECT_EQ(messages.shown[0].text, "Unable to open hyperlink:\n\nThe specified file was not found.");
  EXPECT_TRUE(!about || !about->isVisible());
  QApplication::processEvents();
}

// An empty topic means the contents page, so a pair with an empty topic and a number with no pair
// both lead to an address without a # part.
TEST(ContextHelp, IdsMapToTopicsOfTheShippedManualAndTheRestToItsContents) {
  EXPECT_EQ(HelpTopic(cmd::kNewLabel), "new-label");
  EXPECT_EQ(HelpTopic(cmd::kToolFirst), "pointer");
  EXPECT_EQ(HelpTopic(kLabelTemplate.resourceId), "labels");
  EXPECT_EQ(HelpTopic(db::dbcmd::kFindOne), "database");
  EXPECT_EQ(HelpTopic(cmd::kBuildInformation), "");  // a pair whose topic is the contents
  EXPECT_EQ(HelpTopic(12345), "");                    // no pair
  EXPECT_TRUE(HelpAddress(cmd::kCloseAll).endsWith("/help/index.html#close-all"));
  EXPECT_TRUE(HelpAddress(12345).endsWith("/help/index.html"));
  // The manual shipped beside the program has every topic.
  QFile manual(QUrl(HelpAddress(0)).toLocalFile());
  ASSERT_TRUE(manual.open(QIODevice::ReadOnly)) << manual.fileName().toStdString();
  const QString html = QString::fromUtf8(manual.readAll());
  // Every named topic needs an element with that id in the page, or its link would land at the
  // top. Pairs with an empty topic have nothing to look for.
  for (const HelpPair& pair : HelpPairs())
    if (*pair.topic) EXPECT_TRUE(html.contains(QString("id=\"%1\"").arg(pair.topic))) << pair.topic;
}

TEST_F(MainWindowTest, F1OpensHelpOnTheHighlightedItemOrTheActiveWindow) {
  QStringList opened;
  auto previous = HelpOpener();
  // Keeps what follows the # of each address, or an empty string when there is none, and reports
  // success without starting a browser.
  HelpOpener() = [&opened](const QString& address) {
    opened << address.section('#', 1);
    return true;
  };
  auto app = Start();
  MainWindow* w = app->mainWindow();
  QTest::keyClick(w, Qt::Key_F1);  // nothing open: the contents
  QAction* newLabel = w->command(cmd::kNewLabel);
  // The action's parent is the menu that holds it, which saves a search. popup() returns at once,
  // unlike exec(), and setActiveAction highlights the entry as the pointer would.
  auto* menu = qobject_cast<QMenu*>(newLabel->parent());
  ASSERT_NE(menu, nullptr);
  menu->popup(QPoint(0, 0));
  menu->setActiveAction(newLabel);
  QTest::keyClick(menu, Qt::Key_F1);
  EXPECT_FALSE(menu->isVisible());
  ASSERT_TRUE(app->CreateLabelDocument(testing::Avery5160()));
  QTest::keyClick(app->ActiveLabelWindow(), Qt::Key_F1);
  w->command(cmd::kHelpTopics)->trigger();
  // In order: F1 with no document, F1 on the highlighted New Label entry, F1 in a label window,
  // and the Help Topics command, which gives the contents even with a label window open.
  EXPECT_EQ(opened, (QStringList{"", "new-label", "labels", ""}));
  HelpOpener() = [](const QString&) { return false; };
  EXPECT_FALSE(OpenHelp(cmd::kUndo));
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Failed to launch help."});
  HelpOpener() = previous;
}

TEST(Hooks, TheProgressWindowIsAWorkingWindow) {
  TheApp();
  std::vector<std::vector<int>> calls;
  // The observer is global and captures the local calls by reference, so it is cleared before the
  // test ends.
  ZovHooks::observer = [&](int ordinal, int kind, int on) { calls.push_back({ordinal, kind, on}); };
  {
    HookedProgress progress;
    progress.Begin("Sorting", 10);
    EXPECT_EQ(ProgressWindows().count(), 1);
    progress.End();
    progress.End();  // a second end changes nothing
  }
  ZovHooks::observer = nullptr;
  EXPECT_EQ(ProgressWindows().count(), 0);
  // The last number is 1 at Begin and 0 at End. Two entries in all show that the second End and
  // the destructor report nothing more.
  EXPECT_EQ(calls, (std::vector<std::vector<int>>{{4, 6, 1}, {4, 6, 0}}));
}

}  // namespace
}  // namespace kartello::app
