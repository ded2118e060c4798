// "Character Info", "Paragraph Info" and "Tabs" as a person fills them in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "CharacterInfoDialog.h"
#include "ParagraphDialogs.h"
#include "printing/LabelType.h"

namespace kartello::text {
namespace {

struct App {
  int argc = 1;
  char name[14] = "text_qt_tests";
  char* argv[1] = {name};
  QApplication app{argc, argv};
};

void TypeInto(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Tab);
}

TEST(TextDialogs, CharacterInfoKeepsItsBoxesApartAndReportsOnlyChanges) {
  App app;
  CurrentAttributes c;
  c.size = kMixedValue;  // mixed sizes: the size field is empty
  c.face = kFaceItalic;
  const CharInfo start = CharInfoOf(c, 1);
  std::vector<InstalledFont> fonts = {{"Alpha", 34, kFontTrueType, 0}, {"Beta", 34, kFontTrueType, 0}};
  CharacterInfoDialog d(start, fonts, {"White", "Red"}, {}, true);
  EXPECT_EQ(d.windowTitle(), "Character Info");
  EXPECT_EQ(d.sizeBox()->currentText(), "");
  EXPECT_EQ(d.fontBox()->currentText(), "Beta");
  EXPECT_TRUE(d.styleBox(kBoxItalic)->isChecked());
  // Superscript, then Subscript: only one stays; Plain clears the rest.
  d.styleBox(kBoxSuperscript)->click();
  d.styleBox(kBoxSubscript)->click();
  EXPECT_FALSE(d.styleBox(kBoxSuperscript)->isChecked());
  EXPECT_TRUE(d.styleBox(kBoxSubscript)->isChecked());
  d.styleBox(kBoxPlain)->click();
  EXPECT_FALSE(d.styleBox(kBoxItalic)->isChecked());
  EXPECT_FALSE(d.styleBox(kBoxSubscript)->isChecked());
  d.styleBox(kBoxBold)->click();
  EXPECT_FALSE(d.styleBox(kBoxPlain)->isChecked());
  // A size typed with a decimal comma, beyond the range: held at 400.
  TypeInto(d.sizeBox()->lineEdit(), "512,5");
  CharAttributes values;
  bool font = false;
  const std::uint16_t mask = CharInfoChanges(start, d.result(), 85, &values, &font);
  // Subscript went on and off again: the vertical position is not touched.
  EXPECT_EQ(mask, kRunSize | kRunStyle);
  EXPECT_EQ(values.Get(kRunSize), 400);
  EXPECT_EQ(values.Get(kRunStyle), kFaceBold);
  EXPECT_FALSE(font);
  // Choosing a font refills the sizes and keeps the typed one.
  d.fontBox()->setCurrentIndex(0);
  emit d.fontBox()->activated(0);
  EXPECT_EQ(d.sizeBox()->count(), 16);
  EXPECT_EQ(d.sizeBox()->currentText(), "512,5");
  // For frames, the text-only boxes are off.
  CharacterInfoDialog frames(start, fonts, {"White"}, {}, false);
  EXPECT_FALSE(frames.styleBox(kBoxSmallCaps)->isEnabled());
  EXPECT_TRUE(frames.styleBox(kBoxBold)->isEnabled());
}

TEST(TextDialogs, ParagraphInfoShowsUnitsAndStoresWholePoints) {
  App app;
  ParagraphFormat f;
  f.leftIndent = 36;
  f.spaceAfter = 6;
  f.alignment = kAlignJustifyButLast;
  ParagraphInfoDialog d(f, kUnitInches);
  EXPECT_EQ(d.windowTitle(), "Paragraph Info");
  EXPECT_EQ(d.field(ParagraphInfoDialog::kLeftIndent)->text(), "0.5");
  EXPECT_EQ(d.alignmentBox()->currentText(), "Justified");
  EXPECT_EQ(d.unitBox()->currentText(), "Inches");
  // Points are kept across a change of unit.
  d.unitBox()->setCurrentIndex(kUnitPoints);
  emit d.unitBox()->activated(kUnitPoints);
  EXPECT_EQ(d.field(ParagraphInfoDialog::kLeftIndent)->text(), "36");
  TypeInto(d.field(ParagraphInfoDialog::kRightIndent)->findChild<QLineEdit*>(), "12,4");
  TypeInto(d.field(ParagraphInfoDialog::kLeading)->findChild<QLineEdit*>(), "2000");
  const ParagraphFormat out = d.format();
  EXPECT_EQ(out.leftIndent, 36);
  EXPECT_EQ(out.rightIndent, 12);
  EXPECT_EQ(out.leading, 1000) << "held at 1000 units";
  EXPECT_EQ(out.spaceAfter, 6);
  EXPECT_EQ(out.alignment, kAlignJustifyButLast) << "Justified left as it was";
}

TEST(TextDialogs, TabsAddsDeletesAndClearsStops) {
  App app;
  TabBlock tabs;
  tabs.stops[0] = TabStop{72, ' ', 0};
  ParagraphFormat f;
  TabsDialog d(tabs, f, 200, kUnitInches);
  EXPECT_EQ(d.windowTitle(), "Tabs");
  d.alignmentBox()->setCurrentIndex(kTabChoiceRight);
  d.positionBox()->setValue(0.5);
  d.button("Add")->click();
  ASSERT_EQ(d.ruler().stops().size(), 2u);
  EXPECT_EQ(d.ruler().stops()[0].position, 36);
  EXPECT_EQ(d.ruler().stops()[0].kind, 1);
  d.positionBox()->setValue(1);
  d.button("Delete")->click();
  ASSERT_EQ(d.ruler().stops().size(), 1u);
  EXPECT_EQ(d.ruler().Block().stops[0].position, 36);
  d.button("Clear All")->click();
  EXPECT_TRUE(d.ruler().stops().empty());
  EXPECT_FALSE(d.ruler().markersMoved());
}

}  // namespace
}  // namespace kartello::text
