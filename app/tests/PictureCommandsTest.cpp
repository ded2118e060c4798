#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>

#include "TestApplication.h"
#include "CLabelsView.h"
#include "CommandIds.h"
#include "KartelloApp.h"
#include "LabelDocWindow.h"
#include "MainWindow.h"
#include "PictureCommands.h"
#include "labeltools/CommandTable.h"
#include "labeltools/LabelTools.h"
#include "labeltools/ToolIds.h"
#include "labeltools/Tools.h"
#include "objects/PictureFrame.h"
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
  QString chosen;
  const auto defaultChooser = PictureCommands::chooseFile;
  PictureCommands::chooseFile = [&](QWidget*, const QString&) { return chosen; };

  // Nothing chosen: back to the Pointer tool, nothing placed.
  ASSERT_TRUE(view->commands().State(labeltools::cmd::kImportGraphics).enabled);
  app.mainWindow()->RunCommand(labeltools::cmd::kImportGraphics);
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
  chosen = tall;
  app.mainWindow()->RunCommand(labeltools::cmd::kImportGraphics);
  EXPECT_EQ(tools.activeIndex(), labeltools::kPointerTool);
  EXPECT_EQ(picture->picture().source, (std::array<std::int32_t, 4>{0, 0, 8, 20}));
  EXPECT_EQ(picture->picture().ext, ".jpg");
  chosen = QString::fromStdString(files.path());  // a folder
  app.mainWindow()->RunCommand(labeltools::cmd::kImportGraphics);
  EXPECT_EQ(picture->picture().source, (std::array<std::int32_t, 4>{0, 0, 8, 20}));

  // Greyed while text is edited.
  ASSERT_TRUE(tools.SelectTool(labeltools::kTextTool));
  EXPECT_FALSE(view->commands().State(labeltools::cmd::kImportGraphics).enabled);
  PictureCommands::chooseFile = defaultChooser;
  unsetenv("KARTELLO_DATA_DIR");
}

}  // namespace
}  // namespace kartello::app
