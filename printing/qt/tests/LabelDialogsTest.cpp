/*
 * Drives the label sheet preview and the "Select a Label" and "Label Type" dialogs through their
 * widgets, and checks what they draw, which record they hold and what reaches the catalogue file.
 * A typical dialog test writes a catalogue of Stock records into the fixture's temporary folder,
 * opens a dialog on that path and then clicks, chooses or types. Results are read back from the
 * widgets, from the dialog's catalogue or from the bytes on disk. Answers to message boxes must be
 * set before the step that raises the question, and "New.." and "Edit..." get a runner function in
 * place of a second dialog.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/LittleEndian.h"
#include "platform/testing/FixedPaths.h"
#include "platform/testing/RecordingMessages.h"
#include "platform/testing/TempFolder.h"
#include "printing/CDBLabel.h"
#include "printing/testing/CatalogueBytes.h"
#include "printing/testing/SampleStocks.h"
#include "printing/qt/LabelSheetPreview.h"
#include "printing/qt/LabelTypeDialog.h"
#include "printing/qt/SelectLabelDialog.h"

// Font lookups keep fontconfig's caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace kartello::qt {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Starts from the Avery 5160 sample, so the numbers expected below share one geometry: columns
// 2.75 inches apart from 0.1875, rows 1 inch apart from 0.5, labels 2.625 by 1 inch.
LabelType Stock(const std::string& name, int category, double corner = 0) {
  LabelType t = testing::Avery5160(name.c_str());
  t.category = category;
  t.corner = corner;
  return t;
}

using testing::CatalogueBytes;

// The stream is a temporary, so it is flushed and closed at the end of the statement and a dialog
// opened on the next line sees the whole file.
void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// Binary mode matters because the results are compared byte for byte and by size; a file that
// can't be opened reads as empty.
Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// As a user picks an entry: the selection moves, then the choice is announced.
void Choose(QComboBox* combo, int index) {
  // Qt emits activated only for a user's choice, not for setCurrentIndex, so a dialog listening to
  // that signal would miss the change without the explicit emit.
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

// Returns the texts in display order, so one comparison checks the content, the order and the
// number of rows.
std::vector<std::string> Rows(const QListWidget* list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list->count(); ++i) rows.push_back(list->item(i)->text().toStdString());
  return rows;
}

// Gives each test its own folder, catalogue path and message recorder, while the application
// object is shared by the whole process.
class DialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // QApplication keeps references to argc and argv for as long as it lives, so they have to be
    // static rather than locals of this function.
    static int argc = 1;
    static char name[] = "printing_qt_tests";
    static char* argv[] = {name, nullptr};
    // Qt allows one application object per process. It is created on first need and left alive,
    // because widgets can't exist without it.
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  testing::TempFolder folder;
  // Initialised from folder, so it has to stay declared after it.
  std::string path = folder.File("ZovLabels.dat");
  // Questions raised by the dialogs are answered from its answers and kept in shown, so no test
  // waits for a person at a message box.
  testing::RecordingMessages messages;
};

// ---- sheet preview ----

TEST_F(DialogTest, PreviewDrawsPaperBandAndLabelsToScale) {
  LabelSheetPreview preview;
  // The paper is 612 by 792 points, which takes 306 by 396 pixels at this scale; the extra 30
  // leave a margin of 15 pixels on each side, hence the page at (15, 15).
  preview.resize(306 + 30, 396 + 30);  // exactly 2 points per pixel
  preview.setLabelType(Stock("Avery 5160", 1));
  ASSERT_DOUBLE_EQ(preview.scale(), 2.0);
  QRect page = preview.paperRect();
  EXPECT_EQ(page, QRect(15, 15, 306, 396));
  // Column 2, row 9 starts at 5.6875 and 9.5 inches: 409 and 684 points.
  EXPECT_EQ(preview.labelRect(2, 9), QRect(15 + 204, 15 + 342, 94, 36));
  // Columns count from 0, so 3 is one past the last of the three and has no rectangle.
  EXPECT_EQ(preview.labelRect(3, 0), QRect());

  // grab() renders the widget without showing it, which lets the colours be checked pixel by
  // pixel.
  QImage image = preview.grab().toImage();
  auto at = [&](int x, int y) { return image.pixelColor(x, y); };
  // Five pixels are 10 points, short of the first label's left edge at 13.5 points, so no label
  // covers this spot.
  EXPECT_EQ(at(page.left() + 5, page.top() + 5), QColor(192, 192, 192));    // unprintable band
  // The point is 152 pixels right and 194 down on the paper, about 4.2 and 5.4 inches, which falls
  // inside column 1 (2.94 to 5.56) and row 4 (4.5 to 5.5).
  EXPECT_EQ(at(page.center().x(), page.center().y() - 3), QColor(Qt::white)); // printable, between rows? inside a label
  EXPECT_EQ(at(page.left(), page.center().y()), QColor(Qt::black));          // paper frame
  EXPECT_EQ(at(page.right() + 2, page.center().y()), QColor(Qt::black));     // shadow
  QRect label = preview.labelRect(1, 4);
  EXPECT_EQ(at(label.left(), label.center().y()), QColor(0, 255, 0));
  EXPECT_EQ(at(label.center().x(), label.top()), QColor(0, 255, 0));
}

// The grid asked for may be larger than the sheet: columns and rows count as drawn while their
// left or top edge is still on the paper, even if the label itself runs over the edge.
TEST_F(DialogTest, PreviewStopsAtThePaperAndDrawsNothingForAnEmptyGrid) {
  LabelSheetPreview preview;
  preview.resize(336, 426);
  LabelType wide = Stock("wide", 1);
  wide.width = 4;
  wide.across = 5;  // lefts at 0.19, 4.31, 8.44 (608 pt, still on the paper), 12.56 inches
  wide.down = 100;
  preview.setLabelType(wide);
  EXPECT_EQ(preview.drawnColumns(), 3);
  EXPECT_EQ(preview.drawnRows(), 11);  // tops 0.5 .. 10.5 inches; 11.5 is off the paper
  // A label without width can't form a grid, so the preview reports no columns and no rectangles
  // instead of repeating the same position.
  wide.width = 0;
  preview.setLabelType(wide);
  EXPECT_EQ(preview.drawnColumns(), 0);
  EXPECT_EQ(preview.labelRect(0, 0), QRect());
}

// Start positions count from 1 and 0 means that none is set, while labelRect counts from 0. A
// click on labelRect(1, 2) is therefore reported as column 2, row 3.
TEST_F(DialogTest, PreviewStartPositionShadesUsedLabelsAndFollowsClicks) {
  LabelSheetPreview preview;
  preview.resize(336, 426);
  preview.setLabelType(Stock("s", 1));
  QSignalSpy moved(&preview, &LabelSheetPreview::startPositionChanged);

  // Without a start position a click changes nothing.
  QTest::mouseClick(&preview, Qt::LeftButton, {}, preview.labelRect(1, 2).center());
  EXPECT_EQ(moved.count(), 0);
  EXPECT_EQ(preview.startColumn(), 0);

  // Setting a start position is what makes the preview react to clicks; the same click was ignored
  // a moment ago.
  preview.setStartPosition(1, 1);
  QTest::mouseClick(&preview, Qt::LeftButton, {}, preview.labelRect(1, 2).center());
  ASSERT_EQ(moved.count(), 1);
  EXPECT_EQ(moved[0][0].toInt(), 2);
  EXPECT_EQ(moved[0][1].toInt(), 3);
  EXPECT_EQ(preview.startColumn(), 2);
  EXPECT_EQ(preview.startRow(), 3);

  QImage image = preview.grab().toImage();
  // Samples label centres, away from the green outlines, so the colour read is the fill alone.
  auto centre = [&](int c, int r) { return image.pixelColor(preview.labelRect(c, r).center()); };
  // Labels are used up row by row: (2, 1) lies in an earlier row and (0, 2) earlier in the start's
  // own row, so both are grey, while (0, 3) comes after the start although its column is smaller.
  EXPECT_EQ(centre(2, 1), QColor(192, 192, 192));  // before the start: used
  EXPECT_EQ(centre(0, 2), QColor(192, 192, 192));
  EXPECT_EQ(centre(1, 2), QColor(Qt::white));      // the start itself
  EXPECT_EQ(centre(0, 3), QColor(Qt::white));

  // A click between labels leaves the start where it is.
  QTest::mouseClick(&preview, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(moved.count(), 1);
}

// A rounded outline leaves the corner pixel of the rectangle bare but still touches the middle of
// the top edge, so the two samples tell a rounded label from a square one.
TEST_F(DialogTest, PreviewRoundedLabelsAreFilledWhite) {
  LabelSheetPreview preview;
  preview.resize(336, 426);
  preview.setLabelType(Stock("r", 1, 0.25));
  QImage image = preview.grab().toImage();
  QRect label = preview.labelRect(0, 0);
  EXPECT_EQ(image.pixelColor(label.center()), QColor(Qt::white));
  EXPECT_NE(image.pixelColor(label.topLeft()), QColor(0, 255, 0));  // the corner is cut
  EXPECT_EQ(image.pixelColor(label.center().x(), label.top()), QColor(0, 255, 0));
}

// ---- "Select a Label" ----

TEST_F(DialogTest, OpeningPreselectsAvery5160ByPrefixOrTheFirstEntry) {
  // In the first case rows 1 and 2 both begin with "Avery 5160" and the earlier one wins over the
  // exact name. In the second, "Avery 516" is shorter than the prefix and doesn't match, so row 0
  // is taken.
  struct Case {
    std::vector<LabelType> types;
    int row;
  } cases[] = {
      {{Stock("Other", 1), Stock("Avery 5160 Address Labels", 1), Stock("Avery 5160", 1)}, 1},
      {{Stock("Other", 1), Stock("Avery 516", 2)}, 0},
  };
  for (const auto& c : cases) {
    WriteFile(path, CatalogueBytes(c.types));
    SelectLabelDialog dialog(path);
    ASSERT_TRUE(dialog.usable());
    // Eight categories plus "All Labels" at index 0, which makes the combo index equal to the
    // category id: index 6 is category 6.
    EXPECT_EQ(dialog.categoriesCombo()->count(), 9);
    EXPECT_EQ(dialog.categoriesCombo()->currentText(), "All Labels");
    EXPECT_EQ(dialog.categoriesCombo()->itemText(6), "Business Cards");
    EXPECT_EQ(dialog.labelList()->currentRow(), c.row);
    ASSERT_TRUE(dialog.preview()->labelType());
    EXPECT_EQ(*dialog.preview()->labelType(), c.types[static_cast<std::size_t>(c.row)]);
    EXPECT_TRUE(dialog.button("OK")->isEnabled());
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DialogTest, AMissingCatalogueIsCreatedOnlyWhenTheUserAgrees) {
  // An answer of 0 declines the question and 1 agrees to it, here and in the tests below.
  messages.answers = {0};
  {
    SelectLabelDialog dialog(path);
    EXPECT_FALSE(dialog.usable());
  }
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_EQ(messages.Texts()[0], "File not Found " + path + ". Create it? ");
  EXPECT_FALSE(std::filesystem::exists(path));

  messages.answers = {1};
  SelectLabelDialog dialog(path);
  EXPECT_TRUE(dialog.usable());
  EXPECT_TRUE(std::filesystem::exists(path));
  // A newly created catalogue has no records, so the buttons that need a selected label are off
  // while "New.." stays available to add the first one.
  EXPECT_EQ(dialog.labelList()->count(), 0);
  EXPECT_FALSE(dialog.button("OK")->isEnabled());
  EXPECT_FALSE(dialog.button("Edit...")->isEnabled());
  EXPECT_TRUE(dialog.button("New..")->isEnabled());
  EXPECT_FALSE(dialog.preview()->labelType());
}

TEST_F(DialogTest, ADamagedRecordIsReportedOnceAndTheGoodOnesStayUsable) {
  Bytes file = CatalogueBytes({Stock("A", 1), Stock("B", 1)});
  // Skips the 8-byte header and the first 208-byte record, then reaches byte 188 of the second. An
  // across of 0 is outside 1 to 100, so Load sets that record aside.
  le::PutI32(file.data() + 8 + 208 + 188, 0);  // across 0 in the second record
  WriteFile(path, file);
  {
    messages.answers = {0};  // keep the damaged catalogue
    SelectLabelDialog dialog(path);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_NE(messages.Texts()[0].find("label type 2 of 2"), std::string::npos) << messages.Texts()[0];
    EXPECT_EQ(Rows(dialog.labelList()), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(dialog.button("OK")->isEnabled());
  }
  EXPECT_EQ(ReadFile(path), file);  // cancelled: nothing written

  // Yes to the offer: the shipped catalogue takes its place, the damaged file is kept.
  testing::TempFolder program;
  WriteFile(program.File("ZovLabels.dat"), CatalogueBytes({Stock("Shipped", 1)}));
  // Points the program data folder at the temporary one, which is where RestoreShippedCatalogue
  // looks for the shipped file.
  testing::FixedPaths paths(program.path(), folder.path());
  messages.answers = {1};
  SelectLabelDialog dialog(path);
  // The recorder keeps its texts across both dialogs: one report from the first opening and one
  // from this one.
  EXPECT_EQ(messages.Texts().size(), 2u);
  EXPECT_EQ(Rows(dialog.labelList()), (std::vector<std::string>{"Shipped"}));
  EXPECT_EQ(ReadFile(path + ".damaged"), file);
}

TEST_F(DialogTest, CategoriesDeleteAndOkSaveTheCatalogue) {
  WriteFile(path, CatalogueBytes({Stock("a1", 1), Stock("b1", 2), Stock("a2", 1), Stock("b2", 2)}));
  SelectLabelDialog dialog(path);
  QComboBox* combo = dialog.categoriesCombo();
  Choose(combo, 2);
  // The rows shown are positions within the category, not in the file: "b2" is row 1 here but the
  // fourth record, so Delete has to translate the row before it erases.
  EXPECT_EQ(Rows(dialog.labelList()), (std::vector<std::string>{"b1", "b2"}));
  EXPECT_EQ(dialog.labelList()->currentRow(), 0);

  // Cancelled confirmation: nothing happens.
  dialog.labelList()->setCurrentRow(1);
  messages.answers = {0};
  QTest::mouseClick(dialog.button("Delete"), Qt::LeftButton);
  EXPECT_EQ(dialog.labelList()->count(), 2);
  EXPECT_EQ(messages.Texts().back(), "Do You really want delete this Label Type?");

  // Deleting the last entry selects the new last one.
  messages.answers = {1};
  QTest::mouseClick(dialog.button("Delete"), Qt::LeftButton);
  EXPECT_EQ(Rows(dialog.labelList()), (std::vector<std::string>{"b1"}));
  EXPECT_EQ(dialog.labelList()->currentRow(), 0);
  messages.answers = {1};
  QTest::mouseClick(dialog.button("Delete"), Qt::LeftButton);
  EXPECT_EQ(dialog.labelList()->count(), 0);
  for (const char* b : {"OK", "Sort", "Delete", "Edit..."}) EXPECT_FALSE(dialog.button(b)->isEnabled()) << b;

  // With both category 2 records gone, "All Labels" holds a1 and a2, so row 1 is a2.
  Choose(combo, 0);
  dialog.labelList()->setCurrentRow(1);
  QTest::mouseClick(dialog.button("OK"), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.chosen().Name(), "a2");
  EXPECT_EQ(dialog.catalogue().Modified(), false);
  // Four records took 840 bytes and the two left take 424, so a save that wrote over the old file
  // without shortening it would fail here.
  EXPECT_EQ(ReadFile(path).size(), 8u + 2 * 208);  // truncated, not padded
}

// Delete changes the catalogue in memory alone; the file is written on OK, so after Cancel it must
// match byte for byte.
TEST_F(DialogTest, CancelLosesEveryChange) {
  Bytes file = CatalogueBytes({Stock("a1", 1), Stock("a2", 1)});
  WriteFile(path, file);
  {
    SelectLabelDialog dialog(path);
    messages.answers = {1};
    QTest::mouseClick(dialog.button("Delete"), Qt::LeftButton);
    QTest::mouseClick(dialog.button("Cancel"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  EXPECT_EQ(ReadFile(path), file);
}

// Scripts for the "Label Type" dialog run from "New.." and "Edit...".
bool NameItZebraInCategory3(LabelTypeDialog& d) {
  // This dialog's category combo has no "All Labels" entry, so index 2 stands for category 3,
  // which is index 3 in the selection dialog.
  d.nameEdit()->setText("zebra");
  Choose(d.categoryCombo(), 2);
  d.accept();
  return true;
}
bool TakeTheDefaults(LabelTypeDialog& d) {
  d.accept();
  return true;
}

TEST_F(DialogTest, NewAppendsAndEditFollowsTheRecordToItsCategory) {
  WriteFile(path, CatalogueBytes({Stock("b", 1), Stock("a", 2)}));
  SelectLabelDialog dialog(path);
  // The runner is called with the dialog that the button would otherwise show, so the test goes on
  // without a modal loop.
  dialog.setEditRunner(TakeTheDefaults);
  QTest::mouseClick(dialog.button("New.."), Qt::LeftButton);
  EXPECT_EQ(Rows(dialog.labelList()), (std::vector<std::string>{"b", "a", "New Name"}));
  EXPECT_EQ(dialog.labelList()->currentRow(), 2);
  // Category 0 means all records, so position 2 is the third and last one; the lines below pin the
  // values a new label type starts with.
  const LabelType* made = dialog.catalogue().Get(2, 0);
  EXPECT_DOUBLE_EQ(made->width, 1.44);
  EXPECT_DOUBLE_EQ(made->vertical, 0.18);
  EXPECT_EQ(made->across, 1);
  EXPECT_EQ(made->units, kUnitInches);
  EXPECT_EQ(made->category, 1);

  // Editing under "All Labels" switches to the record's category.
  dialog.labelList()->setCurrentRow(0);
  dialog.setEditRunner(NameItZebraInCategory3);
  QTest::mouseClick(dialog.button("Edit..."), Qt::LeftButton);
  EXPECT_EQ(dialog.categoriesCombo()->currentIndex(), 3);
  EXPECT_EQ(Rows(dialog.labelList()), (std::vector<std::string>{"zebra"}));
  // Editing replaces the record in place: it is still first in the whole catalogue although its
  // category has changed.
  EXPECT_EQ(dialog.catalogue().Get(0, 0)->Name(), "zebra");

  // Sort keeps the selected type selected at its new place.
  Choose(dialog.categoriesCombo(), 0);
  dialog.labelList()->setCurrentRow(1);  // "a"
  QTest::mouseClick(dialog.button("Sort"), Qt::LeftButton);
  // Names sort by byte value, so the capital N of "New Name" comes before the lower-case "a".
  EXPECT_EQ(Rows(dialog.labelList()), (std::vector<std::string>{"New Name", "a", "zebra"}));
  EXPECT_EQ(dialog.labelList()->currentItem()->text(), "a");
}

// ---- "Label Type" ----

TEST_F(DialogTest, LabelTypeShowsLengthsInTheChosenUnitWithoutLoss) {
  LabelTypeDialog dialog(Stock("Avery 5160", 1), LabelTypeDialog::Mode::kCatalogue);
  LengthSpinBox* width = dialog.lengthField(LabelTypeDialog::kWidth);
  EXPECT_EQ(width->text(), "2.625");
  EXPECT_EQ(dialog.unitsCombo()->itemText(2), "Cm");

  // The unit constants double as indexes of the units combo. 2.625 inches times 72 gives the 189
  // points expected next.
  Choose(dialog.unitsCombo(), kUnitPoints);
  EXPECT_EQ(width->text(), "189");
  Choose(dialog.unitsCombo(), kUnitCentimeters);
  Choose(dialog.unitsCombo(), kUnitInches);
  EXPECT_EQ(width->text(), "2.625");
  // Compared exactly, not approximately: a change of unit alters the display and must not round
  // the stored inches.
  EXPECT_EQ(dialog.record().width, 2.625);
  EXPECT_EQ(dialog.record().units, kUnitInches);

  // A value typed in Centimeters is stored as value x 28.3168 / 72 inches.
  Choose(dialog.unitsCombo(), kUnitCentimeters);
  LengthSpinBox* top = dialog.lengthField(LabelTypeDialog::kTop);
  // Selecting the old text first makes the typed "1" replace it instead of being inserted into it.
  top->findChild<QLineEdit*>()->selectAll();
  QTest::keyClicks(top, "1");
  QTest::keyClick(top, Qt::Key_Tab);
  // The dialog is not shown, so the signal is sent by hand rather than relying on the focus
  // leaving the field.
  emit top->editingFinished();
  // The factor is a float widened to double, and the expected value has to carry the same
  // rounding; the result is about 0.3933 inches.
  EXPECT_DOUBLE_EQ(dialog.record().top, 1 * static_cast<double>(28.3168f) / 72);
  EXPECT_DOUBLE_EQ(dialog.record().width, 2.625);  // untouched fields keep their inches

  // A spin click stores at once and redraws the preview.
  Choose(dialog.unitsCombo(), kUnitPoints);
  // The height starts at 72 points and 100 steps bring it to 73, so one step is a hundredth of a
  // point.
  dialog.lengthField(LabelTypeDialog::kHeight)->stepBy(100);
  EXPECT_DOUBLE_EQ(dialog.record().height, 73.0 / 72);
  EXPECT_DOUBLE_EQ(dialog.preview()->labelType()->height, 73.0 / 72);
  dialog.acrossField()->setValue(4);
  EXPECT_EQ(dialog.record().across, 4);
  EXPECT_EQ(dialog.acrossField()->maximum(), 100);
}

// Steps far beyond both ends must be held at limits that CheckLabelType accepts; otherwise the
// saved record would be set aside as damaged at the next Load.
TEST_F(DialogTest, LabelTypeKeepsValuesACatalogueCanReadBack) {
  LabelTypeDialog dialog(Stock("x", 1), LabelTypeDialog::Mode::kCatalogue);
  LengthSpinBox* left = dialog.lengthField(LabelTypeDialog::kLeft);
  LengthSpinBox* width = dialog.lengthField(LabelTypeDialog::kWidth);
  left->stepBy(-1000);
  width->stepBy(1000000);
  dialog.accept();
  EXPECT_EQ(dialog.record().left, 0);
  EXPECT_EQ(CheckLabelType(dialog.record()), LabelTypeProblem::kLabelTypeOk);
}

TEST_F(DialogTest, LabelTypeNameRulesOkAndCut) {
  LabelTypeDialog dialog(Stock("x", 1), LabelTypeDialog::Mode::kCatalogue);
  EXPECT_TRUE(dialog.okButton()->isEnabled());
  dialog.nameEdit()->clear();
  EXPECT_FALSE(dialog.okButton()->isEnabled());
  // The field takes all 80 characters and OK stays enabled; the cut to 61 shows up in the record
  // after accept.
  dialog.nameEdit()->setText(QString(80, 'n'));
  EXPECT_TRUE(dialog.okButton()->isEnabled());
  dialog.accept();
  EXPECT_EQ(dialog.record().Name(), std::string(61, 'n'));
  // isVisibleTo asks whether the combo would appear if the dialog were shown; isVisible would be
  // false here in any case.
  EXPECT_TRUE(dialog.categoryCombo()->isVisibleTo(&dialog));
}

// In document mode the name field becomes an editable combo filled from the catalogue. Choosing an
// entry takes over its whole record, not just the name, and the category is hidden.
TEST_F(DialogTest, DocumentModeOffersTheCatalogueNames) {
  LabelType other = Stock("Other stock", 2);
  other.width = 4;
  other.down = 7;
  WriteFile(path, CatalogueBytes({Stock("Avery 5160", 1), other}));
  {
    LabelTypeDialog dialog(Stock("Mine", 1), LabelTypeDialog::Mode::kDocument, path);
    ASSERT_NE(dialog.nameCombo(), nullptr);
    EXPECT_FALSE(dialog.categoryCombo()->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.nameCombo()->count(), 2);
    // The document's own name is shown although the catalogue has no such entry, so opening the
    // dialog doesn't change the record.
    EXPECT_EQ(dialog.nameCombo()->currentText(), "Mine");
    Choose(dialog.nameCombo(), 1);
    EXPECT_EQ(dialog.record(), other);
    EXPECT_EQ(dialog.lengthField(LabelTypeDialog::kWidth)->text(), "4");
    EXPECT_EQ(dialog.downField()->value(), 7);
    dialog.nameCombo()->setEditText("");
    EXPECT_FALSE(dialog.okButton()->isEnabled());
  }
  // Without a catalogue the plain name field is used, silently.
  LabelTypeDialog plain(Stock("Mine", 1), LabelTypeDialog::Mode::kDocument, folder.File("none.dat"));
  EXPECT_EQ(plain.nameCombo(), nullptr);
  ASSERT_NE(plain.nameEdit(), nullptr);
  EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace kartello::qt
