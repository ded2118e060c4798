// Field orders, delimited-text columns, imports and exports of an open
// database.
#include "database/Transfer.h"

#include <filesystem>

#include "OutputFile.h"
#include "ViewWalk.h"
#include "database/Database.h"
#include "database/DatabaseDocument.h"
#include "database/DbStrings.h"
#include "database/EntryRules.h"
#include "database/Exchange.h"
#include "engine/FileIO.h"
#include "engine/Messages.h"
#include "platform/ErrorCodes.h"

namespace kartello::db {

// Entries are field numbers plus one, so field 0 can carry a sign too: a negative entry keeps its
// place in the order, but OrderedFields leaves it out.
FieldOrder DefaultFieldOrder() {
  FieldOrder order{};
  for (int k = 0; k < kFieldCount; ++k) order[static_cast<std::size_t>(k)] = k + 1;
  return order;
}

// Reads one 16-bit entry per field from offset at. The result holds each field exactly once,
// whatever the sign, because one bad or repeated entry discards the whole stored order for the
// default.
FieldOrder ReadFieldOrder(const DbHeader& header, int at) {
  FieldOrder order{};
  std::array<bool, kFieldCount> seen{};
  for (int k = 0; k < kFieldCount; ++k) {
    const int v = header.I16(at + 2 * k);
    // A stored -3 gives field 2 and is kept as -3 in the order; a stored 0 gives -1 and fails the
    // range test below.
    const int field = (v < 0 ? -v : v) - 1;
    if (field < 0 || field >= kFieldCount || seen[static_cast<std::size_t>(field)]) return DefaultFieldOrder();
    seen[static_cast<std::size_t>(field)] = true;
    order[static_cast<std::size_t>(k)] = v;
  }
  return order;
}

void WriteFieldOrder(DbHeader& header, int at, const FieldOrder& order) {
  for (int k = 0; k < kFieldCount; ++k) header.SetI16(at + 2 * k, static_cast<std::int16_t>(order[static_cast<std::size_t>(k)]));
}

// Turns the signed, one-based entries into zero-based field indexes. For example 3, -1, 2 becomes
// 2, 1, and field 0 is dropped.
std::vector<int> OrderedFields(const FieldOrder& order) {
  std::vector<int> fields;
  for (int v : order)
    if (v > 0 && v <= kFieldCount) fields.push_back(v - 1);
  return fields;
}

int ExportDelimiter(const DbHeader& header) {
  // The header value is used as an index later, so anything out of range falls back to delimiter
  // 0.
  const int d = header.I16(kExportDelimiterAt);
  return d >= 0 && d < kDelimiterCount ? d : 0;
}

void SetExportDelimiter(DbHeader& header, int delimiter) {
  header.SetI16(kExportDelimiterAt, static_cast<std::int16_t>(delimiter));
}

ColumnMap DefaultColumns() {
  ColumnMap map{};
  for (int k = 0; k < kFieldCount; ++k) map[static_cast<std::size_t>(k)] = k;
  return map;
}

// Builds a record by asking, for each field, which column feeds it; two fields may therefore share
// a column, and columns that no field maps to are ignored.
DbRecord RecordFromColumns(const std::vector<std::string>& columns, const ColumnMap& map, bool international,
                           const CalendarDate& today) {
  DbRecord r;
  for (int field = 0; field < kFieldCount; ++field) {
    const int c = map[static_cast<std::size_t>(field)];
    // A negative entry means the field is not imported. A line with fewer columns than the map
    // expects just leaves the remaining fields unset.
    if (c < 0 || c >= static_cast<int>(columns.size())) continue;
    const std::string& text = columns[static_cast<std::size_t>(c)];
    if (field == kCategories)
      r.SetCategories(CategoryBits(text));
    else if (field == kDate)
      r.SetField(field, text.empty() ? std::string() : StoredDate(text, international, today));
    else
      r.SetField(field, text);
  }
  r.SetFlags(0);
  return r;
}

std::vector<DbRecord> RecordsFromText(std::string_view text, int delimiter, const ColumnMap& map, bool international,
                                      const CalendarDate& today) {
  std::vector<DbRecord> records;
  // Only a line of length zero is skipped; one made of nothing but delimiters still becomes a
  // record.
  for (std::string_view line : TextLines(text))
    if (!line.empty()) records.push_back(RecordFromColumns(SplitDelimited(line, delimiter), map, international, today));
  return records;
}

// Columns follow the order's positive entries. Categories and dates go through their text forms,
// the counterparts of the conversions in RecordFromColumns.
std::string TextExportLine(const DbRecord& record, const FieldOrder& order, int delimiter, bool international) {
  std::vector<std::string> columns;
  for (int field : OrderedFields(order)) {
    if (field == kCategories) columns.push_back(CategoryText(record.Categories()));
    else if (field == kDate) columns.push_back(DateForDisplay(record.Field(kDate), international));
    else columns.push_back(record.FieldText(field));
  }
  return JoinDelimited(columns, delimiter);
}

// Reads the file in one piece for the text importers. On success bytes holds the exact contents,
// and on failure it is empty, so a partly read file never reaches a parser.
int ReadWholeFile(const std::string& path, std::string& bytes) {
  constexpr std::int64_t kLimit = 64LL * 1024 * 1024;
  FileHandle h = kNoFile;
  int code = FileOpenExisting(FileSpec::FromPath(path), kAccessRead, h);
  std::int64_t size = 0;
  if (code == 0) code = FileGetSize(h, size);
  // Tested before the buffer is sized, so a file over 64 MiB is reported as a memory error without
  // trying to allocate for it.
  if (code == 0 && size > kLimit) code = err::kNotEnoughMemory;
  if (code == 0) {
    bytes.assign(static_cast<std::size_t>(size), '\0');
    code = FileRead(h, bytes.data(), size);
  }
  FileClose(h);
  if (code != 0) bytes.clear();
  return code;
}

// Appends the records one by one and returns how many went in. A cancel or a failed append ends
// the loop but keeps the records already added, so a count below records.size() means the import
// is partial.
int AddImported(Database& db, const std::vector<DbRecord>& records) {
  ProgressService& progress = Progress();
  progress.Begin(DbText(kProgressImporting), records.empty() ? 1 : static_cast<long>(records.size()));
  // Must be taken before the first append, because appending moves the current record.
  const std::int64_t current = db.file().currentOffset;
  int added = 0;
  for (const DbRecord& r : records) {
    if (UserAbort() || db.AppendRecord(r) != 0) break;
    // The mask is zero at 64, 128 and so on, so the progress window is updated once per 64
    // records.
    if ((++added & 63) == 0) progress.Step(added);
  }
  db.file().FlushCache();
  exchange::RestoreCurrent(db, current);
  progress.End();
  return added;
}

namespace {
std::array<std::string, kUserFieldCount> UserNames(const DbHeader& h) {
  std::array<std::string, kUserFieldCount> names;
  for (int n = 1; n <= kUserFieldCount; ++n) names[static_cast<std::size_t>(n - 1)] = h.UserFieldName(n);
  return names;
}
}  // namespace

int ImportText(Database& db, std::string_view text, int delimiter, const ColumnMap& map) {
  return AddImported(db, RecordsFromText(text, delimiter, map, db.header().International(), Clock().Today()));
}

int ImportVCards(Database& db, std::string_view text) {
  auto names = UserNames(db.header());
  // The card reader puts EMAIL into the first user field and URL into the second, so those two are
  // renamed to match; the other names stay as they are.
  names[0] = kVCardEmailName;
  names[1] = kVCardWebName;
  db.SetUserNames(names);
  return AddImported(db, RecordsFromVCards(text));
}

int ImportLdif(Database& db, std::string_view text) {
  LdifImport ldif = RecordsFromLdif(text);
  // This is only a notice: the import goes on with whatever records were found.
  if (!ldif.hadVersion) ShowDbMessage(kMsgNotLdif);
  auto names = UserNames(db.header());
  // User fields that the file does not name keep their present names, since the array starts as a
  // copy of them.
  for (std::size_t n = 0; n < names.size(); ++n)
    if (ldif.userFields[n]) names[n] = *ldif.userFields[n];
  db.SetUserNames(names);
  if (ldif.categories) db.SetCategoryNames(*ldif.categories);
  return AddImported(db, ldif.records);
}

namespace {
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  // Compares the files themselves, not the spelling of the paths, so links and relative paths are
  // caught. With an error code passed in, a path that does not exist gives false instead of
  // throwing, which lets a new file name through.
  return std::filesystem::equivalent(a, b, ec);
}
}  // namespace

// Checks the data file and the index file of the given database and of each open document, since
// replacing either would pull a file out from under its database.
bool IsOpenDatabaseFile(Database& db, const std::string& path) {
  std::vector<const CDBFile*> files = {&db.file()};
  for (DatabaseDocument* doc : OpenDatabases::Instance().all())
    if (doc) files.push_back(&doc->db().file());
  for (const CDBFile* f : files)
    if (SameFile(path, f->path()) || SameFile(path, f->IndexPath())) return true;
  return false;
}

int ExportView(Database& db, const std::string& path, ExchangeFormat format, const FieldOrder& order,
               int delimiter) {
  if (db.ViewCount() <= 0) {
    ShowDbMessage(kMsgNoRecordsExport);
    return -1;
  }
  if (IsOpenDatabaseFile(db, path)) {
    ShowDbText(DbText(kMsgWriteError) + "\nThe file is an open database: choose another name.");
    return -1;
  }
  const DbHeader& h = db.header();
  ExchangeNames names;
  for (int n = 1; n <= kUserFieldCount; ++n) names.userFields[static_cast<std::size_t>(n - 1)] = h.UserFieldName(n);
  for (int c = 1; c <= kCategoryCount; ++c) names.categories[static_cast<std::size_t>(c - 1)] = h.CategoryName(c);
  const bool international = h.International();

  exchange::OutputFile out(path);
  // Comes after the checks above, so a refused export creates no temporary file.
  if (int code = out.Create()) {
    ShowSystemError(code);
    return -1;
  }
  if (format == ExchangeFormat::kLdif) out.Write(kLdifVersionLine);
  const int written = exchange::WalkView(db, kProgressExporting, [&](const DbRecord& r) {
    switch (format) {
      case ExchangeFormat::kVCard: out.Write(VCardFromRecord(r)); break;
      case ExchangeFormat::kLdif: out.Write(LdifFromRecord(r, names)); break;
      case ExchangeFormat::kText: out.Write(TextExportLine(r, order, delimiter, international) + "\r\n"); break;
    }
    // Write keeps its first error, so one test after the record is enough to end the walk.
    return out.error() == 0;
  });
  if (written < 0) {
    // The walk also returns -1 for a cancel or a damaged record. The output error is then 0, and
    // no system error is shown.
    const int code = out.error();
    out.Abandon();
    if (code != 0) ShowSystemError(code);
    return -1;
  }
  if (int code = out.Commit()) {
    ShowSystemError(code);
    return -1;
  }
  return written;
}

}  // namespace kartello::db
