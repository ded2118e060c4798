/*
 * Lists the records of a database view as tab-separated UTF-8 rows. RunRecords parses the options,
 * refuses Macintosh files by looking at the raw header, then opens the database read-only with a
 * callback that puts the requested sort and categories into the header before the view is built.
 * It walks the index in view order, lets AppendCell escape the fields, and writes the rows in
 * blocks. Damage met on the way ends the listing, but the rows gathered so far are still written
 * before the error is reported.
 */
#include <cstdio>
#include <cstdlib>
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

// Appends a field as one cell of a tab-separated row.
void AppendCell(std::string& out, std::string_view text) {
  // Plain ASCII without control characters is most fields: copied as it is.
  bool plain = true;
  // The cast matters where char is signed: there bytes from 0x80 up are negative and would pass as
  // ASCII.
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80 || c == '\t' || c == '\n' || c == '\r' || c == '\\' || c == '\0') {
      plain = false;
      break;
    }
  if (plain) {
    out.append(text);
    return;
  }
  // Escaping after the conversion is sound because bytes of multi-byte UTF-8 characters are all
  // 0x80 or above and cannot match a case below. The backslash is escaped too, so a real tab and a
  // field containing a backslash followed by t stay distinguishable.
  for (char c : cp1252::ToUtf8(text)) {
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\\': out += "\\\\"; break;
      case '\0': out += "\\0"; break;
      default: out += c;
    }
  }
}

int RunRecords(const std::vector<std::string>& args) {
  std::string path;
  std::vector<int> sort;
  std::vector<int> categories;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--sort" && i + 1 < args.size()) {
      // A filled sort vector means --sort was already given, so a second one is refused.
      if (!sort.empty() || !ParseSortFields(args[++i], sort))
        return Fail("records", kExitUsage, "--sort takes one to three field names or numbers, separated by commas, or none");
    } else if (a == "--category" && i + 1 < args.size()) {
      char* end = nullptr;
      long n = std::strtol(args[++i].c_str(), &end, 10);
      // strtol stops at the first character it cannot use: "3x" leaves end on the x and is
      // refused, while an empty value gives 0 and fails the lower bound.
      if (*end != 0 || n < 1 || n > db::kCategoryCount)
        return Fail("records", kExitUsage, "--category takes a category number from 1 to 14");
      categories.push_back(static_cast<int>(n));
    } else if (!a.empty() && a[0] != '-' && path.empty()) {
      path = a;
    } else {
      return Fail("records", kExitUsage, "unexpected argument '" + a + "'");
    }
  }
  if (path.empty()) return Fail("records", kExitUsage, "usage: kartello-batch records FILE.dbl [--sort FIELD[,FIELD[,FIELD]]|none] [--category N]...");

  {
    // Looks at the raw header first, so that a Macintosh file gets a message naming the remedy. An
    // open or read error is not reported here; it is left to database.Open below.
    db::DbHeader::Bytes raw{};
    FileHandle file = kNoFile;
    int code = FileOpenExisting(FileSpec::FromPath(path), kAccessRead, file);
    if (code == 0) code = FileRead(file, raw.data(), db::DbHeader::kSize);
    FileClose(file);
    db::DbHeader header;
    header.bytes() = raw;
    if (code == 0 && !header.MagicOk() && db::ConvertMacHeader(raw).MagicOk())
      return Fail("records", kExitBadInput, path + ": a Macintosh-format database (kartello-batch repair converts it)");
  }
  CollectedMessages quiet(0);  // a read-only look answers every question No
  db::Database database;
  // The view asked for is the first one built (the file is only read).
  auto chooseView = [&](db::DbHeader& h) {
    if (!sort.empty()) {
      // Three levels are written whatever the number given: fields 2 and 0 become 2, 0, -1.
      // Without this, a level stored in the file would still take part in the order.
      for (int n = 0; n < 3; ++n) h.SetSortField(n, n < static_cast<int>(sort.size()) ? sort[static_cast<std::size_t>(n)] : -1);
      h.SetBulkMailMode(0);
    }
    if (!categories.empty()) {
      // The stored category choice is cleared completely before the requested ones are set, so
      // that it cannot add records to the listing.
      h.SetAllCategories(false);
      for (int c = 1; c <= db::kCategoryCount; ++c) h.SetCategoryChosen(c, false);
      for (int c : categories) h.SetCategoryChosen(c, true);
    }
  };
  if (database.Open(path, /*readOnly=*/true, chooseView) != 0) {
    std::string why = quiet.text().empty() ? "cannot be opened" : quiet.text();
    return Fail("records", kExitBadInput, path + ": " + why);
  }
  // Open can succeed on a file that turns out to be damaged, hence the separate check.
  if (database.file().damage != 0) {
    database.Close();
    return Fail("records", kExitBadInput, path + ": the database is damaged (kartello-batch repair can recover it)");
  }
  db::CDBFile& f = database.file();
  db::DbRecord record;
  std::string rows;
  // First and Next return 1 while there is a current record; any other value ends the walk.
  for (int r = f.index.First(); r == 1; r = f.index.Next()) {
    f.ReadRecord(f.index.CurrentRecord(), record, /*quiet=*/true);
    if (f.damage) break;
    // Each text field is followed by a tab, the last one included, which separates it from the
    // flags.
    for (int field = 0; field < db::kTextFieldCount; ++field) {
      AppendCell(rows, record.Field(field));
      rows += '\t';
    }
    // Flags are written lowest bit first without separators: bits 0 and 2 set give 10100000000000.
    for (int c = 0; c < db::kCategoryCount; ++c) rows += (record.Categories() >> c) & 1 ? '1' : '0';
    rows += '\n';
    // Writing in blocks of about 64 KiB keeps memory use bounded for large databases. A short
    // write ends the loop and is reported by the ferror check below.
    if (rows.size() >= 64 * 1024) {
      if (std::fwrite(rows.data(), 1, rows.size(), stdout) != rows.size()) break;
      rows.clear();
    }
  }
  std::fwrite(rows.data(), 1, rows.size(), stdout);
  // Read before Close, since f refers into the database object.
  const bool damaged = f.damage != 0;
  database.Close();
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return Fail("records", kExitCannotWrite, "cannot write the output");
  if (damaged) return Fail("records", kExitBadInput, path + ": the database is damaged (kartello-batch repair can recover it)");
  return kExitOk;
}

const bool registered = RegisterCommand(
    {"records", "list the records of an address database",
     "usage: kartello-batch records FILE.dbl [--sort FIELD[,FIELD[,FIELD]]|none] [--category N]...\n\n"
     "Prints the records of the database's view in view order, one a line:\n"
     "fields 0 to 20 in field-number order, then the 14 category flags as 0/1,\n"
     "separated by tabs (tab, newline, carriage return and backslash inside a\n"
     "field are written as \\t, \\n, \\r and \\\\). FIELD is a field name such as\n"
     "LastName or its number; --sort none lists them in file order; --category\n"
     "shows the records of that category (repeatable). The database and its\n"
     "index are only read.\n",
     RunRecords});

}  // namespace
}  // namespace kartello::batch
