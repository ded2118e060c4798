#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>

#include "QtFonts.h"

namespace kartello::text {
namespace {

// Needs Debian's fonts-liberation, which the project's set-up installs.
TEST(QtFonts, ArialCountsAsInstalledAndOnlyMissingFontsGetReplacements) {
  int argc = 1;
  char name[] = "text_qt_tests";
  char* argv[] = {name};
  QApplication app(argc, argv);
  const std::vector<InstalledFont> installed = InstalledFonts();
  ASSERT_FALSE(installed.empty());
  EXPECT_TRUE(std::is_sorted(installed.begin(), installed.end(),
                             [](const InstalledFont& a, const InstalledFont& b) { return a.face < b.face; }));

  // A new document's table names "Arial" and needs no replacement.
  FontTable table = FontTable::ForNewDocument(installed);
  EXPECT_EQ(table.Resolve(0).face, "Arial");
  QtFontMatcher matcher(installed);
  EXPECT_EQ(table.FindReplacements(installed, matcher), 0);

  // A face that no one has is replaced by what the system selects for it.
  const std::int32_t gone = table.IdFor(FontRecord{kFontTrueType, 0, 34, "No Such Face Anywhere"});
  EXPECT_EQ(table.FindReplacements(installed, matcher), 1);
  const FontRecord chosen = table.Resolve(gone);
  EXPECT_NE(chosen.face, "No Such Face Anywhere");
  EXPECT_TRUE(std::any_of(installed.begin(), installed.end(),
                          [&](const InstalledFont& f) { return f.face == chosen.face; }));
}

}  // namespace
}  // namespace kartello::text
