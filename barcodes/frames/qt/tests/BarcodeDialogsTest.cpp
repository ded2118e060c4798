// The barcode dialogs' enabling and clamps as a person meets them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "barcodeframes/qt/BarcodeDialogs.h"
#include "barcodes/Symbology.h"

namespace kartello::barcodeframes::qt {
namespace {

// Widgets need a QApplication, and a process may have only one, so the tests share this static.
// argc and argv are static as well because Qt refers to them for as long as the application lives.
QApplication& App() {
  static int argc = 1;
  static char name[] = "barcode_dialogs_tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

// Returns the first box with this caption, or nullptr. It cannot pick a particular "New Line" box,
// since each address field has one.
QCheckBox* Box(QDialog& d, const QString& text) {
  for (QCheckBox* b : d.findChildren<QCheckBox*>())
    if (b->text() == text) return b;
  return nullptr;
}

TEST(BarcodeInfoDialog, SymbologyDecidesTheControlsAndTheLimits) {
  App();
  BarcodeSpec spec = DefaultToolBarcodeSpec();
  spec.symbology = barcode::kCode39;
  BarcodeInfoDialog d(spec);
  // A width of 4 lifts the adjustment's minimum to -2, so the -2 expected below relies on the
  // default spec's adjustment being no higher.
  d.barWidthBox()->setValue(4);
  EXPECT_EQ(d.spec().barWidth, 4);  // Code39 keeps 4 mils
  EXPECT_EQ(d.spec().widthAdjust, -2);
  EXPECT_TRUE(Box(d, "Print Start/End Char")->isEnabled());
  EXPECT_FALSE(Box(d, "Prnt System Number")->isEnabled());

  // List indexes are codes minus one, as in the dialog's constructor.
  d.symbologyBox()->setCurrentIndex(barcode::kUpcA - 1);
  EXPECT_EQ(d.spec().barWidth, 5);  // UPC A: at least 5
  EXPECT_EQ(d.spec().spaceWidth, 5);
  EXPECT_TRUE(Box(d, "Prnt System Number")->isEnabled());
  EXPECT_FALSE(Box(d, "Print check symbol")->isEnabled());

  d.adjustBox()->setValue(-2.5);  // below -(5 / 2): held at the limit
  EXPECT_DOUBLE_EQ(d.spec().widthAdjust, -2.5);
  d.barWidthBox()->setValue(4);  // out of range for UPC A
  EXPECT_EQ(d.spec().barWidth, 5);

  d.symbologyBox()->setCurrentIndex(barcode::kIsbn - 1);
  // The combo boxes are found in form order: symbology, gap, height. A row added above the gap
  // would shift this index.
  auto* gap = d.findChildren<QComboBox*>()[1];
  EXPECT_EQ(gap->itemText(1), "979");
  gap->setCurrentIndex(1);
  EXPECT_EQ(d.spec().isbnPrefix, 2);

  d.symbologyBox()->setCurrentIndex(barcode::kFimA - 1);
  EXPECT_FALSE(d.dataEdit()->isEnabled());
  d.symbologyBox()->setCurrentIndex(barcode::kCode128 - 1);
  d.dataEdit()->setText("Kartello");
  EXPECT_EQ(d.spec().data, "Kartello");
  EXPECT_FALSE(d.preview()->pixmap().isNull());
}

TEST(CounterSpecDialog, FixedLengthOnlyWithPadding) {
  App();
  CounterSpec spec;
  CounterSpecDialog d(spec);
  auto boxes = d.findChildren<QSpinBox*>();
  // The length box enters the layout after the repeat box, so it is the last one found.
  QSpinBox* length = boxes.back();
  EXPECT_FALSE(length->isEnabled());
  for (QRadioButton* r : d.findChildren<QRadioButton*>())
    if (r->text() == "Zero") r->setChecked(true);
  EXPECT_TRUE(length->isEnabled());
  EXPECT_EQ(d.spec().padding, CounterSpec::kPadZero);
  // The length was never edited, so 3 is the default carried through the dialog.
  EXPECT_EQ(d.spec().fixedLength, 3);
}

TEST(QuickAddressDialog, NewLineFollowsInclude) {
  App();
  int drawn = 0;
  QuickAddressDialog d(QuickAddressSpec{}, [&drawn](const QuickAddressSpec&) {
    ++drawn;
    return QImage(10, 10, QImage::Format_RGB32);
  });
  QCheckBox* company = Box(d, "Company");
  ASSERT_NE(company, nullptr);
  // The constructor has already drawn the preview, so only an increase counts.
  const int before = drawn;
  company->setChecked(false);
  EXPECT_GT(drawn, before);  // the preview follows every change
  EXPECT_EQ(d.spec().include[4], 0);
  auto newLines = d.findChildren<QCheckBox*>();
  int disabled = 0;
  for (QCheckBox* b : newLines)
    if (b->text() == "New Line" && !b->isEnabled()) ++disabled;
  // Exactly one holds because the default spec includes the other nine fields.
  EXPECT_EQ(disabled, 1);
}

}  // namespace
}  // namespace kartello::barcodeframes::qt
