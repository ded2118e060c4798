#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTimer>
#include <functional>

#include "TestApplication.h"
#include "CLabelsView.h"
#include "KartelloApp.h"
#include "LabelDocWindow.h"
#include "MainWindow.h"
#include "labeldoc/testing/PlaceFrame.h"
#include "labeltools/CommandTable.h"
#include "labeltools/Tools.h"
#include "platform/testing/TempFolder.h"
#include "printing/testing/SampleStocks.h"
#include "undo/Undo.h"

// Each object dialog opened from its command on two selected frames: a
// field is changed, OK applies it to both, untouched mixed values stay.
namespace kartello::app {
namespace {

class ObjectDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TheApp();
    setenv("KARTELLO_DATA_DIR", data.path().c_str(), 1);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(settingsDir.path()));
    ASSERT_TRUE(app.Start());
    app.SetCurrentLabelType(kartello::testing::Avery5160());
    ASSERT_TRUE(app.CreateLabelDocument(app.currentLabelType()));
    window = qobject_cast<LabelDocWindow*>(app.mainWindow()->documentArea()->subWindowList().front()->widget());
    ASSERT_NE(window, nullptr);
    a = kartello::testing::PlaceFrame(window->document(), kRectangleFrame, 10, 10, 40, 20);
    b = kartello::testing::PlaceFrame(window->document(), kRectangleFrame, 60, 10, 50, 20);
    ASSERT_TRUE(a && b);
    window->view()->tools().pointer().selection().Select(a);
    window->view()->tools().pointer().selection().Select(b);
  }

  // Runs a command whose dialog is changed by edit and accepted; returns its title.
  QString RunDialog(int id, const std::function<void(QDialog&)>& edit) {
    QString title;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      title = d->windowTitle();
      edit(*d);
      d->accept();
    });
    EXPECT_TRUE(window->view()->commands().Execute(id)) << id;
    return title;
  }

  static void Type(QDialog& d, const char* field, const QString& text) {
    auto* e = d.findChild<QLineEdit*>(field);
    ASSERT_NE(e, nullptr) << field;
    e->setText(text);
    emit e->textEdited(text);
  }
  static void Choose(QDialog& d, const char* list, int row) {
    auto* c = d.findChild<QComboBox*>(list);
    ASSERT_NE(c, nullptr) << list;
    c->setCurrentIndex(row);
    emit c->activated(row);
  }

  kartello::testing::TempFolder data, settingsDir;
  KartelloApp app{{"kartello"}};
  LabelDocWindow* window = nullptr;
  FrameObject* a = nullptr;
  FrameObject* b = nullptr;
};

TEST_F(ObjectDialogsTest, ObjectInfoChangesOnlyTheHeightAndTakesUnits) {
  const QString title = RunDialog(labeltools::cmd::kObjectInfo, [](QDialog& d) {
    EXPECT_TRUE(d.findChild<QLineEdit*>("Width :")->text().isEmpty());  // the widths differ
    Choose(d, "Units :", 1);                                               // inches
    EXPECT_EQ(d.findChild<QLineEdit*>("Height :")->text(), QString("0.27777778"));
    Type(d, "Height :", "0.5");
    Type(d, "Box Angle :", "370");
  });
  EXPECT_EQ(title, "Object Info");
  EXPECT_EQ(a->box().height, 36);
  EXPECT_EQ(b->box().height, 36);
  EXPECT_EQ(a->box().width, 40);
  EXPECT_EQ(b->box().width, 50);
  EXPECT_FLOAT_EQ(a->box().angle, 10);
  EXPECT_EQ(a->dialogUnits & 0x0F, 2);
  EXPECT_EQ(CurrentUndoKind(window->document()), kUndoChangeFrame);
}

TEST_F(ObjectDialogsTest, FrameInfoSetsWidthColourAndOneSide) {
  RunDialog(labeltools::cmd::kFrameInfo, [](QDialog& d) {
    Type(d, "Width :", "150");  // held at 100
    Choose(d, "Color :", 3);
    for (QCheckBox* c : d.findChildren<QCheckBox*>())
      if (c->text() == "Above") c->click();
  });
  for (FrameObject* f : {a, b}) {
    EXPECT_EQ(f->box().lineWidth, 100);
    EXPECT_EQ(f->lineColor, 3);
    EXPECT_EQ(f->box().sides, 7);
    EXPECT_EQ(f->lineShade, 100);
  }
}

TEST_F(ObjectDialogsTest, FillInfoClearSetsBackground255) {
  b->fillPattern = 5;
  RunDialog(labeltools::cmd::kFillInfo, [](QDialog& d) {
    EXPECT_EQ(d.findChild<QComboBox*>("Pattern")->currentIndex(), -1);  // mixed
    Choose(d, "Background :", 0);
  });
  EXPECT_EQ(a->backgroundColor, 255);
  EXPECT_EQ(b->backgroundColor, 255);
  EXPECT_EQ(b->fillPattern, 5);
}

TEST_F(ObjectDialogsTest, TextRunaroundSetsTypeAndMarginOnEveryFrame) {
  a->runaroundMargin = 7;
  RunDialog(labeltools::cmd::kTextRunaround, [](QDialog& d) {
    EXPECT_EQ(d.findChild<QLineEdit*>("Margin between text and border :")->text(), QString("7"));
    Choose(d, "Runaround :", 0);
  });
  for (FrameObject* f : {a, b}) {
    EXPECT_EQ(f->runaroundType, 0);
    EXPECT_EQ(f->runaroundMargin, 7);
  }
}

TEST_F(ObjectDialogsTest, MixedKindsOpenGroupInformationAndLinesHaveNone) {
  FrameObject* e = kartello::testing::PlaceFrame(window->document(), kEllipseFrame, 10, 40, 20, 20);
  window->view()->tools().pointer().selection().Select(e);
  EXPECT_EQ(RunDialog(labeltools::cmd::kObjectInfo, [](QDialog& d) {
              EXPECT_EQ(d.findChild<QLineEdit*>("Width :"), nullptr);
            }),
            "Group Information");
  FrameObject* line = kartello::testing::PlaceFrame(window->document(), kLineFrame, 10, 80, 20, 0);
  window->view()->tools().pointer().selection().Clear();
  window->view()->tools().pointer().selection().Select(line);
  EXPECT_FALSE(window->view()->commands().State(labeltools::cmd::kObjectInfo).enabled);
}

}  // namespace
}  // namespace kartello::app
