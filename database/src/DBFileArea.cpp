// Work on the whole record area of a CDBFile: packing at close and checking
// a reused index against the records it claims.
#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "database/DBFile.h"
#include "database/DbStrings.h"
#include "database/Filters.h"
#include "database/SortKey.h"
#include "platform/FileSystem.h"
#include "platform/Progress.h"

namespace kartello::db {

namespace {

constexpr std::size_t kWriteBlock = 64 * 1024;

// The packed file is written beside the file it replaces (beside a link's
// target, so that the link stays a link).
std::filesystem::path PackTarget(const std::string& path) {
  std::error_code ec;
  std::filesystem::path target = std::filesystem::weakly_canonical(path, ec);
  return ec ? std::filesystem::path(path) : target;
}

// The key of a bulk-mail entry of class cls made from the record's plain
// bulk-mail key (a space, the ZIP padded to 13, the state padded to 4).
std::string ClassKey(const std::string& plain, char cls, bool stateFirst) {
  if (plain.size() < 18) return plain;
  return std::string(1, cls) + (stateFirst ? plain.substr(14, 4) + plain.substr(1, 13) : plain.substr(1));
}

}  // namespace

bool CDBFile::PackDue() const { return !readOnly_ && damage == 0 && deleted >= kPackThreshold; }

// The live records are copied into a new file that replaces the old one only
// when it is complete, so that a damaged record, a write error or a cancel
// leaves the database exactly as it was.
int CDBFile::Pack() {
  ForgetCache();
  const std::filesystem::path target = PackTarget(path_);
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");
  int out = kNoFile;
  std::string packedPath;
  if ((lastError_ = Files().CreateTemporary(folder, "." + target.filename().string(), false, out, packedPath)) != 0) {
    ShowFileError(kMsgWriteError, lastError_, 0, path_);
    return -1;
  }
  ProgressService& progress = Progress();
  progress.Begin(DbText(kProgressPacking), std::max(1, slots / 100));
  std::vector<std::uint8_t> pending;
  pending.reserve(kWriteBlock + DbRecord::kMaxSize);
  std::int64_t write = DbHeader::kFirstRecord;
  auto flush = [&]() {
    if (pending.empty()) return true;
    if ((lastError_ = FileWrite(out, pending.data(), static_cast<std::int64_t>(pending.size()))) != 0) return false;
    pending.clear();
    return true;
  };
  bool ok = (lastError_ = FileSetPosition(out, kFromStart, DbHeader::kFirstRecord)) == 0;
  std::int32_t kept = 0;
  int seen = 0;
  DbRecord record;
  bool cancelled = false;
  for (std::int64_t read = DbHeader::kFirstRecord; ok && !cancelled && read + DbRecord::kHeadSize <= fileSize_;) {
    const std::int64_t next = ReadRecord(read, record, /*quiet=*/true);
    if (damage) break;
    if (++seen % 100 == 0) {
      progress.Step(seen / 100);
      if (progress.Cancelled()) cancelled = true;
    }
    if (!record.Deleted() && !record.Blank()) {
      record.SetSpare(0);
      const int length = record.Length();
      record.data()[length - 1] = 0;
      pending.insert(pending.end(), record.data(), record.data() + length);
      write += length;
      ++kept;
      if (pending.size() >= kWriteBlock) ok = flush();
    }
    read = next;
  }
  progress.End();
  ok = ok && !cancelled && damage == 0 && flush();
  DbHeader packed = header;
  if (ok) {
    packed.SetI32(0, 0);
    packed.SetI32(4, 0);
    packed.SetI32(20, kept);
    packed.SetI32(24, std::min(viewCount, kept));
    packed.SetI32(28, 0);
    packed.SetI32(32, 0);
    std::vector<std::uint8_t> area(DbHeader::kFirstRecord, DbHeader::kFiller);
    std::copy(packed.bytes().begin(), packed.bytes().end(), area.begin());
    ok = (lastError_ = FileSetPosition(out, kFromStart, 0)) == 0 &&
         (lastError_ = FileWrite(out, area.data(), static_cast<std::int64_t>(area.size()))) == 0;
  }
  const int closed = Files().Close(out);
  ok = ok && closed == 0;
  if (ok) {
    std::error_code ec;
    std::filesystem::permissions(packedPath, std::filesystem::status(target, ec).permissions(), ec);
    ok = (lastError_ = Files().Rename(packedPath, target.string())) == 0;
  }
  if (!ok) {
    Files().Remove(packedPath);
    if (damage == 0 && !cancelled) ShowFileError(kMsgWriteError, lastError_, write, path_);
    return -1;
  }
  header = packed;
  LoadCounters();
  fileSize_ = write;
  // The offsets have changed: the index must be built anew.
  indexDamage = 1;
  return 0;
}

int CDBFile::Close(bool discardIndex) {
  int result = 0;
  if (IsOpen()) {
    if (FlushCache() != 0) result = -1;
    if (PackDue()) {
      if (Pack() == 0) {
        discardIndex = true;
        indexDamage = 0;
      } else if (damage != 0) {
        // Found while packing: the next open offers recovery.
        ShowDbMessage(kMsgDamaged);
        StoreCounters();
        WriteHeader();
        result = -1;
      }
    }
    FileClose(file_);
    file_ = kNoFile;
  }
  if (index.IsOpen()) index.CloseIndex(discardIndex || damage != 0 || indexDamage != 0);
  for (CacheSlot& s : cache_) s = CacheSlot{};
  DropBlocks();
  cursorPos_ = -1;
  return result;
}

void CDBFile::CloseUnchanged() {
  if (IsOpen()) {
    FileClose(file_);
    file_ = kNoFile;
  }
  if (index.IsOpen()) index.CloseIndex(true);
  for (CacheSlot& s : cache_) s = CacheSlot{};
  DropBlocks();
  cursorPos_ = -1;
}

bool CDBFile::IndexMatchesRecords() {
  std::unordered_map<std::int32_t, std::string> live;
  long long inView = 0;
  DbRecord record;
  for (std::int64_t offset = DbHeader::kFirstRecord; offset + DbRecord::kHeadSize <= fileSize_;) {
    if (offset > INT32_MAX) return false;
    const std::int64_t next = ReadRecord(offset, record, /*quiet=*/true);
    if (damage) return false;
    if (!record.Deleted()) {
      live.emplace(static_cast<std::int32_t>(offset), KeyOf(record));
      if (PassesCategories(header, record.Categories()) && PassesFilters(header, record)) ++inView;
    }
    offset = next;
  }
  const int mode = header.BulkMailMode();
  bulkClasses.clear();
  long long entries = 0;
  int r = index.First();
  for (; r == 1; r = index.Next()) {
    const std::int32_t offset = index.CurrentRecord();
    auto it = live.find(offset);
    if (it == live.end()) return false;  // not a live record start, or met twice
    std::string expected = it->second;
    if (mode != 0) {
      const char cls = index.CurrentKey().empty() ? 0 : index.CurrentKey()[0];
      if (cls < '0' || cls > '3') return false;
      expected = ClassKey(expected, cls, mode == 2 && (cls == '2' || cls == '3'));
      bulkClasses[offset] = cls;
    }
    if (expected.size() > CDBIndex::kMaxKey) expected.resize(CDBIndex::kMaxKey);
    if (index.CurrentKey() != expected) return false;
    live.erase(it);
    ++entries;
  }
  return r == 0 && entries == inView && entries == viewCount;
}

}  // namespace kartello::db
