/*
 * Runs the whole application for each test and works on text typed into a freshly drawn frame. The
 * fixture starts the app, creates a label document and drags out the frame, so a test begins with
 * text editing active and an empty story. Commands are then run through the menu action or the
 * main window. The spelling dialog is modal and is driven from timers queued beforehand, while the
 * find dialog is clicked directly. Results are read back from the story with Whole and from the
 * recorded messages with Shown.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "TestApplication.h"
#include "CLabelsView.h"
#include "CommandIds.h"
#include "FindReplaceDialog.h"
#include "KartelloApp.h"
#include "LabelDocWindow.h"
#include "MainWindow.h"
#include "SpellingDialog.h"
#include "TextEditHost.h"
#include "TextFindCommands.h"
#include "document/DocumentText.h"
#include "labeltools/CommandTable.h"
#include "platform/testing/RecordingMessages.h"
#include "platform/testing/TempFolder.h"
#include "printing/testing/SampleStocks.h"
#include "spelling/DictionaryFile.h"

// The spelling, find/replace and import commands as a person uses them: a
// text frame is drawn and typed into, then each command runs through its
// menu item and dialog.
namespace kartello::app {
namespace {

// Returns the first action whose text matches exactly, or null, so callers check the result before
// using it.
QAction* MenuAction(QMenuBar* bar, const QString& text) {
  for (QAction* a : bar->findChildren<QAction*>())
    if (a->text() == text) return a;
  return nullptr;
}

class TextToolsDialogsTest : public ::testing::Test {
 protected:
  // A fatal assertion in here keeps the test body from running, so the tests can use window and
  // view without checking them again.
  void SetUp() override {
    TheApp();
    // The data folder and the settings path are redirected before app.Start(), so that the run
    // works in temporary folders.
    setenv("KARTELLO_DATA_DIR", data.path().c_str(), 1);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(settingsDir.path()));
    ASSERT_TRUE(app.Start());
    app.SetCurrentLabelType(testing::Avery5160());
    ASSERT_TRUE(app.CreateLabelDocument(app.currentLabelType()));
    window = qobject_cast<LabelDocWindow*>(app.mainWindow()->documentArea()->subWindowList().front()->widget());
    ASSERT_NE(window, nullptr);
    view = window->view();
    // The Text tool draws a text frame and the keys go into its story.
    ASSERT_TRUE(view->ToolCommand(cmd::kToolFirst + 1));
    const Rect page = window->document().GetBoundPG(0);
    const draw::Point scroll = view->scrollPosition();
    // Turns an offset from the page's corner into a point in the view: the page origin is added,
    // the sum is converted to pixels and the scroll position taken off. Without the last step the
    // drag would miss its place in a scrolled view.
    auto client = [&](int x, int y) {
      const draw::Point p = view->ToPixels({page.left + x, page.top + y});
      return draw::Point{p.x - scroll.x, p.y - scroll.y};
    };
    auto& tools = view->tools();
    tools.MousePress(client(10, 10), {}, 1, 1000);
    tools.MouseMove(client(100, 30), {}, 1020);
    tools.MouseMove(client(180, 60), {}, 1040);
    tools.MouseRelease(client(180, 60), {}, 1060);
    ASSERT_TRUE(window->textEditing().active());
  }
  void TearDown() override { unsetenv("KARTELLO_DATA_DIR"); }
  // Finds the story through the frame being edited, so it is meant for use while text editing is
  // active.
  std::string Whole() {
    std::string t;
    const std::uint16_t frame = window->textEditing().editor().frame();
    EXPECT_EQ(window->text().store().WholeText(window->text().StoryOf(frame), &t), 0);
    return t;
  }
  // Looks for a part of the text in all messages recorded so far in the test, not just the latest.
  bool Shown(const std::string& text) {
    for (const std::string& t : messages.Texts())
      if (t.find(text) != std::string::npos) return true;
    return false;
  }

  // Members are destroyed in reverse order, so the folders and the message recorder, declared
  // before app, outlive it.
  testing::TempFolder data, settingsDir, files;
  testing::RecordingMessages messages;
  KartelloApp app{{"kartello"}};
  LabelDocWindow* window = nullptr;
  labelview::CLabelsView* view = nullptr;
};

TEST_F(TextToolsDialogsTest, SpellingStoryReplacesTwoWordsWithTheShippedDictionary) {
  QTest::keyClicks(view, "Teh labell");
  QAction* story = MenuAction(app.mainWindow()->menuBar(), "Story");
  ASSERT_NE(story, nullptr);
  // Nobody opens the menus here, so the signal is sent by hand to bring the items' enabled states
  // up to date. trigger() does nothing on a disabled action.
  for (QMenu* m : app.mainWindow()->menuBar()->findChildren<QMenu*>()) emit m->aboutToShow();
  ASSERT_TRUE(story->isEnabled());
  std::vector<std::string> seen;
  // A std::function, because the lambda has to name itself to be queued again. If the dialog isn't
  // up yet it tries again after 10 ms; otherwise it handles one suspect word per run.
  std::function<void()> drive = [&] {
    auto* dialog = qobject_cast<SpellingDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      QTimer::singleShot(10, drive);
      return;
    }
    seen.push_back(dialog->suspectField()->text().toStdString());
    EXPECT_EQ(dialog->replaceField()->text(), dialog->suspectField()->text());
    // The replacement starts out equal to the suspect word, and Replace stays disabled until it
    // differs.
    EXPECT_FALSE(dialog->button("Replace")->isEnabled());
    if (seen.size() == 1) {
      // "Teh": typed in by hand.
      dialog->replaceField()->clear();
      QTest::keyClicks(dialog->replaceField(), "The");
      QTest::mouseClick(dialog->button("Replace"), Qt::LeftButton);
      QTimer::singleShot(0, drive);
    } else {
      // "labell": chosen from the suggestions.
      QListWidget* list = dialog->suggestionList();
      const QList<QListWidgetItem*> items = list->findItems("labelled", Qt::MatchExactly);
      ASSERT_EQ(items.size(), 1);
      // Item views take mouse events on their viewport, so the click goes there, at the middle of
      // the item.
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.front()).center());
      EXPECT_EQ(dialog->replaceField()->text(), "labelled");
      ASSERT_TRUE(dialog->button("Replace")->isEnabled());
      QTest::mouseClick(dialog->button("Replace"), Qt::LeftButton);
    }
  };
  // Queued before the trigger, which doesn't return until the modal dialog is done; the timer
  // fires inside the dialog's event loop.
  QTimer::singleShot(0, drive);
  story->trigger();
  EXPECT_EQ(seen, (std::vector<std::string>{"Teh", "labell"}));
  EXPECT_EQ(Whole(), "The labelled");
  EXPECT_FALSE(window->textEditing().editor().HasSelection());
  EXPECT_TRUE(messages.shown.empty());
  // The check used the user's copy of the shipped word list.
  EXPECT_TRUE(QFile::exists(QString::fromStdString(data.File(text::spelling::kShippedDictionaryName))));
  // Nothing left to find: "Spell Check complete." without a dialog.
  story->trigger();
  EXPECT_TRUE(Shown("Spell Check complete."));
}

TEST_F(TextToolsDialogsTest, FindReplaceDialogFindsReplacesAndReplacesAll) {
  QTest::keyClicks(view, "a b a b a");
  labeltools::CommandTable& commands = view->commands();
  ASSERT_TRUE(commands.State(labeltools::cmd::kFindReplace).enabled);
  app.mainWindow()->RunCommand(labeltools::cmd::kFindReplace);
  auto* dialog = window->findChild<FindReplaceDialog*>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowTitle(), "Find/Replace Text");
  EXPECT_FALSE(dialog->findNextButton()->isEnabled());  // nothing to find yet
  // From the caret at the end there is nothing after it: a beep.
  QTest::keyClicks(dialog->findField(), "b");
  QTest::keyClicks(dialog->changeField(), "cc");
  ASSERT_TRUE(dialog->findNextButton()->isEnabled());
  EXPECT_FALSE(dialog->replaceButton()->isEnabled());
  text::TextEditor& editor = window->textEditing().editor();
  // Typing left the caret at the end, so it is moved to the start for the search to find the first
  // "b", at offset 2.
  editor.Select({0, 0}, {0, 0});
  QTest::mouseClick(dialog->findNextButton(), Qt::LeftButton);
  EXPECT_EQ(editor.selectionStart(), (text::TextPosition{0, 2}));
  ASSERT_TRUE(dialog->replaceButton()->isEnabled());
  // Replace also moves on to the next match. The second "b" was at offset 6 and is now at 7,
  // because "cc" is one character longer than "b".
  QTest::mouseClick(dialog->replaceButton(), Qt::LeftButton);
  EXPECT_EQ(Whole(), "a cc a b a");
  EXPECT_EQ(editor.selectionStart(), (text::TextPosition{0, 7}));
  // Replace All from the caret's start with a longer text.
  editor.Select({0, 0}, {0, 0});
  dialog->findField()->setText("a");
  dialog->changeField()->setText("aa");
  // Inserted text isn't searched again: the three "a" become three "aa", and the count stays at 3.
  QTest::mouseClick(dialog->replaceAllButton(), Qt::LeftButton);
  EXPECT_EQ(Whole(), "aa cc aa b aa");
  EXPECT_TRUE(Shown("3 instances changed !"));
  // The command again brings the same dialog forward.
  app.mainWindow()->RunCommand(labeltools::cmd::kFindReplace);
  EXPECT_EQ(window->findChildren<FindReplaceDialog*>().size(), 1);
  // The old search text comes up selected, so typing replaces it.
  EXPECT_EQ(dialog->findField()->selectedText(), "a");
}

TEST_F(TextToolsDialogsTest, ImportTextGoesInAtTheCaret) {
  QTest::keyClicks(view, "xyz");
  window->textEditing().editor().Select({0, 2}, {0, 2});
  const std::string path = files.File("lines.txt");
  // Binary mode keeps the line ends exactly as written on every platform.
  std::ofstream(path, std::ios::binary) << "one\r\ntwo\r\n";
  QString askedFolder = "unset";
  // The chooser is static and shared by all tests, so it is saved here and put back at the end;
  // the lambdas set below refer to locals of this test.
  const auto defaultChooser = TextFindCommands::chooseImportFile;
  TextFindCommands::chooseImportFile = [&](QWidget*, const QString& folder) {
    askedFolder = folder;
    return QString::fromStdString(path);
  };
  ASSERT_TRUE(view->commands().State(labeltools::cmd::kImportText).enabled);
  app.mainWindow()->RunCommand(labeltools::cmd::kImportText);
  // The caret was between "y" and "z". The import is set between two "\r", and each "\n" of the
  // file becomes a space, so "one\r\ntwo\r\n" goes in as "\rone\r two\r \r".
  EXPECT_EQ(Whole(), "xy\rone\r two\r \rz");
  // Cancelled: "Error import text"; the next dialog starts in the last folder.
  TextFindCommands::chooseImportFile = [&](QWidget*, const QString& folder) {
    askedFolder = folder;
    return QString();
  };
  app.mainWindow()->RunCommand(labeltools::cmd::kImportText);
  EXPECT_TRUE(Shown("Error import text"));
  EXPECT_EQ(askedFolder.toStdString(), files.path());
  // Cancelling leaves the story as it was.
  EXPECT_EQ(Whole(), "xy\rone\r two\r \rz");
  // Without the Text tool the command is greyed.
  ASSERT_TRUE(view->ToolCommand(cmd::kToolFirst));
  EXPECT_FALSE(view->commands().State(labeltools::cmd::kImportText).enabled);
  EXPECT_FALSE(view->commands().State(labeltools::cmd::kFindReplace).enabled);
  TextFindCommands::chooseImportFile = defaultChooser;
}

}  // namespace
}  // namespace kartello::app
