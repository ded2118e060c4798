#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/Fields.h"
#include "database/Header.h"
#include "database/Record.h"
#include "platform/Clock.h"

// Records in and out of an open database: the field orders kept in the
// header, delimited text columns, imports, exports, merge and split. Each
// operation shows its own messages and progress; none needs a display.
namespace kartello::db {

class Database;

// A field order as the header keeps it: 22 entries of 1-based field numbers
// (22 the categories), the entry negated when the field is left out.
using FieldOrder = std::array<int, kFieldCount>;
inline constexpr int kExportOrderAt = 118;
inline constexpr int kReportOrderAt = 162;
inline constexpr int kExportDelimiterAt = 206;

FieldOrder DefaultFieldOrder();
// The order stored at `at`; one that does not name every field exactly once
// reads as the default order.
FieldOrder ReadFieldOrder(const DbHeader& header, int at);
void WriteFieldOrder(DbHeader& header, int at, const FieldOrder& order);
// The 0-based fields an order uses, in order.
std::vector<int> OrderedFields(const FieldOrder& order);
// The stored delimiter index, 0 when outside 0..5.
int ExportDelimiter(const DbHeader& header);
void SetExportDelimiter(DbHeader& header, int delimiter);

// For each field 0..21 the file column it takes, -1 for none.
using ColumnMap = std::array<int, kFieldCount>;
ColumnMap DefaultColumns();
// The record a line's columns make: the date from the database's display
// form, the categories from "0"/"1", other fields cut to their width.
DbRecord RecordFromColumns(const std::vector<std::string>& columns, const ColumnMap& map, bool international,
                           const CalendarDate& today);
// The records of a text file, one a non-empty line.
std::vector<DbRecord> RecordsFromText(std::string_view text, int delimiter, const ColumnMap& map,
                                      bool international, const CalendarDate& today);
// One exported line without its CR LF.
std::string TextExportLine(const DbRecord& record, const FieldOrder& order, int delimiter, bool international);

enum class ExchangeFormat { kText, kVCard, kLdif };

// A whole file; 0, or an error code (files above 64 MB give kOutOfMemory).
int ReadWholeFile(const std::string& path, std::string& bytes);

// Appends records in order under the progress window "Importing..." and
// returns how many were added; a failed add or a cancel stops (the records
// added so far stay).
int AddImported(Database& db, const std::vector<DbRecord>& records);
// The imports of a file's bytes: names and records as the format carries
// them. Each returns the number of records added.
int ImportText(Database& db, std::string_view text, int delimiter, const ColumnMap& map);
int ImportVCards(Database& db, std::string_view text);
int ImportLdif(Database& db, std::string_view text);

// True when path is the record file or the index of db or of another open
// database (the same file by device and inode): writing it would destroy
// a database in use.
bool IsOpenDatabaseFile(Database& db, const std::string& path);

// Writes the view, in view order, to path (through a temporary file renamed
// over it at the end, so a failure leaves an existing file as it was).
// Text uses order and delimiter. Returns the number of records written, or
// -1 after a message (empty view, an open database's file, write error).
int ExportView(Database& db, const std::string& path, ExchangeFormat format, const FieldOrder& order,
               int delimiter);

// Adds the live records of another database file, read up to the size it
// had at the start. Returns the number added, or -1 after a message (file
// not openable, not a database, damaged).
int MergeDatabaseFile(Database& db, const std::string& path);
// Writes a new database of the view's records, byte for byte in view order.
// Returns the number written, or -1 after a message.
int SplitView(Database& db, const std::string& path);

}  // namespace kartello::db
