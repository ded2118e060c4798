/*
 * Checks the record file and its index at the level of bytes, offsets and counters. Records follow
 * a header area of 6000 bytes, and the tests build such files through the engine or as raw bytes,
 * open them, and compare what is on disk or in the view. Bytes are read back only after a close or
 * a refused open, when the database no longer holds the file. The cases cover growth, packing,
 * damage, refused opens, index reuse, the record limit, caching and lack of disk space.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "database/Database.h"
#include "database/DbStrings.h"
#include "engine/LittleEndian.h"
#include "platform/testing/TestFileSystem.h"
#include "TestDatabases.h"

namespace kartello::db {
namespace {

using testing::Append;
using testing::Column;
using testing::MakeRecord;
using testing::ReadFile;
using testing::WriteFile;

class DBFileTest : public ::testing::Test, public testing::DbTest {};

// First names are unique while last names repeat every ten records, so a sort by last name meets
// equal keys. For i = 12 the record is P12, Name2, 112 Elm St. First names sort as text, so P10
// comes before P2.
std::vector<DbRecord> People(int n) {
  std::vector<DbRecord> out;
  for (int i = 0; i < n; ++i)
    out.push_back(MakeRecord({{kFirstName, "P" + std::to_string(i)}, {kLastName, "Name" + std::to_string(i % 10)},
                              {kZipCode, "12345"}, {kAddress1, std::to_string(100 + i) + " Elm St"}}));
  return out;
}

TEST_F(DBFileTest, RecordsAreStoredBackToBackAfterTheHeaderArea) {
  std::string path = Path();
  MakeDatabase(path, {MakeRecord({{kLastName, "Lee"}, {kAddress1, "7 Elm"}}), MakeRecord({{kLastName, "Ash"}})});
  auto bytes = ReadFile(path);
  le::Reader r(bytes);
  // Offset 8 holds the file version, offset 12 the file mark and offset 20 the number of record
  // slots.
  EXPECT_EQ(r.I32(8), 4);
  EXPECT_EQ(r.Text(12, 4), "bdKQ");
  EXPECT_EQ(r.I32(20), 2);
  EXPECT_EQ(bytes[4000], 0x70);
  EXPECT_EQ(bytes[5999], 0x70);
  // A record starts with the marker 0xFC, followed by a flag byte that is 0 for a live record and
  // 0x01 for a deleted one.
  ASSERT_EQ(bytes[6000], 0xFC);
  EXPECT_EQ(bytes[6001], 0);
  // LastName "Lee", Address1 "7 Elm" and the computed delivery point "07".
  EXPECT_EQ(bytes[6004 + kLastName], 3);
  EXPECT_EQ(bytes[6004 + kDeliveryPoint], 2);
  // The head takes 31 bytes and the texts follow without gaps: 31 + 3 + 5 + 2 = 41, so the second
  // record starts at 6041. It takes 31 + 3 + 2 = 36 bytes, which ends the file at 6077.
  const int first = 31 + 3 + 5 + 2;
  EXPECT_EQ(bytes[6000 + first], 0xFC);
  EXPECT_EQ(bytes.size(), 6000u + first + 31 + 3 + 2);  // "Ash" and delivery point "99"
  // The index file is deleted at close by default.
  std::ifstream idx(folder.File("Clients.idx"));
  EXPECT_FALSE(idx.good());
}

TEST_F(DBFileTest, GrowingRecordsStayInTheLastSlotOrMoveToTheEnd) {
  std::string path = Path();
  MakeDatabase(path, {MakeRecord({{kLastName, "Ash"}}), MakeRecord({{kLastName, "Lee"}})});
  Database db;
  ASSERT_EQ(db.Open(path), 0);
  // Sorted by LastName: Ash (6000), Lee (after it, the last slot).
  ASSERT_EQ(db.GotoRecord(1), 0);
  const std::int64_t lee = db.file().currentOffset;
  db.Form().SetField(kCompany, "A much longer company name");
  db.MarkFormChanged();
  ASSERT_EQ(db.StoreForm(), 0);
  // Nothing follows the last slot, so the record can grow where it is: same offset, no deleted
  // slot.
  EXPECT_EQ(db.file().currentOffset, lee);
  EXPECT_EQ(db.file().deleted, 0);
  ASSERT_EQ(db.GotoRecord(0), 0);
  db.Form().SetField(kCompany, "Another long company name");
  db.MarkFormChanged();
  ASSERT_EQ(db.StoreForm(), 0);
  // Ash has Lee right behind it and cannot grow in place. It is written again at the end and its
  // old slot is marked deleted, which makes three slots for two live records.
  EXPECT_GT(db.file().currentOffset, lee);
  EXPECT_EQ(db.file().deleted, 1);
  EXPECT_EQ(db.file().slots, 3);
  // The view still lists Ash first although its record now lies behind Lee in the file, since the
  // order comes from the index.
  EXPECT_EQ(Column(db, kCompany), (std::vector<std::string>{"Another long company name", "A much longer company name"}));
  ASSERT_EQ(db.Close(), 0);
  auto bytes = ReadFile(path);
  EXPECT_EQ(bytes[6000], 0xFC);
  EXPECT_EQ(bytes[6001], 0x01);  // the old slot, marked deleted
  Database again;
  ASSERT_EQ(again.Open(path), 0);
  EXPECT_EQ(again.ViewCount(), 2);
  EXPECT_EQ(again.file().deleted, 1);
}

TEST_F(DBFileTest, ClosingPacksFromOneHundredDeletedSlots) {
  // 99 deleted slots must leave the records alone and 100 must trigger packing at close, which
  // pins the threshold from both sides.
  for (int deletedCount : {99, 100}) {
    std::string path = Path("Pack" + std::to_string(deletedCount) + ".dbl");
    std::vector<DbRecord> records = People(150);
    for (int i = 0; i < deletedCount; ++i) records[static_cast<std::size_t>(i)].SetFlags(DbRecord::kDeleted);
    DbRecord spare = MakeRecord({{kLastName, "Spare"}, {kUserField1, std::string(200, 's')}});
    spare.SetField(kUserField1, "x");  // leaves spare bytes
    spare.SetFlags(0);
    records.push_back(spare);
    WriteFile(path, testing::RawDatabase(records));
    auto before = ReadFile(path);
    Database db;
    ASSERT_EQ(db.Open(path), 0);
    // The count found by Open must match the flags set above, as the decision to pack depends on
    // it.
    EXPECT_EQ(db.file().deleted, deletedCount);
    ASSERT_EQ(db.Close(), 0);
    auto after = ReadFile(path);
    if (deletedCount == 99) {
      // Only the bytes from 6000 on are compared; the header area is left out.
      EXPECT_EQ(std::vector<std::uint8_t>(after.begin() + 6000, after.end()),
                std::vector<std::uint8_t>(before.begin() + 6000, before.end()));
    } else {
      EXPECT_LT(after.size(), before.size());
      Database packed;
      ASSERT_EQ(packed.Open(path), 0);
      // 150 people and the spare record make 151 slots; without the 100 deleted ones 51 remain.
      EXPECT_EQ(packed.file().slots, 51);
      EXPECT_EQ(packed.file().deleted, 0);
      EXPECT_EQ(packed.ViewCount(), 51);
      DbRecord r;
      // ReadRecord returns the offset of the following record, so this walk needs no body and
      // leaves the last record of the file in r.
      for (std::int64_t at = 6000; at < packed.file().FileSize(); at = packed.file().ReadRecord(at, r))
        ;
      EXPECT_EQ(r.FieldText(kLastName), "Spare");
      // Packing also drops the unused bytes left inside a live record, not just the deleted slots.
      EXPECT_EQ(r.Spare(), 0);
    }
  }
}

TEST_F(DBFileTest, ReopeningRemovesBlankRecordsNeverFilledIn) {
  std::string path = Path();
  Database db;
  ASSERT_EQ(db.Create(path), 0);
  Append(db, {MakeRecord({{kLastName, "Lee"}})});
  ASSERT_EQ(db.NewRecord(), 0);  // an entry record, blank
  EXPECT_EQ(db.ViewCount(), 2);
  EXPECT_EQ(db.file().blanks, 1);
  ASSERT_EQ(db.Close(), 0);
  Database again;
  ASSERT_EQ(again.Open(path), 0);
  EXPECT_EQ(again.ViewCount(), 1);
  // The blank record is not cut out of the file. Its slot is marked deleted, so it moves from the
  // blanks count to the deleted count.
  EXPECT_EQ(again.file().deleted, 1);
  EXPECT_EQ(again.file().blanks, 0);
}

TEST_F(DBFileTest, OpenRefusesForeignOldNewAndLockedFiles) {
  std::string path = Path();
  MakeDatabase(path, People(3));
  auto good = ReadFile(path);
  struct Case {
    int offset;
    std::uint8_t value;
    const char* message;
  } cases[] = {
      {12, 'x', "This File is not DataBase file."},
      {8, 5, "DataBase version is too new."},
      {8, 3, "DataBase version is old."},
  };
  for (const Case& c : cases) {
    // Each case starts from the good bytes, so exactly one byte is wrong at a time. Offset 12 is
    // the first letter of the file mark and offset 8 the low byte of the version, where 4 is
    // accepted.
    auto bytes = good;
    bytes[static_cast<std::size_t>(c.offset)] = c.value;
    WriteFile(path, bytes);
    messages.Clear();
    Database db;
    EXPECT_NE(db.Open(path), 0);
    EXPECT_FALSE(db.IsOpen());
    ASSERT_FALSE(messages.Texts().empty());
    EXPECT_EQ(messages.Texts().back(), c.message);
    EXPECT_EQ(ReadFile(path), bytes) << "a refused open changes nothing";
  }
  WriteFile(path, good);
  Database first;
  // first stays open until the end of the test, so second meets a file that is in use.
  ASSERT_EQ(first.Open(path), 0);
  messages.Clear();
  Database second;
  EXPECT_NE(second.Open(path), 0);
  ASSERT_FALSE(messages.Texts().empty());
  // The first read of the header meets the lock: the system error is shown.
  EXPECT_NE(messages.Texts().back().find("[32]"), std::string::npos);
}

TEST_F(DBFileTest, ShortFilesGetAFreshHeaderOrAreRefused) {
  std::string path = Path();
  auto bytes = testing::RawDatabase({});
  // The file ends inside the header area. At 4500 bytes it still opens, as an empty database, and
  // is filled up to 6000 by the close; at 3000 bytes it is refused and keeps its size.
  bytes.resize(4500);
  WriteFile(path, bytes);
  Database db;
  ASSERT_EQ(db.Open(path), 0);
  EXPECT_EQ(db.ViewCount(), 0);
  ASSERT_EQ(db.Close(), 0);
  EXPECT_EQ(ReadFile(path).size(), 6000u);
  bytes.resize(3000);
  WriteFile(path, bytes);
  messages.Clear();
  Database tooShort;
  EXPECT_NE(tooShort.Open(path), 0);
  EXPECT_EQ(ReadFile(path).size(), 3000u);
  EXPECT_FALSE(messages.Texts().empty());
}

TEST_F(DBFileTest, ADamagedRecordStopsTheScanAndTheNextOpenOffersRecovery) {
  std::string path = Path();
  auto bytes = testing::RawDatabase(People(5));
  std::size_t third = 6000;
  for (int i = 0; i < 2; ++i) {
    int length = 0;
    // CheckRecordHead reports the length of each record, so two steps from 6000 lead to the head
    // of the third.
    CheckRecordHead(&bytes[third], length);
    third += static_cast<std::size_t>(length);
  }
  bytes[third] = 0x00;  // the third record loses its marker
  WriteFile(path, bytes);
  Database db;
  ASSERT_EQ(db.Open(path), 0);
  EXPECT_EQ(messages.Texts().back(), "Database is damaged. Please reopen the Database.");
  // The scan stops at the first bad head, so only the two records before it are in the view.
  EXPECT_EQ(db.ViewCount(), 2);
  EXPECT_EQ(db.file().damage, 1);
  ASSERT_EQ(db.Close(), 0);
  // The damage flag is the first number of the header. It has to reach the disk at close, because
  // the next open relies on it to offer recovery.
  EXPECT_EQ(le::GetI32(ReadFile(path).data()), 1);
  messages.Clear();
  messages.answers = {0};  // No: the open is refused
  Database refused;
  EXPECT_NE(refused.Open(path), 0);
  EXPECT_EQ(messages.Texts().front(), "Database is damaged. Recover Database ?");
  messages.Clear();
  Database recovered;  // Yes
  ASSERT_EQ(recovered.Open(path), 0);
  // Recovery gives up only the record without its marker and picks up the two behind it: 5 - 1 =
  // 4.
  EXPECT_EQ(recovered.ViewCount(), 4);
  EXPECT_EQ(recovered.file().damage, 0);
}

TEST_F(DBFileTest, AKeptIndexIsReusedOnlyWhenItMatchesTheRecords) {
  std::string path = Path();
  MakeDatabase(path, People(30));
  {
    Database db;
    ASSERT_EQ(db.Open(path), 0);
    db.header().SetDeleteIndexAtClose(false);
    ASSERT_EQ(db.Close(), 0);
  }
  {
    Database db;
    ASSERT_EQ(db.Open(path), 0);
    // View state 3 means the kept index was taken over; 2, further down, means it was built anew
    // from the records.
    EXPECT_EQ(db.viewState(), 3);
    EXPECT_EQ(db.ViewCount(), 30);
    ASSERT_EQ(db.Close(), 0);
  }
  // Another index file (too few entries) is not trusted: the view is rebuilt.
  std::string idx = folder.File("Clients.idx");
  {
    CDBIndex other;
    ASSERT_EQ(other.CreateIndex(idx, true), 0);
    ASSERT_EQ(other.Insert("x", 6000), 0);
    ASSERT_EQ(other.CloseIndex(false), 0);
  }
  Database db;
  ASSERT_EQ(db.Open(path), 0);
  EXPECT_EQ(db.viewState(), 2);
  EXPECT_EQ(db.ViewCount(), 30);
}

TEST_F(DBFileTest, TheRecordLimitCountsTheDatabaseNotTheFilteredView) {
  std::string path = Path();
  Database db;
  ASSERT_EQ(db.Create(path), 0);
  CDBFile& f = db.file();
  // Pretend the database already holds the maximum.
  f.slots = kMaxRecords + 5;
  f.deleted = 5;
  f.viewCount = 10;  // a filter shows only a few
  f.edit = MakeRecord({{kLastName, "One too many"}});
  // An offset of -1 marks the record as having no slot in the file yet.
  f.currentOffset = -1;
  EXPECT_NE(f.AddCurrent(false, true), 0);
  EXPECT_EQ(messages.Texts().back(), "Database can consist not more then 32000 records.");
  // One more deleted slot leaves kMaxRecords - 1 live records, so the same add now fits.
  f.deleted = 6;
  EXPECT_EQ(f.AddCurrent(false, true), 0);
}

TEST_F(DBFileTest, ACachedRecordIsFoundByItsViewPosition) {
  std::string path = Path();
  MakeDatabase(path, People(200));
  Database db;
  ASSERT_EQ(db.Open(path), 0);
  // Sorting by first name makes view order differ from file order (P0, P1, P10, P100), so a lookup
  // that mixed up the two would return a wrong name.
  ASSERT_EQ(db.SortBy(kFirstName), 0);
  std::vector<std::string> names = Column(db, kFirstName);
  ASSERT_EQ(db.file().LoadRange(100, 43), 0);
  // The positions jump between the neighbourhood of the loaded range, the end and the start of the
  // view, so lookups must hold for cached and uncached records alike.
  for (int pos : {120, 101, 143, 199, 3, 150, 0, 199}) {
    DbRecord r;
    std::int64_t at = -1;
    ASSERT_EQ(db.file().RecordAtViewPosition(pos, r, at), 0);
    EXPECT_EQ(r.FieldText(kFirstName), names[static_cast<std::size_t>(pos)]) << pos;
  }
}

TEST_F(DBFileTest, BulkAddsDoNotWalkTheViewForEachRecord) {
  Database db;
  ASSERT_EQ(db.Create(Path()), 0);
  Append(db, People(3000));
  // Counting view positions would read every index page for every record.
  EXPECT_LT(db.file().index.pageVisits(), 3000 * 4);
  EXPECT_EQ(db.ViewCount(), 3000);
  // The visit counter keeps running, so the single add is measured as a difference.
  const long long before = db.file().index.pageVisits();
  db.file().edit = MakeRecord({{kLastName, "Single"}});
  db.file().currentOffset = -1;
  ASSERT_EQ(db.file().AddCurrent(true, true), 0);  // one interactive add does count
  EXPECT_GT(db.file().index.pageVisits() - before, 10);
  EXPECT_GE(db.CurrentPosition(), 0);
}

TEST_F(DBFileTest, HeaderTextsWithoutTheirZeroAreCutAtTheirSlot) {
  DbHeader h;
  h.InitNew({2026, 1, 1});
  for (int i = 0; i < 32; ++i) h.SetU8(3488 + i, 'n');  // category 1 name fills its slot
  // The name must be exactly the 32 bytes of its slot, and nothing of it may show up in category
  // 2.
  EXPECT_EQ(h.CategoryName(1), std::string(32, 'n'));
  EXPECT_EQ(h.CategoryName(2), "");
}

TEST_F(DBFileTest, NoRebuildWithoutFreeSpace) {
  std::string path = Path();
  MakeDatabase(path, People(3));
  // fs is declared before db, so it is in place when the database opens and outlives it. Space
  // runs short only after the open, which leaves the sort as the step that fails.
  kartello::testing::TestFileSystem fs;
  Database db;
  ASSERT_EQ(db.Open(path), 0);
  fs.freeSpace = 40000;
  messages.Clear();
  db.SortBy(kFirstName);
  EXPECT_EQ(messages.Texts().back(), "Disk is Full.");
  // A refused rebuild leaves the view empty; it does not fall back to the earlier order.
  EXPECT_EQ(db.ViewCount(), 0);
}

}  // namespace
}  // namespace kartello::db
