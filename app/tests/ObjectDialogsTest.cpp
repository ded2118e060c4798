/*
 * Opens object dialogs in a running application, fills them in as a person would and reads the
 * frames, the undo state or the saved file afterwards. The fixture gives each test one label
 * document with two selected rectangles, a and b, equal in height and unequal in width, so that
 * both a shared and a mixed value are at hand. RunDialog and TypeOtherValue queue their edits
 * before they start the command, because the modal dialog blocks it; the edits run inside the
 * dialog's event loop and end by accepting it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSettings>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "TestApplication.h"
#include "CLabelsView.h"
#include "CapsWay.h"
#include "CreateColorDialog.h"
#include "TextCommands.h"
#include "labeldoc/DocumentFile.h"
#include "KartelloApp.h"
#include "LabelDocWindow.h"
#include "MainWindow.h"
#include "labeldoc/testing/PlaceFrame.h"
#include "labeltools/CommandTable.h"
#include "labeltools/ObjectAttributes.h"
#include "labeltools/Tools.h"
#include "objects/PictureFrame.h"
#include "platform/testing/TempFolder.h"
#include "printing/testing/SampleStocks.h"
#include "undo/Undo.h"

// Each object dialog opened from its command on two selected frames: a
// field is changed, OK applies it to both, untouched mixed values stay.
namespace kartello::app {
namespace {

class ObjectDialogsTest : public ::testing::Test {
 protected:
  // The member app is built before this runs, so the environment and the settings path are in
  // place for Start() and not for its constructor. A failed ASSERT here makes gtest skip the test
  // body, so tests may use window, a and b without checking them.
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

  // Fields are found by object name, which is the text of their label. setText() alone does not
  // emit textEdited, the signal Qt keeps for typing, so it is sent by hand; without it a dialog
  // that listens for it would take the field as untouched.
  static void Type(QDialog& d, const char* field, const QString& text) {
    auto* e = d.findChild<QLineEdit*>(field);
    ASSERT_NE(e, nullptr) << field;
    e->setText(text);
    emit e->textEdited(text);
  }
  // setCurrentIndex() does not emit activated, which Qt sends for a choice made by the user, so
  // that is sent as well.
  static void Choose(QDialog& d, const char* list, int row) {
    auto* c = d.findChild<QComboBox*>(list);
    ASSERT_NE(c, nullptr) << list;
    c->setCurrentIndex(row);
    emit c->activated(row);
  }

  void SelectOnly(const std::vector<FrameObject*>& frames) {
    labeltools::Selection& s = window->view()->tools().pointer().selection();
    s.Clear();
    for (FrameObject* f : frames) s.Select(f);
  }
  FrameObject* Place(int kind, int x, int y, int w, int h) {
    FrameObject* f = kartello::testing::PlaceFrame(window->document(), kind, x, y, w, h);
    EXPECT_NE(f, nullptr);
    return f;
  }
  // Triggers a menu entry whose "Other Value" dialog gets text typed and OK.
  QString TypeOtherValue(QAction* entry, const QString& text, QString* shown = nullptr) {
    QString label;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      auto* spin = d->findChild<QSpinBox*>("New Value:");
      if (!spin) return;
      label = d->windowTitle();
      if (shown) *shown = spin->text();
      // Written into the spin box's inner line edit, so the text goes through its parsing as well
      // as its range limits; setValue would skip the first.
      spin->findChild<QLineEdit*>()->setText(text);
      d->accept();
    });
    entry->trigger();
    return label;
  }
  QAction* MenuEntry(int id) {
    for (QAction* a : app.mainWindow()->menuBar()->findChildren<QAction*>())
      if (a->data().toInt() == id && a->isCheckable()) return a;
    return nullptr;
  }
  // The label's rectangle on the page; Place counts its x and y from the top left corner of it.
  Rect Label() { return window->document().GetBoundPG(0); }

  // Declared ahead of app, so both folders outlive it.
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
    // 20 points / 72 = 0.27777778 inch. The unit is chosen before the height is typed, so 0.5 is
    // read as inches and gives 36 points; the angle wraps round, 370 - 360 = 10.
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
  // The low four bits keep the unit chosen in the dialog; inches, row 1 of the list, is stored as
  // 2.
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
  // Makes the pattern differ from a's, so the list opens with no row chosen. OK then leaves b's
  // pattern alone, while row 0 of the background list is written to both frames as 255.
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
  // Set on a alone. The dialog opens with these values instead of blanks, and OK leaves b with the
  // margin of 7 too although it was not edited, unlike the mixed values of the other dialogs.
  a->runaroundType = 1;
  a->runaroundMargin = 7;
  RunDialog(labeltools::cmd::kTextRunaround, [](QDialog& d) {
    EXPECT_EQ(d.findChild<QSpinBox*>("Margin between text and border :")->value(), 7);
    EXPECT_TRUE(d.findChild<QToolButton*>("Rectangular Boundary of Object")->isChecked());
    d.findChild<QToolButton*>("None")->click();
  });
  for (FrameObject* f : {a, b}) {
    EXPECT_EQ(f->runaroundType, 0);
    EXPECT_EQ(f->runaroundMargin, 7);
  }
}

TEST_F(ObjectDialogsTest, MixedKindsOpenGroupInformationLinesAndPicturesTheirOwn) {
  // A third frame of another kind joins the two rectangles, so the dialog has no Width field to
  // offer.
  FrameObject* e = kartello::testing::PlaceFrame(window->document(), kEllipseFrame, 10, 40, 20, 20);
  window->view()->tools().pointer().selection().Select(e);
  EXPECT_EQ(RunDialog(labeltools::cmd::kObjectInfo, [](QDialog& d) {
              EXPECT_EQ(d.findChild<QLineEdit*>("Width :"), nullptr);
            }),
            "Group Information");
  SelectOnly({Place(kLineFrame, 10, 80, 20, 0)});
  EXPECT_TRUE(window->view()->commands().State(labeltools::cmd::kObjectInfo).enabled);
  EXPECT_EQ(RunDialog(labeltools::cmd::kObjectInfo, [](QDialog&) {}), "Line Information");
  SelectOnly({Place(kFieldPictureFrame, 10, 80, 20, 20)});
  EXPECT_EQ(RunDialog(labeltools::cmd::kObjectInfo, [](QDialog&) {}), "Picture Information");
}

TEST_F(ObjectDialogsTest, PictureInformationScalesTurnsAndMovesThePicture) {
  auto* p = static_cast<PictureFrame*>(Place(kPictureFrame, 10, 40, 100, 50));
  auto* q = static_cast<PictureFrame*>(Place(kPictureFrame, 120, 40, 80, 50));
  PictureRecord r = q->picture();
  // Gives the two pictures different vertical scales, so the field opens blank and each must keep
  // its own.
  r.scaleY = 50;
  q->SetPicture(r);
  SelectOnly({p, q});
  const QString title = RunDialog(labeltools::cmd::kObjectInfo, [](QDialog& d) {
    auto* offset = d.findChild<QLineEdit*>("Offset Across :");
    ASSERT_NE(offset, nullptr);
    EXPECT_FALSE(offset->isEnabled());  // "Scale With Box" is set
    EXPECT_TRUE(d.findChild<QLineEdit*>("Scale Down :")->text().isEmpty());  // 100 and 50
    // The offset is open for typing only without Scale With Box, so that is switched off before a
    // value is entered.
    for (QCheckBox* c : d.findChildren<QCheckBox*>())
      if (c->text() == "Scale With Box") c->click();
    EXPECT_TRUE(offset->isEnabled());
    Type(d, "Scale Across :", "1500");  // held at 1000
    Type(d, "Picture Angle :", "-45");
    Choose(d, "Units :", 1);  // inches
    Type(d, "Offset Across :", "0.5");
    Type(d, "Width :", "2");
  });
  EXPECT_EQ(title, "Picture Information");
  for (PictureFrame* f : {p, q}) {
    EXPECT_EQ(f->picture().scaleWithBox, 0);
    EXPECT_FLOAT_EQ(f->picture().scaleX, 1000);
    EXPECT_EQ(f->picture().angle, -45);
    // 0.5 inch × 72 = 36 points; the width of 2 inches becomes 144 likewise.
    EXPECT_EQ(f->picture().offsetX, 36);
    EXPECT_EQ(f->box().width, 144);
    EXPECT_EQ(f->dialogUnits & 0x0F, 2);
  }
  EXPECT_FLOAT_EQ(p->picture().scaleY, 100);  // untouched mixed values stay
  EXPECT_FLOAT_EQ(q->picture().scaleY, 50);
  EXPECT_EQ(CurrentUndoKind(window->document()), kUndoChangeFrame);
  // A single step holds the box and the picture values of both frames.
  ASSERT_EQ(Undo(window->document()), 0);
  EXPECT_EQ(p->box().width, 100);
  EXPECT_EQ(q->box().width, 80);
  EXPECT_FLOAT_EQ(q->picture().scaleX, 100);
  EXPECT_EQ(q->picture().angle, 0);
  EXPECT_EQ(q->picture().scaleWithBox, 1);
}

TEST_F(ObjectDialogsTest, LineInformationSetsStrokeAndFillCapsAndMovesSeveralLines) {
  FrameObject* l1 = Place(kLineFrame, 10, 40, 50, 0);
  FrameObject* l2 = Place(kLineFrame, 10, 60, 0, 30);
  SelectOnly({l1, l2});
  RunDialog(labeltools::cmd::kObjectInfo, [](QDialog& d) {
    EXPECT_FALSE(d.findChild<QLineEdit*>("Right End Point Across :")->isEnabled());
    EXPECT_EQ(d.findChild<QLineEdit*>("Left End Point Across :")->text(), "10");
    Choose(d, "Color :", 3);
    Type(d, "Shade :", "30%");
    Type(d, "Width :", "20");
    Choose(d, "Pattern", 5);
    auto* caps = d.findChild<CapsWay*>();
    ASSERT_NE(caps, nullptr);
    caps->Choose(false, 2);  // an arrow at the right end
    // The first line's left end is 40 down, so typing 30 means a shift of -10, which each line
    // gets from its own place: 40 to 30 and 60 to 50.
    Type(d, "Left End Point Down :", "30");
  });
  for (FrameObject* f : {l1, l2}) {
    EXPECT_EQ(f->lineColor, 3);
    EXPECT_EQ(f->fillColor, 3);
    EXPECT_EQ(f->lineShade, 30);
    EXPECT_EQ(f->fillShade, 30);
    EXPECT_EQ(f->linePattern, 5);
    EXPECT_EQ(f->fillPattern, 5);
    EXPECT_EQ(f->box().lineWidth, 20);
    // A line keeps its end caps in sides: the right end in the low four bits, the left in the high
    // four.
    EXPECT_EQ(f->box().sides & 0x0F, 2);
    EXPECT_EQ(f->box().sides >> 4, 15);  // the left end keeps its own
  }
  // The left end point moved both lines by 10 points up.
  EXPECT_EQ(l1->box().y, Label().top + 30);
  EXPECT_EQ(l2->box().y, Label().top + 50);
  EXPECT_EQ(l2->box().height, 30);
  ASSERT_EQ(Undo(window->document()), 0);
  EXPECT_EQ(l1->lineColor, 15);
  EXPECT_EQ(l2->box().y, Label().top + 60);
}

TEST_F(ObjectDialogsTest, LineInformationSetsBothEndsOfOneLine) {
  FrameObject* line = Place(kLineFrame, 10, 40, 50, 0);
  SelectOnly({line});
  line->SetBox([&] {
    FrameBox b = line->box();
    b.lineWidth = 7;  // not one of the listed widths
    return b;
  }());
  RunDialog(labeltools::cmd::kObjectInfo, [](QDialog& d) {
    EXPECT_EQ(d.findChild<QLineEdit*>("Width :")->text(), "7");
    auto* right = d.findChild<QLineEdit*>("Right End Point Across :");
    ASSERT_TRUE(right->isEnabled());
    EXPECT_EQ(right->text(), "60");  // from the label's corner
    // The end lies at 10 + 50 = 60 points; a pica is 12 points, so the text turns to 5 when the
    // unit changes, and the 1 typed below means 12 points.
    Choose(d, "Units :", 3);  // picas
    EXPECT_EQ(right->text(), "5");
    Type(d, "Right End Point Down :", "1");
    Type(d, "Left End Point Across :", "0");
  });
  EXPECT_EQ(line->box().x, Label().left);
  EXPECT_EQ(line->box().y, Label().top + 40);
  EXPECT_EQ(line->box().x + line->box().width, Label().left + 60);
  // The left end stays 40 down and the right end goes to 12, so the height is 12 - 40 = -28: a
  // line that rises has a negative height.
  EXPECT_EQ(line->box().y + line->box().height, Label().top + 12);
  EXPECT_GT(line->box().angle, 0);  // rising to the right
}

TEST_F(ObjectDialogsTest, OtherValueStartsWithTheCurrentValueAndHoldsItsRange) {
  // "Other Width..." on two frames of one width; typed the same in any locale.
  QLocale::setDefault(QLocale(QLocale::German));
  QString shown;
  EXPECT_EQ(TypeOtherValue(MenuEntry(labeltools::kOtherWidthId), "4.4", &shown), "Other Width");
  EXPECT_EQ(shown, "2");
  // In German a dot groups digits, so 4.4 could be taken for 44; it comes out as the whole number
  // 4.
  EXPECT_EQ(a->box().lineWidth, 4);
  EXPECT_EQ(b->box().lineWidth, 4);
  b->lineShade = 40;  // mixed shades start at 0
  EXPECT_EQ(TypeOtherValue(MenuEntry(labeltools::kOtherLineShadeId), "250", &shown), "Other Shade");
  EXPECT_EQ(shown, "0");
  EXPECT_EQ(a->lineShade, 100);
  EXPECT_EQ(b->lineShade, 100);
  QLocale::setDefault(QLocale::c());

  // The text "Size" entry on a counter frame: 6 to 400.
  FrameObject* counter = Place(kCounterFrame, 10, 60, 80, 20);
  counter->fontSize = 12;
  SelectOnly({counter});
  app.mainWindow()->UpdateCommands();
  // The entry is looked up after the menus have had their aboutToShow, since the selection has
  // changed.
  for (QMenu* m : app.mainWindow()->menuBar()->findChildren<QMenu*>()) emit m->aboutToShow();
  EXPECT_EQ(TypeOtherValue(MenuEntry(textcmd::kSizeOther), "3", &shown), "Other Size");
  EXPECT_EQ(shown, "12");
  EXPECT_EQ(counter->fontSize, 6);
}

TEST_F(ObjectDialogsTest, CreateColorReplacesTheTableAndTheFileKeepsIt) {
  // Leaves something to undo, so that CanUndo being false after the dialog shows that OK emptied
  // the history.
  window->view()->tools().MakeUndoRecord(window->view()->tools().pointer(), kUndoMoveFrame, {a});
  EXPECT_TRUE(window->view()->commands().State(labeltools::cmd::kCreateColor).enabled);
  const QString title = RunDialog(labeltools::cmd::kCreateColor, [](QDialog& d) {
    auto* c = qobject_cast<CreateColorDialog*>(&d);
    ASSERT_NE(c, nullptr);
    c->Select(2);
    c->SetColor(QColor(0x12, 0x34, 0x56));
    auto* name = d.findChild<QLineEdit*>("Color Name :");
    name->setText(QString::fromUtf8("Meer\u00e9 \u4e00"));  // the second has no Windows-1252 form
    emit name->textEdited(name->text());
    c->Select(5);
    c->SetColor(Qt::red);
    // Reset acts on the pane selected last, 5, so the colour and name given to pane 2 stay.
    for (QPushButton* b : d.findChildren<QPushButton*>())
      if (b->text() == "Reset Color") b->click();  // pane 5 back to its default
  });
  EXPECT_EQ(title, "Create Color");
  const render::ColorTable& colors = window->document().colors();
  // Red sits in the low byte and blue in the high one: 0x12, 0x34, 0x56 becomes 0x563412.
  EXPECT_EQ(colors.At(2).value, 0x563412u);
  // Names are stored in Windows-1252, where the accented e is byte 0xE9; a character it lacks
  // becomes a question mark.
  EXPECT_EQ(colors.At(2).name, "Meer\xe9 ?");
  EXPECT_EQ(colors.At(5).value, render::ColorTable::Default(5).value);
  EXPECT_FALSE(CanUndo(window->document()));
  EXPECT_TRUE(window->document().modified());
  // The Text "Color" entries name the document's table when the menu opens.
  for (QMenu* m : app.mainWindow()->menuBar()->findChildren<QMenu*>()) emit m->aboutToShow();
  ASSERT_NE(MenuEntry(textcmd::kColorFirst + 2), nullptr);
  EXPECT_EQ(MenuEntry(textcmd::kColorFirst + 2)->text(), QString::fromUtf8("Meer\u00e9 ?"));

  const std::string path = data.File("colors.lbl");
  ASSERT_TRUE(SaveDocument(window->document(), path));
  // The window's document holds its file: the copy is opened.
  std::filesystem::copy_file(path, data.File("copy.lbl"));
  CLabelsDoc reopened;
  // A fresh document has none of the dialog's changes, so the values checked next come from the
  // file.
  ASSERT_TRUE(OpenDocument(reopened, data.File("copy.lbl")));
  EXPECT_EQ(reopened.colors().At(2).value, 0x563412u);
  EXPECT_EQ(reopened.colors().At(2).name, "Meer\xe9 ?");
}

}  // namespace
}  // namespace kartello::app
