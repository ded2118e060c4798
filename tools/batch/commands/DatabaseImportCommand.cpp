/*
 * Adds the contents of a text, vCard or LDIF file to an address database, creating the database
 * when its path does not exist. RunImport checks the arguments, reads the whole input into memory,
 * opens the database, has the input turned into one vector of records, and appends these in order.
 * Opening comes before parsing because text parsing takes a setting from the header, and the vCard
 * and LDIF branches start from the user field names already stored. Names are set before the first
 * record is added. Initialising the constant at the end registers RunImport as the handler, so the
 * command exists before main runs.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../BatchCommand.h"
#include "../BatchSupport.h"
#include "ExchangeSupport.h"
#include "database/Database.h"
#include "database/EntryRules.h"
#include "database/Exchange.h"
#include "database/Transfer.h"
#include "platform/Clock.h"

namespace kartello::batch {
namespace {

using exchange::Format;

constexpr const char* kUsage =
    "usage: kartello-batch import FILE.dbl IN --format text|vcard|ldif [--delimiter NAME]";

int RunImport(const std::vector<std::string>& args) {
  std::vector<std::string> paths;
  Format format = Format::kNone;
  // -1 stands for "no --delimiter given"; 0 cannot, because it is a valid delimiter index.
  int delimiter = -1;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An option that comes last, with no value after it, fails this test, starts with '-' and so
    // ends in the "unexpected argument" branch.
    if (a == "--format" && i + 1 < args.size()) {
      format = exchange::ParseFormat(args[++i]);
      if (format == Format::kNone) return Fail("import", kExitUsage, "--format takes text, vcard or ldif");
    } else if (a == "--delimiter" && i + 1 < args.size()) {
      delimiter = exchange::ParseDelimiter(args[++i]);
      if (delimiter < 0)
        return Fail("import", kExitUsage,
                    "--delimiter takes Space, Comma, Tab, Colon, Semicolon, \"Double Quotes AND Comma\" or 0..5");
    } else if (!a.empty() && a[0] != '-' && paths.size() < 2) {
      // Order decides the meaning: the first path is the database, the second the input file. A
      // third one is refused as unexpected.
      paths.push_back(a);
    } else {
      return Fail("import", kExitUsage, "unexpected argument '" + a + "'");
    }
  }
  if (paths.size() != 2 || format == Format::kNone) return Fail("import", kExitUsage, kUsage);
  const std::string& path = paths[0];
  const std::string& in = paths[1];

  // The input is read in full before the database is touched, so an unreadable IN does not leave a
  // newly created database behind.
  std::ifstream stream(in, std::ios::binary);
  if (!stream) return Fail("import", kExitBadInput, in + ": cannot be read");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  if (stream.bad()) return Fail("import", kExitBadInput, in + ": cannot be read");

  CollectedMessages messages;
  db::Database database;
  std::error_code ec;
  const bool exists = std::filesystem::exists(path, ec);
  if ((exists ? database.Open(path) : database.Create(path)) != 0)
    return Fail("import", kExitBadInput, path + ": " + (messages.text().empty() ? "cannot be opened" : messages.text()));
  db::DbHeader& header = database.header();

  std::vector<db::DbRecord> records;
  std::array<std::string, db::kUserFieldCount> userNames;
  // The header counts user fields from 1, the array from 0, so the name of field 1 lands in
  // userNames[0]. The placeholder for an unnamed field becomes an empty string.
  for (int n = 1; n <= db::kUserFieldCount; ++n) {
    std::string name = header.UserFieldName(n);
    userNames[static_cast<std::size_t>(n - 1)] = name == db::kUnnamed ? std::string() : name;
  }
  if (format == Format::kText) {
    // A file of quoted fields reads as "Double Quotes AND Comma" unless told.
    if (delimiter < 0) delimiter = db::GuessDelimiter(text);
    if (delimiter == 1 && !text.empty() && text[0] == '"') delimiter = db::kQuotedComma;
    records = db::RecordsFromText(text, delimiter, db::DefaultColumns(), header.International(), Clock().Today());
  } else if (format == Format::kVCard) {
    records = db::RecordsFromVCards(text);
    // SetUserNames takes the whole array, so the names read from the header above are what keeps
    // fields 3 and up unchanged.
    userNames[0] = db::kVCardEmailName;
    userNames[1] = db::kVCardWebName;
    database.SetUserNames(userNames);
  } else {
    db::LdifImport ldif = db::RecordsFromLdif(text);
    // A missing version line is only a warning; the entries that were found are still imported.
    if (!ldif.hadVersion) std::fprintf(stderr, "kartello-batch import: %s: The file is not LDIF data file\n", in.c_str());
    // Names the file does not carry keep their value from the database.
    for (std::size_t n = 0; n < userNames.size(); ++n)
      if (ldif.userFields[n]) userNames[n] = *ldif.userFields[n];
    database.SetUserNames(userNames);
    if (ldif.categories) database.SetCategoryNames(*ldif.categories);
    records = std::move(ldif.records);
  }
  int added = 0;
  for (const db::DbRecord& r : records) {
    // The first refused record ends the loop, and those already appended stay. With five records
    // and the third refused, added is 2, "records: 2" is printed, and the count mismatch below
    // turns the run into a failure.
    if (database.AppendRecord(r) != 0) break;
    ++added;
  }
  // Close runs even after a failed append, and its result is part of the outcome: a run succeeds
  // only if the records were added and the file closed cleanly.
  const bool closed = database.Close() == 0;
  std::printf("records: %d\n", added);
  if (added != static_cast<int>(records.size()))
    return Fail("import", kExitCannotWrite, path + ": " + (messages.text().empty() ? "a record could not be added" : messages.text()));
  if (!closed) return Fail("import", kExitCannotWrite, path + ": " + messages.text());
  return kExitOk;
}

const bool registered = RegisterCommand(
    {"import", "add the records of a text, vCard or LDIF file to an address database",
     "usage: kartello-batch import FILE.dbl IN --format text|vcard|ldif [--delimiter NAME]\n\n"
     "Adds one record per line (text), card (vCard) or entry (LDIF) of IN to\n"
     "the database, creating it when it does not exist, and prints the count.\n"
     "Text columns map to fields 0 to 21 in their order (the date as the\n"
     "database shows it, the categories as 14 characters 0/1). NAME is one of\n"
     "Space, Comma, Tab, Colon, Semicolon, \"Double Quotes AND Comma\" or 0..5;\n"
     "without it the delimiter is guessed. vCard import names user fields 1 and\n"
     "2 E-Mail and WWW; LDIF import takes the user field and category names of\n"
     "the file. vCard and LDIF are read as UTF-8 (Windows-1252 when not UTF-8),\n"
     "text as Windows-1252 bytes.\n",
     RunImport, ".dbl"});

}  // namespace
}  // namespace kartello::batch
