#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "database/Database.h"
#include "database/Record.h"
#include "platform/testing/RecordingMessages.h"
#include "platform/testing/TempFolder.h"

namespace kartello::db::testing {

using FieldValues = std::initializer_list<std::pair<int, std::string>>;

DbRecord MakeRecord(FieldValues values, std::uint16_t categories = 0);

// Appends records the way an import does (no view positions counted).
void Append(Database& db, const std::vector<DbRecord>& records);

// One field of every record of the view, in view order.
std::vector<std::string> Column(Database& db, int field);

// The bytes of a stored record (flags as given).
std::vector<std::uint8_t> StoredBytes(const DbRecord& record);

std::vector<std::uint8_t> ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// A record file built byte by byte: a fresh header, then the records.
std::vector<std::uint8_t> RawDatabase(const std::vector<DbRecord>& records);

// A database created in a temporary folder with messages recorded.
class DbTest {
 public:
  kartello::testing::TempFolder folder;
  kartello::testing::RecordingMessages messages;
  std::string Path(const std::string& name = "Clients.dbl") const { return folder.File(name); }
  // Creates, appends the records and closes.
  void MakeDatabase(const std::string& path, const std::vector<DbRecord>& records);
};

}  // namespace kartello::db::testing
