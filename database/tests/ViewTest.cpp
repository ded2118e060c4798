/*
 * Tests what decides which records a view shows and in what order: sort keys, category selection,
 * removal of duplicates and bulk mail classes. Key and category rules are first checked on a bare
 * header, then through a database whose index is walked with First and Next. Duplicate removal is
 * compared with a slow reference walk over random records. Several expectations rely on equal sort
 * keys keeping their file order.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "database/Database.h"
#include "database/Filters.h"
#include "database/SortKey.h"
#include "TestDatabases.h"

namespace kartello::db {
namespace {

using testing::Append;
using testing::Column;
using testing::FieldValues;
using testing::MakeRecord;

class ViewTest : public ::testing::Test, public testing::DbTest {
 protected:
  void SetUp() override { ASSERT_EQ(db.Create(Path()), 0); }
  Database db;
};

TEST(SortKeys, FieldsAreCutPaddedAndTheFirstCharacterFolded) {
  DbHeader h;
  h.InitNew({2026, 1, 1});
  // All three sort fields are set on every call because the header is shared between calls; -1
  // means no field.
  auto key = [&](int a, int b, int c, FieldValues v) {
    h.SetSortField(0, a);
    h.SetSortField(1, b);
    h.SetSortField(2, c);
    return BuildSortKey(MakeRecord(v), h);
  };
  // Only the first character of the whole key is lowered, so the D in "mcDonald" and the A in
  // "Ann" stay capitals. A space closes each field shorter than its width.
  EXPECT_EQ(key(kLastName, kFirstName, -1, {{kLastName, "McDonald"}, {kFirstName, "Ann"}}), "mcDonald Ann ");
  // "TEXA" fills the four characters of the state, so the city follows without a space.
  EXPECT_EQ(key(kState, kCity, -1, {{kState, "TEXA"}, {kCity, "Waco"}}), "tEXAWaco ");
  EXPECT_EQ(key(kState, -1, -1, {{kState, "tx"}}), "tx ");
  // Each empty field still adds its closing space, three in all.
  EXPECT_EQ(key(kLastName, kFirstName, kCity, {}), "   ");  // a blank record
  EXPECT_EQ(key(-1, -1, -1, {{kLastName, "Lee"}}), "");
  // 255 + 55 would pass 149: the first field fills the key, the rest is dropped.
  std::string k = key(kUserField1, kUserField2, -1, {{kUserField1, std::string(200, 'U')}, {kUserField2, "x"}});
  EXPECT_EQ(k.size(), 149u);
  EXPECT_EQ(k[0], 'u');
  // "ab " takes 3 characters, which leaves 146 of the 149 for the second field.
  EXPECT_EQ(key(kUserField2, kUserField1, -1, {{kUserField2, "ab"}, {kUserField1, std::string(200, 'z')}}),
            "ab " + std::string(146, 'z'));
  h.SetBulkMailMode(1);
  // In bulk mail mode the chosen sort fields play no part. The key is one place for the class,
  // blank here, then the ZIP code and the state padded to fixed widths. With true as its last
  // argument, BulkMailKey puts the state before the ZIP code.
  EXPECT_EQ(BuildSortKey(MakeRecord({{kZipCode, "12345"}, {kState, "TX"}}), h), " 12345        TX  ");
  EXPECT_EQ(BulkMailKey(MakeRecord({{kZipCode, "12345"}, {kState, "TX"}}), '2', true), "2TX  12345        ");
}

TEST_F(ViewTest, SortingFoldsOnlyTheFirstCharacterAndKeepsFileOrderForEqualKeys) {
  Append(db, {MakeRecord({{kLastName, "Mcdonald"}, {kFirstName, "1"}}),
              MakeRecord({{kLastName, "adams"}, {kFirstName, "2"}}),
              MakeRecord({{kLastName, "McDonald"}, {kFirstName, "3"}}),
              MakeRecord({{kLastName, "Adams"}, {kFirstName, "4"}}),
              MakeRecord({{kLastName, "adams"}, {kFirstName, "5"}})});
  ASSERT_EQ(db.SortBy(kLastName), 0);
  // Records 2, 4 and 5 share the key "adams " and stay in file order. "mcDonald" precedes
  // "mcdonald" because capital D sorts before small d.
  EXPECT_EQ(Column(db, kFirstName), (std::vector<std::string>{"2", "4", "5", "3", "1"}));
  ASSERT_EQ(db.SetSort(kLastName, -1, -1, true), 0);
  // Descending is the exact reverse, so records with equal keys are reversed too.
  EXPECT_EQ(Column(db, kFirstName), (std::vector<std::string>{"1", "3", "5", "4", "2"}));
  ASSERT_EQ(db.SetSort(-1, -1, -1, false), 0);
  // Without any sort field the view follows the file.
  EXPECT_EQ(Column(db, kFirstName), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

TEST(Categories, SelectionRules) {
  DbHeader h;
  h.InitNew({2026, 1, 1});
  EXPECT_TRUE(PassesCategories(h, 0));
  h.SetAllCategories(false);
  EXPECT_TRUE(PassesCategories(h, 0));  // no category chosen
  h.SetCategoryChosen(1, true);
  EXPECT_TRUE(PassesCategories(h, 0b001));
  EXPECT_FALSE(PassesCategories(h, 0b100));
  // Categories are numbered from 1, so 1 and 3 stand for bits 0 and 2. A record must carry both
  // once both are chosen, which is why 0b100 passes later, when 1 is dropped.
  h.SetCategoryChosen(3, true);
  EXPECT_TRUE(PassesCategories(h, 0b101));
  EXPECT_FALSE(PassesCategories(h, 0b100));
  EXPECT_FALSE(PassesCategories(h, 0b001));
  h.SetCategoryChosen(1, false);
  EXPECT_TRUE(PassesCategories(h, 0b100));
  EXPECT_FALSE(PassesCategories(h, 0b001));
  // Filter 3 is activated twice but appears only once among the decimal digits of the result.
  EXPECT_EQ(ActivateFilter(ActivateFilter(ActivateFilter(0, 3), 1), 3), 31);
}

TEST_F(ViewTest, CategoriesFilterTheViewAndCommandsChangeEveryViewedRecord) {
  Append(db, {MakeRecord({{kLastName, "A"}}, 0b001), MakeRecord({{kLastName, "B"}}, 0b100),
              MakeRecord({{kLastName, "C"}}, 0b101), MakeRecord({{kLastName, "D"}}, 0)});
  std::array<bool, kCategoryCount> chosen{};
  chosen[0] = chosen[2] = true;
  db.SetCategorySelection(false, chosen);
  EXPECT_EQ(Column(db, kLastName), (std::vector<std::string>{"C"}));
  chosen[0] = false;
  db.SetCategorySelection(false, chosen);
  EXPECT_EQ(Column(db, kLastName), (std::vector<std::string>{"B", "C"}));
  // Only the viewed records change: B goes from 100 to 010 and C from 101 to 011. A and D are
  // outside the view and keep their bits.
  ASSERT_EQ(db.ApplyCategories(CategoryOp::kInvert, 0b110), 0);
  // Selecting all categories brings the hidden records back, so the untouched ones can be checked
  // as well.
  db.SetCategorySelection(true, chosen);
  std::vector<std::uint16_t> bits;
  DbRecord r;
  for (int k = db.file().index.First(); k == 1; k = db.file().index.Next()) {
    db.file().ReadRecord(db.file().index.CurrentRecord(), r);
    bits.push_back(r.Categories());
  }
  EXPECT_EQ(bits, (std::vector<std::uint16_t>{0b001, 0b010, 0b011, 0}));
}

// The description's walk, kept as the reference for the linear version.
std::set<int> ReferenceDuplicateWalk(std::vector<DbRecord> view) {
  std::set<int> deleted;
  const int n = static_cast<int>(view.size());
  int base = 0;
  while (base < n) {
    int cursor = base;
    for (;;) {
      ++cursor;
      if (cursor >= n) break;
      if (deleted.count(cursor)) continue;
      if (view[static_cast<std::size_t>(cursor)].Field(kLastName) != view[static_cast<std::size_t>(base)].Field(kLastName))
        break;
      if (view[static_cast<std::size_t>(cursor)].SameFields(view[static_cast<std::size_t>(base)])) deleted.insert(cursor);
    }
    // The new base may itself be deleted. That adds nothing wrong, because it matched an earlier
    // base, and so does any record equal to it.
    ++base;  // back to the base, one step, the record there is the new base
  }
  return deleted;
}

TEST_F(ViewTest, DeletingDuplicatesDeletesExactlyWhatTheWalkDeletes) {
  std::mt19937 rng(5);
  // Both spellings of a name give the same sort key, so they mix in the view and break up runs of
  // equal last names. With only 20 combinations of values for 400 records, duplicates are certain.
  const char* names[] = {"adams", "Adams", "lee", "Lee", "smith"};
  const char* firsts[] = {"Ann", "Bob"};
  std::vector<DbRecord> records;
  for (int i = 0; i < 400; ++i) {
    records.push_back(MakeRecord({{kLastName, names[rng() % 5]},
                                  {kFirstName, firsts[rng() % 2]},
                                  {kCity, rng() % 4 == 0 ? "Waco" : "Reno"}},
                                 static_cast<std::uint16_t>(rng() % 3)));
  }
  Append(db, records);
  ASSERT_EQ(db.SetSort(kCity, -1, -1, true), 0);
  // The walk runs over the view sorted by last name; collect it as the reference sees it.
  ASSERT_EQ(db.SetSort(kLastName, -1, -1, false), 0);
  std::vector<DbRecord> view;
  // Offsets tie a position in the view to a record in the file, since positions shift once records
  // are deleted.
  std::vector<std::int64_t> offsets;
  DbRecord r;
  for (int k = db.file().index.First(); k == 1; k = db.file().index.Next()) {
    offsets.push_back(db.file().index.CurrentRecord());
    db.file().ReadRecord(offsets.back(), r);
    view.push_back(r);
  }
  std::set<std::int64_t> expected;
  for (int at : ReferenceDuplicateWalk(view)) expected.insert(offsets[static_cast<std::size_t>(at)]);
  ASSERT_FALSE(expected.empty());
  // Another sort is set before the call, so the removal has to arrange its own last name order and
  // put this sort back afterwards.
  ASSERT_EQ(db.SetSort(kCity, -1, -1, true), 0);
  ASSERT_EQ(db.DeleteAllDuplicates(), 0);
  EXPECT_EQ(db.header().SortField(0), kCity);
  EXPECT_TRUE(db.header().Descending());
  std::set<std::int64_t> gone;
  // Deleted records are gone from the view, so the file itself is walked, each read returning the
  // offset of the next record.
  for (std::int64_t at = 6000; at < db.file().FileSize(); at = db.file().ReadRecord(at, r))
    if (db.file().ReadRecord(at, r), r.Deleted()) gone.insert(at);
  EXPECT_EQ(gone, expected);
  EXPECT_EQ(db.ViewCount(), 400 - static_cast<int>(expected.size()));
}

TEST_F(ViewTest, ThreeIdenticalRecordsLeaveTheFirst) {
  Append(db, {MakeRecord({{kLastName, "Lee"}}, 1), MakeRecord({{kLastName, "Lee"}}, 2),
              MakeRecord({{kLastName, "Lee"}}, 4)});
  ASSERT_EQ(db.DeleteAllDuplicates(), 0);
  ASSERT_EQ(db.ViewCount(), 1);
  // The differing categories do not keep the records apart, and the 1 shows that the first one
  // stayed.
  EXPECT_EQ(db.Form().Categories(), 1);
}

TEST_F(ViewTest, BulkMailClassesGroupsOfTenByZipPrefixThenState) {
  std::vector<DbRecord> records;
  auto add = [&](int n, const std::string& zip, const std::string& state) {
    for (int i = 0; i < n; ++i) records.push_back(MakeRecord({{kZipCode, zip}, {kState, state}, {kLastName, zip}}));
  };
  add(9, "12345", "TX");  // 9 + 1 share "123": class 1
  add(1, "12346", "TX");
  add(10, "55555", "NY");  // class 0
  for (int i = 0; i < 10; ++i) add(1, std::to_string(20 + i) + "000", "CA");  // no ZIP group, one state: class 2
  add(180, "9", "ZZ");     // filler: a 5-character group "9    " of 180: class 0
  for (int i = 0; i < 2; ++i) add(1, "6000" + std::to_string(i), "WA");  // unclassed: class 3
  Append(db, records);
  // There are 212 records in total, too few for mode 1 with its 500 but enough for mode 2 with its
  // 200.
  EXPECT_NE(db.SetBulkMailMode(1), 0);
  EXPECT_EQ(messages.Texts().back(), "The number of records is less then 500.");
  EXPECT_EQ(db.header().BulkMailMode(), 0);
  ASSERT_EQ(db.SetBulkMailMode(2), 0);
  std::vector<std::string> keys;
  for (int k = db.file().index.First(); k == 1; k = db.file().index.Next()) keys.push_back(db.file().index.CurrentKey());
  ASSERT_EQ(keys.size(), 212u);
  // The class digit leads the key, so classes come out in order: 0 to 189 are class 0 (10 for NY,
  // then 180 filler), 190 to 199 class 1, 200 to 209 class 2, and the last two class 3.
  EXPECT_EQ(keys.front(), "055555        NY  ");
  EXPECT_EQ(keys[10], "09            ZZ  ");
  EXPECT_EQ(keys[190], "112345        TX  ");
  EXPECT_EQ(keys[199], "112346        TX  ");
  // From class 2 on the state stands before the ZIP code, whereas classes 0 and 1 lead with the
  // ZIP code.
  EXPECT_EQ(keys[200], "2CA  20000        ");
  EXPECT_EQ(keys[210], "3WA  60000        ");
  // Bulk-mail mode refuses edits.
  db.Form().SetField(kCity, "X");
  db.MarkFormChanged();
  EXPECT_NE(db.StoreForm(), 0);
  EXPECT_EQ(messages.Texts().back(), "You are not permitted to edit record in the Bulk Mail mode.");
}

}  // namespace
}  // namespace kartello::db
