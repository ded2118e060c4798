/*
 * Opens databases that need repair or conversion and checks the messages, the records that remain
 * and the bytes on disk. Most tests build a raw file in memory, spoil it and set the damage flag,
 * so that Open offers recovery and then reports how many records were damaged or lost. The
 * Macintosh tests turn a PC file into the other format with MacFromPc and let Open convert it
 * back, which allows the result to be compared with the original records. Refused files must stay
 * without a backup.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "database/Database.h"
#include "database/Recovery.h"
#include "engine/LittleEndian.h"
#include "TestDatabases.h"

namespace kartello::db {
namespace {

using testing::Column;
using testing::MakeRecord;
using testing::RawDatabase;
using testing::ReadFile;
using testing::WriteFile;

class RecoveryTest : public ::testing::Test, public testing::DbTest {
 protected:
  // A record file whose damage flag is set, so that opening offers recovery.
  void WriteDamaged(const std::string& path, std::vector<std::uint8_t> bytes) {
    le::PutI32(bytes.data(), 1);
    WriteFile(path, bytes);
  }
  // The names are in alphabetical order and in file order alike, so a place in an expected column
  // is also the place in the file.
  std::vector<DbRecord> Three() {
    return {MakeRecord({{kLastName, "Ash"}, {kCity, "Reno"}}), MakeRecord({{kLastName, "Birch"}, {kCity, "Waco"}}),
            MakeRecord({{kLastName, "Cedar"}, {kCity, "Troy"}})};
  }
};

TEST_F(RecoveryTest, IntactRecordsComeBackUnchanged) {
  std::string path = Path();
  auto records = Three();
  records[1].SetFlags(DbRecord::kDeleted);  // deleted records stay deleted
  WriteDamaged(path, RawDatabase(records));
  Database db;
  ASSERT_EQ(db.Open(path), 0);
  // The first message offers the recovery and the second reports its result.
  ASSERT_EQ(messages.Texts().size(), 2u);
  EXPECT_EQ(messages.Texts()[1], "Fixing... Ok.\nNumber of damage records: 0\nNumber of lost records: 0");
  EXPECT_EQ(Column(db, kLastName), (std::vector<std::string>{"Ash", "Cedar"}));
  EXPECT_EQ(db.file().deleted, 1);
  EXPECT_EQ(db.file().damage, 0);
}

TEST_F(RecoveryTest, AMarkerByteInsideTheDataSplitsTheRecord) {
  std::string path = Path();
  auto records = Three();
  // The literal is split after the marker byte because the c that follows is a hex digit and would
  // be read as part of the escape. The five characters are W, a, 0xFC, c and o.
  records[1].SetField(kCity, std::string("Wa\xFC" "co", 5));
  records[1].SetFlags(0);
  auto bytes = RawDatabase(records);
  // Damage the second record's head so that it is not a whole record any more.
  std::size_t second = 6000 + static_cast<std::size_t>(records[0].Length());
  bytes[second + 4 + kLastName] = 40;  // beyond the width of LastName
  WriteDamaged(path, bytes);
  Database db;
  ASSERT_EQ(db.Open(path), 0);
  // The part before the marker is repaired by cutting lengths; the rest is lost.
  EXPECT_EQ(messages.Texts()[1], "Fixing... Ok.\nNumber of damage records: 1\nNumber of lost records: 1");
  auto names = Column(db, kLastName);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[2], "Cedar");
}

TEST_F(RecoveryTest, AnIntactRecordWhoseHeadHoldsTheMarkerByteIsKeptWhole) {
  std::string path = Path();
  auto records = Three();
  // UserField1 of 252 bytes puts 0xFC into the head; a spare count of 252 too.
  records[1].SetField(kUserField1, std::string(252, 'u'));
  records[1].SetFlags(0);
  records[2].SetSpare(252);
  WriteDamaged(path, RawDatabase(records));
  Database db;
  ASSERT_EQ(db.Open(path), 0);
  // Both counts stay at 0 only if a record with a valid head is taken at its full length before
  // any marker byte inside it is considered.
  EXPECT_EQ(messages.Texts()[1], "Fixing... Ok.\nNumber of damage records: 0\nNumber of lost records: 0");
  EXPECT_EQ(Column(db, kLastName), (std::vector<std::string>{"Ash", "Birch", "Cedar"}));
  EXPECT_EQ(Column(db, kUserField1)[1], std::string(252, 'u'));
}

TEST_F(RecoveryTest, GarbageBetweenRecordsAndATruncatedTailAreLost) {
  std::string path = Path();
  auto bytes = RawDatabase(Three());
  // The junk starts with the marker and so looks like the start of a record, but five bytes are
  // fewer than a record head needs.
  std::vector<std::uint8_t> junk = {0xFC, 1, 2, 3, 4};
  bytes.insert(bytes.begin() + 6000 + Three()[0].Length(), junk.begin(), junk.end());
  // The city is the last text of this record, so the cut takes three of the four letters of Troy.
  bytes.resize(bytes.size() - 3);  // the last record loses its end
  WriteDamaged(path, bytes);
  Database db;
  ASSERT_EQ(db.Open(path), 0);
  EXPECT_EQ(messages.Texts()[1], "Fixing... Ok.\nNumber of damage records: 1\nNumber of lost records: 1");
  auto names = Column(db, kLastName);
  EXPECT_EQ(names[0], "Ash");
  EXPECT_EQ(names[1], "Birch");
  EXPECT_EQ(names.size(), 3u);
  EXPECT_EQ(names[2], "Cedar");
  EXPECT_EQ(Column(db, kCity)[2], "T");  // cut to what was left
}

// A Macintosh database: big-endian integers, texts with a length byte first.
std::vector<std::uint8_t> MacFromPc(const std::vector<std::uint8_t>& pc) {
  std::vector<std::uint8_t> mac = pc;
  DbHeader h;
  std::copy(pc.begin(), pc.begin() + DbHeader::kSize, h.bytes().begin());
  h.SetI32(40, DbHeader::kPlatformMac);
  // In the Macintosh form these four fields are stored one higher. A byte of 0xFF wraps to 0, and
  // the conversion has to wrap it back. All this happens before the bytes are swapped, while the
  // header can still be read in PC order.
  h.SetU8(56, static_cast<std::uint8_t>(h.U8(56) + 1));
  h.SetI16(218, static_cast<std::int16_t>(h.I16(218) + 1));
  h.SetI16(220, static_cast<std::int16_t>(h.I16(220) + 1));
  h.SetU8(222, static_cast<std::uint8_t>(h.U8(222) + 1));
  auto& b = h.bytes();
  for (int at : {0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 3960}) std::reverse(b.begin() + at, b.begin() + at + 4);
  std::vector<int> shorts = {74, 76, 206, 208, 210, 212, 216, 218, 220, 3936, 3938, 3940, 3942, 3944, 3946, 3950};
  // These two runs cover 78 to 116 and 118 to 204, and so close the gap between 76 and 206 in the
  // list above.
  for (int k = 0; k < 20; ++k) shorts.push_back(78 + 2 * k);
  for (int k = 0; k < 44; ++k) shorts.push_back(118 + 2 * k);
  for (int at : shorts) std::swap(b[static_cast<std::size_t>(at)], b[static_cast<std::size_t>(at) + 1]);
  // Each run is a start, a slot size and a number of slots. They follow one another without a gap:
  // 223 plus 20 slots of 40 gives 1023, the start of the next, and the last run ends at 3936.
  struct Run {
    int at, slot, count;
  } runs[] = {{223, 40, 20}, {1023, 40, 20}, {1823, 64, 1}, {1887, 64, 1}, {1951, 65, 1}, {2016, 64, 20}, {3296, 32, 6}, {3488, 32, 14}};
  for (const Run& r : runs)
    for (int k = 0; k < r.count; ++k) {
      std::uint8_t* slot = &b[static_cast<std::size_t>(r.at + k * r.slot)];
      // The length byte takes one place of the slot, so at most one less than the slot size can be
      // kept. The text is moved up before the length is written, since that overwrites the old
      // first letter.
      std::size_t n = strnlen(reinterpret_cast<char*>(slot), static_cast<std::size_t>(r.slot - 1));
      std::memmove(slot + 1, slot, n);
      slot[0] = static_cast<std::uint8_t>(n);
    }
  std::copy(b.begin(), b.end(), mac.begin());
  for (std::size_t at = 6000; at + 31 <= mac.size();) {
    int length = 0;
    // The length is taken from the PC bytes, since the copy is being swapped. The records passed
    // in must be whole: a length of 0 would keep the loop at the same place.
    CheckRecordHead(&pc[at], length);
    std::swap(mac[at + 2], mac[at + 3]);
    std::swap(mac[at + 28], mac[at + 29]);
    at += static_cast<std::size_t>(length);
  }
  return mac;
}

TEST_F(RecoveryTest, MacintoshDatabasesAreConvertedBesideABackup) {
  std::string path = Path("Clients.dbl");
  auto records = Three();
  // Two different bytes, so a missed or doubled swap would show up as 0x0201.
  records[0].SetCategories(0x0102);
  records[0].SetSpare(3);
  records[0].SetFlags(0);
  auto pc = RawDatabase(records);
  {
    DbHeader h;
    std::copy(pc.begin(), pc.begin() + 4000, h.bytes().begin());
    h.SetCategoryName(2, "Friends");
    h.SetUserFieldName(1, "Birthday");
    std::copy(h.bytes().begin(), h.bytes().end(), pc.begin());
  }
  auto mac = MacFromPc(pc);
  WriteFile(path, mac);
  WriteFile(Path("Clients copy.dbl"), {1, 2, 3});  // the first backup name is taken
  // An answer of 0 declines the conversion, and the file must then be left byte for byte as it
  // was.
  messages.answers = {0};
  Database refused;
  EXPECT_NE(refused.Open(path), 0);
  EXPECT_EQ(messages.Texts().back(), "This is Macintosh format database.\nConvert it ?");
  EXPECT_EQ(ReadFile(path), mac);
  Database db;
  ASSERT_EQ(db.Open(path), 0);
  EXPECT_EQ(ReadFile(Path("Clients copy.dbl")), (std::vector<std::uint8_t>{1, 2, 3}));
  // The number is added once the plain name is taken, and the backup holds the file as it was
  // before the conversion.
  EXPECT_EQ(ReadFile(Path("Clients copy1.dbl")), mac);
  EXPECT_EQ(db.header().Platform(), DbHeader::kPlatformPc);
  EXPECT_EQ(db.header().CategoryName(2), "Friends");
  EXPECT_EQ(db.header().UserFieldName(1), "Birthday");
  // This holds only if the conversion takes back the one that MacFromPc added.
  EXPECT_EQ(db.header().QueryOperator(), 0xFF);
  EXPECT_EQ(db.header().QueryField(), kLastName);
  EXPECT_EQ(Column(db, kCity), (std::vector<std::string>{"Reno", "Waco", "Troy"}));
  ASSERT_EQ(db.GotoRecord(0), 0);
  EXPECT_EQ(db.Form().Categories(), 0x0102);
  ASSERT_EQ(db.Close(), 0);
  auto converted = ReadFile(path);
  std::vector<std::uint8_t> recordsPc(pc.begin() + 6000, pc.end());
  // Compared from the first record on, which covers the swapped integers in the record heads as
  // well as the texts.
  EXPECT_EQ(std::vector<std::uint8_t>(converted.begin() + 6000, converted.end()), recordsPc);
  EXPECT_EQ(BackupName("/a/b/Clients.dbl", 2), "/a/b/Clients copy2.dbl");
}

TEST_F(RecoveryTest, DamagedOrForeignMacintoshFilesAreRefused) {
  std::string path = Path();
  auto mac = MacFromPc(RawDatabase(Three()));
  auto damaged = mac;
  // The flag is big-endian here, so its lowest byte is the fourth and the value reads as 1.
  damaged[3] = 1;  // big-endian damage flag
  WriteFile(path, damaged);
  Database db;
  EXPECT_NE(db.Open(path), 0);
  EXPECT_EQ(messages.Texts().back(), "Macintosh database is damaged. Please recover the database on macintosh.");
  auto foreign = mac;
  foreign[13] = 'x';
  WriteFile(path, foreign);
  EXPECT_NE(db.Open(path), 0);
  EXPECT_EQ(messages.Texts().back(), "This File is not DataBase file.");
  // Both files were refused before any conversion began, so no copy may have been made.
  std::ifstream backup(Path("Clients copy.dbl"));
  EXPECT_FALSE(backup.good());
}

}  // namespace
}  // namespace kartello::db
