// Writes sample databases for the kartello-batch tests: sample.dbl (five
// records), damaged.dbl (its damage flag set and one record broken).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "database/Database.h"
#include "engine/LittleEndian.h"

using namespace kartello::db;

namespace {
// The categories are a set of bits, so 3 puts a person into the first two at once and 0 into none.
DbRecord Person(const char* last, const char* first, const char* city, std::uint16_t categories) {
  DbRecord r;
  r.SetField(kLastName, last);
  r.SetField(kFirstName, first);
  r.SetField(kCity, city);
  r.SetField(kZipCode, "12345");
  r.SetCategories(categories);
  r.SetFlags(0);
  return r;
}

bool Make(const std::string& path) {
  Database db;
  if (db.Create(path) != 0) return false;
  const DbRecord people[] = {Person("Smith", "Ann", "Reno", 1), Person("Adams", "Bob", "Waco", 2),
                             Person("Lee", "Cy", "Austin", 3), Person("Baker", "Di", "Troy", 0),
                             Person("Cole", "Ed", "Mesa\tNorth", 2)};
  for (const DbRecord& p : people) {
    // A record is added by way of the edit buffer. The current offset is set back to -1 before
    // each add, so that no pass starts out with the offset of the record before it.
    db.file().edit = p;
    db.file().currentOffset = -1;
    if (db.file().AddCurrent(false, true) != 0) return false;
  }
  // Set before the close, which brings the header to disk along with the records.
  db.header().SetCategoryName(2, "Friends");
  return db.Close() == 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 1;
  std::string dir = argv[1];
  // Both files start out alike; the second is spoiled afterwards, so it differs only in the bytes
  // changed below.
  if (!Make(dir + "/sample.dbl") || !Make(dir + "/damaged.dbl")) return 1;
  std::ifstream in(dir + "/damaged.dbl", std::ios::binary);
  // The file is read whole and closed before it is opened again for writing, because that open
  // empties it.
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  in.close();
  // The damage flag is the little-endian integer at the start of the header.
  kartello::le::PutI32(reinterpret_cast<std::uint8_t*>(bytes.data()), 1);
  bytes[6000 + 4 + kLastName] = 99;  // the first record's LastName length beyond its width
  std::ofstream out(dir + "/damaged.dbl", std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return out ? 0 : 1;
}
