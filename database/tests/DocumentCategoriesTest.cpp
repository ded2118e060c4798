// The category, name and sort commands of a database window, through the
// document model: each stores the form before it changes the view.
#include <gtest/gtest.h>

#include "database/DatabaseDocument.h"
#include "database/Fields.h"
#include "TestDatabases.h"

namespace kartello::db {
namespace {

using testing::Column;
using testing::MakeRecord;

class DocumentCategoriesTest : public ::testing::Test, public testing::DbTest {
 protected:
  void SetUp() override {
    MakeDatabase(Path(), {MakeRecord({{kLastName, "Cole"}, {kCity, "Reno"}}, 0b001),
                          MakeRecord({{kLastName, "adams"}, {kCity, "Waco"}}, 0b100),
                          MakeRecord({{kLastName, "Baker"}, {kCity, "Reno"}}, 0b101)});
    ASSERT_EQ(doc.Open(Path()), 0);
  }
  std::vector<std::uint16_t> ViewCategories() {
    std::vector<std::uint16_t> bits;
    DbRecord r;
    CDBFile& f = doc.db().file();
    for (int k = f.index.First(); k == 1; k = f.index.Next()) {
      f.ReadRecord(f.index.CurrentRecord(), r);
      bits.push_back(r.Categories());
    }
    return bits;
  }
  DatabaseDocument doc;
};

TEST_F(DocumentCategoriesTest, EnablingOfTheCommands) {
  for (int id : {dbcmd::kSelectCategories, dbcmd::kSetCategories, dbcmd::kResetCategories, dbcmd::kInvertCategories,
                 dbcmd::kCreateUserCategories, dbcmd::kCreateUserFields, dbcmd::kSort})
    EXPECT_TRUE(doc.Enabled(id)) << id;
  std::array<bool, kCategoryCount> chosen{};
  chosen[1] = true;  // category 2: nobody is in it
  ASSERT_EQ(doc.SelectCategories(false, chosen), 0);
  EXPECT_EQ(doc.counts().view, 0);
  // Nothing to change in an empty view; choosing the categories again still works.
  for (int id : {dbcmd::kSetCategories, dbcmd::kResetCategories, dbcmd::kInvertCategories}) EXPECT_FALSE(doc.Enabled(id)) << id;
  EXPECT_TRUE(doc.Enabled(dbcmd::kSelectCategories));
}

TEST_F(DocumentCategoriesTest, ChoosingCategoriesStoresTheFormAndNarrowsTheView) {
  doc.EditField(kCity, "Boston");  // typed into adams (first by last name), not yet stored
  std::array<bool, kCategoryCount> chosen{};
  chosen[0] = chosen[2] = true;  // "Selected" and category 3: both needed
  ASSERT_EQ(doc.SelectCategories(false, chosen), 0);
  EXPECT_EQ(Column(doc.db(), kLastName), (std::vector<std::string>{"Baker"}));
  EXPECT_EQ(doc.FormText(kLastName), "Baker");  // the first of the new view is shown
  EXPECT_FALSE(doc.FormChanged());
  ASSERT_EQ(doc.SelectCategories(true, chosen), 0);  // all categories again
  EXPECT_EQ(Column(doc.db(), kCity), (std::vector<std::string>{"Boston", "Reno", "Reno"}));
  EXPECT_TRUE(doc.db().header().AllCategories());
  EXPECT_TRUE(doc.db().header().CategoryChosen(3));  // the boxes are kept for the next time
}

TEST_F(DocumentCategoriesTest, SetResetAndInvertChangeEveryViewedRecordAndTheFormShowsIt) {
  struct Case {
    CategoryOp op;
    std::uint16_t bits;
    std::vector<std::uint16_t> after;
  };
  // In view order adams, Baker, Cole; each case starts from the records before it.
  const Case cases[] = {
      {CategoryOp::kSet, 0b010, {0b110, 0b111, 0b011}},
      {CategoryOp::kReset, 0b101, {0b010, 0b010, 0b010}},
      {CategoryOp::kInvert, 0b011, {0b001, 0b001, 0b001}},
      {CategoryOp::kSet, 0xFFFF, {0x3FFF, 0x3FFF, 0x3FFF}},  // only the 14 categories exist
  };
  for (const Case& c : cases) {
    ASSERT_EQ(doc.ApplyCategories(c.op, c.bits), 0);
    EXPECT_EQ(ViewCategories(), c.after);
    EXPECT_EQ(doc.FormCategories(), c.after[0]);  // the current record was read again
    EXPECT_FALSE(doc.FormChanged());
  }
  // A box ticked on the form is stored before the records change, and then changed too.
  ASSERT_EQ(doc.ApplyCategories(CategoryOp::kReset, 0x3FFF), 0);
  doc.SetCategory(5, true);
  ASSERT_EQ(doc.ApplyCategories(CategoryOp::kInvert, 0b1), 0);
  EXPECT_EQ(ViewCategories(), (std::vector<std::uint16_t>{0b10001, 0b1, 0b1}));
}

TEST_F(DocumentCategoriesTest, CategoryAndUserFieldNamesAreKeptCutAndApplied) {
  std::array<std::string, kCategoryCount> categories = doc.CategoryNames();
  EXPECT_EQ(categories[0], "Selected");
  categories[1] = "Friends";
  categories[13] = std::string(40, 'x');
  doc.NameCategories(categories);
  std::array<std::string, kUserFieldCount> users{};
  users[0] = "Birthday";
  users[5] = std::string(35, 'y');
  doc.NameUserFields(users);
  EXPECT_EQ(FieldName(kUserField1, true, false), "Birthday");
  EXPECT_EQ(FieldName(kUserField2, true, false), "UserField2");  // unnamed
  EXPECT_EQ(FieldName(kUserField2, false, false), "..........");
  ASSERT_EQ(doc.Close(), 0);
  SetUserFieldNames(nullptr);

  DatabaseDocument again;
  ASSERT_EQ(again.Open(Path()), 0);
  again.db().Activate();
  EXPECT_EQ(again.CategoryNames()[1], "Friends");
  EXPECT_EQ(again.CategoryNames()[13], std::string(31, 'x'));
  EXPECT_EQ(again.UserFieldNames()[0], "Birthday");
  EXPECT_EQ(again.UserFieldNames()[1], "");  // stored as ten dots, edited as nothing
  EXPECT_EQ(again.db().header().UserFieldName(2), "..........");
  EXPECT_EQ(again.UserFieldNames()[5], std::string(31, 'y'));
  EXPECT_EQ(FieldName(kUserField6, true, false), std::string(31, 'y'));
  SetUserFieldNames(nullptr);
}

TEST_F(DocumentCategoriesTest, SortingStoresTheFormAndOrdersTheViewByUpToThreeFields) {
  doc.EditField(kCity, "Akron");  // typed into adams (Waco) before the sort
  SortSettings sort;
  sort.fields = {kCity, kLastName, -1};
  ASSERT_EQ(doc.SetSort(sort), 0);
  EXPECT_EQ(doc.Sort(), sort);
  EXPECT_EQ(Column(doc.db(), kLastName), (std::vector<std::string>{"adams", "Baker", "Cole"}));
  EXPECT_EQ(doc.FormText(kLastName), "adams");
  sort.descending = true;
  ASSERT_EQ(doc.SetSort(sort), 0);
  EXPECT_EQ(Column(doc.db(), kLastName), (std::vector<std::string>{"Cole", "Baker", "adams"}));
  EXPECT_EQ(doc.FormText(kLastName), "Cole");
  // None in the first place is skipped; equal keys keep file order (Cole before Baker).
  sort = SortSettings{{-1, kCity, -1}, false};
  ASSERT_EQ(doc.SetSort(sort), 0);
  EXPECT_EQ(Column(doc.db(), kLastName), (std::vector<std::string>{"adams", "Cole", "Baker"}));
  // The toolbar's box: one field keeping the direction, or none for file order.
  doc.db().header().SetBulkMailMode(1);
  ASSERT_EQ(doc.SortBy(kLastName), 0);
  EXPECT_EQ(doc.db().header().BulkMailMode(), 0);
  EXPECT_EQ(Column(doc.db(), kLastName), (std::vector<std::string>{"adams", "Baker", "Cole"}));
  ASSERT_EQ(doc.SortBy(-1), 0);
  EXPECT_EQ(doc.Sort(), SortSettings{});
  // adams grew when Akron was stored and moved to the end of the file.
  EXPECT_EQ(Column(doc.db(), kLastName), (std::vector<std::string>{"Cole", "Baker", "adams"}));
}

}  // namespace
}  // namespace kartello::db
