/*
 * Drives the font replacement dialog through its lists and button, without showing it, and checks
 * that choices stay in the session until they are applied. Two faces that are not installed give
 * it two rows to work on.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>

#include "FontReplacementDialog.h"

namespace kartello::text {
namespace {

// Gives the same face whatever is asked, so both missing fonts start with "Liberation Sans", row 1
// of the replacing list.
class Matcher : public FontMatcher {
 public:
  FontRecord Select(const FontRecord&) override { return FontRecord{4, 0, 34, "Liberation Sans"}; }
};

TEST(FontReplacementDialog, SelectingChoosingAndMakingPermanent) {
  int argc = 1;
  char name[] = "text_qt_tests";
  char* argv[] = {name};
  // QApplication keeps references to argc and argv, so they must live as long as it does.
  QApplication app(argc, argv);
  std::vector<InstalledFont> installed = {{"Arial", 34, kFontTrueType, 1}, {"Liberation Sans", 34, kFontTrueType, 0},
                                          {"DejaVu Serif", 18, kFontTrueType, 0}};
  FontTable doc = FontTable::ForNewDocument(installed);
  doc.IdFor(FontRecord{4, 0, 18, "Gone Roman"});
  doc.IdFor(FontRecord{4, 0, 34, "Gone Sans"});
  Matcher m;
  ASSERT_EQ(doc.FindReplacements(installed, m), 2);

  FontReplacementDialog dialog(doc, installed);
  EXPECT_EQ(dialog.windowTitle(), "Font Replacment");
  ASSERT_EQ(dialog.replacedList()->count(), 2);
  EXPECT_EQ(dialog.replacedList()->item(0)->text(), "Gone Roman");
  EXPECT_EQ(dialog.replacingList()->count(), 3);
  // Selecting a replaced font selects its current replacement.
  EXPECT_EQ(dialog.replacingList()->currentRow(), 1);
  dialog.replacingList()->setCurrentRow(2);  // DejaVu Serif for Gone Roman
  // Going to the other font and back shows that the choice is kept for each replaced font
  // separately.
  dialog.replacedList()->setCurrentRow(1);
  EXPECT_EQ(dialog.replacingList()->currentRow(), 1);
  dialog.replacedList()->setCurrentRow(0);
  EXPECT_EQ(dialog.replacingList()->currentRow(), 2);
  dialog.makePermanentButton()->click();
  EXPECT_EQ(dialog.replacedList()->count(), 1);
  // Works without a new selection, so the remaining font must have become the current one.
  dialog.makePermanentButton()->click();
  EXPECT_EQ(dialog.replacedList()->count(), 0);
  EXPECT_FALSE(dialog.makePermanentButton()->isEnabled());
  EXPECT_FALSE(dialog.replacedList()->isEnabled());
  // Nothing reaches the document before OK.
  EXPECT_EQ(doc.replacements().size(), 2u);
  dialog.session().ApplyTo(doc);
  // Id 1 is "Gone Roman", the first face added after the new document's own entry, and it carries
  // the choice made in row 2.
  EXPECT_EQ(doc.fonts().at(1).record.face, "DejaVu Serif");
  EXPECT_TRUE(doc.replacements().empty());
}

}  // namespace
}  // namespace kartello::text
