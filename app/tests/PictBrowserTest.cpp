// The graphics file browser on the offscreen platform: cell layout in the
// pane, clicking with scrolling, the inverted selection frame, thumbnails,
// double-click as OK and Cancel.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>

#include "PictBrowser.h"
#include "TestApplication.h"
#include "ThumbnailPane.h"
#include "platform/testing/TempFolder.h"

namespace kartello::app {
namespace {

// Hues 45 degrees apart keep the pictures distinguishable: index 0 has hue 0, index 4 hue 180.
// fromHsv takes hues below 360, so the index may go no higher than 7.
QColor PictureColor(int i) { return QColor::fromHsv(i * 45, 200, 200); }

// Seven 40 x 20 pictures pic0.png ... pic6.png, each of one colour, and a
// folder beside them.
void MakePictures(const testing::TempFolder& folder) {
  for (int i = 0; i < 7; ++i) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(PictureColor(i));
    ASSERT_TRUE(image.save(QString::fromStdString(folder.File("pic" + std::to_string(i) + ".png"))));
  }
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder.File("sub"))));
}

// Resizes the dialog until the thumbnail pane's visible area has this size.
void SetPaneSize(PictBrowser& browser, int width, int height) {
  // The viewport gets only what the dialog's layout leaves it, so the missing pixels are added to
  // the dialog's own size: a viewport 380 wide that should be 400 makes the dialog 20 wider. A
  // scroll bar coming or going changes the viewport again, hence several passes, with the events
  // processed after each so that the next one measures the new layout.
  for (int i = 0; i < 4; ++i) {
    const QSize now = browser.pane()->viewport()->size();
    if (now == QSize(width, height)) return;
    browser.resize(browser.width() + width - now.width(), browser.height() + height - now.height());
    QApplication::processEvents();
  }
  ASSERT_EQ(browser.pane()->viewport()->size(), QSize(width, height));
}

// Cells are laid out in content coordinates, so the scroll offset is subtracted to get a point in
// the viewport. The point lies ten pixels above the middle because the bottom of the cell holds
// the file name.
QPoint CellCentre(ThumbnailPane& pane, int index) {
  const draw::Rect r = pane.layout().Cell(index);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2 - 10 - pane.scroll()};
}

TEST(PictBrowser, LaysOutSelectsWithScrollingAndAcceptsADoubleClick) {
  TheApp();
  testing::TempFolder folder;
  MakePictures(folder);
  const QString path = QString::fromStdString(folder.path());
  PictBrowser browser(nullptr);
  browser.show();
  QTreeWidgetItem* drives = browser.tree()->topLevelItem(0);
  ASSERT_EQ(drives->text(0), "Drives");
  EXPECT_EQ(drives->child(drives->childCount() - 1)->text(0), QDir::homePath());
  browser.ShowFolder(path);
  EXPECT_EQ(browser.windowTitle(), path);
  EXPECT_EQ(browser.tree()->currentItem()->text(0), QDir(path).dirName());
  ThumbnailPane& pane = *browser.pane();
  ASSERT_EQ(pane.count(), 7);  // the folder is not a thumbnail
  QPushButton* ok = browser.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
  EXPECT_FALSE(ok->isEnabled());

  SetPaneSize(browser, 250, 200);
  EXPECT_EQ(pane.layout().columns(), 1);
  SetPaneSize(browser, 400, 200);
  EXPECT_EQ(pane.layout().columns(), 3);
  EXPECT_EQ(pane.layout().rows(), 3);
  ASSERT_TRUE(pane.verticalScrollBar()->isVisible());
  // Three rows of 115 pixels and a margin of 15 make 360 of content; with 200 visible, 160 remain
  // to scroll.
  EXPECT_EQ(pane.verticalScrollBar()->maximum(), 15 + 345 - 200);
  EXPECT_EQ(pane.verticalScrollBar()->singleStep(), 115);

  pane.verticalScrollBar()->setValue(115);
  // Scrolled by 115, viewport y 20 is content y 135, in the second row, and x 140 falls in the
  // second column. With three columns that is index 1 * 3 + 1 = 4.
  QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, QPoint(140, 20));
  EXPECT_EQ(pane.selected(), 4);
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_EQ(browser.chosenPath(), QDir(path).filePath("pic4.png"));

  // The thumbnail in its cell, the frame inverted just outside the cell.
  const QImage shot = pane.viewport()->grab().toImage();
  EXPECT_EQ(shot.pixel(CellCentre(pane, 4)), PictureColor(4).rgb());
  // This point is in the margin, outside cells and frames. Sampling it keeps the checks
  // independent of the platform's palette.
  const QColor background = shot.pixelColor(5, 5);
  const QColor inverted(255 - background.red(), 255 - background.green(), 255 - background.blue());
  const draw::Rect cell = pane.layout().Cell(4);
  // Cell coordinates less the scroll of 115 give the viewport row; 40 further down is beside the
  // thumbnail, clear of the frame's corners.
  const int y = cell.top - 115 + 40;
  EXPECT_EQ(shot.pixelColor(cell.left - 1, y), inverted);
  EXPECT_EQ(shot.pixelColor(cell.left - 2, y), inverted);
  // The frame is two pixels wide, so the third pixel out is untouched.
  EXPECT_EQ(shot.pixelColor(cell.left - 3, y), background);
  EXPECT_EQ(shot.pixelColor(cell.right + 1, y), inverted);
  EXPECT_EQ(shot.pixelColor(cell.left + 30, cell.top - 115 - 2), inverted);
  EXPECT_EQ(shot.pixelColor(pane.layout().Cell(3).left - 1, y), background);  // cell 3 beside it

  // The wheel scrolls a row a notch.
  pane.verticalScrollBar()->setValue(0);
  // An angle of 120 is one wheel notch, and the negative sign scrolls down.
  QWheelEvent wheel(QPointF(50, 50), pane.viewport()->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -120),
                    Qt::NoButton, {}, Qt::NoScrollPhase, false);
  QApplication::sendEvent(pane.viewport(), &wheel);
  EXPECT_EQ(pane.scroll(), 115);

  // Between cells nothing is selected.
  QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, QPoint(126, 20));
  EXPECT_EQ(pane.selected(), -1);
  EXPECT_FALSE(ok->isEnabled());

  // Everything fits: no scroll bar.
  SetPaneSize(browser, 400, 400);
  EXPECT_FALSE(pane.verticalScrollBar()->isVisible());

  // Nothing is selected at this point, so the double-click has to select cell 2 itself before it
  // accepts the dialog.
  QTest::mouseDClick(pane.viewport(), Qt::LeftButton, {}, CellCentre(pane, 2));
  EXPECT_EQ(browser.result(), QDialog::Accepted);
  EXPECT_EQ(browser.chosenPath(), QDir(path).filePath("pic2.png"));
}

TEST(PictBrowser, ThumbnailsKeepTheirShapeAndFailuresShowAnEmptyCell) {
  TheApp();
  testing::TempFolder folder;
  QImage wide(90, 10, QImage::Format_RGB32);
  wide.fill(Qt::red);
  ASSERT_TRUE(wide.save(QString::fromStdString(folder.File("a_wide.png"))));
  QFile broken(QString::fromStdString(folder.File("b_broken.png")));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  // The name and the start are those of a PNG, so the file is listed and gets a cell, but there is
  // no picture to load.
  broken.write("\x89PNG\r\n\x1a\n but nothing more");
  broken.close();
  ThumbnailPane pane;
  pane.resize(400, 300);
  pane.show();
  pane.SetFolder(QString::fromStdString(folder.path()));
  ASSERT_EQ(pane.count(), 2);
  const QImage shot = pane.viewport()->grab().toImage();
  const QColor background = shot.pixelColor(5, 5);
  const draw::Rect a = pane.layout().Cell(0), b = pane.layout().Cell(1);
  const int middle = a.top + 40;
  // The 9 to 1 picture is scaled until it spans the cell's width. Its height stays about a ninth
  // of that, which leaves background near the top of the cell.
  EXPECT_EQ(shot.pixelColor(a.left + 1, middle), QColor(Qt::red));  // the width fills the cell
  EXPECT_EQ(shot.pixelColor(a.right - 2, middle), QColor(Qt::red));
  EXPECT_EQ(shot.pixelColor(a.left + 50, a.top + 3), background);  // the height is centred
  EXPECT_EQ(shot.pixelColor((b.left + b.right) / 2, middle), background);
  // Both names are written under their cells.
  for (const draw::Rect& r : {a, b}) {
    // The glyphs depend on the font, so one pixel unlike the background in the cell's last 12 rows
    // counts as text; both loops stop at the first.
    bool text = false;
    for (int x = r.left; x < r.right && !text; ++x)
      for (int y = r.bottom - 12; y < r.bottom && !text; ++y) text = shot.pixelColor(x, y) != background;
    EXPECT_TRUE(text);
  }
  pane.SetFolder(QString::fromStdString(folder.File("missing")));
  EXPECT_EQ(pane.count(), 0);
}

TEST(PictBrowser, OpenReturnsTheDoubleClickedFileAndNothingOnCancel) {
  TheApp();
  testing::TempFolder folder;
  MakePictures(folder);
  const QString path = QString::fromStdString(folder.path());
  auto browser = [] { return qobject_cast<PictBrowser*>(QApplication::activeModalWidget()); };
  // Open blocks in its own event loop, so the timer is set beforehand and fires once the dialog is
  // running.
  QTimer::singleShot(0, [&] {
    ASSERT_NE(browser(), nullptr);
    browser()->ShowFolder(path);
    QTest::mouseDClick(browser()->pane()->viewport(), Qt::LeftButton, {}, CellCentre(*browser()->pane(), 5));
  });
  const QString chosen = PictBrowser::Open(nullptr, {});
  EXPECT_EQ(chosen, QDir(path).filePath("pic5.png"));

  // It opens at a given file, which is selected; Cancel chooses nothing.
  int selected = -1;
  QString title;
  QTimer::singleShot(0, [&] {
    ASSERT_NE(browser(), nullptr);
    // The state is copied out while the dialog is still open, because the checks run only after
    // Open has returned.
    selected = browser()->pane()->selected();
    title = browser()->windowTitle();
    browser()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
  });
  // The result is empty although a file was selected when Cancel was clicked.
  EXPECT_TRUE(PictBrowser::Open(nullptr, chosen).isEmpty());
  EXPECT_EQ(selected, 5);
  EXPECT_EQ(title, path);
}

}  // namespace
}  // namespace kartello::app
