/*
 * Gives the database tests their records, files and views. MakeRecord builds a record in memory;
 * from there Append stores it through an open database, or RawDatabase lays it out as file bytes
 * without one. Column, StoredBytes and ReadFile bring results back in a form that can be compared.
 */
#include "TestDatabases.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace kartello::db::testing {

DbRecord MakeRecord(FieldValues values, std::uint16_t categories) {
  DbRecord r;
  for (const auto& [field, text] : values) r.SetField(field, text);
  r.SetCategories(categories);
  r.SetFlags(0);
  return r;
}

void Append(Database& db, const std::vector<DbRecord>& records) {
  CDBFile& f = db.file();
  for (const DbRecord& r : records) {
    f.edit = r;
    f.currentOffset = -1;
    // A failed ASSERT leaves only this function, so the calling test carries on.
    ASSERT_EQ(f.AddCurrent(false, true), 0);
  }
}

std::vector<std::string> Column(Database& db, int field) {
  std::vector<std::string> out;
  CDBIndex& index = db.file().index;
  DbRecord r;
  // A result of 1 means the index stands on a record; anything else ends the loop.
  for (int k = index.First(); k == 1; k = index.Next()) {
    std::int64_t at = index.CurrentRecord();
    db.file().ReadRecord(at, r);
    out.push_back(r.FieldText(field));
  }
  return out;
}

std::vector<std::uint8_t> StoredBytes(const DbRecord& record) {
  return std::vector<std::uint8_t>(record.data(), record.data() + record.Length());
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The stream buffer iterator keeps whitespace bytes, and a file that cannot be opened gives an
  // empty vector.
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> RawDatabase(const std::vector<DbRecord>& records) {
  DbHeader h;
  h.InitNew({2026, 1, 2});
  // Filler covers the whole area before the first record, then the header bytes overwrite its
  // start.
  std::vector<std::uint8_t> bytes(DbHeader::kFirstRecord, DbHeader::kFiller);
  std::copy(h.bytes().begin(), h.bytes().end(), bytes.begin());
  for (const DbRecord& r : records) {
    auto b = StoredBytes(r);
    bytes.insert(bytes.end(), b.begin(), b.end());
  }
  return bytes;
}

void DbTest::MakeDatabase(const std::string& path, const std::vector<DbRecord>& records) {
  Database db;
  ASSERT_EQ(db.Create(path), 0);
  Append(db, records);
  ASSERT_EQ(db.Close(), 0);
}

}  // namespace kartello::db::testing
