// Feeds outside bytes to the readers of record files: the header checks,
// the record scan of a read-only open, the Macintosh header conversion and
// the recovery. The input is the record area behind a valid header; its
// first byte chooses whether the header is replaced by the input's start.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "database/Database.h"
#include "database/Recovery.h"
#include "platform/Messages.h"

namespace {

class SilentMessages : public kartello::MessageService {
 public:
  int Show(kartello::MessageKind, const std::string&, const std::string&) override { return 1; }
  void Beep(kartello::BeepKind) override {}
};

std::string ScratchPath() {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/kartello-record-fuzz-" + std::to_string(getpid()) + ".dbl";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kartello::db;
  static SilentMessages silent;
  kartello::SetMessageService(&silent);
  if (size == 0) return 0;
  const bool ownHeader = data[0] & 1;
  std::vector<std::uint8_t> file;
  if (ownHeader) {
    file.assign(data + 1, data + size);
  } else {
    DbHeader h;
    h.InitNew({2026, 1, 1});
    file.assign(DbHeader::kFirstRecord, DbHeader::kFiller);
    std::copy(h.bytes().begin(), h.bytes().end(), file.begin());
    file.insert(file.end(), data + 1, data + size);
  }
  if (file.size() >= DbHeader::kSize) {
    DbHeader::Bytes raw;
    std::copy(file.begin(), file.begin() + DbHeader::kSize, raw.begin());
    DbHeader converted = ConvertMacHeader(raw);
    (void)converted.MagicOk();
  }
  const std::string path = ScratchPath();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  }
  {
    Database db;
    if (db.Open(path, /*readOnly=*/true) == 0) {
      DbRecord r;
      for (int k = db.file().index.First(); k == 1; k = db.file().index.Next())
        db.file().ReadRecord(db.file().index.CurrentRecord(), r, true);
      db.Close();
    }
  }
  {
    kartello::FileHandle handle = kartello::kNoFile;
    if (kartello::FileOpenExisting(kartello::FileSpec::FromPath(path), kartello::kAccessReadWrite, handle) == 0) {
      RecoveryReport report;
      RecoverRecords(handle, 10, report, false);
      kartello::FileClose(handle);
    }
  }
  std::remove(path.c_str());
  return 0;
}
