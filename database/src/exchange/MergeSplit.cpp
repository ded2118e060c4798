// Merging another database file into the open one, and splitting the view
// into a new database file.
#include <algorithm>
#include <vector>

#include "OutputFile.h"
#include "ViewWalk.h"
#include "database/Database.h"
#include "database/DbStrings.h"
#include "database/Transfer.h"
#include "engine/FileIO.h"
#include "engine/Messages.h"

namespace kartello::db {

namespace {

// Reads the source's header and says why it cannot be merged, or 0.
int HeaderProblem(FileHandle h, std::int64_t size) {
  if (size < DbHeader::kFirstRecord) return kMsgDamaged;
  DbHeader header;
  if (FileSetPosition(h, kFromStart, 0) != 0 || FileRead(h, header.bytes().data(), DbHeader::kSize) != 0)
    return kMsgDamaged;
  if (!header.MagicOk()) return kMsgNotDatabase;
  if (header.Version() != DbHeader::kVersion)
    return header.Version() > DbHeader::kVersion ? kMsgVersionTooNew : kMsgVersionOld;
  if (header.DamageFlag() != 0) return kMsgDamaged;
  return 0;
}

}  // namespace

int MergeDatabaseFile(Database& db, const std::string& path) {
  // The source is opened exclusively: a database open here (or anywhere)
  // cannot be chosen, so nothing is read from a file that is changing.
  FileHandle h = kNoFile;
  int code = FileOpenExisting(FileSpec::FromPath(path), kAccessRead, h);
  std::int64_t size = 0;
  if (code == 0) code = FileGetSize(h, size);
  if (code != 0) {
    FileClose(h);
    ShowSystemError(code);
    return -1;
  }
  if (int problem = HeaderProblem(h, size)) {
    FileClose(h);
    ShowDbMessage(problem);
    return -1;
  }
  ProgressService& progress = Progress();
  progress.Begin(DbText(kProgressMerge), static_cast<long>((size - DbHeader::kFirstRecord) / 1024 + 1));
  // Records are read through a window of the file; a record never spans
  // more than DbRecord::kMaxSize bytes.
  constexpr std::int64_t kWindow = 1 << 20;
  std::vector<std::uint8_t> window;
  std::int64_t windowAt = DbHeader::kFirstRecord;
  std::int64_t at = DbHeader::kFirstRecord;
  const std::int64_t current = db.file().currentOffset;
  int added = 0;
  DbRecord record;
  while (at < size && !UserAbort()) {
    if (at + DbRecord::kMaxSize > windowAt + static_cast<std::int64_t>(window.size()) &&
        windowAt + static_cast<std::int64_t>(window.size()) < size) {
      windowAt = at;
      std::int64_t n = std::min(kWindow, size - at);
      window.assign(static_cast<std::size_t>(n), 0);
      if (FileSetPosition(h, kFromStart, at) != 0 || FileRead(h, window.data(), n) != 0) break;
      progress.Step(static_cast<long>((at - DbHeader::kFirstRecord) / 1024));
    }
    const std::int64_t left = windowAt + static_cast<std::int64_t>(window.size()) - at;
    if (left < DbRecord::kHeadSize) break;
    const std::uint8_t* bytes = window.data() + (at - windowAt);
    int length = 0;
    if (CheckRecordHead(bytes, length) != RecordProblem::kOk || length > left) break;  // the walk ends here
    LoadStoredRecord(bytes, length, record);
    at += length;
    if (record.Deleted() || record.Blank()) continue;
    if (db.AppendRecord(record) != 0) break;
    ++added;
  }
  FileClose(h);
  db.file().FlushCache();
  exchange::RestoreCurrent(db, current);
  progress.End();
  return added;
}

int SplitView(Database& db, const std::string& path) {
  CDBFile& f = db.file();
  if (f.viewCount <= 0) {
    ShowDbMessage(kMsgNoRecordsSplit);
    return -1;
  }
  if (IsOpenDatabaseFile(db, path)) {
    ShowDbText(DbText(kMsgWriteError) + "\nThe file is an open database: choose another name.");
    return -1;
  }
  f.StoreCounters();
  // The new file's header: this database's settings, its own counters.
  DbHeader header = f.header;
  header.SetDamageFlag(0);
  header.SetIndexDamageFlag(0);
  for (int at : {20, 24}) header.SetI32(at, f.viewCount);
  for (int at : {28, 32}) header.SetI32(at, 0);
  header.SetI32(36, 0);
  header.SetI16(3938, 0);

  exchange::OutputFile out(path);
  if (int code = out.Create()) {
    ShowSystemError(code);
    return -1;
  }
  out.Write(header.bytes().data(), header.bytes().size());
  out.Write(std::string(DbHeader::kFillerSize, static_cast<char>(DbHeader::kFiller)));
  const int written = exchange::WalkView(db, kProgressSplit, [&](const DbRecord& r) {
    out.Write(r.data(), static_cast<std::size_t>(r.Length()));
    return out.error() == 0;
  });
  int code = written < 0 ? out.error() : out.Commit();
  if (written < 0 || code != 0) {
    out.Abandon();
    if (code != 0) ShowSystemError(code);
    return -1;
  }
  // An index left beside the target belongs to the file that was there.
  std::string index = path;
  const std::size_t dot = index.find_last_of('.');
  if (dot != std::string::npos && index.find('/', dot) == std::string::npos) index.erase(dot);
  FileDelete(FileSpec::FromPath(index + ".idx"));
  return written;
}

}  // namespace kartello::db
