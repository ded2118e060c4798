#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "printing/CDBLabel.h"

// Loads the bytes as a catalogue file, then sorts and saves it back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = [] {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/kartello-catalogue-fuzz-" +
           std::to_string(getpid()) + ".dat";
  }();
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  kartello::CDBLabel db;
  if (db.Open(path) && db.Load()) {
    db.FindByPrefix("Avery 5160");
    for (int c = 0; c <= 8; ++c)
      for (int i = 0; i < db.Count(c); ++i) db.Get(i, c);
    db.Sort();
    db.Save();
  }
  db.Close();
  std::remove(path.c_str());  // the fuzzer may end without running exit handlers
  return 0;
}
