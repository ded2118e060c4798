// Long operations report progress and stop when the user cancels, leaving
// the database as it was; hostile record areas cost time in proportion to
// their size.
#include <gtest/gtest.h>

#include <algorithm>

#include "database/Database.h"
#include "database/Recovery.h"
#include "engine/LittleEndian.h"
#include "platform/Progress.h"
#include "TestDatabases.h"

namespace kartello::db {
namespace {

using testing::Append;
using testing::Column;
using testing::MakeRecord;
using testing::RawDatabase;
using testing::ReadFile;
using testing::WriteFile;

// Counts steps and answers "cancelled" from the n-th question on (0 = never).
class ScriptedProgress : public ProgressService {
 public:
  // Installs itself for its lifetime and puts the earlier service back at the end, so a test
  // limits the script to one block by its scope.
  ScriptedProgress() : previous_(SetProgressService(this)) {}
  ~ScriptedProgress() override { SetProgressService(previous_); }
  void Begin(const std::string& title, long) override { titles.push_back(title); }
  void Step(long) override { ++steps; }
  void End() override {}
  // With cancelFrom at 0 the question is not even counted. With 101, the first 100 questions are
  // answered no and all later ones yes.
  bool Cancelled() override { return cancelFrom > 0 && ++asked >= cancelFrom; }
  std::vector<std::string> titles;
  long steps = 0;
  int asked = 0;
  int cancelFrom = 0;

 private:
  ProgressService* previous_;
};

class LongOperationsTest : public ::testing::Test, public testing::DbTest {
 protected:
  std::vector<DbRecord> People(int n) {
    std::vector<DbRecord> out;
    // No n used here shares a factor with 7919, so the names are a permutation: each number below
    // n occurs once, but out of order. With n at 1200, record 1 is Name719. The zip codes take
    // only 50 values, from 10000 to 11813, so many records tie when sorted by them.
    for (int i = 0; i < n; ++i)
      out.push_back(MakeRecord({{kLastName, "Name" + std::to_string((i * 7919) % n)},
                                {kZipCode, std::to_string(10000 + (i % 50) * 37)}, {kState, "NV"}}));
    return out;
  }
};

TEST_F(LongOperationsTest, ACancelledSortOrBulkMailOrderBringsTheViewBeforeBack) {
  Database db;
  ASSERT_EQ(db.Create(Path()), 0);
  Append(db, People(1200));
  ASSERT_EQ(db.SortBy(kLastName), 0);
  const std::vector<std::string> byName = Column(db, kLastName);
  ScriptedProgress progress;
  progress.cancelFrom = 1;
  EXPECT_EQ(db.SortBy(kZipCode), Database::kCancelled);
  // The header must name the old sort field again; otherwise it would not agree with the order
  // that was brought back.
  EXPECT_EQ(db.header().SortField(0), kLastName);
  EXPECT_EQ(Column(db, kLastName), byName);
  EXPECT_EQ(db.ViewCount(), 1200);
  // The count runs on from the cancelled sort, so it is reset to make the next limit count from
  // the start of this operation.
  progress.asked = 0;
  progress.cancelFrom = 2;  // during the bulk-mail passes
  EXPECT_EQ(db.SetBulkMailMode(1), Database::kCancelled);
  EXPECT_EQ(db.header().BulkMailMode(), 0);
  EXPECT_EQ(Column(db, kLastName), byName);
  progress.cancelFrom = 0;
  ASSERT_EQ(db.SortBy(kZipCode), 0);
  EXPECT_GT(progress.steps, 0);
}

TEST_F(LongOperationsTest, StoppingACategoryChangeKeepsTheRecordsDoneSoFar) {
  Database db;
  ASSERT_EQ(db.Create(Path()), 0);
  Append(db, People(600));
  ASSERT_EQ(db.SortBy(kLastName), 0);
  ScriptedProgress progress;
  // The operation asks once per record, so it stops after 100 of them. It still returns 0, because
  // the work done so far is kept and not undone.
  progress.cancelFrom = 101;
  ASSERT_EQ(db.ApplyCategories(CategoryOp::kSet, 0b10), 0);
  EXPECT_EQ(progress.titles.back(), "Set Categories...");
  std::vector<std::uint16_t> bits;
  DbRecord r;
  // Reads along the index, the order in which the records were changed, so the finished ones must
  // be the first 100.
  for (int k = db.file().index.First(); k == 1; k = db.file().index.Next()) {
    db.file().ReadRecord(db.file().index.CurrentRecord(), r);
    bits.push_back(r.Categories());
  }
  EXPECT_EQ(std::count(bits.begin(), bits.begin() + 100, 0b10), 100);
  EXPECT_EQ(std::count(bits.begin() + 100, bits.end(), 0), 500);
  EXPECT_EQ(db.Form().Categories(), 0b10);  // the current record was read again
}

TEST_F(LongOperationsTest, ACancelledPackOrRecoveryChangesNothing) {
  {
    Database db;
    ASSERT_EQ(db.Create(Path()), 0);
    Append(db, People(400));
    for (int i = 0; i < 150; ++i) ASSERT_EQ(db.DeleteRecord(false), 0);
    // Installed after the deletions, so that the first question comes from the close, which would
    // otherwise pack the file.
    ScriptedProgress progress;
    progress.cancelFrom = 1;
    db.Close();
  }
  {
    Database db;
    ASSERT_EQ(db.Open(Path()), 0);
    // Both counts survive the close: 150 records still lie in the file marked as deleted, and 250
    // of the 400 remain in view.
    EXPECT_EQ(db.file().deleted, 150);  // not packed
    EXPECT_EQ(db.ViewCount(), 250);
  }
  std::vector<std::uint8_t> bytes = RawDatabase(People(1000));
  le::PutI32(bytes.data(), 1);  // damaged: the open offers recovery
  WriteFile(Path(), bytes);
  ScriptedProgress progress;
  progress.cancelFrom = 1;
  Database db;
  EXPECT_NE(db.Open(Path()), 0);
  EXPECT_EQ(progress.titles.front(), "Fixing...");
  // A cancelled recovery leaves the file as it was, down to the damage flag, so a later open can
  // offer it again.
  EXPECT_EQ(ReadFile(Path()), bytes);
}

// Megabytes of marker bytes are megabytes of one-byte candidates: each is
// read once, and the search stays cancellable.
TEST_F(LongOperationsTest, RecoveryOverMegabytesOfMarkerBytesIsLinearAndCancellable) {
  std::vector<std::uint8_t> bytes = RawDatabase({MakeRecord({{kLastName, "Ash"}})});
  // Adds 4194304 marker bytes between the two real records.
  bytes.insert(bytes.end(), std::size_t{4} << 20, DbRecord::kMarker);
  auto tail = RawDatabase({MakeRecord({{kLastName, "Birch"}})});
  // Only the records of the second database are taken, as its header would otherwise land among
  // them.
  bytes.insert(bytes.end(), tail.begin() + DbHeader::kFirstRecord, tail.end());
  le::PutI32(bytes.data(), 1);
  WriteFile(Path(), bytes);
  {
    ScriptedProgress progress;
    progress.cancelFrom = 100;
    Database db;
    EXPECT_NE(db.Open(Path()), 0);
    // Exactly 100 shows that nothing was asked after the first yes, so the search really stopped
    // there.
    EXPECT_EQ(progress.asked, 100);
    EXPECT_EQ(ReadFile(Path()), bytes);
  }
  Database db;
  // The scripted service is gone with its block, so this recovery runs to the end over the same
  // unchanged file.
  ASSERT_EQ(db.Open(Path()), 0);
  EXPECT_EQ(Column(db, kLastName), (std::vector<std::string>{"Ash", "Birch"}));
  // Each marker byte in the run counts as one lost record, while the real records on both sides
  // are kept.
  EXPECT_EQ(db.recoveryReport().lost, 4 << 20);
}

// A record area of nothing but minimal records builds its view in one pass.
TEST_F(LongOperationsTest, AHugeNumberOfMinimalRecordsIsOnePass) {
  DbRecord minimal;
  minimal.SetFlags(0);
  std::vector<DbRecord> records(60000, minimal);
  WriteFile(Path(), RawDatabase(records));
  Database db;
  ASSERT_EQ(db.Open(Path()), 0);
  EXPECT_EQ(db.ViewCount(), 60000);
  EXPECT_EQ(db.file().recordReads, 60000 + 1);  // and the first record shown
  // Allows eight page visits per record on average, 480000 in all; a build that searched through
  // its equal keys again for each insert would soon exceed that.
  EXPECT_LT(db.file().index.pageVisits(), 60000 * 8);
}

}  // namespace
}  // namespace kartello::db
