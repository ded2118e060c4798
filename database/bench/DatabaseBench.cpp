// Times the address database on 32,000 generated addresses: create, close,
// reopen, sort by LastName+FirstName and by ZipCode, bulk-mail order,
// whole-view walks by position as merge printing does them (by name,
// unsorted, bulk-mail order), duplicate removal; prints each step's time and
// page transfers. With sqlite3 on the PATH the same data is imported,
// indexed and read in order there too in the same run, and the ratio of
// reopen + sorted view + bulk-mail order to SQLite's import + indexes +
// ordered selects is printed. Not a test: figures are printed, never checked.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "database/Database.h"
#include "database/Merge.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

using namespace kartello::db;

namespace {

// Answers each message at once, so no step waits for a click: the text goes to stderr and the
// reply is 1.
class SilentMessages : public kartello::MessageService {
 public:
  int Show(kartello::MessageKind, const std::string&, const std::string& text) override {
    std::fprintf(stderr, "message: %s\n", text.c_str());
    return 1;
  }
  void Beep(kartello::BeepKind) override {}
};

const char* kFirst[] = {"James", "Mary", "John", "Patricia", "Robert", "Jennifer", "Michael", "Linda", "William",
                        "Elizabeth", "David", "Barbara", "Richard", "Susan", "Joseph", "Jessica", "Thomas", "Sarah",
                        "Charles", "Karen", "Daniel", "Nancy", "Matthew", "Lisa", "Anthony", "Betty", "Mark", "Sandra"};
const char* kLast[] = {"Smith", "Johnson", "Williams", "Brown", "Jones", "Garcia", "Miller", "Davis", "Rodriguez",
                       "Martinez", "Hernandez", "Lopez", "Gonzalez", "Wilson", "Anderson", "Thomas", "Taylor",
                       "Moore", "Jackson", "Martin", "Lee", "Perez", "Thompson", "White", "Harris", "Sanchez",
                       "Clark", "Ramirez", "Lewis", "Robinson", "Walker", "Young", "Allen", "King", "Wright",
                       "Scott", "Torres", "Nguyen", "Hill", "Flores", "Green", "Adams", "Nelson", "Baker", "Hall",
                       "Rivera", "Campbell", "Mitchell", "Carter", "Roberts", "McDonald", "O'Brien", "van Dyke"};
const char* kStreets[] = {"Main St", "Oak Ave", "Maple Dr", "Cedar Ln", "Elm St", "Pine Rd", "Washington Blvd",
                          "Lake View Ter", "Park Pl", "Hillcrest Way", "Sunset Blvd", "River Rd"};
// Addresses adds two digits from 00 to 39 to zip3, so "627" gives 62700 to 62739 and city, state
// and ZIP code are drawn together.
struct Place {
  const char* city;
  const char* state;
  const char* zip3;
};
const Place kPlaces[] = {{"Springfield", "IL", "627"}, {"Austin", "TX", "787"},   {"Reno", "NV", "895"},
                         {"Portland", "OR", "972"},    {"Albany", "NY", "122"},   {"Tampa", "FL", "336"},
                         {"Boise", "ID", "837"},       {"Madison", "WI", "537"},  {"Dayton", "OH", "454"},
                         {"Fresno", "CA", "937"},      {"Mesa", "AZ", "852"},     {"Omaha", "NE", "681"}};

// N is deduced from the array itself, so the index stays in range when a list grows or shrinks.
template <typename T, std::size_t N>
const T& Pick(std::mt19937& rng, const T (&list)[N]) {
  return list[rng() % N];
}

// The fixed seed gives one build the same data in every run. All draws come from a single
// sequence, so adding, dropping or moving one changes the addresses that follow, and timings from
// before and after no longer describe the same data.
std::vector<DbRecord> Addresses(int n) {
  std::mt19937 rng(2026);
  std::vector<DbRecord> out;
  out.reserve(static_cast<std::size_t>(n));
  while (static_cast<int>(out.size()) < n) {
    // The empty test must come first: the next line takes a remainder by out.size(), which may not
    // be zero.
    if (!out.empty() && rng() % 50 == 0) {  // about 2% exact duplicates
      // The source may itself be a copy, so one address can occur more than twice. The space
      // reserved above keeps the vector from moving while it copies one of its own elements.
      out.push_back(out[rng() % out.size()]);
      continue;
    }
    DbRecord r;
    const Place& p = Pick(rng, kPlaces);
    char zip[16];
    std::snprintf(zip, sizeof zip, "%s%02u", p.zip3, static_cast<unsigned>(rng() % 40));
    // Writes over the terminating zero at index 5, which fits only because zip3 has three
    // characters and the number two: "78705" becomes "78705-0042".
    if (rng() % 3 == 0) std::snprintf(zip + 5, sizeof zip - 5, "-%04u", static_cast<unsigned>(rng() % 10000));
    char phone[24];
    std::snprintf(phone, sizeof phone, "(%03u) 555-%04u", 200 + static_cast<unsigned>(rng() % 700),
                  static_cast<unsigned>(rng() % 10000));
    // Months 10 to 12 and days 10 to 27 have two digits without padding and are valid in any
    // combination, as in 20251127.
    r.SetField(kDate, "2025" + std::to_string(10 + rng() % 3) + std::to_string(10 + rng() % 18));
    r.SetField(kSalutation, rng() % 2 ? "Dear Friend" : "");
    r.SetField(kFirstName, Pick(rng, kFirst));
    r.SetField(kLastName, Pick(rng, kLast));
    r.SetField(kCompany, rng() % 4 == 0 ? "Acme Widgets Inc." : "");
    r.SetField(kAddress1, std::to_string(1 + rng() % 9999) + " " + Pick(rng, kStreets));
    r.SetField(kAddress2, rng() % 10 == 0 ? "Apt " + std::to_string(1 + rng() % 40) : "");
    r.SetField(kCity, p.city);
    r.SetField(kState, p.state);
    r.SetField(kZipCode, zip);
    r.SetField(kPhone, phone);
    r.SetField(kCountry, "USA");
    r.SetCategories(static_cast<std::uint16_t>(rng() % 4));
    r.SetFlags(0);
    out.push_back(r);
  }
  return out;
}

double Ms(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

struct Io {
  long long pageReads, pageWrites, recordReads, recordWrites;
};

// Copies running totals; Report subtracts two such snapshots to get the cost of one step.
Io Snapshot(Database& db) {
  return {db.file().index.pageReads(), db.file().index.pageWrites(), db.file().recordReads, db.file().recordWrites};
}

void Report(const char* step, double ms, const Io& before, const Io& after, int view) {
  std::printf("%-34s %9.1f ms  index pages read %7lld written %7lld  records read %6lld written %6lld  view %d\n",
              step, ms, after.pageReads - before.pageReads, after.pageWrites - before.pageWrites,
              after.recordReads - before.recordReads, after.recordWrites - before.recordWrites, view);
}

// Every field is quoted, so commas and line breaks stay inside it, and an inner quote is doubled:
// a"b becomes "a""b".
std::string Csv(const std::string& s) {
  std::string out = "\"";
  for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// SQLite's time for import, the two indexes and the two ordered selects.
double SqliteReference(const std::vector<DbRecord>& records, const std::string& dir, bool keep) {
  // The shell's exit status tells whether the program can be found. The 0 returned here means "no
  // figure", and main then prints no ratio instead of dividing by it.
  if (std::system("command -v sqlite3 > /dev/null 2>&1") != 0) {
    std::printf("sqlite3: not installed, no reference figures\n");
    return 0;
  }
  double total = 0;
  const std::string csv = dir + "/people.csv", dbPath = dir + "/people.sqlite";
  {
    // The enclosing block closes the stream, so the whole file is written out before sqlite3 reads
    // it.
    std::ofstream out(csv);
    // The import creates the table from this row, so the names must follow the field numbers 0 to
    // kCountry, and the SQL below relies on LastName, FirstName, State and ZipCode.
    out << "Date,Salutation,FirstName,LastName,Title,Company,Address1,Address2,City,State,ZipCode,Phone,Country\n";
    for (const DbRecord& r : records) {
      for (int f = 0; f <= kCountry; ++f) out << (f ? "," : "") << Csv(r.FieldText(f));
      out << "\n";
    }
  }
  auto run = [&](const char* step, const std::string& sql) {
    const std::string script = dir + "/step.sql";
    // The unnamed stream is destroyed at the end of this statement, so the script is closed before
    // the shell opens it.
    std::ofstream(script) << sql;
    auto t = std::chrono::steady_clock::now();
    // Each step is a process of its own, so program start and opening the database are part of its
    // time. The output is discarded to keep terminal speed out of the figure.
    int rc = std::system(("sqlite3 " + dbPath + " < " + script + " > /dev/null").c_str());
    const double ms = Ms(t);
    total += ms;
    std::printf("sqlite3 %-26s %9.1f ms%s\n", step, ms, rc == 0 ? "" : "  (failed)");
  };
  run("CSV import", ".mode csv\n.import " + csv + " people\n");
  run("index LastName, FirstName", "CREATE INDEX byName ON people(LastName, FirstName);\n");
  run("ordered select by name", "SELECT * FROM people ORDER BY LastName, FirstName;\n");
  run("index ZipCode", "CREATE INDEX byZip ON people(ZipCode);\n");
  run("ordered select by ZIP", "SELECT * FROM people ORDER BY ZipCode, State;\n");
  if (keep) return total;
  std::remove(csv.c_str());
  std::remove(dbPath.c_str());
  std::remove((dir + "/step.sql").c_str());
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  // A second argument keeps the files (Bench.dbl, people.sqlite) in that folder.
  const int count = argc > 1 ? std::atoi(argv[1]) : 32000;
  const bool keep = argc > 2;
  SilentMessages messages;
  // The service is passed by address, so messages is declared before db and outlives it when main
  // returns.
  kartello::SetMessageService(&messages);
  // The process id keeps two runs at the same time out of each other's files.
  std::string dir = keep ? std::string(argv[2]) : kartello::Paths().TempFolder() + "/kartello-bench-" + std::to_string(getpid());
  if (std::system(("mkdir -p '" + dir + "'").c_str()) != 0) return 1;
  const std::string path = dir + "/Bench.dbl";
  std::vector<DbRecord> records = Addresses(count);
  std::printf("%d addresses\n", count);

  Database db;
  auto t = std::chrono::steady_clock::now();
  if (db.Create(path) != 0) return 1;
  // Taken after Create, so the pages written there are not counted, although the clock already
  // runs and includes its time.
  Io before = Snapshot(db);
  for (const DbRecord& r : records) {
    db.file().edit = r;
    // Unlinks edit from the record added in the previous pass, so that each address goes in as a
    // new one.
    db.file().currentOffset = -1;
    if (db.file().AddCurrent(false, true) != 0) return 1;
  }
  Report("create and add", Ms(t), before, Snapshot(db), db.ViewCount());
  t = std::chrono::steady_clock::now();
  db.Close();
  std::printf("%-34s %9.1f ms\n", "close", Ms(t));

  before = Snapshot(db);
  before.pageReads = before.pageWrites = 0;  // each index file counts from its creation
  t = std::chrono::steady_clock::now();
  if (db.Open(path) != 0) return 1;
  // Starts the sum compared with SQLite; the steps marked counted add to it. Creating and adding
  // the records stays out.
  double ours = Ms(t);
  Report("reopen (view by LastName)", ours, before, Snapshot(db), db.ViewCount());
  kartello::db::ReturnAddress returnAddress;
  DatabaseMerge merge(returnAddress);
  merge.SetActiveDatabase(&db);
  // Every view position in turn, as merge printing selects them.
  auto walk = [&] {
    // Each generated address has a ZIP code, so an empty one means that the wrong data was read.
    // Aborting keeps a broken walk from being reported as a fast one.
    for (int p = 0, n = merge.ActiveRecordCount(); p < n; ++p)
      if (!merge.SelectRecord(p) || merge.MergeFieldValue(kZipCode).empty()) std::abort();
  };
  struct Step {
    const char* name;
    std::function<void()> run;
    bool counted;  // part of the comparison with SQLite
  };
  // The order matters: each walk measures the view that the step before it left behind. Deleting
  // duplicates comes last because it shrinks the view, and the other steps are meant to handle all
  // addresses.
  const Step steps[] = {
      {"walk by position (LastName)", walk, false},
      {"sort LastName, FirstName", [&] { db.SetSort(kLastName, kFirstName, -1, false); }, true},
      {"walk by position (name)", walk, false},
      {"sort ZipCode", [&] { db.SortBy(kZipCode); }, false},
      {"unsorted", [&] { db.SetSort(-1, -1, -1, false); }, false},
      {"walk by position (unsorted)", walk, false},
      {"bulk-mail order (First Class)", [&] { db.SetBulkMailMode(1); }, true},
      {"walk by position (bulk mail)", walk, false},
      {"bulk-mail off", [&] { db.SetBulkMailMode(0); }, false},
      {"delete duplicates", [&] { db.DeleteAllDuplicates(); }, false},
  };
  for (const Step& s : steps) {
    before = Snapshot(db);
    t = std::chrono::steady_clock::now();
    s.run();
    // The time is fixed before the second snapshot and the printing, so neither is part of the
    // step.
    const double ms = Ms(t);
    if (s.counted) ours += ms;
    Report(s.name, ms, before, Snapshot(db), db.ViewCount());
  }
  // Read before the close, which packs the deleted slots. With 32,000 addresses and one copy in 50
  // draws, expect somewhere near 640.
  std::printf("deleted as duplicates: %d\n", db.file().deleted);
  t = std::chrono::steady_clock::now();
  db.Close();
  std::printf("%-34s %9.1f ms\n", "close (packs the deleted slots)", Ms(t));
  // With the index kept at close, each of its pages is written once, and the
  // next open reads each once while checking it against the records.
  if (db.Open(path) != 0) return 1;
  // Has to be set between this open and the close it governs. The value goes back to 1 before the
  // last close.
  db.header().SetI16(3936, 0);
  t = std::chrono::steady_clock::now();
  db.Close();
  // The page count is read after Close, so that it includes what the close itself wrote.
  std::printf("%-34s %9.1f ms  index pages written %lld\n", "close keeping the index", Ms(t),
              db.file().index.pageWrites());
  t = std::chrono::steady_clock::now();
  if (db.Open(path) != 0) return 1;
  // A view state other than 3 is reported as a rebuild; the time then covers building the index,
  // not just checking it.
  std::printf("%-34s %9.1f ms  index pages read %lld  view %d%s\n", "reopen reusing the index", Ms(t),
              db.file().index.pageReads(), db.ViewCount(), db.viewState() == 3 ? "" : " (rebuilt)");
  db.header().SetI16(3936, 1);
  db.Close();

  // Uses the list in memory, so SQLite gets all addresses, including the duplicates already
  // deleted from the database.
  const double sqlite = SqliteReference(records, dir, keep);
  std::printf("reopen + sorted view + bulk-mail order: %.1f ms\n", ours);
  // Below 1 the database was faster: 300 ms against 600 ms prints 0.50.
  if (sqlite > 0)
    std::printf("ratio to sqlite3 import + indexes + ordered selects (%.1f ms): %.2f\n", sqlite, ours / sqlite);
  // Must stay ahead of the removal below, which would delete the folder the user named with all
  // its contents.
  if (keep) return 0;
  std::remove(path.c_str());
  std::system(("rm -rf '" + dir + "'").c_str());
  return 0;
}
