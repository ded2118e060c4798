/*
 * Runs label-stock XML through a StockImporter and checks the LabelType records, skip reasons and
 * parse errors that come out. Text is read whole, added to the importer and converted in one go,
 * and the stocks are then looked up by name. The length parser and the category mapping are
 * checked on their own. Two tests depend on files outside the test data and skip themselves when
 * these are absent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "printing/CDBLabel.h"
#include "printing/MiniXml.h"
#include "printing/StockImport.h"

namespace kartello {
namespace {

// A file that cannot be opened gives an empty string, not an error; AddFile then refuses it with
// "no root element".
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Of stocks with equal names the last one wins. Callers check count() first, because [] on a
// missing name would insert a default LabelType.
std::map<std::string, LabelType> ByName(const std::vector<LabelType>& stocks) {
  std::map<std::string, LabelType> m;
  for (const auto& s : stocks) m[s.Name()] = s;
  return m;
}

// Inches per millimetre: the geometry fields hold inches whatever the stock's units, so 40 mm is
// expected as about 1.5748.
constexpr double kMm = 1 / 25.4;

TEST(StockImport, ConvertsRectangularAndRoundStocksAndSkipsTheRest) {
  StockImporter importer;
  std::string problem;
  ASSERT_TRUE(importer.AddFile(ReadText(KARTELLO_TEST_DATA "/stocks.xml"), problem)) << problem;
  StockImporter::Result result = importer.Convert();
  EXPECT_EQ(result.stocks.size(), 6u);
  EXPECT_EQ(result.skipped, 7);
  // Asserted, because [0] and back() below are undefined on an empty list. There is one reason for
  // each skipped stock.
  ASSERT_EQ(result.reasons.size(), 7u);
  EXPECT_EQ(result.reasons[0], "Test CD: cd labels cannot be represented");
  EXPECT_EQ(result.reasons.back(), "Test X10: unknown equivalent nothing");
  for (const auto& s : result.stocks) EXPECT_EQ(CheckLabelType(s), LabelTypeProblem::kLabelTypeOk);

  auto stocks = ByName(result.stocks);
  ASSERT_TRUE(stocks.count("Test R1 Address Labels"));
  const LabelType& r = stocks["Test R1 Address Labels"];
  EXPECT_DOUBLE_EQ(r.width, 2.625);
  EXPECT_DOUBLE_EQ(r.height, 1);
  EXPECT_DOUBLE_EQ(r.left, 0.15625);
  EXPECT_DOUBLE_EQ(r.top, 0.5);
  EXPECT_DOUBLE_EQ(r.horizontal, 0.15625);  // pitch less width
  EXPECT_DOUBLE_EQ(r.vertical, 0);
  EXPECT_DOUBLE_EQ(r.corner, 0.0625);
  EXPECT_EQ(r.across, 3);
  EXPECT_EQ(r.down, 10);
  EXPECT_EQ(r.category, 1);
  EXPECT_EQ(r.units, kUnitInches);

  // An equivalent takes the geometry and description under its own part.
  ASSERT_TRUE(stocks.count("Test R1-B Address Labels"));
  // A copy, since it is renamed: with both names alike, == compares the rest, and the map's entry
  // stays as imported.
  LabelType equiv = stocks["Test R1-B Address Labels"];
  equiv.SetName("Test R1 Address Labels");
  EXPECT_EQ(equiv, r);

  // Round: a square with the radius as corner; entities and UTF-8 become cp1252.
  ASSERT_TRUE(stocks.count("Test C2 Round Stickers & Seals \xAE"));
  // The key is Windows-1252, where the registered sign is the single byte AE; the UTF-8 form C2 AE
  // would not be found.
  const LabelType& c = stocks["Test C2 Round Stickers & Seals \xAE"];
  EXPECT_DOUBLE_EQ(c.width, 40 * kMm);
  EXPECT_DOUBLE_EQ(c.height, 40 * kMm);
  EXPECT_DOUBLE_EQ(c.corner, 20 * kMm);
  // The gap is a difference, here a pitch of 48 mm less 40 mm, so rounding can leave it a few bits
  // off.
  EXPECT_NEAR(c.horizontal, 8 * kMm, 1e-12);
  EXPECT_NEAR(c.vertical, 5 * kMm, 1e-12);
  EXPECT_EQ(c.units, kUnitCentimeters);

  struct Expect {
    const char* name;
    int category, units, across, down;
    double horizontal, vertical, corner;
  } table[] = {
      {"Test B3 Business Cards", 6, kUnitCentimeters, 2, 1, 10 * kMm, 0, 0},
      {"Test D4 Divider Labels", 7, kUnitPoints, 1, 5, 0, 0, 0},
      // No category: Custom; a corner larger than the label is cut to half its side.
      {"Test N5 A very long description that goes on and on beyond wh", 8, kUnitInches, 1, 1, 0, 0, 0.5},
  };
  for (const auto& e : table) {
    SCOPED_TRACE(e.name);
    ASSERT_TRUE(stocks.count(e.name));
    const LabelType& s = stocks[e.name];
    EXPECT_EQ(s.category, e.category);
    EXPECT_EQ(s.units, e.units);
    EXPECT_EQ(s.across, e.across);
    EXPECT_EQ(s.down, e.down);
    EXPECT_NEAR(s.horizontal, e.horizontal, 1e-12);
    EXPECT_NEAR(s.vertical, e.vertical, 1e-12);
    EXPECT_DOUBLE_EQ(s.corner, e.corner);
  }
  // Guards the literal used in the table: the imported name is cut in mid-word at 61 characters,
  // which is easy to mistype.
  EXPECT_EQ(std::string("Test N5 A very long description that goes on and on beyond wh").size(), 61u);
}

TEST(StockImport, RefusesMalformedFilesWithTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "no root element"},
      {"<Glabels-templates>", "line 1: <Glabels-templates> is not closed"},
      {"<Glabels-templates>\n<Template></Templat>\n</Glabels-templates>", "line 2: </Templat> closes <Template>"},
      {"<Glabels-templates>\n<Template brand=Avery/>", "line 2: an attribute value must be quoted"},
      {"<Glabels-templates><Template brand=\"a&b\"/></Glabels-templates>", "a bare '&'"},
      {"<Glabels-templates><T a=\"&nbsp;\"/></Glabels-templates>", "unknown entity '&nbsp;'"},
      {"<Glabels-templates><T a=\"&#0;\"/></Glabels-templates>", "out of range"},
      {"<Glabels-templates><T a=\"1\" a=\"2\"/></Glabels-templates>", "given twice"},
      {"<Glabels-templates/><more/>", "content after the root element"},
      {"<Glabels-templates><!-- never ends", "unterminated comment"},
      {"<!DOCTYPE x [<!ENTITY a \"b\">]><x/>", "DOCTYPE with declarations"},
      {"<Glabels-paper-sizes/>", "the root element is <Glabels-paper-sizes>"},
  };
  // A fresh importer keeps the cases apart. The expected text may be just a part of the message,
  // and a refused file must leave nothing to convert.
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    StockImporter importer;
    std::string problem;
    EXPECT_FALSE(importer.AddFile(text, problem));
    EXPECT_NE(problem.find(expected), std::string::npos) << problem;
    EXPECT_TRUE(importer.Convert().stocks.empty());
  }
  // 100000 open tags and no closing one: the depth limit has to stop the parser before the end,
  // where the complaint would be about an unclosed element.
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  std::string problem;
  EXPECT_FALSE(StockImporter().AddFile(deep, problem));
  EXPECT_NE(problem.find("nested too deeply"), std::string::npos);
}

TEST(StockImport, LengthsAndCategories) {
  // Results are in inches: 36pt is 36 / 72 = 0.5, 3pc is 3 * 12 = 36 points, and a bare 144 counts
  // as points and gives 2.
  const std::pair<const char*, double> lengths[] = {
      {"2.625in", 2.625}, {"25.4mm", 1}, {"2.54cm", 1}, {"36pt", 0.5}, {"3pc", 0.5}, {"144", 2},
      {" 1in ", 1},       {"-0.5in", -0.5}, {"1e1in", 10},
  };
  for (const auto& [text, inches] : lengths) {
    double value = 0;
    EXPECT_TRUE(ParseStockLength(text, value)) << text;
    EXPECT_DOUBLE_EQ(value, inches) << text;
  }
  // Common number parsers accept nan, inf and 0x10, and 1e999 overflows a double; these must be
  // refused like any malformed text.
  for (const char* bad : {"", "in", "1 in x", "nan", "inf", "1e999in", "1,5mm", "0x10"}) {
    double value = 0;
    EXPECT_FALSE(ParseStockLength(bad, value)) << bad;
  }
  // A general id such as label gives way to the more specific one beside it; an empty list ends in
  // 8, the Custom category.
  const std::pair<std::vector<std::string>, int> categories[] = {
      {{"label", "mail"}, 1},           {{"label", "filing"}, 2},
      {{"label", "media"}, 3},          {{"label", "name-badge"}, 4},
      {{"card", "foldable"}, 5},        {{"card", "business-card"}, 6},
      {{"user-defined"}, 8},            {{}, 8},
      {{"elliptical-label"}, 1},        {{"photo"}, 5},
  };
  for (const auto& [ids, category] : categories) EXPECT_EQ(MapStockCategory(ids), category);
}

// The real stock files of the glabels-data package, when installed.
TEST(StockImport, TheInstalledStockFilesGiveAvery5160) {
  const std::string folder = "/usr/share/libglabels-3.0/templates";
  if (!std::filesystem::exists(folder)) GTEST_SKIP() << folder << " is not installed";
  StockImporter importer;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // XML with another root, such as paper sizes, would be refused by AddFile and end the test.
    if (!entry.path().filename().string().ends_with("-templates.xml")) continue;
    std::string problem;
    ASSERT_TRUE(importer.AddFile(ReadText(entry.path()), problem)) << entry.path() << ": " << problem;
    ++files;
  }
  StockImporter::Result result = importer.Convert();
  EXPECT_GT(files, 20);
  EXPECT_GT(result.stocks.size(), 1400u);
  EXPECT_GT(result.skipped, 0);
  auto stocks = ByName(result.stocks);
  ASSERT_TRUE(stocks.count("Avery 5160 Address Labels"));
  const LabelType& a = stocks["Avery 5160 Address Labels"];
  EXPECT_DOUBLE_EQ(a.width, 2.625);
  EXPECT_DOUBLE_EQ(a.height, 1.0);
  EXPECT_EQ(a.across, 3);
  EXPECT_EQ(a.down, 10);
  EXPECT_DOUBLE_EQ(a.top, 0.5);
  EXPECT_DOUBLE_EQ(a.left, 0.15625);
  EXPECT_DOUBLE_EQ(a.horizontal, 0.15625);
  EXPECT_DOUBLE_EQ(a.vertical, 0);
  EXPECT_EQ(a.category, 1);
}

// The committed catalogue is readable, valid and preselects Avery 5160.
TEST(StockImport, TheShippedCatalogueHoldsAvery5160) {
  if (!std::filesystem::exists(KARTELLO_SHIPPED_CATALOGUE)) GTEST_SKIP() << "not built yet";
  // Works on a copy so that opening the database cannot touch the committed file. A failed
  // assertion returns before the remove below, so a leftover copy has to be overwritten.
  std::filesystem::path copy = std::filesystem::temp_directory_path() / "kartello-shipped-check.dat";
  std::filesystem::copy_file(KARTELLO_SHIPPED_CATALOGUE, copy,
                             std::filesystem::copy_options::overwrite_existing);
  CDBLabel db;
  ASSERT_TRUE(db.Open(copy.string()));
  ASSERT_TRUE(db.Load()) << db.Problem();
  EXPECT_GT(db.Count(0), 1400);
  for (int category = 1; category <= 8; ++category) EXPECT_GT(db.Count(category), 0) << category;
  // The index counts through the whole list, which category 0 stands for, so Get is asked with 0
  // as well. A negative index means not found.
  int at = db.FindByPrefix("Avery 5160");
  ASSERT_GE(at, 0);
  EXPECT_EQ(db.Get(at, 0)->Name(), "Avery 5160 Address Labels");
  db.Close();
  std::filesystem::remove(copy);
}

}  // namespace
}  // namespace kartello
