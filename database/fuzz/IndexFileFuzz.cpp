// Feeds outside bytes to the index reader: the header and page checks of
// an index reopened after a clean close, the tree check, bounded walks, and
// changes made to whatever tree the bytes describe.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "database/DBIndex.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using kartello::db::CDBIndex;
  const char* tmp = std::getenv("TMPDIR");
  const std::string path =
      std::string(tmp && *tmp ? tmp : "/tmp") + "/kartello-index-fuzz-" + std::to_string(getpid()) + ".idx";
  std::vector<std::uint8_t> bytes(data, data + size);
  if (bytes.size() > 2056) bytes[2056] = 1;  // closed cleanly, so that it is read
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  {
    CDBIndex index;
    if (index.OpenIndex(path, true)) {
      index.SetDescending(size > 0 && (data[0] & 1));
      long long entries = 0;
      std::string problem;
      index.CheckTree(true, entries, problem);
      int steps = 0;
      for (int r = index.First(); r == 1 && steps < 5000; r = index.Next()) ++steps;
      steps = 0;
      for (int r = index.Last(); r == 1 && steps < 5000; r = index.Previous()) ++steps;
      index.Locate("smith ", 6000);
      index.LocateAtOrAfter("m");
      for (int i = 0; i < 40; ++i) index.Insert(std::string(static_cast<std::size_t>(i * 3), 'k'), 6000 + i);
      for (int i = 0; i < 40; i += 2) index.Remove(std::string(static_cast<std::size_t>(i * 3), 'k'), 6000 + i);
      index.CloseIndex(true);
    }
  }
  std::remove(path.c_str());
  return 0;
}
