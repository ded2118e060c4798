#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTest>

#include "TestApplication.h"
#include "dbwin/DbEngine.h"
#include "database/Fields.h"
#include "dbwin/CChFrameDB.h"
#include "dbwin/CFilteredEdit.h"
#include "dbwin/CViewDataEntry.h"
#include "CLabelsView.h"
#include "CommandIds.h"
#include "KartelloApp.h"
#include "LabelDocWindow.h"
#include "MainWindow.h"
#include "PictureCommands.h"
#include "SplashWindow.h"
#include "labeltools/CommandTable.h"
#include "labeltools/LabelTools.h"
#include "labeltools/ToolIds.h"
#include "labeltools/Tools.h"
#include "objects/PictureFrame.h"
#include "undo/Undo.h"
#include "platform/testing/RecordingMessages.h"
#include "platform/testing/TempFolder.h"
#include "printing/testing/SampleStocks.h"

// "Import Graphics..." as a person uses it: a picture placed with the
// Picture tool, then replaced in the selected frame.
namespace kartello::app {
namespace {

TEST(PictureCommands, ImportGraphicsPlacesThenReplacesAPicture) {
  TheApp();
  testing::TempFolder data, settingsDir, files;
  testing::RecordingMessages messages;
  setenv("KARTELLO_DATA_DIR", data.path().c_str(), 1);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(settingsDir.path()));
  KartelloApp app{{"kartello"}};
  ASSERT_TRUE(app.Start());
  app.SetCurrentLabelType(testing::Avery5160());
  ASSERT_TRUE(app.CreateLabelDocument(app.currentLabelType()));
  auto* window = qobject_cast<LabelDocWindow*>(app.mainWindow()->documentArea()->subWindowList().front()->widget());
  ASSERT_NE(window, nullptr);
  labelview::CLabelsView* view = window->view();
  labeltools::LabelTools& tools = view->tools();

  const QString wide = QString::fromStdString(files.File("wide.png")), tall = QString::fromStdString(files.File("tall.jpg"));
  ASSERT_TRUE(QImage(30, 12, QImage::Format_RGB32).save(wide));
  ASSERT_TRUE(QImage(8, 20, QImage::Format_RGB32).save(tall));
  QString chosen, offered;
  int asked = 0, toolWhenAsked = -1;
  const auto defaultChooser = PictureCommands::chooseFile;
  PictureCommands::chooseFile = [&](QWidget*, const QString& lastFile) {
    ++asked;
    offered = lastFile;
    toolWhenAsked = tools.activeIndex();
    return chosen;
  };

  // Nothing chosen: back to the Pointer tool, nothing placed.
  ASSERT_TRUE(view->commands().State(labeltools::cmd::kImportGraphics).enabled);
  app.mainWindow()->RunCommand(labeltools::cmd::kImportGraphics);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(toolWhenAsked, labeltools::kPointerTool);  // the file is asked for first
  EXPECT_EQ(tools.activeIndex(), labeltools::kPointerTool);

  // A file chosen: the Picture tool draws a frame showing it.
  chosen = wide;
  app.mainWindow()->RunCommand(labeltools::cmd::kImportGraphics);
  ASSERT_EQ(tools.activeIndex(), labeltools::kPictureTool);
  const Rect page = window->document().GetBoundPG(0);
  const draw::Point scroll = view->scrollPosition();
  auto client = [&](int x, int y) {
    const draw::Point p = view->ToPixels({page.left + x, page.top + y});
    return draw::Point{p.x - scroll.x, p.y - scroll.y};
  };
  tools.MousePress(client(10, 10), {}, 1, 1000);
  tools.MouseMove(client(60, 30), {}, 1020);
  tools.MouseMove(client(100, 50), {}, 1040);
  tools.MouseRelease(client(100, 50), {}, 1060);
  ASSERT_EQ(tools.activeIndex(), labeltools::kPointerTool);
  const std::vector<FrameObject*> selected = tools.pointer().selection().frames();
  ASSERT_EQ(selected.size(), 1u);
  ASSERT_EQ(selected[0]->kind(), kPictureFrame);
  auto* picture = static_cast<PictureFrame*>(selected[0]);
  EXPECT_EQ(picture->picture().source, (std::array<std::int32_t, 4>{0, 0, 30, 12}));
  EXPECT_EQ(picture->picture().name, "wide");
  EXPECT_FALSE(picture->bitmap().empty());
  EXPECT_TRUE(window->document().modified());

  // The selected picture frame takes the next file; a refused file leaves it.
  // The browser opens at the file chosen last.
  chosen = tall;
  app.mainWindow()->RunCommand(labeltools::cmd::kImportGraphics);
  EXPECT_EQ(offered, wide);
  EXPECT_EQ(tools.activeIndex(), labeltools::kPointerTool);
  EXPECT_EQ(picture->picture().source, (std::array<std::int32_t, 4>{0, 0, 8, 20}));
  EXPECT_EQ(picture->picture().ext, ".jpg");
  // One "Import Picture" step: undo brings the wide picture back, redo the tall one.
  EXPECT_EQ(CurrentUndoKind(window->document()), kUndoImportPicture);
  app.mainWindow()->RunCommand(cmd::kUndo);
  EXPECT_EQ(picture->picture().source, (std::array<std::int32_t, 4>{0, 0, 30, 12}));
  EXPECT_EQ(picture->picture().ext, ".png");
  app.mainWindow()->RunCommand(cmd::kUndo);
  EXPECT_EQ(picture->picture().source, (std::array<std::int32_t, 4>{0, 0, 8, 20}));
  chosen = QString::fromStdString(files.path());  // a folder
  app.mainWindow()->RunCommand(labeltools::cmd::kImportGraphics);
  EXPECT_EQ(picture->picture().source, (std::array<std::int32_t, 4>{0, 0, 8, 20}));
  EXPECT_EQ(CurrentUndoKind(window->document()), kUndoNone);

  // Greyed while text is edited.
  ASSERT_TRUE(tools.SelectTool(labeltools::kTextTool));
  EXPECT_FALSE(view->commands().State(labeltools::cmd::kImportGraphics).enabled);
  PictureCommands::chooseFile = defaultChooser;
  unsetenv("KARTELLO_DATA_DIR");
}

// In a database form "Import Graphics..." serves the Picture field only and
// puts the chosen file's path into it.
TEST(PictureCommands, ImportGraphicsFillsTheDatabasePictureField) {
  TheApp();
  testing::TempFolder data, settingsDir;
  testing::RecordingMessages messages;
  setenv("KARTELLO_DATA_DIR", data.path().c_str(), 1);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(settingsDir.path()));
  const std::string path = data.File("Pictures.dbl");
  {
    db::Database d;
    ASSERT_EQ(d.Create(path), 0);
    d.file().edit.MakeBlank();
    d.file().edit.SetField(db::kLastName, "Cole");
    d.file().edit.SetFlags(0);
    d.file().currentOffset = -1;
    ASSERT_EQ(d.file().AddCurrent(false, true), 0);
    ASSERT_EQ(d.Close(), 0);
  }
  KartelloApp app{{"kartello"}};
  ASSERT_TRUE(app.Start());
  ASSERT_TRUE(app.OpenFile(QString::fromStdString(path)));
  CChFrameDB* frame = app.ActiveDatabaseWindow();
  ASSERT_NE(frame, nullptr);
  MainWindow* main = app.mainWindow();
  QApplication::processEvents();  // the start-up splash shows itself; close it
  for (SplashWindow* splash : main->findChildren<SplashWindow*>()) splash->close();
  main->show();
  main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));

  QString chosen = QString::fromStdString(data.File("logo.png"));
  int asked = 0;
  const auto defaultChooser = PictureCommands::chooseFile;
  PictureCommands::chooseFile = [&](QWidget*, const QString&) {
    ++asked;
    return chosen;
  };
  CFilteredEdit* picture = frame->form()->field(db::kPicture);
  CFilteredEdit* name = frame->form()->field(db::kLastName);

  // Elsewhere in the form the command is greyed and does nothing.
  frame->form()->FocusField(db::kLastName);
  ASSERT_EQ(frame->form()->FocusedField(), db::kLastName);
  main->UpdateCommands();
  EXPECT_FALSE(main->command(labeltools::cmd::kImportGraphics)->isEnabled());
  main->RunCommand(labeltools::cmd::kImportGraphics);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(name->text(), "Cole");

  frame->form()->FocusField(db::kPicture);
  main->UpdateCommands();
  EXPECT_TRUE(main->command(labeltools::cmd::kImportGraphics)->isEnabled());
  main->RunCommand(labeltools::cmd::kImportGraphics);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(picture->text(), chosen);
  EXPECT_EQ(frame->form()->FocusedField(), db::kPicture);

  // Its key works there too; a path the field cannot hold whole is refused.
  picture->setText("");
  chosen = QString::fromStdString(data.File(std::string(300, 'x') + ".png"));
  QTest::keyClick(picture, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(picture->text().isEmpty());
  PictureCommands::chooseFile = defaultChooser;
  unsetenv("KARTELLO_DATA_DIR");
}

}  // namespace
}  // namespace kartello::app
