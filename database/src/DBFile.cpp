/*
 * Keeps address records of varying length in one file behind a 6000-byte header area, and a sorted
 * index that maps each key to a file offset and so gives the view its order. Reads look in a small
 * record cache first, then in 64 KB blocks held in memory, then in the file; writes pass through
 * WriteBytes, which keeps the blocks and the known size in step. The current record is a pair:
 * edit takes the changes, while saved holds the stored state from which the old index key is
 * built. ReadHeader must come before LoadCounters, and StoreCounters before WriteHeader, because
 * the counters travel inside the header.
 */
#include "database/DBFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "database/DbStrings.h"
#include "database/SortKey.h"
#include "engine/FileSpec.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Progress.h"

namespace kartello::db {

CDBFile::CDBFile() = default;

// Only closes the handles: pending cache writes and changed counters are not stored here, so
// FlushCache, StoreCounters and WriteHeader have to run earlier.
CDBFile::~CDBFile() {
  if (IsOpen()) {
    FileClose(file_);
    file_ = kNoFile;
  }
  if (index.IsOpen()) index.CloseIndex(true);
}

std::string CDBFile::IndexPath() const {
  FileSpec spec = FileSpec::FromPath(path_);
  spec.ext = ".idx";
  return spec.Path();
}

// Does not read the header. With kRecordsOnly the index stays closed until AttachIndex is called.
// Any failure closes the record file again and returns -1, with the reason in lastError_ for a
// file error.
int CDBFile::Open(const std::string& path, int mode, bool readOnly) {
  DropBlocks();
  cursorPos_ = -1;
  path_ = path;
  readOnly_ = readOnly;
  lastError_ = FileOpenExisting(FileSpec::FromPath(path), readOnly ? kAccessRead : kAccessReadWrite, file_);
  if (lastError_ != 0) {
    file_ = kNoFile;
    return -1;
  }
  if ((lastError_ = FileGetSize(file_, fileSize_)) != 0) {
    FileClose(file_);
    file_ = kNoFile;
    return -1;
  }
  if (mode == kRecordsOnly) return 0;
  if (OpenIndexFile(mode) < 0) {
    FileClose(file_);
    file_ = kNoFile;
    return -1;
  }
  return 0;
}

// Returns 1 when an existing index was reused, 0 for a new one, -1 on failure.
int CDBFile::OpenIndexFile(int mode) {
  // A read-only database gets its index in the temporary folder whatever the mode, so nothing is
  // written beside the record file.
  if (readOnly_) {
    lastError_ = index.CreateTemporaryIndex(Paths().TempFolder(), true);
    return lastError_ == 0 ? 0 : -1;
  }
  if (mode == kReuseIndex && index.OpenIndex(IndexPath(), true)) return 1;
  // Also reached when an index was to be reused but could not be opened; the result 0 then tells
  // the caller that the index is empty and has to be filled.
  lastError_ = index.CreateIndex(IndexPath(), true);
  return lastError_ == 0 ? 0 : -1;
}

int CDBFile::AttachIndex(bool tryReuse) { return OpenIndexFile(tryReuse ? kReuseIndex : kNewIndex); }

// Pending records are written before the size is read again, since such a write can still belong
// to the content known so far; the blocks go because they may no longer match the file.
void CDBFile::RefreshSize() {
  ForgetCache();
  DropBlocks();
  FileGetSize(file_, fileSize_);
}

int CDBFile::Create(const std::string& path) {
  DropBlocks();
  cursorPos_ = -1;
  path_ = path;
  readOnly_ = false;
  lastError_ = FileCreateAlways(FileSpec::FromPath(path), kAccessReadWrite, file_);
  if (lastError_ != 0) {
    file_ = kNoFile;
    return -1;
  }
  fileSize_ = 0;
  header.InitNew(Clock().Today());
  if (WriteHeader() != 0 || OpenIndexFile(kNewIndex) < 0) {
    FileClose(file_);
    file_ = kNoFile;
    return -1;
  }
  slots = viewCount = deleted = blanks = damage = indexDamage = 0;
  ClearCurrent();
  return 0;
}

// Returns the offset of the first record, 6000, or -1. A file too short for the header area is
// damaged unless create is set, when the header in memory is used and, if writable, stored. The
// counters are not taken over here.
std::int64_t CDBFile::ReadHeader(bool create) {
  if (fileSize_ < DbHeader::kFirstRecord) {
    if (!create) {
      ShowDbMessage(kMsgDamaged);
      return -1;
    }
    // The header prepared in memory becomes the file's header.
    if (!readOnly_ && WriteHeader() != 0) return -1;
    return DbHeader::kFirstRecord;
  }
  if ((lastError_ = FileSetPosition(file_, kFromStart, 0)) != 0 ||
      (lastError_ = FileRead(file_, header.bytes().data(), DbHeader::kSize)) != 0)
    return -1;
  return DbHeader::kFirstRecord;
}

// Writes the 4000 header bytes and 2000 filler bytes as one piece, so the file is at least 6000
// bytes long afterwards and the first record has its place. A failure shows no message and leaves
// its code in lastError_.
int CDBFile::WriteHeader() {
  if (readOnly_) return 0;
  std::vector<std::uint8_t> area(DbHeader::kFirstRecord, DbHeader::kFiller);
  std::copy(header.bytes().begin(), header.bytes().end(), area.begin());
  return WriteBytes(0, area.data(), static_cast<std::int64_t>(area.size()), /*quiet=*/true);
}

void CDBFile::LoadCounters() {
  damage = header.I32(0);
  indexDamage = header.I32(4);
  slots = header.I32(20);
  viewCount = header.I32(24);
  deleted = header.I32(28);
  blanks = header.I32(32);
  // The stored position is not restored here, since no record has been selected yet.
  currentPos = -1;
}

void CDBFile::StoreCounters() {
  header.SetI32(0, damage);
  header.SetI32(4, indexDamage);
  header.SetI32(20, slots);
  header.SetI32(24, viewCount);
  header.SetI32(28, deleted);
  header.SetI32(32, blanks);
  header.SetI32(36, currentPos);
  // This copy has 16 bits, so position 40000 is kept as 32767; the 32-bit field above holds the
  // full number.
  header.SetI16(3938, static_cast<std::int16_t>(std::clamp(currentPos, -1, 32767)));
}

void CDBFile::ClearCurrent() {
  currentOffset = savedOffset = -1;
  currentPos = savedPos = -1;
  edit.MakeBlank();
  saved.MakeBlank();
}

std::string CDBFile::KeyOf(const DbRecord& record) const { return BuildSortKey(record, header); }

// Gives the key under which the record at this offset stands in the index, which Remove and Locate
// must match. In bulk-mail mode a record with a class has a key built from it: class '2' puts the
// state first in mode 2 but the ZIP first in mode 1. A record without a class falls back to KeyOf.
std::string CDBFile::KeyAt(const DbRecord& record, std::int64_t offset) const {
  const int mode = header.BulkMailMode();
  if (mode == 0) return KeyOf(record);
  auto it = bulkClasses.find(static_cast<std::int32_t>(offset));
  if (it == bulkClasses.end()) return KeyOf(record);
  const char cls = it->second;
  return BulkMailKey(record, cls, mode == 2 && (cls == '2' || cls == '3'));
}

// Sets the damage flag that the reading methods test after ReadRecord. The quiet form leaves the
// index and view count alone; the other empties the view, so no entry can lead to a record any
// more.
void CDBFile::MarkDamaged(bool quiet) {
  slots = -1;
  deleted = -1;
  blanks = 0;
  damage = 1;
  if (quiet) return;
  if (index.IsOpen()) index.RemoveAll();
  viewCount = 0;
  ShowDbMessage(kMsgDamaged);
}

namespace {
constexpr std::int64_t kReadBlock = 64 * 1024;
constexpr std::size_t kMaxBlockBytes = std::size_t{64} << 20;
}  // namespace

// Splits a request at block borders: 31 bytes from offset 65530 are 6 bytes of block 0 and 25 of
// block 1. On failure part of out may already be filled, so the caller must discard it.
bool CDBFile::ReadBytes(std::int64_t offset, std::uint8_t* out, std::int64_t n) {
  while (n > 0) {
    const std::int64_t number = offset / kReadBlock;
    const std::int64_t within = offset - number * kReadBlock;
    const std::int64_t take = std::min(n, kReadBlock - within);
    auto it = blocks_.find(number);
    // A block read when the file was shorter ends early; it is read again when the request reaches
    // past what it holds.
    if (it == blocks_.end() || static_cast<std::int64_t>(it->second.size()) < within + take) {
      if (blockBytes_ > kMaxBlockBytes) DropBlocks();
      std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kReadBlock));
      std::int64_t got = std::min(kReadBlock, fileSize_ - number * kReadBlock);
      if (got <= 0 || FileSetPosition(file_, kFromStart, number * kReadBlock) != 0 ||
          FileReadAvailable(file_, bytes.data(), got) != 0)
        return false;
      bytes.resize(static_cast<std::size_t>(got));
      if (it != blocks_.end()) blockBytes_ -= it->second.size();
      blockBytes_ += bytes.size();
      it = blocks_.insert_or_assign(number, std::move(bytes)).first;
      if (got < within + take) return false;
    }
    std::memcpy(out, it->second.data() + within, static_cast<std::size_t>(take));
    out += take;
    offset += take;
    n -= take;
  }
  return true;
}

// Keeps the blocks equal to the file after a write. Blocks not in memory are left to be read
// later. A block is dropped after a failed write, as its content in the file is then uncertain,
// and when the write runs past its held bytes, as an append to a partly filled last block does.
void CDBFile::PatchBlocks(std::int64_t offset, const void* bytes, std::int64_t n, bool written) {
  const auto* in = static_cast<const std::uint8_t*>(bytes);
  for (std::int64_t number = offset / kReadBlock; number * kReadBlock < offset + n; ++number) {
    auto it = blocks_.find(number);
    if (it == blocks_.end()) continue;
    const std::int64_t start = std::max(offset, number * kReadBlock);
    const std::int64_t end = std::min(offset + n, (number + 1) * kReadBlock);
    const std::int64_t within = start - number * kReadBlock;
    if (!written || within + (end - start) > static_cast<std::int64_t>(it->second.size())) {
      blockBytes_ -= it->second.size();
      blocks_.erase(it);
      continue;
    }
    std::memcpy(it->second.data() + within, in + (start - offset), static_cast<std::size_t>(end - start));
  }
}

void CDBFile::DropBlocksFrom(std::int64_t offset) {
  for (auto it = blocks_.begin(); it != blocks_.end();) {
    // A block ending exactly at offset stays. Cutting at 70000 keeps a full block 0, which ends at
    // 65536, but drops a block 1 that reaches beyond 70000, although its first bytes are still
    // valid.
    if (it->first * kReadBlock + static_cast<std::int64_t>(it->second.size()) > offset) {
      blockBytes_ -= it->second.size();
      it = blocks_.erase(it);
    } else {
      ++it;
    }
  }
}

void CDBFile::DropBlocks() {
  blocks_.clear();
  blockBytes_ = 0;
}

// Returns the offset just after the record, so a caller can walk the file from record to record. A
// bad record returns the file size, which ends such a walk, and sets damage. Offset -1 gives a
// blank record and is no damage.
std::int64_t CDBFile::ReadRecord(std::int64_t offset, DbRecord& record, bool quiet) {
  if (offset == -1) {
    record.MakeBlank();
    return -1;
  }
  // The cached copy goes first because it may be newer than the file while its write is pending.
  if (CacheSlot* slot = FindCached(offset)) {
    record = slot->record;
    return offset + record.Length();
  }
  std::uint8_t bytes[DbRecord::kMaxSize];
  int length = 0;
  // The order matters: the bounds are tested before the head is read, and the head before its
  // length is used, which keeps the second read within the buffer and the file. A record without
  // data or spare bytes is 31 bytes long and needs no second read.
  bool ok = offset >= DbHeader::kFirstRecord && offset + DbRecord::kHeadSize <= fileSize_ &&
            ReadBytes(offset, bytes, DbRecord::kHeadSize) &&
            CheckRecordHead(bytes, length) == RecordProblem::kOk && offset + length <= fileSize_ &&
            (length == DbRecord::kHeadSize ||
             ReadBytes(offset + DbRecord::kHeadSize, bytes + DbRecord::kHeadSize, length - DbRecord::kHeadSize));
  if (!ok) {
    record.MakeBlank();
    record.SetFlags(0xFF);
    MarkDamaged(quiet);
    return fileSize_;
  }
  ++recordReads;
  LoadStoredRecord(bytes, length, record);
  return offset + length;
}

// Works on a copy, so the caller's working flags survive while the file never gets them. The last
// byte is set to zero because a change of length moves the trailer. Cached records are not updated
// here.
int CDBFile::WriteRecord(std::int64_t offset, const DbRecord& record) {
  if (readOnly_) return 0;
  DbRecord stored = record;
  stored.SetFlag(DbRecord::kChanged | DbRecord::kGrown, false);
  const int length = stored.Length();
  stored.data()[length - 1] = 0;
  if (WriteBytes(offset, stored.data(), length) != 0) return -1;
  ++recordWrites;
  return 0;
}

CDBFile::CacheSlot* CDBFile::FindCached(std::int64_t offset) {
  for (CacheSlot& s : cache_)
    if (s.offset == offset) return &s;
  return nullptr;
}

// Takes the slots in turn, regardless of how recently they were used. A pending record is written
// before its slot is emptied, so even a plain read can cause a write.
CDBFile::CacheSlot& CDBFile::TakeCacheSlot() {
  lastCacheSlot_ = (lastCacheSlot_ + 1) % kCacheSlots;
  CacheSlot& s = cache_[static_cast<std::size_t>(lastCacheSlot_)];
  if (s.dirty && s.offset >= 0) WriteRecord(s.offset, s.record);
  s = CacheSlot{};
  return s;
}

int CDBFile::PutInCache(std::int64_t offset, const DbRecord& record, int viewPos, CacheWrite write) {
  CacheSlot* slot = FindCached(offset);
  const bool pending = slot && slot->dirty;  // a read must not drop a pending write
  if (!slot) slot = &TakeCacheSlot();
  slot->offset = offset;
  slot->record = record;
  slot->record.SetFlag(DbRecord::kChanged | DbRecord::kGrown, false);
  // A known position is not replaced by -1; a caller that wants it forgotten must clear it in the
  // slot first.
  if (viewPos >= 0 || slot->viewPos < 0) slot->viewPos = viewPos;
  if (write == CacheWrite::kNow) {
    slot->dirty = false;
    return WriteRecord(offset, slot->record);
  }
  // A read-only database gets no pending writes from kLater, and kClean leaves a pending one in
  // place.
  slot->dirty = (write == CacheWrite::kLater && !readOnly_) || (write == CacheWrite::kClean && pending);
  return 0;
}

// Goes on after a failed write so that the other slots still get theirs, and returns -1 at the
// end.
int CDBFile::FlushCache() {
  int result = 0;
  for (CacheSlot& s : cache_) {
    if (s.dirty && s.offset >= 0 && WriteRecord(s.offset, s.record) != 0) result = -1;
    s.dirty = false;
  }
  return result;
}

void CDBFile::ForgetCache() {
  FlushCache();
  for (CacheSlot& s : cache_) s = CacheSlot{};
  lastCacheSlot_ = -1;
}

// Call with +1 after an insert and -1 after a removal. An insert at position 5 turns cached 5 into
// 6 and leaves 4 as it is. Without this, RecordAtViewPosition would return the wrong record from
// the cache.
void CDBFile::ShiftCachedPositions(int from, int delta) {
  for (CacheSlot& s : cache_) {
    if (s.viewPos < 0) continue;
    if (from < 0) s.viewPos = -1;  // the new position is unknown: forget them all
    else if (s.viewPos >= from) s.viewPos += delta;
  }
}

// For a record that still fits its old slot. A cached copy is replaced and its pending write
// cancelled, because the write below covers it; its view position stays.
int CDBFile::RewriteInPlace(std::int64_t offset, const DbRecord& record) {
  if (CacheSlot* slot = FindCached(offset)) {
    slot->record = record;
    slot->dirty = false;
  }
  return WriteRecord(offset, record);
}

// The codes used here are 2 for inserting, 3 for deleting, 4 for a changed key and 5 for a record
// moved under the same key.
int CDBFile::IndexFailure(int code) {
  indexDamage = 1;
  ShowIndexMessage(code);
  return -1;
}

int CDBFile::ViewPositionOf(const DbRecord&, std::int64_t offset) {
  int position = 0;
  // Counting is a walk over the view; used only for single interactive changes.
  for (int r = index.First(); r == 1; r = index.Next(), ++position)
    if (index.CurrentRecord() == offset) return position;
  return -1;
}

int CDBFile::AddCurrent(bool position, bool copyToSaved) {
  // The limit counts every record of the database, whatever the view shows.
  if (slots - deleted >= kMaxRecords) {
    ShowDbMessage(kMsgTooManyRecords);
    return -1;
  }
  // In a file shorter than the header area the first record still goes to 6000.
  const std::int64_t offset = std::max<std::int64_t>(fileSize_, DbHeader::kFirstRecord);
  // The index keeps offsets in 32 bits. Testing with the largest record makes 2147482649 the last
  // offset accepted, whatever this record's length.
  if (offset + DbRecord::kMaxSize > INT32_MAX) {
    ShowDbMessage(kMsgDiskFull);
    return -1;
  }
  edit.SetField(kDeliveryPoint, DeliveryPoint(edit.Field(kZipCode), edit.Field(kAddress1),
                                              edit.Field(kAddress2), edit.Field(kCity)));
  if (!index.IsOpen()) {
    indexDamage = 1;
    ShowDbMessage(kMsgNotDatabase);
    return -1;
  }
  if (index.Insert(KeyOf(edit), static_cast<std::int32_t>(offset)) != CDBIndex::kOk) return IndexFailure(2);
  // With the flags cleared, the next StoreCurrent writes only if a field has been changed since.
  edit.SetFlag(DbRecord::kChanged | DbRecord::kGrown, false);
  if (edit.Blank()) ++blanks;
  ++viewCount;
  ++slots;
  int pos = position ? ViewPositionOf(edit, offset) : -1;
  // When the position was not asked for, pos is -1 and all cached positions are forgotten, since
  // any of them may have moved.
  ShiftCachedPositions(pos, 1);
  if (PutInCache(offset, edit, pos, CacheWrite::kNow) != 0) return -1;
  currentOffset = offset;
  currentPos = pos;
  if (copyToSaved) {
    saved = edit;
    savedOffset = offset;
    savedPos = pos;
  }
  return 0;
}

// Returns 0 without writing for a read-only database. The known size grows only after a successful
// write, so the next append does not leave a gap after a failed one.
int CDBFile::WriteBytes(std::int64_t offset, const void* bytes, std::int64_t n, bool quiet) {
  if (readOnly_) return 0;
  const bool written = (lastError_ = FileSetPosition(file_, kFromStart, offset)) == 0 &&
                       (lastError_ = FileWrite(file_, bytes, n)) == 0;
  PatchBlocks(offset, bytes, n, written);
  if (!written) {
    if (!quiet) ShowFileError(kMsgWriteError, lastError_, offset, path_);
    return -1;
  }
  fileSize_ = std::max(fileSize_, offset + n);
  return 0;
}

// Overwrites just the marker and the flags. The field lengths stay, so a walk through the file can
// still step over the slot.
int CDBFile::MarkSlotDeleted(std::int64_t offset) {
  const std::uint8_t mark[2] = {DbRecord::kMarker, DbRecord::kDeleted};
  return WriteBytes(offset, mark, 2);
}

// Takes back an append: the size, the file end and the blocks must agree, or the next record would
// be added at the wrong place.
void CDBFile::CutBack(std::int64_t size) {
  if (readOnly_) return;
  FileSetEnd(file_, size);
  DropBlocksFrom(size);
  fileSize_ = size;
}

// A grown record that is not the last leaves its slot. Each step leaves the
// record readable when the next fails: it is written at the end first, then
// the index learns the new place, and only then is the old slot marked.
int CDBFile::MoveCurrent(std::int64_t to, const std::string& oldKey, const std::string& newKey, bool keyChange) {
  // Taken before the write, which raises fileSize_; each failure below cuts the file back to it.
  const std::int64_t sizeBefore = fileSize_;
  const auto from32 = static_cast<std::int32_t>(currentOffset);
  const auto to32 = static_cast<std::int32_t>(to);
  if (WriteRecord(to, edit) != 0) {
    CutBack(sizeBefore);
    return -1;
  }
  if (keyChange) {
    if (index.Remove(oldKey, from32) != CDBIndex::kOk) {
      CutBack(sizeBefore);
      return IndexFailure(4);
    }
    // The old entry is already gone here, so a failure has to put it back or the record would drop
    // out of the view.
    if (index.Insert(newKey, to32) != CDBIndex::kOk) {
      CutBack(sizeBefore);
      index.Insert(oldKey, from32);
      return IndexFailure(4);
    }
  } else if (index.SetOffset(newKey, from32, to32) != CDBIndex::kOk) {
    CutBack(sizeBefore);
    return IndexFailure(5);
  }
  if (MarkSlotDeleted(currentOffset) != 0) {
    // The old slot still holds the record: point the index back at it.
    if (keyChange) {
      index.Remove(newKey, to32);
      index.Insert(oldKey, from32);
    } else {
      index.SetOffset(newKey, to32, from32);
    }
    CutBack(sizeBefore);
    return -1;
  }
  // The cached copy may have a write pending from an earlier key change; left in place, its flush
  // would put the live record back over the deleted mark.
  if (CacheSlot* slot = FindCached(currentOffset)) *slot = CacheSlot{};
  // The move adds one slot and one deleted slot: 10 slots with 2 deleted become 11 with 3, still 8
  // live records.
  ++slots;
  ++deleted;
  return 0;
}

// Stores edit over the current record, or adds it when there is no current offset. An unchanged
// record returns 0 without a write. The old index key comes from saved, so saved must still
// describe the stored record.
int CDBFile::StoreCurrent(bool position, bool copyToSaved) {
  edit.SetField(kDeliveryPoint, DeliveryPoint(edit.Field(kZipCode), edit.Field(kAddress1),
                                              edit.Field(kAddress2), edit.Field(kCity)));
  if (currentOffset < 0) return AddCurrent(position, copyToSaved);
  if (!edit.HasFlag(DbRecord::kChanged)) return 0;
  edit.SetFlag(DbRecord::kChanged, false);
  const bool wasBlank = edit.Blank() && saved.Blank();
  if (edit.Blank()) edit.SetFlag(DbRecord::kBlank, false);
  // The old key includes a bulk-mail class if the record has one, while the new key is built
  // without it, because the class was worked out for the old values.
  const std::string oldKey = KeyAt(saved, currentOffset);
  const std::string newKey = KeyOf(edit);
  const bool keyChange = oldKey != newKey;
  const bool grew = edit.HasFlag(DbRecord::kGrown);
  edit.SetFlag(DbRecord::kGrown, false);
  std::int64_t offset = currentOffset;
  // The last record may grow where it stands, as nothing follows it. With a file size of 9000, a
  // record at 8900 with a saved length of 100 stays; at 8800 it moves. The saved length counts,
  // since edit is already longer.
  const bool moves = grew && currentOffset + saved.Length() < fileSize_;
  if (moves) {
    offset = fileSize_;
    if (offset + edit.Length() > INT32_MAX) {
      ShowDbMessage(kMsgDiskFull);
      return -1;
    }
    if (MoveCurrent(offset, oldKey, newKey, keyChange) != 0) return -1;
  } else if (keyChange) {
    if (index.Remove(oldKey, static_cast<std::int32_t>(currentOffset)) != CDBIndex::kOk ||
        index.Insert(newKey, static_cast<std::int32_t>(offset)) != CDBIndex::kOk)
      return IndexFailure(4);
  }
  if (wasBlank) --blanks;  // only a record that was counted as blank
  if (keyChange) {
    int pos = position ? ViewPositionOf(edit, offset) : -1;
    // The record left its old position and took the new one.
    if (currentPos >= 0) ShiftCachedPositions(currentPos + 1, -1);
    // The position was counted after both index steps, so the removal is applied before the
    // insert. For a move from 2 to 5, cached 3, 4 and 5 become 2, 3 and 4, while 6 goes to 5 and
    // back to 6.
    ShiftCachedPositions(pos, 1);
    // PutInCache would keep the old position if the new one is -1, so it is set here first.
    if (CacheSlot* slot = FindCached(currentOffset)) slot->viewPos = pos;
    currentPos = pos;
    // A moved record is already in the file. One that grew at the file end is written now so that
    // the known size covers it before the next append. Otherwise the length still fits and the
    // write can wait for the flush.
    const CacheWrite write = moves ? CacheWrite::kClean : grew ? CacheWrite::kNow : CacheWrite::kLater;
    if (PutInCache(offset, edit, pos, write) != 0) return -1;
  } else if (PutInCache(offset, edit, currentPos, moves ? CacheWrite::kClean : CacheWrite::kNow) != 0) {
    return -1;
  }
  currentOffset = offset;
  if (copyToSaved) {
    saved = edit;
    savedOffset = offset;
    savedPos = currentPos;
  }
  return 0;
}

// Works from saved, so unsaved changes in edit are dropped. The slot keeps its full data under the
// deleted flag, which lets BringBack restore it.
int CDBFile::DeleteCurrent(bool copyToSaved) {
  if (currentOffset < 0) return -1;
  int pos = currentPos >= 0 ? currentPos : ViewPositionOf(saved, currentOffset);
  if (index.Remove(KeyAt(saved, currentOffset), static_cast<std::int32_t>(currentOffset)) != CDBIndex::kOk)
    return IndexFailure(3);
  ++deleted;
  if (saved.Blank()) --blanks;
  DbRecord gone = saved;
  gone.SetFlag(DbRecord::kDeleted, true);
  // Drops a pending write, which would otherwise make the record live again in the file.
  if (CacheSlot* slot = FindCached(currentOffset)) *slot = CacheSlot{};
  if (WriteRecord(currentOffset, gone) != 0) {
    // Still live in the file but gone from the index: the next open rebuilds it.
    indexDamage = 1;
    return -1;
  }
  if (pos >= 0) ShiftCachedPositions(pos + 1, -1);
  else ShiftCachedPositions(-1, 0);
  --viewCount;
  if (viewCount <= 0 || pos < 0) {
    ClearCurrent();
    return 0;
  }
  // The following record moves up into the freed position. Deleting position 2 of 5 selects the
  // new 2; deleting position 4 selects 3, the new last.
  int next = pos < viewCount ? pos : pos - 1;
  (void)copyToSaved;
  return SelectViewPosition(next);
}

// Revives a deleted slot at its old offset and makes it current. A live record or a full database
// is refused before anything changes.
int CDBFile::BringBack(std::int64_t offset) {
  DbRecord record;
  ReadRecord(offset, record);
  if (damage) return -1;
  if (!record.Deleted()) return -1;
  if (slots - deleted >= kMaxRecords) {
    ShowDbMessage(kMsgTooManyRecords);
    return -1;
  }
  record.SetFlag(DbRecord::kDeleted, false);
  record.SetField(kDeliveryPoint, DeliveryPoint(record.Field(kZipCode), record.Field(kAddress1),
                                                record.Field(kAddress2), record.Field(kCity)));
  record.SetFlag(DbRecord::kChanged | DbRecord::kGrown, false);
  if (index.Insert(KeyOf(record), static_cast<std::int32_t>(offset)) != CDBIndex::kOk) return IndexFailure(2);
  ++viewCount;
  --deleted;
  if (record.Blank()) ++blanks;
  if (RewriteInPlace(offset, record) != 0) return -1;
  int pos = ViewPositionOf(record, offset);
  ShiftCachedPositions(pos, 1);
  edit = saved = record;
  currentOffset = savedOffset = offset;
  currentPos = savedPos = pos;
  return 0;
}

int CDBFile::RecordAtViewPosition(int position, DbRecord& record, std::int64_t& offset) {
  if (position < 0 || position >= viewCount) return -1;
  for (CacheSlot& s : cache_) {
    if (s.offset >= 0 && s.viewPos == position) {
      record = s.record;
      offset = s.offset;
      return 0;
    }
  }
  // The walk starts where it is shortest: at the index cursor when it still
  // stands where the last walk left it, at the cached record nearest to the
  // wanted one (a locate costs about a short walk), or at either end.
  enum class From { kFirst, kLast, kCursor, kCached } from = From::kFirst;
  // In a view of 10000, position 9990 is 9990 steps from the start but 9 from the end; an index
  // cursor at 9985 needs just 5.
  int distance = position;
  if (viewCount - 1 - position < distance) {
    distance = viewCount - 1 - position;
    from = From::kLast;
  }
  // The equal stamp shows that the cursor still stands where cursorPos_ says; without it the count
  // would start from a wrong place.
  if (cursorPos_ >= 0 && cursorStamp_ == index.cursorStamp() && index.AtEntry() &&
      std::abs(cursorPos_ - position) < distance) {
    distance = std::abs(cursorPos_ - position);
    from = From::kCursor;
  }
  constexpr int kLocateCost = 64;
  const CacheSlot* nearest = nullptr;
  for (const CacheSlot& s : cache_)
    if (s.offset >= 0 && s.viewPos >= 0 &&
        (!nearest || std::abs(s.viewPos - position) < std::abs(nearest->viewPos - position)))
      nearest = &s;
  // With 500 steps to go, a cached record 100 away costs 164 and wins; with 9 steps to go even a
  // direct neighbour costs 65 and loses.
  if (nearest && std::abs(nearest->viewPos - position) + kLocateCost < distance) from = From::kCached;
  int r = 0;
  int at = 0;
  switch (from) {
    case From::kCursor:
      r = 1;
      at = cursorPos_;
      break;
    case From::kCached:
      if (index.Locate(KeyAt(nearest->record, nearest->offset), static_cast<std::int32_t>(nearest->offset)) ==
          CDBIndex::kOk) {
        r = 1;
        at = nearest->viewPos;
        break;
      }
      // If the cached record's entry is not found, the walk counts from the first entry instead.
      [[fallthrough]];
    case From::kFirst:
      r = index.First();
      at = 0;
      break;
    case From::kLast:
      r = index.Last();
      at = viewCount - 1;
      break;
  }
  while (r == 1 && at < position) {
    r = index.Next();
    ++at;
  }
  while (r == 1 && at > position) {
    r = index.Previous();
    --at;
  }
  // Cleared before the test, so a walk that failed leaves no position for a later call to rely on.
  cursorPos_ = -1;
  if (r != 1) return -1;
  cursorPos_ = position;
  cursorStamp_ = index.cursorStamp();
  offset = index.CurrentRecord();
  ReadRecord(offset, record);
  // The flag belongs to the whole database, so once it is set, reads through here fail even for
  // intact records.
  if (damage) return -1;
  PutInCache(offset, record, position, CacheWrite::kClean);
  if (CacheSlot* slot = FindCached(offset)) slot->viewPos = position;
  return 0;
}

int CDBFile::SelectViewPosition(int position) {
  DbRecord record;
  std::int64_t offset = -1;
  if (RecordAtViewPosition(position, record, offset) != 0) return -1;
  edit = saved = record;
  currentOffset = savedOffset = offset;
  currentPos = savedPos = position;
  return 0;
}

// Fails for a deleted record and for one the index does not hold. Finding the position walks the
// view, so the cost grows with its size.
int CDBFile::SelectOffset(std::int64_t offset) {
  DbRecord record;
  ReadRecord(offset, record);
  if (damage || record.Deleted()) return -1;
  int pos = ViewPositionOf(record, offset);
  if (pos < 0) return -1;
  edit = saved = record;
  currentOffset = savedOffset = offset;
  currentPos = savedPos = pos;
  return 0;
}

// A first position outside the view or a count below 1 is no error and loads nothing. The count is
// cut at the end of the view: from 20, a count of 10 in a view of 25 stops after position 24.
int CDBFile::LoadRange(int first, int count) {
  if (first < 0 || first >= viewCount || count <= 0) return 0;
  DbRecord record;
  std::int64_t offset = -1;
  if (RecordAtViewPosition(first, record, offset) != 0) return -1;
  int loaded = 1;
  for (int pos = first + 1; loaded < count && pos < viewCount && index.Next() == 1; ++pos, ++loaded) {
    cursorPos_ = pos;
    cursorStamp_ = index.cursorStamp();
    offset = index.CurrentRecord();
    ReadRecord(offset, record);
    if (damage) return -1;
    PutInCache(offset, record, pos, CacheWrite::kClean);
    if (CacheSlot* slot = FindCached(offset)) slot->viewPos = pos;
  }
  return 0;
}


}  // namespace kartello::db
