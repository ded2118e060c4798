/*
 * Opens databases and kept indexes whose bytes have been spoiled and checks the outcome: a short
 * header is refused, a bad record ends the view and is reported as damage, and a bad index is
 * replaced by one that shows all records. The fixture first makes a good pair of files by opening
 * a raw database and closing it with its index kept; tests then change bytes at fixed or random
 * offsets and open again. A last test checks that a read-only open leaves the disk as it was.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>

#include "database/Database.h"
#include "database/DBIndex.h"
#include "engine/LittleEndian.h"
#include "TestDatabases.h"

namespace kartello::db {
namespace {

using testing::MakeRecord;
using testing::RawDatabase;
using testing::ReadFile;
using testing::WriteFile;

class HostileFilesTest : public ::testing::Test, public testing::DbTest {
 protected:
  std::vector<DbRecord> Many(int n) {
    std::vector<DbRecord> out;
    // Twenty equal letters and the number make long, distinct names, so a few hundred records need
    // an index of several pages. The letters start again after 26 records: record 27 is twenty
    // times b, then 27.
    for (int i = 0; i < n; ++i)
      out.push_back(MakeRecord({{kLastName, std::string(20, static_cast<char>('a' + i % 26)) + std::to_string(i)},
                                {kCity, "C" + std::to_string(i)}}));
    return out;
  }
  // A database of n records whose index was kept at the last close.
  void MakeWithKeptIndex(int n) {
    WriteFile(Path(), RawDatabase(Many(n)));
    Database db;
    ASSERT_EQ(db.Open(Path()), 0);
    // This has to be set before the close, or there may be no index file left for the tests to
    // spoil.
    db.header().SetDeleteIndexAtClose(false);
    ASSERT_EQ(db.Close(), 0);
  }
  // Opens with the given index bytes; the view must come out whole.
  void ExpectRebuilt(const std::vector<std::uint8_t>& index, int n) {
    WriteFile(folder.File("Clients.idx"), index);
    Database db;
    ASSERT_EQ(db.Open(Path()), 0);
    EXPECT_EQ(db.viewState(), 2);
    EXPECT_EQ(db.ViewCount(), n);
    EXPECT_EQ(testing::Column(db, kLastName).size(), static_cast<std::size_t>(n));
    db.header().SetDeleteIndexAtClose(false);
    ASSERT_EQ(db.Close(), 0);
  }
};

TEST_F(HostileFilesTest, BadRecordHeadsAreDamageNeverAnOverrun) {
  auto good = RawDatabase(Many(3));
  struct Case {
    const char* what;
    std::size_t at;
    std::uint8_t value;
  } cases[] = {
      {"length beyond width", 6000 + 4 + kState, 200},
      {"negative spare", 6003, 0x80},
      {"too long", 6003, 0x03},
      {"marker", 6000, 0x00},
  };
  // Each case spoils the first record, so the view ends before it and is empty, although the open
  // itself succeeds. The one-byte field lengths start at 6004, and 6003 is the high byte of the
  // 16-bit spare count: 0x80 there makes it negative, 0x03 makes it at least 768.
  for (const Case& c : cases) {
    auto bytes = good;
    bytes[c.at] = c.value;
    WriteFile(Path(), bytes);
    messages.Clear();
    Database db;
    ASSERT_EQ(db.Open(Path()), 0) << c.what;
    EXPECT_EQ(db.ViewCount(), 0) << c.what;
    EXPECT_EQ(messages.Texts().back(), "Database is damaged. Please reopen the Database.") << c.what;
  }
  // A record cut short by the end of the file.
  auto bytes = good;
  // Only the third record loses bytes, so the two before it still come into the view.
  bytes.resize(bytes.size() - 2);
  WriteFile(Path(), bytes);
  Database db;
  ASSERT_EQ(db.Open(Path()), 0);
  EXPECT_EQ(db.ViewCount(), 2);
  EXPECT_EQ(db.file().damage, 1);
}

TEST_F(HostileFilesTest, TruncatedHeadersAreRefused) {
  // The header takes 4000 bytes, so 3999 is the largest size that is still too short.
  for (std::size_t size : {0u, 10u, 3999u}) {
    auto bytes = RawDatabase({});
    bytes.resize(size);
    WriteFile(Path(), bytes);
    messages.Clear();
    Database db;
    EXPECT_NE(db.Open(Path()), 0) << size;
    EXPECT_FALSE(messages.Texts().empty());
    Database readOnly;
    EXPECT_NE(readOnly.Open(Path(), true), 0) << size;
  }
}

TEST_F(HostileFilesTest, BadIndexPagesAreNotTrustedAndTheViewIsRebuilt) {
  const int n = 300;
  ASSERT_NO_FATAL_FAILURE(MakeWithKeptIndex(n));
  const auto index = ReadFile(folder.File("Clients.idx"));
  // These two checks guard the offsets used below: the file has pages beyond the root, and with a
  // height of at least 2 the root's link at 8 does lead to a child page.
  ASSERT_GT(index.size(), 2064u + 2048u * 3);
  le::Reader header(index);
  ASSERT_GE(header.I32(2060), 2);
  const std::int32_t child = le::GetI32(&index[8]);  // the root's leftmost child
  struct Case {
    const char* what;
    // The root page lies at offset 0, the index header at 2048 and further pages from 2064 on,
    // 2048 bytes each. A page starts with its own offset, its used bytes at 4 and its leftmost
    // link at 8; entries follow from 12. A link of 0 in the root therefore leads back to the root
    // itself.
    std::function<void(std::vector<std::uint8_t>&)> spoil;
  } cases[] = {
      {"cycle to the root", [&](auto& b) { le::PutI32(&b[static_cast<std::size_t>(child) + 8], child); }},
      {"child link to itself", [&](auto& b) { le::PutI32(&b[8], 0); }},
      {"used bytes beyond the page", [&](auto& b) { le::PutI32(&b[static_cast<std::size_t>(child) + 4], 5000); }},
      {"negative used bytes", [&](auto& b) { le::PutI32(&b[4], -7); }},
      {"link outside the file", [&](auto& b) { le::PutI32(&b[8], 2064 + 2048 * 999); }},
      {"height too great", [&](auto& b) { le::PutI32(&b[2060], 9); }},
      {"height too small", [&](auto& b) { le::PutI32(&b[2060], 1); }},
      {"key without its zero", [&](auto& b) { std::fill(b.begin() + child + 12, b.begin() + child + 2048, 'k'); }},
      {"page claims another offset", [&](auto& b) { le::PutI32(&b[static_cast<std::size_t>(child)], 2064); }},
      {"free list loops", [&](auto& b) { le::PutI32(&b[2048], child); }},
      {"entries out of order", [&](auto& b) { b[12 + 12] = 0x7F; }},
      {"not closed cleanly", [&](auto& b) { b[2056] = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh copy, so that one kind of damage is tested at a time.
    auto bytes = index;
    c.spoil(bytes);
    ASSERT_NO_FATAL_FAILURE(ExpectRebuilt(bytes, n));
  }
}

TEST_F(HostileFilesTest, RandomlySpoiledFilesNeverCrash) {
  const int n = 120;
  ASSERT_NO_FATAL_FAILURE(MakeWithKeptIndex(n));
  const auto records = ReadFile(Path());
  const auto index = ReadFile(folder.File("Clients.idx"));
  // The fixed seed gives the same spoiled bytes on every run, so a failing round can be repeated.
  std::mt19937 rng(3);
  for (int round = 0; round < 60; ++round) {
    auto r = records;
    auto x = index;
    for (int k = 0; k < 8; ++k) {
      // The first 6000 bytes stay intact, so the damage falls on the records and not on the
      // header.
      r[6000 + rng() % (r.size() - 6000)] = static_cast<std::uint8_t>(rng());
      x[rng() % x.size()] = static_cast<std::uint8_t>(rng() % 4 == 0 ? 0xFC : rng());
    }
    WriteFile(Path(), r);
    WriteFile(folder.File("Clients.idx"), x);
    messages.Clear();
    messages.answers = {1, 1, 1};
    Database db;
    // A refused open is a valid outcome here. The results of the calls below are not checked
    // either, since the test only asks that they come back.
    if (db.Open(Path()) != 0) continue;
    testing::Column(db, kLastName);
    db.SortBy(kCity);
    db.MoveBy(5);
    db.DeleteAllDuplicates();
    db.header().SetDeleteIndexAtClose(false);
    db.Close();
    Database again;  // reopening runs the recovery when damage was found
    if (again.Open(Path()) == 0) again.Close();
  }
}

TEST_F(HostileFilesTest, ReadOnlyOpensWriteNothing) {
  auto bytes = RawDatabase(Many(5));
  DbRecord blank;  // a blank record would be purged by a normal open
  auto b = testing::StoredBytes(blank);
  bytes.insert(bytes.end(), b.begin(), b.end());
  WriteFile(Path(), bytes);
  Database db;
  ASSERT_EQ(db.Open(Path(), true), 0);
  // The five records and the blank one, which a read-only open leaves in place.
  EXPECT_EQ(db.ViewCount(), 6);
  db.SortBy(kCity);
  db.Form().SetField(kCity, "changed");
  db.MarkFormChanged();
  db.StoreForm();
  ASSERT_EQ(db.Close(), 0);
  EXPECT_EQ(ReadFile(Path()), bytes);
  std::ifstream idx(folder.File("Clients.idx"));
  EXPECT_FALSE(idx.good());
}

}  // namespace
}  // namespace kartello::db
