#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSettings>
#include <QTest>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include "TestApplication.h"
#include "CLabelsView.h"
#include "CommandIds.h"
#include "KartelloApp.h"
#include "LabelDocWindow.h"
#include "MainWindow.h"
#include "TextEditHost.h"
#include "document/DocumentText.h"
#include "platform/testing/RecordingMessages.h"
#include "platform/testing/TempFolder.h"
#include "printing/testing/SampleStocks.h"
#include "undo/Undo.h"
#include "CharacterInfoDialog.h"
#include "ParagraphDialogs.h"
#include "labeltools/Tools.h"

// Typing into a label as a person does: the Text tool draws a frame, keys
// go into its story, the Text menu's Bold and the toolbar follow, and the
// Edit menu's undo takes the change back and redoes it.
namespace kartello::app {
namespace {

QAction* FindAction(QWidget* root, const QString& text) {
  for (QAction* a : root->findChildren<QAction*>())
    if (a->text() == text) return a;
  return nullptr;
}

class TextEditingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TheApp();
    setenv("KARTELLO_DATA_DIR", data.path().c_str(), 1);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(settingsDir.path()));
  }
  void TearDown() override { unsetenv("KARTELLO_DATA_DIR"); }
  testing::TempFolder data, settingsDir;
  testing::RecordingMessages messages;
};

TEST_F(TextEditingTest, TypeMakeBoldUndoAndRedo) {
  KartelloApp app({"kartello"});
  ASSERT_TRUE(app.Start());
  app.SetCurrentLabelType(testing::Avery5160());
  ASSERT_TRUE(app.CreateLabelDocument(app.currentLabelType()));
  auto* window = qobject_cast<LabelDocWindow*>(app.mainWindow()->documentArea()->subWindowList().front()->widget());
  ASSERT_NE(window, nullptr);
  labelview::CLabelsView* view = window->view();
  ASSERT_TRUE(view->ToolCommand(cmd::kToolFirst + 1));  // the Text tool
  // A drag on the label draws a text frame, which gets a story.
  const Rect page = window->document().GetBoundPG(0);
  const draw::Point scroll = view->scrollPosition();
  auto client = [&](int x, int y) {
    const draw::Point p = view->ToPixels({page.left + x, page.top + y});
    return draw::Point{p.x - scroll.x, p.y - scroll.y};
  };
  auto& tools = view->tools();
  tools.MousePress(client(10, 10), {}, 1, 1000);
  tools.MouseMove(client(80, 30), {}, 1020);
  tools.MouseMove(client(160, 50), {}, 1040);
  tools.MouseRelease(client(160, 50), {}, 1060);
  ASSERT_TRUE(window->textEditing().active());
  const std::uint16_t frame = window->textEditing().editor().frame();
  const std::uint16_t story = window->text().StoryOf(frame);
  ASSERT_NE(story, 0);
  QTest::keyClicks(view, "Hello bold");
  auto whole = [&] {
    std::string t;
    EXPECT_EQ(window->text().store().WholeText(window->text().StoryOf(frame), &t), 0);
    return t;
  };
  EXPECT_EQ(whole(), "Hello bold");
  // Shift+Left four times selects "bold"; Bold from the Text menu bolds it.
  for (int i = 0; i < 4; ++i) QTest::keyClick(view, Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(window->textEditing().editor().SelectedText(), "bold");
  QAction* bold = FindAction(app.mainWindow()->menuBar(), "Bold");
  ASSERT_NE(bold, nullptr);
  ASSERT_TRUE(bold->isEnabled());
  bold->trigger();
  EXPECT_EQ(window->textEditing().editor().Current().face, text::kFaceBold);
  EXPECT_TRUE(bold->isChecked());
  QAction* barBold = FindAction(app.mainWindow()->toolBar(cmd::kLabelToolbar), "B");
  ASSERT_NE(barBold, nullptr);
  EXPECT_TRUE(barBold->isChecked());
  // Undo takes the bold away, the second undo (redo) brings it back.
  app.mainWindow()->UpdateCommands();
  EXPECT_EQ(UndoMenuText(window->document()), "Undo Change Text");
  app.mainWindow()->command(cmd::kUndo)->trigger();
  text::TextEditor& editor = window->textEditing().editor();
  editor.Select({0, 6}, {0, 10});
  EXPECT_EQ(editor.Current().face, 0);
  app.mainWindow()->UpdateCommands();
  EXPECT_EQ(UndoMenuText(window->document()), "Redo Change Text");
  app.mainWindow()->command(cmd::kUndo)->trigger();
  editor.Select({0, 6}, {0, 10});
  EXPECT_EQ(editor.Current().face, text::kFaceBold);
  EXPECT_EQ(whole(), "Hello bold");
  // Another tool ends the editing; the Text menu's commands go grey.
  ASSERT_TRUE(view->ToolCommand(cmd::kToolFirst));
  EXPECT_FALSE(window->textEditing().active());
  app.mainWindow()->UpdateCommands();
  for (QMenu* m : app.mainWindow()->menuBar()->findChildren<QMenu*>()) emit m->aboutToShow();
  EXPECT_FALSE(bold->isEnabled());
  // Their submenus too, not only the entries inside.
  QAction* textMenu = FindAction(app.mainWindow()->menuBar(), "&Text");
  ASSERT_NE(textMenu, nullptr);
  for (const char* submenu : {"Font", "Size", "Color", "Shade"}) {
    QAction* a = FindAction(textMenu->menu(), submenu);
    ASSERT_NE(a, nullptr) << submenu;
    EXPECT_FALSE(a->isEnabled()) << submenu;
  }
}

// The dialogs are reached from the Text menu, apply to the selection as one
// "Change Text" step, and with the Pointer tool the character commands go to
// a selected counter frame.
TEST_F(TextEditingTest, DialogsAndFrameCommandsFromTheTextMenu) {
  KartelloApp app({"kartello"});
  ASSERT_TRUE(app.Start());
  app.SetCurrentLabelType(testing::Avery5160());
  ASSERT_TRUE(app.CreateLabelDocument(app.currentLabelType()));
  auto* window = qobject_cast<LabelDocWindow*>(app.mainWindow()->documentArea()->subWindowList().front()->widget());
  ASSERT_NE(window, nullptr);
  labelview::CLabelsView* view = window->view();
  ASSERT_TRUE(view->ToolCommand(cmd::kToolFirst + 1));
  const Rect page = window->document().GetBoundPG(0);
  const draw::Point scroll = view->scrollPosition();
  auto client = [&](int x, int y) {
    const draw::Point p = view->ToPixels({page.left + x, page.top + y});
    return draw::Point{p.x - scroll.x, p.y - scroll.y};
  };
  auto& tools = view->tools();
  tools.MousePress(client(10, 10), {}, 1, 1000);
  tools.MouseMove(client(160, 50), {}, 1040);
  tools.MouseRelease(client(160, 50), {}, 1060);
  ASSERT_TRUE(window->textEditing().active());
  QTest::keyClicks(view, "one two");
  text::TextEditor& editor = window->textEditing().editor();
  editor.SelectAll();
  // Paragraph Info: a left indent of half an inch typed with a comma.
  window->document().prefs()[DocPrefs::kHorizontalUnit] = 1;  // inches
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<text::ParagraphInfoDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    auto* edit = d->field(text::ParagraphInfoDialog::kLeftIndent)->findChild<QLineEdit*>();
    edit->selectAll();
    QTest::keyClicks(edit, "0,5");
    d->alignmentBox()->setCurrentIndex(text::kAlignRight);
    d->accept();
  });
  QAction* paragraphInfo = FindAction(app.mainWindow()->menuBar(), "Paragraph Info...");
  ASSERT_NE(paragraphInfo, nullptr);
  app.mainWindow()->UpdateCommands();
  for (QMenu* m : app.mainWindow()->menuBar()->findChildren<QMenu*>()) emit m->aboutToShow();
  ASSERT_TRUE(paragraphInfo->isEnabled());
  paragraphInfo->trigger();
  EXPECT_EQ(editor.CurrentFormat().leftIndent, 36);
  EXPECT_EQ(editor.CurrentFormat().alignment, text::kAlignRight);
  app.mainWindow()->command(cmd::kUndo)->trigger();
  EXPECT_EQ(editor.CurrentFormat().leftIndent, 0) << "one undo step takes it all back";
  // Character Info: Bold and a size of 20 for the selection, one step.
  editor.SelectAll();
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<text::CharacterInfoDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->styleBox(text::kBoxBold)->click();
    d->sizeBox()->setEditText("20");
    d->accept();
  });
  FindAction(app.mainWindow()->menuBar(), "Character Info...")->trigger();
  editor.SelectAll();
  EXPECT_EQ(editor.Current().face, text::kFaceBold);
  EXPECT_EQ(editor.Current().size, 20);
  app.mainWindow()->command(cmd::kUndo)->trigger();
  editor.SelectAll();
  EXPECT_EQ(editor.Current().face, 0);
  EXPECT_EQ(editor.Current().size, 12);
  // Tabs: a stop added and written into the paragraph's tab block.
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<text::TabsDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->positionBox()->setValue(1);
    d->button("Add")->click();
    d->accept();
  });
  FindAction(app.mainWindow()->menuBar(), "Tabs...")->trigger();
  EXPECT_EQ(editor.CurrentTabs().stops[0].position, 72);

  // The Pointer tool with a counter frame selected: Bold and Larger change the frame.
  ASSERT_TRUE(view->ToolCommand(cmd::kToolFirst));
  FrameObject* counter = window->document().NewFrame(kCounterFrame);
  ASSERT_NE(counter, nullptr);
  FrameBox box = counter->box();
  box.x = page.left + 20, box.y = page.top + 50;
  counter->SetBox(box);
  counter->fontSize = 12;
  tools.pointer().selection().Select(counter);
  app.mainWindow()->UpdateCommands();
  for (QMenu* m : app.mainWindow()->menuBar()->findChildren<QMenu*>()) emit m->aboutToShow();
  QAction* bold = FindAction(app.mainWindow()->menuBar(), "Bold");
  ASSERT_TRUE(bold->isEnabled());
  EXPECT_FALSE(paragraphInfo->isEnabled()) << "paragraph commands stay with the text";
  EXPECT_FALSE(FindAction(app.mainWindow()->menuBar(), "All Caps")->isEnabled());
  bold->trigger();
  EXPECT_EQ(counter->fontStyle, text::kFaceBold);
  EXPECT_TRUE(bold->isChecked());
  FindAction(app.mainWindow()->menuBar(), "Larger")->trigger();
  EXPECT_EQ(counter->fontSize, 14);
  EXPECT_EQ(UndoMenuText(window->document()), "Undo Change Frame");
  app.mainWindow()->command(cmd::kUndo)->trigger();
  EXPECT_EQ(counter->fontSize, 12);
}

}  // namespace
}  // namespace kartello::app
