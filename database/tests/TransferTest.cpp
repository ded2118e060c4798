/*
 * Tests how records enter and leave a database: text import and export, vCard and LDIF export,
 * merging another database file and splitting off the current view. The first tests work on
 * headers and strings alone, covering the stored field order, the delimiter and the column
 * mapping. The fixture tests then pass real files through an open database and compare bytes,
 * return counts and recorded messages. Many of them depend on the view's sort order or filter,
 * because export and split write the view and not the whole file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "database/Database.h"
#include "database/Exchange.h"
#include "database/Transfer.h"
#include "engine/FileIO.h"
#include "TestDatabases.h"
#include "platform/testing/TestFileSystem.h"

namespace kartello::db {
namespace {

using testing::Append;
using testing::Column;
using testing::MakeRecord;
using testing::ReadFile;

std::string FileText(const std::string& path) {
  auto bytes = ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

class TransferTest : public ::testing::Test, public testing::DbTest {
 protected:
  // A fatal failure here keeps the test body from running on a database that was never created.
  void SetUp() override { ASSERT_EQ(db.Create(Path()), 0); }
  Database db;
};

TEST(FieldOrders, StoredLittleEndianAndCheckedWhenRead) {
  DbHeader h;
  h.InitNew({2026, 12, 14});
  EXPECT_EQ(ReadFieldOrder(h, kExportOrderAt), DefaultFieldOrder());
  // An entry holds a field number plus one, and a negative entry keeps its place but is skipped.
  // The swap puts 22 in the first slot and 1 in the last, and LastName changes from 4 to -4.
  FieldOrder order = DefaultFieldOrder();
  std::swap(order[0], order[21]);  // categories first
  order[3] = -order[3];            // LastName skipped
  WriteFieldOrder(h, kExportOrderAt, order);
  const auto& b = h.bytes();
  EXPECT_EQ(b[118], 22);
  EXPECT_EQ(b[119], 0);
  // As a 16-bit value -4 is 0xFFFC, stored low byte first. Slot 3 lies 6 bytes after the start of
  // the order at 118.
  EXPECT_EQ(b[118 + 6], 0xFC);  // -4
  EXPECT_EQ(b[118 + 7], 0xFF);
  EXPECT_EQ(b[118 + 42], 1);
  EXPECT_EQ(ReadFieldOrder(h, kExportOrderAt), order);
  EXPECT_EQ(OrderedFields(order).front(), kCategories);
  // Of the 22 entries only the skipped one is missing.
  EXPECT_EQ(OrderedFields(order).size(), 21u);
  // The report order beside it is untouched.
  EXPECT_EQ(ReadFieldOrder(h, kReportOrderAt), DefaultFieldOrder());
  // Orders that do not name every field once read as the default.
  for (int bad : {0, 23, -23, 22}) {
    DbHeader g = h;
    g.SetI16(kExportOrderAt + 2, static_cast<std::int16_t>(bad));
    EXPECT_EQ(ReadFieldOrder(g, kExportOrderAt), DefaultFieldOrder()) << bad;
  }
  SetExportDelimiter(h, 5);
  EXPECT_EQ(h.bytes()[206], 5);
  EXPECT_EQ(ExportDelimiter(h), 5);
  // 5 is the highest code accepted here. Anything outside the range reads as 0 instead of failing.
  for (int bad : {6, -1, 300}) {
    h.SetI16(kExportDelimiterAt, static_cast<std::int16_t>(bad));
    EXPECT_EQ(ExportDelimiter(h), 0);
  }
}

TEST_F(TransferTest, TheExportOrderAndDelimiterAreWrittenAtClose) {
  FieldOrder order = DefaultFieldOrder();
  order[0] = -1;
  WriteFieldOrder(db.header(), kExportOrderAt, order);
  SetExportDelimiter(db.header(), 4);
  // Nothing but Close is called after the header is changed, so closing has to write both
  // settings. The skipped first field, -1, shows up in the file as two 0xFF bytes.
  ASSERT_EQ(db.Close(), 0);
  auto bytes = ReadFile(Path());
  EXPECT_EQ(bytes[118], 0xFF);
  EXPECT_EQ(bytes[119], 0xFF);
  EXPECT_EQ(bytes[120], 2);
  EXPECT_EQ(bytes[206], 4);
  EXPECT_EQ(bytes[207], 0);
}

TEST(TextColumns, EveryDelimiterRoundTripsARecord) {
  DbRecord r = MakeRecord({{kDate, "20261214"}, {kFirstName, "Ann"}, {kLastName, "Lee"}, {kCity, "Spring field"}},
                          0b101);
  for (int d = 0; d < kDelimiterCount; ++d) {
    if (d == 0) r.SetField(kCity, "Springfield");  // a space delimiter cannot carry spaces
    const std::string line = TextExportLine(r, DefaultFieldOrder(), d, false);
    DbRecord back = RecordFromColumns(SplitDelimited(line, d), DefaultColumns(), false, {2026, 1, 1});
    EXPECT_TRUE(back.SameFields(r)) << d << ": " << line;
    // Categories are compared on their own, besides the SameFields check.
    EXPECT_EQ(back.Categories(), 0b101) << d;
  }
}

TEST(TextColumns, QuotedCommaExamples) {
  DbRecord abc = MakeRecord({{kSalutation, "a"}, {kFirstName, "b"}, {kLastName, "c"}});
  // Entries 1 to 3 stay positive and the others are negated, which leaves salutation, first name
  // and last name.
  FieldOrder three = DefaultFieldOrder();
  for (int k = 0; k < kFieldCount; ++k)
    if (k < 1 || k > 3) three[static_cast<std::size_t>(k)] = -three[static_cast<std::size_t>(k)];
  EXPECT_EQ(TextExportLine(abc, three, kQuotedComma, false), "\"a\",\"b\",\"c\"");
  // Three quoted letters take 9 characters and the two commas between them 2, so nothing is
  // written for skipped fields, not even a delimiter.
  EXPECT_EQ(TextExportLine(abc, three, kQuotedComma, false).size(), 11u);
  // Commas and quotes inside a value survive; a long line is one record.
  DbRecord odd = MakeRecord({{kCompany, "Smith, Jones \"and\" Co"}, {kCity, std::string(200, 'x')}});
  std::string line = TextExportLine(odd, DefaultFieldOrder(), kQuotedComma, false);
  // The second line starts with a comma, which leaves the date column empty and puts the 12000
  // letters into the salutation. It also ends in a bare line feed where the first line ends in CR
  // LF.
  auto records = RecordsFromText(line + "\r\n," + std::string(12000, 'y') + "\n", kQuotedComma, DefaultColumns(),
                                 false, {2026, 1, 1});
  ASSERT_EQ(records.size(), 2u);
  EXPECT_TRUE(records[0].SameFields(odd));
  EXPECT_EQ(records[1].FieldLength(kSalutation), FieldWidth(kSalutation));  // one long column, cut
}

TEST(TextColumns, MappingSkipsReordersAndConverts) {
  struct Case {
    const char* line;
    ColumnMap map;
    int field;
    const char* value;
  };
  // A map gives the source column for each field, counted from 0, and -1 for a field that is not
  // imported. Swapping 2 and 3 makes "Lee" the first name.
  ColumnMap swapped = DefaultColumns();
  swapped[kFirstName] = 3;
  swapped[kLastName] = 2;
  ColumnMap skipped = DefaultColumns();
  skipped[kFirstName] = -1;
  const Case cases[] = {
      {"12/14/2026,Mr,Ann,Lee", DefaultColumns(), kDate, "20261214"},
      {"12/14/2026,Mr,Ann,Lee", DefaultColumns(), kFirstName, "Ann"},
      {"12/14/2026,Mr,Ann,Lee", swapped, kFirstName, "Lee"},
      {"12/14/2026,Mr,Ann,Lee", skipped, kFirstName, ""},
      {"12/14/2026,Mr,Ann", DefaultColumns(), kLastName, ""},  // fewer columns: empty
      {",,,,,,,,,,,,,,,,,,,,,,,extra", DefaultColumns(), kCategories, ""},
      {",,Ann  ,Lee   ", DefaultColumns(), kFirstName, "Ann"},  // trailing spaces go
  };
  for (const Case& c : cases) {
    DbRecord r = RecordFromColumns(SplitDelimited(c.line, 1), c.map, false, {2026, 1, 1});
    // Categories are held as bits, so they are checked through Categories() and not as field text.
    if (c.field == kCategories) EXPECT_EQ(r.Categories(), 0) << c.line;
    else EXPECT_EQ(r.FieldText(c.field), c.value) << c.line;
  }
  DbRecord cats = RecordFromColumns(SplitDelimited(",,,,,,,,,,,,,,,,,,,,,10100000000001", 1), DefaultColumns(),
                                    false, {2026, 1, 1});
  // The text lists the lowest category first, the reverse of a binary literal. Ones at positions
  // 0, 2 and 13 become bits 0, 2 and 13.
  EXPECT_EQ(cats.Categories(), 0b10000000000101);
  EXPECT_EQ(CategoryText(cats.Categories()), "10100000000001");
}

TEST_F(TransferTest, ImportAddsInSourceOrderAndExportWritesTheView) {
  // The lines end in CR LF, LF and a lone CR, and the empty line between them must not become a
  // record, so the count is 3.
  EXPECT_EQ(ImportText(db, "x;Mr;Ann;Lee\r\n\r\nx;Ms;Bea;Zed\nx;Dr;Cy;Abe\r", 4, DefaultColumns()), 3);
  EXPECT_EQ(Column(db, kFirstName), (std::vector<std::string>{"Cy", "Ann", "Bea"}));  // sorted by last name
  // The form is not left on the last record added.
  EXPECT_EQ(db.CurrentPosition(), 0);
  EXPECT_EQ(db.Form().FieldText(kFirstName), "Cy");
  FieldOrder names = DefaultFieldOrder();
  // Order entries are field numbers plus one, hence the + 1. The swap after the loop puts the last
  // name ahead of the first name in the export.
  for (int& v : names)
    if (v != kFirstName + 1 && v != kLastName + 1) v = -v;
  std::swap(names[2], names[3]);
  ASSERT_EQ(ExportView(db, folder.File("out.txt"), ExchangeFormat::kText, names, 2), 3);
  EXPECT_EQ(FileText(folder.File("out.txt")), "Abe\tCy\r\nLee\tAnn\r\nZed\tBea\r\n");
  ASSERT_EQ(ExportView(db, folder.File("out.vcf"), ExchangeFormat::kVCard, names, 2), 3);
  // For vCards only the number of cards read back is checked.
  EXPECT_EQ(RecordsFromVCards(FileText(folder.File("out.vcf"))).size(), 3u);
  ASSERT_EQ(ExportView(db, folder.File("out.ldif"), ExchangeFormat::kLdif, names, 2), 3);
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the file and leaves the rest open.
  EXPECT_EQ(FileText(folder.File("out.ldif")).rfind("version: 1\r\ndn: cn=Cy Abe\r\n", 0), 0u);
}

TEST_F(TransferTest, ExportsRefuseOpenDatabasesAndKeepTheOldFileOnFailure) {
  Append(db, {MakeRecord({{kLastName, "Lee"}})});
  const auto before = ReadFile(Path());
  std::string index = Path();
  // The index file shares the database's name, so the last four characters, ".dbl", are replaced.
  // Both files belong to the open database and must be refused as targets.
  index.replace(index.size() - 4, 4, ".idx");
  for (const std::string& target : {Path(), index}) {
    EXPECT_EQ(ExportView(db, target, ExchangeFormat::kText, DefaultFieldOrder(), 1), -1);
    EXPECT_EQ(SplitView(db, target), -1);
  }
  EXPECT_EQ(ReadFile(Path()), before);

  testing::WriteFile(folder.File("old.txt"), {'o', 'l', 'd'});
  // The cache is flushed while writes still work, so that the failure set up below falls on the
  // export.
  db.file().FlushCache();
  {
    kartello::testing::TestFileSystem fs;
    // Writes fail from the first one on, and only while fs is in scope; the checks after the block
    // read the real files again.
    fs.failWritesFrom = 1;
    EXPECT_EQ(ExportView(db, folder.File("old.txt"), ExchangeFormat::kText, DefaultFieldOrder(), 1), -1);
  }
  EXPECT_EQ(FileText(folder.File("old.txt")), "old");
  // A failed export must leave no .part file next to the old one.
  EXPECT_FALSE(FileExists(FileSpec::FromPath(folder.File("old.txt.part")), false));

  Database empty;
  ASSERT_EQ(empty.Create(Path("Empty.dbl")), 0);
  messages.Clear();
  EXPECT_EQ(ExportView(empty, folder.File("e.txt"), ExchangeFormat::kText, DefaultFieldOrder(), 1), -1);
  EXPECT_EQ(SplitView(empty, folder.File("e.dbl")), -1);
  ASSERT_EQ(messages.Texts().size(), 2u);
  EXPECT_EQ(messages.Texts()[0], "No Records in Database for EXPORT.");
  EXPECT_EQ(messages.Texts()[1], "No Records for split...");
}

TEST_F(TransferTest, MergeAddsLiveRecordsAndNothingFromAnOpenDatabase) {
  Append(db, {MakeRecord({{kLastName, "Own"}})});
  // The open database itself cannot be opened a second time.
  EXPECT_EQ(MergeDatabaseFile(db, Path()), -1);
  EXPECT_EQ(db.ViewCount(), 1);
  EXPECT_FALSE(messages.Texts().empty());

  DbRecord deleted = MakeRecord({{kLastName, "Gone"}});
  deleted.SetFlags(DbRecord::kDeleted);
  DbRecord blank;
  DbRecord spare = MakeRecord({{kLastName, "Kept"}, {kCity, "Rome"}}, 0b11);
  // Four records go in, but the deleted and the blank one do not count, so the merge reports 2.
  testing::WriteFile(Path("Other.dbl"), testing::RawDatabase({spare, deleted, blank, MakeRecord({{kLastName, "Also"}})}));
  EXPECT_EQ(MergeDatabaseFile(db, Path("Other.dbl")), 2);
  // The view is rebuilt before its contents are compared.
  EXPECT_EQ(db.RebuildView(true), 0);
  EXPECT_EQ(Column(db, kLastName), (std::vector<std::string>{"Also", "Kept", "Own"}));

  messages.Clear();
  // Records start at byte 6000, so 5999 bytes is one short of a complete header area.
  testing::WriteFile(Path("Short.dbl"), std::vector<std::uint8_t>(5999, 0));
  EXPECT_EQ(MergeDatabaseFile(db, Path("Short.dbl")), -1);
  auto notDb = testing::RawDatabase({spare});
  // One changed byte near the start of the header is enough for the file to be turned down with a
  // message other than the one for damage.
  notDb[12] = 'X';
  testing::WriteFile(Path("Foreign.dbl"), notDb);
  EXPECT_EQ(MergeDatabaseFile(db, Path("Foreign.dbl")), -1);
  ASSERT_EQ(messages.Texts().size(), 2u);
  EXPECT_EQ(messages.Texts()[0], "Database is damaged. Please reopen the Database.");
  EXPECT_EQ(messages.Texts()[1], "This File is not DataBase file.");
  // A bad marker ends the walk: the records before it are merged.
  auto broken = testing::RawDatabase({spare, spare, spare});
  // This is the first byte of the second record. The walk stops there, so only the first of the
  // three equal records is merged.
  broken[6000 + static_cast<std::size_t>(spare.Length())] = 0x00;
  testing::WriteFile(Path("Broken.dbl"), broken);
  EXPECT_EQ(MergeDatabaseFile(db, Path("Broken.dbl")), 1);
}

TEST_F(TransferTest, SplitWritesTheFilteredViewByteForByte) {
  std::vector<DbRecord> records;
  // Every third record gets category bit 0, which makes 10 of 30. The numbers in the names fall as
  // i rises, so view order differs from file order, and city lengths and spare values vary to give
  // the byte comparison uneven records.
  for (int i = 0; i < 30; ++i) {
    DbRecord r = MakeRecord({{kLastName, "Name" + std::to_string(100 - i)}, {kCity, std::string(i, 'c')}},
                            static_cast<std::uint16_t>(i % 3 == 0 ? 1 : 2));
    r.SetSpare(i % 4);
    records.push_back(r);
  }
  Append(db, records);
  std::array<bool, kCategoryCount> chosen{};
  chosen[0] = true;
  db.SetCategorySelection(false, chosen);
  ASSERT_EQ(db.ViewCount(), 10);
  const std::string target = folder.File("Part.dbl");
  testing::WriteFile(folder.File("Part.idx"), {1, 2, 3});  // a stale index never survives
  ASSERT_EQ(SplitView(db, target), 10);
  EXPECT_FALSE(FileExists(FileSpec::FromPath(folder.File("Part.idx")), false));

  // The view's records as the source file holds them, in view order.
  CDBFile& f = db.file();
  // The source is read straight from disk below, so pending changes have to be flushed first.
  f.FlushCache();
  const auto source = ReadFile(Path());
  std::vector<std::uint8_t> expected;
  DbRecord r;
  for (int more = f.index.First(); more == 1; more = f.index.Next()) {
    const std::int64_t at = f.index.CurrentRecord();
    // ReadRecord returns the offset just past the record, so at and end enclose exactly its stored
    // bytes.
    const std::int64_t end = f.ReadRecord(at, r);
    expected.insert(expected.end(), source.begin() + at, source.begin() + end);
  }
  auto written = ReadFile(target);
  ASSERT_EQ(written.size(), 6000 + expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), written.begin() + 6000));
  // The tail of the header area, up to the first record, must hold the filler byte.
  EXPECT_TRUE(std::all_of(written.begin() + 4000, written.begin() + 6000, [](std::uint8_t b) { return b == 0x70; }));

  Database part;
  // The result must also open as a database in its own right and show the same names in the same
  // order.
  ASSERT_EQ(part.Open(target), 0);
  EXPECT_EQ(part.ViewCount(), 10);
  EXPECT_EQ(Column(part, kLastName), Column(db, kLastName));
  EXPECT_EQ(part.Close(), 0);
}

}  // namespace
}  // namespace kartello::db
