// Paths that once lost or damaged records: undo that acted on whatever was
// current, refused opens that still packed, links followed when the index
// was made, moves and packs that a failed write left half done.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "database/Database.h"
#include "database/Merge.h"
#include "database/SortKey.h"
#include "engine/LittleEndian.h"
#include "platform/testing/TestFileSystem.h"
#include "TestDatabases.h"

namespace kartello::db {
namespace {

using testing::Append;
using testing::Column;
using testing::MakeRecord;
using testing::RawDatabase;
using testing::ReadFile;
using testing::WriteFile;

class DataSafetyTest : public ::testing::Test, public testing::DbTest {
 protected:
  std::vector<std::string> SortedNames(Database& db) {
    std::vector<std::string> names = Column(db, kLastName);
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> NamesAfterReopening() {
    Database again;
    EXPECT_EQ(again.Open(Path()), 0);
    return SortedNames(again);
  }
  // A record file of live and deleted records whose header already counts
  // enough deleted slots for the close to pack it.
  void MakePackableFile(int live, int gone) {
    std::vector<DbRecord> records;
    for (int i = 0; i < live + gone; ++i) {
      DbRecord r = MakeRecord({{kLastName, "N" + std::to_string(1000 + i)}, {kCity, "Reno"}});
      if (i % 3 != 0 || i / 3 >= live) r.SetFlags(DbRecord::kDeleted);
      records.push_back(r);
    }
    auto bytes = RawDatabase(records);
    le::PutI32(&bytes[20], live + gone);
    le::PutI32(&bytes[28], gone);
    WriteFile(Path(), bytes);
  }
  Database db_;
  ReturnAddress returnAddress_;

  std::vector<std::string> LiveNames(int live) {
    std::vector<std::string> names;
    for (int i = 0; i < live; ++i) names.push_back("N" + std::to_string(1000 + 3 * i));
    return names;
  }
};

// Add, go elsewhere, sort, walk the view as merge printing does: undo still
// removes the added record, and only it.
TEST_F(DataSafetyTest, UndoActsOnItsOwnRecordAfterMovesSortsAndMergeWalks) {
  ASSERT_EQ(db_.Create(Path()), 0);
  Append(db_, {MakeRecord({{kLastName, "Baker"}, {kCity, "Reno"}}), MakeRecord({{kLastName, "Cole"}, {kCity, "Austin"}}),
               MakeRecord({{kLastName, "Dunn"}, {kCity, "Boise"}})});
  ASSERT_EQ(db_.SortBy(kLastName), 0);
  ASSERT_EQ(db_.NewRecord(), 0);
  db_.Form().SetField(kLastName, "Added by hand, a name long enough to move the record");
  db_.Form().SetField(kCity, "Aachen");
  db_.MarkFormChanged();
  ASSERT_EQ(db_.GotoRecord(2), 0);  // stores the form, which moves the record
  ASSERT_EQ(db_.SortBy(kCity), 0);
  DatabaseMerge merge(returnAddress_);
  merge.SetActiveDatabase(&db_);
  for (int p = 0; p < merge.ActiveRecordCount(); ++p) ASSERT_TRUE(merge.SelectRecord(p));
  EXPECT_EQ(db_.UndoMenuText(false), "Undo Add Record");
  ASSERT_EQ(db_.Undo(), 0);
  EXPECT_EQ(SortedNames(db_), (std::vector<std::string>{"Baker", "Cole", "Dunn"}));
  ASSERT_EQ(db_.GotoRecord(0), 0);
  ASSERT_EQ(db_.Undo(), 0);  // redo brings it back, wherever the view stands
  EXPECT_EQ(db_.ViewCount(), 4);
}

TEST_F(DataSafetyTest, UndoOfDuplicateAndRedoOfDeleteRemoveTheirOwnRecord) {
  ASSERT_EQ(db_.Create(Path()), 0);
  Append(db_, {MakeRecord({{kLastName, "Baker"}}), MakeRecord({{kLastName, "Cole"}}), MakeRecord({{kLastName, "Dunn"}})});
  ASSERT_EQ(db_.SortBy(kLastName), 0);
  ASSERT_EQ(db_.GotoRecord(1), 0);
  ASSERT_EQ(db_.DuplicateRecord(), 0);
  ASSERT_EQ(db_.GotoRecord(3), 0);
  ASSERT_EQ(db_.Undo(), 0);
  EXPECT_EQ(SortedNames(db_), (std::vector<std::string>{"Baker", "Cole", "Dunn"}));

  ASSERT_EQ(db_.GotoRecord(0), 0);
  ASSERT_EQ(db_.DeleteRecord(false), 0);
  ASSERT_EQ(db_.Undo(), 0);  // Baker is back
  ASSERT_EQ(db_.GotoRecord(2), 0);
  ASSERT_EQ(db_.Undo(), 0);  // redo deletes Baker again, not Dunn
  EXPECT_EQ(SortedNames(db_), (std::vector<std::string>{"Cole", "Dunn"}));
}

// Merge printing moves like the user does: an edited form is stored first.
TEST_F(DataSafetyTest, MergeWalksStoreTheEditedForm) {
  ASSERT_EQ(db_.Create(Path()), 0);
  Append(db_, {MakeRecord({{kLastName, "Baker"}}), MakeRecord({{kLastName, "Cole"}})});
  ASSERT_EQ(db_.SortBy(kLastName), 0);
  db_.Form().SetField(kCity, "Reno");
  db_.MarkFormChanged();
  DatabaseMerge merge(returnAddress_);
  merge.SetActiveDatabase(&db_);
  ASSERT_TRUE(merge.SelectRecord(1));
  ASSERT_TRUE(merge.SelectRecord(0));
  EXPECT_EQ(merge.MergeFieldValue(kCity), "Reno");
}

TEST_F(DataSafetyTest, ARefusedOpenWritesNothing) {
  struct Case {
    const char* name;
    bool versionTooNew;
    bool indexBlocked;
  };
  for (const Case& c : {Case{"version too new", true, false}, Case{"index cannot be made", false, true}}) {
    SCOPED_TRACE(c.name);
    MakePackableFile(30, 120);
    std::vector<std::uint8_t> bytes = ReadFile(Path());
    if (c.versionTooNew) le::PutI32(&bytes[8], 5);
    WriteFile(Path(), bytes);
    const std::string idx = folder.File("Clients.idx");
    std::filesystem::remove_all(idx);
    if (c.indexBlocked) std::filesystem::create_directories(idx + "/inside");
    Database db;
    EXPECT_NE(db.Open(Path()), 0);
    db.Close();
    EXPECT_EQ(ReadFile(Path()), bytes);
    std::filesystem::remove_all(idx);
  }
}

TEST_F(DataSafetyTest, MakingTheIndexNeverWritesThroughALink) {
  MakeDatabase(Path(), {MakeRecord({{kLastName, "Baker"}})});
  const std::string victim = folder.File("precious.txt");
  WriteFile(victim, {'k', 'e', 'e', 'p'});
  std::filesystem::create_symlink(victim, folder.File("Clients.idx"));
  Database db;
  ASSERT_EQ(db.Open(Path()), 0);
  EXPECT_EQ(Column(db, kLastName), (std::vector<std::string>{"Baker"}));
  ASSERT_EQ(db.Close(), 0);
  EXPECT_EQ(ReadFile(victim), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
}

// A grown record moves to the end. Whichever write fails, the record stays
// readable exactly once: old or new, never lost, never twice.
TEST_F(DataSafetyTest, AFailedWriteDuringARecordMoveLosesNothing) {
  for (bool keyChange : {false, true}) {
    for (int failing = 1; failing <= 4; ++failing) {
      SCOPED_TRACE(std::string(keyChange ? "key change, " : "same key, ") + "failing write " + std::to_string(failing));
      std::filesystem::remove(Path());
      MakeDatabase(Path(), {MakeRecord({{kLastName, "Able"}}), MakeRecord({{kLastName, "Baker"}}),
                            MakeRecord({{kLastName, "Cole"}})});
      {
        Database db;
        ASSERT_EQ(db.Open(Path()), 0);
        ASSERT_EQ(db.GotoRecord(0), 0);
        if (keyChange) db.Form().SetField(kLastName, "Zed");
        db.Form().SetField(kUserField1, std::string(200, 'x'));
        db.MarkFormChanged();
        kartello::testing::TestFileSystem fs;
        fs.failWriteNumber = failing;
        db.StoreForm();
        fs.failWriteNumber = 0;
        db.Close();
      }
      std::vector<std::string> names = NamesAfterReopening();
      const bool moved = std::count(names.begin(), names.end(), "Zed") == 1;
      EXPECT_EQ(names, (std::vector<std::string>{moved ? "Baker" : "Able", moved ? "Cole" : "Baker",
                                                 moved ? "Zed" : "Cole"}));
    }
  }
}

// Whichever write of the close fails, the file is either as it was or
// completely packed, and opens with every live record once.
TEST_F(DataSafetyTest, AFailedWriteDuringPackingLeavesTheFileWholeOrPacked) {
  for (int failing = 1; failing <= 5; ++failing) {
    SCOPED_TRACE("failing write " + std::to_string(failing));
    MakePackableFile(40, 110);
    const std::vector<std::uint8_t> before = ReadFile(Path());
    {
      Database db;
      ASSERT_EQ(db.Open(Path()), 0);
      ASSERT_EQ(db.file().deleted, 110);
      kartello::testing::TestFileSystem fs;
      fs.failWriteNumber = failing;
      db.Close();
    }
    const std::vector<std::uint8_t> after = ReadFile(Path());
    const bool unchanged = after.size() == before.size() &&
                           std::equal(after.begin() + DbHeader::kFirstRecord, after.end(), before.begin() + DbHeader::kFirstRecord);
    const bool packed = after.size() < before.size();
    EXPECT_TRUE(unchanged || packed);
    EXPECT_EQ(NamesAfterReopening(), LiveNames(40));
  }
}

// Packing that meets a damaged record leaves the records where they were and
// says the file is damaged, so that the next open offers recovery.
TEST_F(DataSafetyTest, PackingStopsAtDamageWithoutMovingAnything) {
  MakePackableFile(40, 110);
  std::vector<std::uint8_t> bytes = ReadFile(Path());
  const std::size_t damagedAt = bytes.size() - 60;  // inside the last records
  std::size_t at = DbHeader::kFirstRecord;
  for (int length = 0; at < damagedAt;) {
    ASSERT_EQ(CheckRecordHead(&bytes[at], length), RecordProblem::kOk);
    if (at + length >= damagedAt) break;
    at += static_cast<std::size_t>(length);
  }
  bytes[at] = 0x00;
  WriteFile(Path(), bytes);
  CDBFile file;
  ASSERT_EQ(file.Open(Path(), CDBFile::kRecordsOnly), 0);
  ASSERT_EQ(file.ReadHeader(false), DbHeader::kFirstRecord);
  file.LoadCounters();
  ASSERT_TRUE(file.PackDue());
  EXPECT_NE(file.Close(true), 0);
  const std::vector<std::uint8_t> after = ReadFile(Path());
  ASSERT_EQ(after.size(), bytes.size());
  EXPECT_TRUE(std::equal(after.begin() + DbHeader::kFirstRecord, after.end(), bytes.begin() + DbHeader::kFirstRecord));
  EXPECT_EQ(le::GetI32(&after[0]), 1);  // the damage flag
}

TEST_F(DataSafetyTest, AMoveThatWouldLeaveThe32BitRangeIsRefused) {
  MakeDatabase(Path(), {MakeRecord({{kLastName, "Able"}}), MakeRecord({{kLastName, "Baker"}})});
  Database db;
  ASSERT_EQ(db.Open(Path()), 0);
  ASSERT_EQ(db.GotoRecord(0), 0);
  const std::int64_t able = db.file().currentOffset;
  // The file grows past 2 GiB behind the engine's back (sparse, nothing written).
  const std::uintmax_t huge = (std::uintmax_t{1} << 31) + 4096;
  std::filesystem::resize_file(Path(), huge);
  db.file().RefreshSize();
  db.Form().SetField(kUserField1, std::string(200, 'x'));
  db.MarkFormChanged();
  EXPECT_NE(db.StoreForm(), 0);
  EXPECT_EQ(std::filesystem::file_size(Path()), huge);
  DbRecord record;
  db.file().ReadRecord(able, record);
  EXPECT_EQ(record.FieldText(kLastName), "Able");
  EXPECT_FALSE(record.Deleted());
  db.Close();
  std::filesystem::remove(Path());
}

// A kept index is trusted only when each entry names a live record under
// that record's own key.
TEST_F(DataSafetyTest, AKeptIndexWhoseKeysNoLongerMatchIsRebuilt) {
  {
    Database db;
    ASSERT_EQ(db.Create(Path()), 0);
    Append(db, {MakeRecord({{kLastName, "Baker"}}), MakeRecord({{kLastName, "Cole"}}), MakeRecord({{kLastName, "Dunn"}})});
    db.header().SetI16(3936, 0);
    ASSERT_EQ(db.SortBy(kLastName), 0);
    ASSERT_EQ(db.Close(), 0);
  }
  std::vector<std::uint8_t> bytes = ReadFile(Path());
  auto it = std::search(bytes.begin(), bytes.end(), std::begin("Baker"), std::end("Baker") - 1);
  ASSERT_NE(it, bytes.end());
  std::copy_n("Zebra", 5, it);  // same length: only the key is wrong
  WriteFile(Path(), bytes);
  Database db;
  ASSERT_EQ(db.Open(Path()), 0);
  EXPECT_EQ(db.viewState(), 2);  // built anew
  EXPECT_EQ(Column(db, kLastName), (std::vector<std::string>{"Cole", "Dunn", "Zebra"}));
}

// In bulk-mail order every entry carries its class; a record is found under
// that key, also when a kept bulk-mail index is reused.
TEST_F(DataSafetyTest, BulkMailEntriesAreLocatedByTheirOwnKeys) {
  {
    Database db;
    ASSERT_EQ(db.Create(Path()), 0);
    std::vector<DbRecord> records;
    for (int i = 0; i < 520; ++i)
      records.push_back(MakeRecord({{kLastName, "N" + std::to_string(i)},
                                    {kZipCode, std::to_string(10000 + (i % 7) * 1111 + (i % 3))},
                                    {kState, i % 2 ? "NV" : "TX"}}));
    Append(db, records);
    db.header().SetI16(3936, 0);
    ASSERT_EQ(db.SetBulkMailMode(2), 0);
    ASSERT_EQ(db.Close(), 0);
  }
  Database db;
  ASSERT_EQ(db.Open(Path()), 0);
  EXPECT_EQ(db.viewState(), 3);  // the kept index was trusted
  CDBFile& f = db.file();
  for (int p : {0, 77, 300, 519}) {
    ASSERT_EQ(db.GotoRecord(p), 0);
    EXPECT_EQ(f.index.Locate(f.KeyAt(f.saved, f.currentOffset), static_cast<std::int32_t>(f.currentOffset)), 0) << p;
  }
}

}  // namespace
}  // namespace kartello::db
