// Exports 32,000 records as delimited text, vCard and LDIF, imports each file
// into a new database, checks that every field the format carries came back,
// and prints the times.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "database/Database.h"
#include "database/Exchange.h"
#include "database/Transfer.h"

using namespace kartello::db;

namespace {

// Equal to kMaxRecords, so each import fills a database to its limit.
constexpr int kRecords = 32000;

// Depends on i alone, so a record that differs can be rebuilt from its number. Several fields hold
// characters that the formats use as separators or quotes.
DbRecord Person(int i) {
  DbRecord r;
  const std::string n = std::to_string(i);
  // The zero is added for months 1 to 9 only, and the day runs from 10 to 18: i = 0 gives
  // 20260110, i = 11 gives 20261212.
  r.SetField(kDate, "2026" + std::string(i % 12 < 9 ? "0" : "") + std::to_string(i % 12 + 1) + "1" + std::to_string(i % 9));
  r.SetField(kSalutation, i % 2 ? "Mr" : "Ms");
  r.SetField(kFirstName, "First" + n);
  // For i = 7 this is Last, "7"; \x and so tests comma, quote, semicolon and backslash in one
  // field.
  r.SetField(kLastName, "Last, \"" + n + "\"; \\x");
  r.SetField(kTitle, "Title " + n);
  r.SetField(kCompany, "Company; " + n + ", Inc.");
  r.SetField(kAddress1, n + " Main Street");
  r.SetField(kAddress2, "Suite " + n);
  // A single byte above 0x7F, which is not valid UTF-8 by itself, so the round trip also covers
  // text outside ASCII.
  r.SetField(kCity, "Z\xFCrich");
  r.SetField(kState, "TX");
  r.SetField(kZipCode, std::to_string(10000 + i % 80000));
  r.SetField(kPhone, "555-" + n);
  r.SetField(kCountry, "USA");
  r.SetField(kPicture, "/pictures/" + n + ".png");
  for (int u = kUserField1; u <= kUserField6; ++u) r.SetField(u, "u" + std::to_string(u) + "-" + n);
  r.SetField(kDeliveryPoint, std::to_string(i % 90 + 10));
  // 16384 is 2 to the 14th, so the records run through every combination of the 14 low category
  // bits.
  r.SetCategories(static_cast<std::uint16_t>(i % 16384));
  r.SetFlags(0);
  return r;
}

// The vCard comparison is limited to these fields; differences in others, such as kAddress2 or the
// categories, are not counted there.
const int kVCardFields[] = {kFirstName, kLastName, kTitle, kCompany, kAddress1, kCity,
                            kState,     kZipCode,  kPhone, kCountry, kUserField1, kUserField2};

double Ms(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// Records in file order.
std::vector<DbRecord> All(Database& db) {
  // Leaves the view unsorted, which main relies on: the export that follows writes in this order,
  // so record i of the import can be compared with record i of the source.
  db.SetSort(-1, -1, -1, false);
  std::vector<DbRecord> out;
  CDBFile& f = db.file();
  DbRecord r;
  // Both the end (0) and a failure (negative) stop the walk. If reading a target fails midway, the
  // shorter list shows up as a size mismatch.
  for (int more = f.index.First(); more == 1; more = f.index.Next()) {
    f.ReadRecord(f.index.CurrentRecord(), r);
    out.push_back(r);
  }
  return out;
}

}  // namespace

int main() {
  const auto dir = std::filesystem::temp_directory_path() / ("kartello-exchange-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  Database source;
  if (source.Create((dir / "source.dbl").string()) != 0) return 1;
  for (int i = 0; i < kRecords; ++i)
    if (source.AppendRecord(Person(i)) != 0) return 1;
  // Read back from the database, not taken from Person, so the comparison starts from what was
  // really stored.
  const std::vector<DbRecord> original = All(source);
  int failures = 0;
  struct Format {
    const char* name;
    ExchangeFormat format;
    const char* file;
  } formats[] = {{"text", ExchangeFormat::kText, "out.txt"},
                 {"vcard", ExchangeFormat::kVCard, "out.vcf"},
                 {"ldif", ExchangeFormat::kLdif, "out.ldif"}};
  for (const Format& fmt : formats) {
    const std::string out = (dir / fmt.file).string();
    auto t0 = std::chrono::steady_clock::now();
    const int written = ExportView(source, out, fmt.format, DefaultFieldOrder(), kQuotedComma);
    const double exportMs = Ms(t0);
    std::string bytes;
    ReadWholeFile(out, bytes);
    Database target;
    target.Create((dir / (std::string(fmt.name) + ".dbl")).string());
    // Restarted here so that reading the file and creating the target are not charged to the
    // import.
    t0 = std::chrono::steady_clock::now();
    const int added = fmt.format == ExchangeFormat::kText    ? ImportText(target, bytes, kQuotedComma, DefaultColumns())
                      : fmt.format == ExchangeFormat::kVCard ? ImportVCards(target, bytes)
                                                             : ImportLdif(target, bytes);
    const double importMs = Ms(t0);
    const std::vector<DbRecord> back = All(target);
    // A wrong record count adds one to the differing pairs. Losing the last record gives 1; losing
    // the first shifts all the others and gives 1 + 31,999 = 32,000.
    int mismatches = back.size() == original.size() ? 0 : 1;
    for (std::size_t i = 0; i < back.size() && i < original.size(); ++i) {
      bool same = true;
      if (fmt.format == ExchangeFormat::kVCard) {
        for (int f : kVCardFields) same &= back[i].Field(f) == original[i].Field(f);
      } else {
        // The categories are compared on their own, in addition to the fields.
        same = back[i].SameFields(original[i]) && back[i].Categories() == original[i].Categories();
      }
      mismatches += same ? 0 : 1;
    }
    failures += mismatches;
    std::printf("%-5s %6d records out, %6d in, %8.1f MB: export %7.1f ms, import %7.1f ms, %d records differ\n", fmt.name, written, added,
                static_cast<double>(bytes.size()) / 1e6, exportMs, importMs, mismatches);
    target.Close();
  }
  source.Close();
  // KARTELLO_BENCH_KEEP keeps the files (to time other importers on them).
  if (std::getenv("KARTELLO_BENCH_KEEP")) std::printf("files kept in %s\n", dir.string().c_str());
  else std::filesystem::remove_all(dir);
  // Unlike the timings, the comparison decides the exit status: one differing record in any format
  // gives 1.
  return failures == 0 ? 0 : 1;
}
