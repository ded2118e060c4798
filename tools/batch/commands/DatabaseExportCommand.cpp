/*
 * Exports the view of an address database to a text, vCard or LDIF file. The arguments are checked
 * in full, including that the output is not the database itself, before anything is opened. The
 * database is then opened read-only, with the sort order set through a callback, and the view is
 * handed to the exporter. Message boxes raised on the way are collected and become the text of the
 * error line.
 */
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../BatchCommand.h"
#include "../BatchSupport.h"
#include "ExchangeSupport.h"
#include "database/Database.h"
#include "database/Exchange.h"
#include "database/Transfer.h"

namespace kartello::batch {
namespace {

using exchange::Format;

constexpr const char* kUsage =
    "usage: kartello-batch export FILE.dbl OUT --format text|vcard|ldif [--delimiter NAME] [--sort F,F]";

// True when out is the database or its index (the same device and inode):
// truncating it would destroy the database.
bool IsDatabaseFile(const std::string& out, const std::string& path) {
  // With an error code passed in, equivalent returns false instead of throwing when a path does
  // not exist, so a new output file gets through. For "a.dbl" the index compared is "a.idx".
  std::error_code ec;
  std::filesystem::path index = path;
  index.replace_extension(".idx");
  return std::filesystem::equivalent(out, path, ec) || std::filesystem::equivalent(out, index, ec);
}

int RunExport(const std::vector<std::string>& args) {
  std::vector<std::string> paths;
  Format format = Format::kNone;
  int delimiter = 1;
  std::vector<int> sort;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An option that comes last, without its value, matches none of these branches and ends up as
    // an unexpected argument. So does a third path.
    if (a == "--format" && i + 1 < args.size()) {
      format = exchange::ParseFormat(args[++i]);
      if (format == Format::kNone) return Fail("export", kExitUsage, "--format takes text, vcard or ldif");
    } else if (a == "--delimiter" && i + 1 < args.size()) {
      delimiter = exchange::ParseDelimiter(args[++i]);
      if (delimiter < 0)
        return Fail("export", kExitUsage,
                    "--delimiter takes Space, Comma, Tab, Colon, Semicolon, \"Double Quotes AND Comma\" or 0..5");
    } else if (a == "--sort" && i + 1 < args.size()) {
      // A second --sort is refused, because ParseSortFields would append to the fields of the
      // first.
      if (!sort.empty() || !ParseSortFields(args[++i], sort))
        return Fail("export", kExitUsage, "--sort takes one to three field names or numbers, separated by commas, or none");
    } else if (!a.empty() && a[0] != '-' && paths.size() < 2) {
      paths.push_back(a);
    } else {
      return Fail("export", kExitUsage, "unexpected argument '" + a + "'");
    }
  }
  if (paths.size() != 2 || format == Format::kNone) return Fail("export", kExitUsage, kUsage);
  const std::string& path = paths[0];
  const std::string& out = paths[1];
  if (IsDatabaseFile(out, path))
    return Fail("export", kExitUsage, out + ": is the database itself; choose another file");

  // Installed before the database is opened, so that messages from Open onwards are caught, and
  // declared before it, so that it is destroyed after it.
  CollectedMessages quiet(0);
  db::Database database;
  auto chooseView = [&](db::DbHeader& h) {
    if (sort.empty()) return;
    // All three sort slots are written, so none keeps its stored field: a single field 2 gives 2,
    // -1, -1. Without --sort the header is left as it is.
    for (int n = 0; n < 3; ++n) h.SetSortField(n, n < static_cast<int>(sort.size()) ? sort[static_cast<std::size_t>(n)] : -1);
    h.SetBulkMailMode(0);
  };
  if (database.Open(path, /*readOnly=*/true, chooseView) != 0)
    return Fail("export", kExitBadInput, path + ": " + (quiet.text().empty() ? "cannot be opened" : quiet.text()));
  // An empty view counts as bad input, and OUT is not touched.
  if (database.ViewCount() <= 0) {
    database.Close();
    return Fail("export", kExitBadInput, path + ": No Records in Database for EXPORT.");
  }
  const db::ExchangeFormat kind = format == Format::kVCard  ? db::ExchangeFormat::kVCard
                                  : format == Format::kLdif ? db::ExchangeFormat::kLdif
                                                            : db::ExchangeFormat::kText;
  // Written beside OUT and renamed over it once complete.
  const int count = db::ExportView(database, out, kind, db::DefaultFieldOrder(), delimiter);
  // Read before Close, while the file's state is still at hand. Damage is reported ahead of a
  // write error, and gives exit status 2 even when ExportView returned a count.
  const bool damaged = database.file().damage != 0;
  database.Close();
  if (damaged) return Fail("export", kExitBadInput, path + ": the database is damaged (kartello-batch repair can recover it)");
  if (count < 0) return Fail("export", kExitCannotWrite, out + ": " + (quiet.text().empty() ? "cannot be written" : quiet.text()));
  std::printf("records: %d\n", count);
  return kExitOk;
}

// The ".dbl" extension lets another command share the name "export" for files of a different kind.
const bool registered = RegisterCommand(
    {"export", "write the records of an address database as text, vCard or LDIF",
     "usage: kartello-batch export FILE.dbl OUT --format text|vcard|ldif [--delimiter NAME] [--sort F,F]\n\n"
     "Writes the records of the database's view, in view order (or sorted by\n"
     "the fields of --sort, names or numbers, or none for file order), to OUT\n"
     "and prints the count. Text has one line per record with fields 0 to 21\n"
     "in order, separated by NAME (Space, Comma, Tab, Colon, Semicolon,\n"
     "\"Double Quotes AND Comma\" or 0..5; Comma when not given), lines ending\n"
     "in CR LF. vCard 3.0 and LDIF are written in UTF-8. OUT may not be the\n"
     "database or its index. The database is only read.\n",
     RunExport, ".dbl"});

}  // namespace
}  // namespace kartello::batch
