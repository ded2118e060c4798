#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "database/DBIndex.h"
#include "database/Header.h"
#include "database/Record.h"
#include "engine/FileIO.h"

namespace kartello::db {

inline constexpr int kMaxRecords = 32000;

// One open record file (.dbl) with its index: reading, appending,
// rewriting, moving, deleting and packing records, the record cache and
// the current, saved and edit records.
class CDBFile {
 public:
  static constexpr int kCacheSlots = 46;
  static constexpr int kPackThreshold = 100;

  enum OpenMode { kRecordsOnly = 0, kReuseIndex = 1, kNewIndex = 2 };

  CDBFile();
  ~CDBFile();
  CDBFile(const CDBFile&) = delete;
  CDBFile& operator=(const CDBFile&) = delete;

  // Opens the record file exclusively (read-only sessions write nothing and
  // keep their index in a temporary file). Returns 0, or -1 when the record
  // file cannot be opened (lastError() tells why).
  int Open(const std::string& path, int mode, bool readOnly = false);
  // A new record file and index.
  int Create(const std::string& path);
  // A file shorter than the header area gets a new header (create) or is
  // refused as damaged; returns the first record's offset or -1.
  std::int64_t ReadHeader(bool create);
  int WriteHeader();
  // Loads the counters and flags held in the header.
  void LoadCounters();
  void StoreCounters();
  // Flushes, packs when due, closes the record file and closes the index
  // (deleting it when discardIndex).
  int Close(bool discardIndex);
  // Closes after a refused open: nothing is flushed, packed or written.
  void CloseUnchanged();
  bool IsOpen() const { return file_ != kNoFile; }
  FileHandle handle() const { return file_; }
  // Re-reads the file size after the file was changed through handle().
  void RefreshSize();
  // Opens the index: tryReuse keeps a cleanly closed one. Returns 1 when
  // it was reused, 0 for a new one, -1 on failure.
  int AttachIndex(bool tryReuse);
  bool readOnly() const { return readOnly_; }
  const std::string& path() const { return path_; }
  std::string IndexPath() const;
  int lastError() const { return lastError_; }

  // Reads the record at offset (-1 gives a blank record). Returns the offset
  // just past it; damage gives the file size and marks the database damaged
  // (unless quiet, the message is shown and the index emptied).
  std::int64_t ReadRecord(std::int64_t offset, DbRecord& record, bool quiet = false);
  int WriteRecord(std::int64_t offset, const DbRecord& record);
  // Marks a slot deleted by its first two bytes (0xFC, 0x01).
  int MarkSlotDeleted(std::int64_t offset);
  std::int64_t FileSize() const { return fileSize_; }

  int StoreCurrent(bool position, bool copyToSaved);
  int AddCurrent(bool position, bool copyToSaved);
  int DeleteCurrent(bool copyToSaved);
  // Brings a deleted record back into the view (undo of a delete).
  int BringBack(std::int64_t offset);

  // The record at a view position, through the cache; makes it current
  // (edit and saved records) when makeCurrent. Returns 0 or -1.
  int RecordAtViewPosition(int position, DbRecord& record, std::int64_t& offset);
  int SelectViewPosition(int position);
  // Makes the record at a file offset current, finding its view position.
  int SelectOffset(std::int64_t offset);
  // Counts the entries before the record's entry: its view position.
  int ViewPositionOf(const DbRecord& stored, std::int64_t offset);
  // Loads count records from first into the cache in one walk.
  int LoadRange(int first, int count);
  int FlushCache();
  void ForgetCache();
  // Rewrites a record in its slot, updating a cached copy.
  int RewriteInPlace(std::int64_t offset, const DbRecord& record);

  std::string KeyOf(const DbRecord& record) const;
  // The key of the index entry of the record stored at offset: in bulk-mail
  // order it carries the record's class.
  std::string KeyAt(const DbRecord& record, std::int64_t offset) const;
  // Whether a reused index holds exactly the records of the record area:
  // every entry at a live record start, under that record's key, once.
  bool IndexMatchesRecords();
  // Marks the database damaged as a bad record does.
  void MarkDamaged(bool quiet);
  void ClearCurrent();
  bool PackDue() const;
  int Pack();

  DbHeader header;
  CDBIndex index;
  DbRecord edit;
  DbRecord saved;
  std::int64_t currentOffset = -1;
  int currentPos = -1;
  std::int64_t savedOffset = -1;
  int savedPos = -1;
  std::int32_t slots = 0;
  std::int32_t viewCount = 0;
  std::int32_t deleted = 0;
  std::int32_t blanks = 0;
  std::int32_t damage = 0;
  std::int32_t indexDamage = 0;

  // Bulk-mail class of each record of the view, by file offset.
  std::unordered_map<std::int32_t, char> bulkClasses;

  long long recordReads = 0;
  long long recordWrites = 0;

 private:
  struct CacheSlot {
    DbRecord record;
    bool dirty = false;
    int viewPos = -1;
    std::int64_t offset = -1;
  };
  CacheSlot* FindCached(std::int64_t offset);
  CacheSlot& TakeCacheSlot();
  enum class CacheWrite { kNow, kLater, kClean };
  int PutInCache(std::int64_t offset, const DbRecord& record, int viewPos, CacheWrite write);
  void ShiftCachedPositions(int from, int delta);
  int IndexFailure(int code);
  int WriteBytes(std::int64_t offset, const void* bytes, std::int64_t n, bool quiet = false);
  // The record file's bytes are read in large blocks and kept, in step with
  // every write, so that scans and walks in any order cost a copy a record.
  bool ReadBytes(std::int64_t offset, std::uint8_t* out, std::int64_t n);
  void PatchBlocks(std::int64_t offset, const void* bytes, std::int64_t n, bool written);
  void DropBlocksFrom(std::int64_t offset);
  void DropBlocks();
  // Cuts the file back to size after a failed append.
  void CutBack(std::int64_t size);
  int MoveCurrent(std::int64_t to, const std::string& oldKey, const std::string& newKey, bool keyChange);
  int OpenIndexFile(int mode);

  FileHandle file_ = kNoFile;
  std::string path_;
  bool readOnly_ = false;
  int lastError_ = 0;
  std::int64_t fileSize_ = 0;
  std::array<CacheSlot, kCacheSlots> cache_;
  int lastCacheSlot_ = -1;
  std::unordered_map<std::int64_t, std::vector<std::uint8_t>> blocks_;  // by block number
  std::size_t blockBytes_ = 0;
  // The view position of the index cursor, while the cursor stays where
  // the last walk left it (the index's stamp unchanged).
  int cursorPos_ = -1;
  long long cursorStamp_ = -1;
};

}  // namespace kartello::db
