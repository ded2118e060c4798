/*
 * Prints the header facts and record counts of an address database as "key: value" lines. RunInfo
 * first reads the raw header bytes, which tell a Macintosh database from a PC one and supply the
 * stored counts. A PC file of the expected version without a damage flag is then also opened
 * read-only, and the figures of the open database replace the stored ones. Printing works from a
 * local header copy and plain numbers, so the database is closed by then.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "../BatchCommand.h"
#include "../BatchSupport.h"
#include "database/Database.h"
#include "database/Fields.h"
#include "database/Header.h"
#include "engine/Cp1252.h"
#include "engine/FileIO.h"
#include "platform/Messages.h"

namespace kartello::batch {
namespace {

std::string Utf8(const std::string& text) { return cp1252::ToUtf8(text); }

// A negative field number marks an unused sort level.
std::string SortName(int field) { return field < 0 ? std::string("none") : db::FieldName(field, true, false); }

int RunInfo(const std::vector<std::string>& args) {
  if (args.size() != 1 || args[0].empty() || args[0][0] == '-')
    return Fail("info", kExitUsage, "usage: kartello-batch info FILE.dbl");
  const std::string& path = args[0];
  db::DbHeader::Bytes raw{};
  FileHandle file = kNoFile;
  int code = FileOpenExisting(FileSpec::FromPath(path), kAccessRead, file);
  // The read is skipped when the open failed, so code holds the first error and one check below
  // covers both steps.
  if (code == 0) code = FileRead(file, raw.data(), db::DbHeader::kSize);
  FileClose(file);
  if (code != 0) return Fail("info", kExitBadInput, path + ": cannot read the database header (error " + std::to_string(code) + ")");
  db::DbHeader header;
  header.bytes() = raw;
  const bool mac = !header.MagicOk();
  // Bytes without the PC mark are tried as a Macintosh header, converted in memory only. If the
  // result still lacks the mark, the file is neither kind and is refused.
  if (mac) header = db::ConvertMacHeader(raw);
  if (!header.MagicOk()) return Fail("info", kExitBadInput, path + ": not a database file");

  // The counters as stored in the header; they are what gets printed when the database is not
  // opened below.
  long slots = header.I32(20), records = header.I32(24), deleted = header.I32(28), blank = header.I32(32);
  bool counted = false;
  CollectedMessages quiet(0);  // a read-only look answers every question No
  // Macintosh files, files flagged as damaged and files of another version are described from
  // their header alone, without opening them as a database.
  if (!mac && header.DamageFlag() == 0 && header.Version() == db::DbHeader::kVersion) {
    db::Database database;
    if (database.Open(path, /*readOnly=*/true) != 0)
      return Fail("info", kExitBadInput, path + ": " + quiet.text());
    // Copied by value, because the names and sort fields are printed after the database has been
    // closed.
    header = database.header();
    slots = database.file().slots;
    records = database.ViewCount();
    deleted = database.file().deleted;
    blank = database.file().blanks;
    counted = database.file().damage == 0;
    // Damage noticed while opening is marked in the local copy, so "damaged: yes" is printed while
    // the file keeps its own flag.
    if (!counted) header.SetDamageFlag(1);
    database.Close();
  }
  std::printf("file: %s\n", path.c_str());
  std::printf("version: %d\n", header.Version());
  std::printf("platform: %s\n", mac ? "macintosh" : "pc");
  std::printf("damaged: %s\n", header.DamageFlag() ? "yes" : "no");
  std::printf("index damaged: %s\n", header.IndexDamageFlag() ? "yes" : "no");
  std::printf("counted: %s\n", counted ? "scan" : "header");
  std::printf("slots: %ld\nrecords: %ld\ndeleted: %ld\nblank: %ld\n", slots, records, deleted, blank);
  std::printf("sort: %s, %s, %s\n", SortName(header.SortField(0)).c_str(), SortName(header.SortField(1)).c_str(),
              SortName(header.SortField(2)).c_str());
  std::printf("descending: %s\n", header.Descending() ? "yes" : "no");
  std::printf("bulk mail: %d\n", header.BulkMailMode());
  for (int c = 1; c <= db::kCategoryCount; ++c)
    std::printf("category %d: %s\n", c, Utf8(header.CategoryName(c)).c_str());
  for (int n = 1; n <= db::kUserFieldCount; ++n) {
    std::string name = header.UserFieldName(n);
    std::printf("user field %d: %s\n", n, name == db::kUnnamed ? "" : Utf8(name).c_str());
  }
  // Standard output is buffered, so a full disk or closed pipe may show only at the flush; ferror
  // also catches errors from the earlier printf calls.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return Fail("info", kExitCannotWrite, "cannot write the output");
  return kExitOk;
}

const bool registered = RegisterCommand(
    {"info", "describe an address database (.dbl)",
     "usage: kartello-batch info FILE.dbl\n\n"
     "Prints the database's version, platform, damage flags, record counts,\n"
     "sort fields, category names and user field names as \"key: value\"\n"
     "lines. The database is only read.\n",
     RunInfo});

}  // namespace
}  // namespace kartello::batch
