#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QSettings>

#include "TestApplication.h"
#include "CLabelsView.h"
#include "ClipboardWindow.h"
#include "CommandIds.h"
#include "KartelloApp.h"
#include "LabelDocWindow.h"
#include "MainWindow.h"
#include "TextEditHost.h"
#include "labeldoc/testing/PlaceFrame.h"
#include "labeltools/Tools.h"
#include "objects/PictureFrame.h"
#include "platform/testing/RecordingMessages.h"
#include "platform/testing/TempFolder.h"
#include "printing/testing/SampleStocks.h"

// The Edit menu's clipboard commands in a label window: frames copied and
// pasted through the clipboard window's store, a picture for other
// programs, tokens this process does not own refused, styled text copied
// and pasted with the Text tool, and what the clipboard window shows.
namespace kartello::app {
namespace {

namespace lcmd = labeltools::cmd;

class ClipboardWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TheApp();
    setenv("KARTELLO_DATA_DIR", data.path().c_str(), 1);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(settingsDir.path()));
    QGuiApplication::clipboard()->clear();
    app = std::make_unique<KartelloApp>(QStringList{"kartello"});
    ASSERT_TRUE(app->Start());
    app->SetCurrentLabelType(testing::Avery5160());
    ASSERT_TRUE(app->CreateLabelDocument(app->currentLabelType()));
    window = qobject_cast<LabelDocWindow*>(app->mainWindow()->documentArea()->subWindowList().front()->widget());
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    window->document().SetModified(false);
    app.reset();
    unsetenv("KARTELLO_DATA_DIR");
  }
  labeltools::CommandTable& commands() { return window->view()->commands(); }
  ClipboardWindow& clip() { return *app->clipboardWindow(); }
  int Frames() { return window->document().currPage().displayList.count(); }

  testing::TempFolder data, settingsDir;
  testing::RecordingMessages messages;
  std::unique_ptr<KartelloApp> app;
  LabelDocWindow* window = nullptr;
};

TEST_F(ClipboardWindowTest, FramesCopiedArePastedBackAndAForeignTokenPastesNothing) {
  CLabelsDoc& doc = window->document();
  EXPECT_EQ(clip().showing(), ClipboardWindow::Showing::Empty);
  EXPECT_FALSE(commands().State(lcmd::kCopy).enabled);
  EXPECT_FALSE(commands().State(lcmd::kPaste).enabled);
  for (int i = 0; i < 3; ++i) testing::PlaceFrame(doc, kRectangleFrame, 10 + 30 * i, 10, 20, 20);
  ASSERT_TRUE(window->view()->RunCommand(lcmd::kSelectAll));
  ASSERT_TRUE(window->view()->RunCommand(lcmd::kCopy));
  // Other programs get a picture of the frames; the token names the store's content.
  EXPECT_EQ(clip().showing(), ClipboardWindow::Showing::Picture);
  const QImage picture = QGuiApplication::clipboard()->image();
  EXPECT_EQ(picture.width(), 80);
  EXPECT_EQ(picture.height(), 20);
  EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("Kartello Frame"));
  EXPECT_TRUE(clip().Owned());
  ASSERT_TRUE(commands().State(lcmd::kPaste).enabled);
  ASSERT_TRUE(window->view()->RunCommand(lcmd::kPaste));
  EXPECT_EQ(Frames(), 6);
  EXPECT_EQ(window->view()->tools().pointer().selection().count(), 3);

  // The same token put there by someone else (a second copy of the
  // program, a clipboard manager replaying it) is not ours: nothing pastes.
  const QByteArray token = QGuiApplication::clipboard()->mimeData()->data("Kartello Frame");
  auto* replayed = new QMimeData;
  replayed->setData("Kartello Frame", token);
  QGuiApplication::clipboard()->setMimeData(replayed);
  EXPECT_FALSE(clip().Owned());
  EXPECT_FALSE(commands().State(lcmd::kPaste).enabled);
  EXPECT_FALSE(window->view()->RunCommand(lcmd::kPaste));
  EXPECT_EQ(Frames(), 6);
  EXPECT_EQ(clip().showing(), ClipboardWindow::Showing::Unknown);

  // Cut copies, then deletes (two frames or more ask first).
  messages.answers.push_back(1);
  ASSERT_TRUE(window->view()->RunCommand(lcmd::kCut));
  EXPECT_EQ(Frames(), 3);
  ASSERT_TRUE(window->view()->RunCommand(lcmd::kPaste));
  EXPECT_EQ(Frames(), 6);
}

TEST_F(ClipboardWindowTest, PlainTextBecomesATextFrameAndTextIsCopiedWithTheTextTool) {
  QGuiApplication::clipboard()->setText("first line\nsecond");
  EXPECT_EQ(clip().showing(), ClipboardWindow::Showing::Text);
  ASSERT_TRUE(window->view()->RunCommand(lcmd::kPaste));
  ASSERT_EQ(Frames(), 1);
  FrameObject* f = window->document().currPage().displayList.at(0);
  EXPECT_EQ(f->kind(), kTextFrame);
  std::string whole;
  ASSERT_EQ(window->text().store().WholeText(window->text().StoryOf(f->frameId()), &whole), 0);
  EXPECT_EQ(whole, "first line\rsecond");
  // Edit it with the Text tool: select all, copy, paste at the end.
  labelview::CLabelsView* view = window->view();
  ASSERT_TRUE(view->ToolCommand(cmd::kToolFirst + 1));
  window->textEditing().Edit(f);
  ASSERT_TRUE(window->textEditing().active());
  ASSERT_TRUE(view->RunCommand(lcmd::kSelectAll));
  ASSERT_TRUE(view->RunCommand(lcmd::kCopy));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "first line\nsecond");
  EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("Kartello Text"));
  text::TextEditor& editor = window->textEditing().editor();
  editor.Select({1, 6}, {1, 6});
  ASSERT_TRUE(view->RunCommand(lcmd::kPaste));
  ASSERT_EQ(window->text().store().WholeText(window->text().StoryOf(f->frameId()), &whole), 0);
  EXPECT_EQ(whole, "first line\rsecondfirst line\rsecond");
  // Cut takes the selection away as one undoable step.
  editor.Select({0, 0}, {0, 6});
  ASSERT_TRUE(view->RunCommand(lcmd::kCut));
  ASSERT_EQ(window->text().store().WholeText(window->text().StoryOf(f->frameId()), &whole), 0);
  EXPECT_EQ(whole, "line\rsecondfirst line\rsecond");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "first ");
}

// A picture copied in another program is pasted as a picture frame of its
// size showing it, at the top-left of the visible area.
TEST_F(ClipboardWindowTest, APictureFromAnotherProgramBecomesAPictureFrame) {
  QImage picture(40, 25, QImage::Format_RGB32);
  picture.fill(QColor(200, 30, 40));
  QGuiApplication::clipboard()->setImage(picture);
  EXPECT_EQ(clip().showing(), ClipboardWindow::Showing::Picture);
  ASSERT_TRUE(commands().State(lcmd::kPaste).enabled);
  ASSERT_TRUE(window->view()->RunCommand(lcmd::kPaste));
  ASSERT_EQ(Frames(), 1);
  FrameObject* f = window->document().currPage().displayList.at(0);
  ASSERT_EQ(f->kind(), kPictureFrame);
  EXPECT_EQ(f->box().width, 40);
  EXPECT_EQ(f->box().height, 25);
  const auto& bitmap = static_cast<PictureFrame*>(f)->bitmap();
  ASSERT_GT(bitmap.size(), 60u);
  EXPECT_EQ(bitmap[40], 40);  // after the 40-byte header: blue, green, red
  EXPECT_EQ(bitmap[41], 30);
  EXPECT_EQ(bitmap[42], 200);
  // Not into text.
  ASSERT_TRUE(window->view()->ToolCommand(cmd::kToolFirst + 1));
  EXPECT_FALSE(commands().State(lcmd::kPaste).enabled);
}

TEST_F(ClipboardWindowTest, ClosingTheProgramEmptiesTheClipboardOnlyWhileItHoldsOurToken) {
  testing::PlaceFrame(window->document(), kRectangleFrame, 10, 10, 20, 20);
  ASSERT_TRUE(window->view()->RunCommand(lcmd::kSelectAll));
  ASSERT_TRUE(window->view()->RunCommand(lcmd::kCopy));
  window->document().SetModified(false);
  app.reset();
  EXPECT_FALSE(QGuiApplication::clipboard()->mimeData() && QGuiApplication::clipboard()->mimeData()->hasFormat("Kartello Frame"));
  // Someone else's text stays.
  app = std::make_unique<KartelloApp>(QStringList{"kartello"});
  ASSERT_TRUE(app->Start());
  QGuiApplication::clipboard()->setText("theirs");
  app.reset();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "theirs");
  app = std::make_unique<KartelloApp>(QStringList{"kartello"});
  ASSERT_TRUE(app->Start());
  app->SetCurrentLabelType(testing::Avery5160());
  ASSERT_TRUE(app->CreateLabelDocument(app->currentLabelType()));
  window = qobject_cast<LabelDocWindow*>(app->mainWindow()->documentArea()->subWindowList().front()->widget());
}

}  // namespace
}  // namespace kartello::app
