/*
 * Checks text matching, the query operators and filter numbering as plain functions first, then
 * the same rules through an open document of four records. The fixture writes the file, opens it
 * and sorts by last name, so the numbers expected from a find are zero-based places in the order
 * Adams, Goldsmith, Miller, Smith. Search texts go into the header before FindRecord or
 * ApplyFilterKind runs. A find that goes on to the next or previous match starts from the record
 * an earlier find reached, so the order of calls in a test matters.
 */
#include <gtest/gtest.h>

#include "database/DatabaseDocument.h"
#include "database/DatabaseFind.h"
#include "database/Filters.h"
#include "TestDatabases.h"

namespace kartello::db {
namespace {

using testing::Append;
using testing::Column;
using testing::MakeRecord;

TEST(FindRule, TextsOccurIgnoringTheCaseOfLettersOnly) {
  EXPECT_TRUE(Occurs("Smith", "smi"));
  EXPECT_TRUE(Occurs("Goldsmith", "smi"));
  EXPECT_TRUE(Occurs("", ""));
  EXPECT_FALSE(Occurs("Sm", "smi"));
  // The tails agree, so the first byte decides: 0xC9 and 0xE9 are the two cases of one letter in
  // Latin-1, yet they stay different.
  EXPECT_FALSE(Occurs("\xC9mile", "\xE9mile"));  // only A..Z fold
  EXPECT_TRUE(Occurs("19981225", "1225"));        // dates as stored
}

TEST(Query, TheTwelveOperators) {
  // For operators 6 to 9 the value is a number compared with the length of the field: "abc"
  // against "3" holds for 6 because it has three characters. Under 8 the value "abc" counts as 0,
  // so the field "a" passes with length 1 and the empty field fails.
  struct Case {
    int op;
    const char* field;
    const char* value;
    bool matches;
  } cases[] = {
      {0, "Smith", "SM", true},       {0, "Sm", "Smith", false},
      {1, "Goldsmith", "SMITH", true}, {1, "ith", "Smith", false},   {1, "Smith", "", true},
      {2, "Goldsmith", "dsm", true},  {3, "Goldsmith", "dsm", false}, {3, "Adams", "x", true},
      {4, "Miller", "M", true},       {4, "Smith", "M", true},        {4, "Adams", "M", false},
      {4, "miller", "M", true},       {4, "M", "M", false},
      {5, "Adams", "M", true},        {5, "M", "Miller", true},       {5, "Smith", "M", false},
      {6, "abc", "3", true},          {6, "abc", " 3", true},         {6, "abc", "x", false},
      {6, "", "x", true},             // not a number counts as 0
      {7, "abc", "2", true},          {7, "abc", "3", false},
      {8, "a", "abc", true},          {8, "", "abc", false},          {8, "abcd", " -3", true},
      {9, "ab", "3", true},           {9, "ab", " -3", false},
      {10, "   ", "", true},          {10, "", "", true},             {10, " a ", "", false},
      {11, "  a", "", true},          {11, "  ", "", false},
      {0xFF, "anything", "x", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QueryMatches(c.op, c.field, c.value), c.matches) << c.op << " " << c.field << " " << c.value;
}

TEST(Filters, EachKindOnceInOrderOfActivation) {
  // Filters are kept as decimal digits with the latest kind in the highest one. A kind already
  // present is taken out before it is put in front: 231 with 3 first becomes 21, then 321.
  struct Case {
    int before;
    int kind;
    int after;
  } cases[] = {{0, 3, 3}, {3, 1, 13}, {13, 3, 31}, {31, 2, 231}, {231, 3, 321}, {321, 2, 231}};
  for (const Case& c : cases) EXPECT_EQ(ActivateFilter(c.before, c.kind), c.after) << c.before << "+" << c.kind;
}

class FindTest : public ::testing::Test, public testing::DbTest {
 protected:
  void SetUp() override {
    MakeDatabase(Path(), {MakeRecord({{kLastName, "Smith"}, {kCity, "Boston"}}),
                          MakeRecord({{kLastName, "Adams"}, {kCity, "Austin"}}),
                          MakeRecord({{kLastName, "Goldsmith"}, {kCity, "Denver"}}),
                          MakeRecord({{kLastName, "Miller"}, {kCity, "Boston"}})});
    ASSERT_EQ(doc.Open(Path()), 0);
    ASSERT_EQ(doc.db().SortBy(kLastName), 0);  // Adams, Goldsmith, Miller, Smith
  }
  DatabaseDocument doc;
};

TEST_F(FindTest, FindOneWalksFromTheStartOrOnFromTheCurrentRecord) {
  DbHeader& h = doc.db().header();
  EXPECT_EQ(FindRecord(doc, FindRule::kFindOne, FindFrom::kStart), 0);  // all texts empty: the first
  SetFindOneText(h, kLastName, "smi");
  EXPECT_EQ(FindRecord(doc, FindRule::kFindOne, FindFrom::kStart), 1);
  EXPECT_EQ(doc.FormText(kLastName), "Goldsmith");
  EXPECT_EQ(FindRecord(doc, FindRule::kFindOne, FindFrom::kNext), 3);
  EXPECT_EQ(FindRecord(doc, FindRule::kFindOne, FindFrom::kNext), -1);
  EXPECT_EQ(messages.beeps.size(), 1u);
  // The current record is counted from 1 here, so place 3 in the view reads as 4.
  EXPECT_EQ(doc.counts().current, 4);  // no match leaves the record
  // Walking back from Smith passes Miller, whose name lacks "smi", and stops at Goldsmith.
  EXPECT_EQ(FindRecord(doc, FindRule::kFindOne, FindFrom::kPrevious), 1);

  SetSearchAllText(h, "BOST");
  // The text is found in the city although no field was named; the walk goes on from Goldsmith at
  // place 1.
  EXPECT_EQ(FindRecord(doc, FindRule::kSearchAll, FindFrom::kNext), 2);
  EXPECT_EQ(doc.FormText(kLastName), "Miller");
}

TEST_F(FindTest, QuickFindUsesTheSortKeysByteOrder) {
  EXPECT_EQ(QuickFind(doc, "smith"), 3);
  EXPECT_EQ(QuickFindText(doc.db().header()), "smith");
  // An upper case S sorts before all lower case letters, so the first key at or after "Smith" is
  // that of Adams.
  EXPECT_EQ(QuickFind(doc, "Smith"), 0);  // keys start lower case: the first lettered one
  EXPECT_EQ(QuickFind(doc, "zz"), -1);
}

TEST_F(FindTest, FiltersNarrowTheViewAndShowAllRemovesThem) {
  DbHeader& h = doc.db().header();
  SetQuery(h, kLastName, 4, "M");
  ASSERT_EQ(ApplyFilterKind(doc, 3), 0);
  EXPECT_EQ(Column(doc.db(), kLastName), (std::vector<std::string>{"Miller", "Smith"}));
  // Miller and Smith both live in Boston, so this second filter changes the digits but not the
  // rows.
  SetFindAllText(h, kCity, "bos");
  ASSERT_EQ(ApplyFilterKind(doc, 1), 0);
  EXPECT_EQ(h.Filters(), 13);  // the earliest in the lowest digit
  EXPECT_EQ(LatestFilterKind(h), 1);
  EXPECT_TRUE(doc.Checked(dbcmd::kQuery));
  EXPECT_FALSE(doc.Checked(dbcmd::kShowAllRecords));
  EXPECT_EQ(Column(doc.db(), kLastName), (std::vector<std::string>{"Miller", "Smith"}));
  // Only Goldsmith lives in Denver, and the query has already removed him; an empty view shows
  // that the filters apply together.
  SetSearchAllText(h, "den");
  ASSERT_EQ(ApplyFilterKind(doc, 2), 0);
  EXPECT_EQ(doc.counts().view, 0);
  ASSERT_EQ(ApplyFilterKind(doc, 0), 0);
  EXPECT_EQ(doc.counts().view, 4);
  EXPECT_TRUE(doc.Checked(dbcmd::kShowAllRecords));
}

}  // namespace
}  // namespace kartello::db
