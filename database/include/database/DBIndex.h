#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FileIO.h"

namespace kartello::db {

// The index file: a B-tree of 2048-byte pages holding one entry per record
// of the view, ordered by sort key, then by insertion sequence.
//
// File:  0  2048  root page
//     2048  int32 first free page (-1 none)   2052  int32 next sequence number
//     2056  byte  clean flag (1 = closed properly)   2060  int32 height (1 = root only)
//     2064  further pages
// Page:  0  int32 own file offset (0 root; next free page for a free page)
//        4  int32 bytes of entries   8  int32 leftmost child (-1 leaf, -2 free page)
//       12  entries: int32 child, int32 record offset, int32 sequence, key + zero
//
// Every page read from the file is checked (own offset, sizes, child links,
// order, depth) once, when it enters the page cache; a bad page makes the
// operation fail with kDamaged and never leads outside a buffer or into a
// loop. The cache keeps every page met since opening, so a view build reads
// and writes each page at most once (its size is not part of the format).
class CDBIndex {
 public:
  static constexpr int kPageSize = 2048;
  static constexpr int kHeaderSize = 2064;
  static constexpr int kEntryArea = 2036;
  static constexpr int kHalfArea = 1018;
  static constexpr int kMaxKey = 149;
  static constexpr int kMaxLevels = 8;

  enum : int {
    kOk = 0,
    kNotFound = -1,
    kDamaged = -2,
    kIoError = -3,
    kDuplicateKey = -4,
    kTooDeep = -5,
    kNotOpen = -6,
  };

  CDBIndex() = default;
  ~CDBIndex();
  CDBIndex(const CDBIndex&) = delete;
  CDBIndex& operator=(const CDBIndex&) = delete;

  // A new, empty index file, held exclusively. Returns 0 or an error code.
  int CreateIndex(const std::string& path, bool duplicates);
  // An empty index in an owner-only temporary file that vanishes when closed.
  int CreateTemporaryIndex(const std::string& folder, bool duplicates);
  // Reuses a file that was closed cleanly; otherwise deletes it and returns false.
  bool OpenIndex(const std::string& path, bool duplicates);
  // Writes everything back and marks the file clean, or deletes it.
  int CloseIndex(bool remove);
  bool IsOpen() const { return file_ != kNoFile; }
  const std::string& path() const { return path_; }

  // Comparisons are inverted while descending (sequence numbers included).
  void SetDescending(bool descending) { descending_ = descending; }
  bool Descending() const { return descending_; }

  int Insert(std::string_view key, std::int32_t record);
  int Remove(std::string_view key, std::int32_t record);
  // Positions the cursor on the entry with this key and record offset.
  int Locate(std::string_view key, std::int32_t record);
  // Positions the cursor on the first entry whose key is at or after key.
  int LocateAtOrAfter(std::string_view key);
  int SetOffset(std::string_view key, std::int32_t oldRecord, std::int32_t newRecord);
  // Drops every entry (the file is emptied).
  int RemoveAll();

  // Cursor moves: 1 while they land on an entry, 0 at either end, negative on failure.
  int First();
  int Last();
  int Next();
  int Previous();
  bool AtEntry() const { return atEntry_; }
  const std::string& CurrentKey() const { return currentKey_; }
  std::int32_t CurrentRecord() const { return currentRecord_; }

  int Height() const { return height_; }

  // Walks the whole tree once: every page valid and reached once, keys in
  // order across pages, leaves at one depth, the free list sound. With
  // strict, every page of the file must be in the tree or the free list.
  // Gives the entry count, or a problem text.
  bool CheckTree(bool strict, long long& entries, std::string& problem);

  // Page transfers with the file since opening, and pages looked at,
  // cached or not (for measurements).
  long long pageReads() const { return pageReads_; }
  long long pageWrites() const { return pageWrites_; }
  long long pageVisits() const { return pageVisits_; }
  // Changes whenever the cursor or the tree changes: a caller that knows
  // the cursor's view position can keep using it while this stays the same.
  long long cursorStamp() const { return stamp_; }

 private:
  struct Entry {
    std::int32_t child = -1;
    std::int32_t record = 0;
    std::int32_t sequence = 0;
    std::string key;
    int Size() const { return 13 + static_cast<int>(key.size()); }
  };
  struct Page {
    std::int32_t self = 0;
    std::int32_t left = -1;
    std::vector<Entry> entries;
    int Used() const;
    bool Leaf() const { return left == -1; }
    std::int32_t Child(int slot) const {
      return slot == 0 ? left : entries[static_cast<std::size_t>(slot - 1)].child;
    }
  };
  struct Level {
    std::int32_t page;
    int pos;  // child slot above the last level, entry index at the last level
  };
  struct Slot {
    bool dirty = false;
    bool free = false;          // a page of the free list
    std::int32_t freeNext = -1;  // its successor there
    Page page;                  // checked when it was read
  };

  int Compare(const std::string& a, std::int32_t sa, const std::string& b, std::int32_t sb) const;
  int CompareKeys(std::string_view a, std::string_view b) const;

  void ResetState();
  bool ValidPageOffset(std::int32_t offset) const;
  bool Decode(const std::uint8_t* bytes, std::int32_t expected, Page& page) const;
  void Encode(const Page& page, std::uint8_t* bytes) const;
  int ReadHeader();
  int WriteHeader(bool clean);
  int Load(std::int32_t offset, int depth, Page& page);
  // The cached page itself, valid until the cache changes.
  const Page* Peek(std::int32_t offset, int depth, int& code);
  int Store(const Page& page);
  Slot* CachedSlot(std::int32_t offset, int& code);
  int FlushCache();
  int Allocate(std::int32_t& offset);
  int Free(std::int32_t offset);

  int InsertInto(std::vector<Level>& path, int depth, int pos, Entry entry);
  int Rebalance(std::vector<Level>& path, int depth);
  int RemoveAtCursor();
  int FindExact(const std::string& key, std::int32_t sequence, std::vector<Level>& path);
  int DescendLeftmost(std::int32_t offset);
  int DescendRightmost(std::int32_t offset);
  int SettleForward();
  int SettleBackward();
  int LoadCurrent();
  void SetCurrent(const Entry& entry);
  int CheckPage(std::int32_t offset, int depth, const Entry* low, const Entry* high,
                std::vector<bool>& seen, long long& entries, std::string& problem);
  std::size_t PageNumber(std::int32_t offset) const {
    return static_cast<std::size_t>((offset - kHeaderSize) / kPageSize);
  }

  FileHandle file_ = kNoFile;
  std::string path_;
  bool temporary_ = false;
  bool duplicates_ = true;
  bool descending_ = false;

  Page root_;
  std::int32_t freeHead_ = -1;
  std::int32_t counter_ = 0;
  std::int32_t height_ = 1;
  std::int64_t fileEnd_ = kHeaderSize;  // end of the last whole page

  std::vector<std::unique_ptr<Slot>> cache_;  // by page number

  std::vector<Level> cursor_;
  bool atEntry_ = false;
  std::string currentKey_;
  std::int32_t currentRecord_ = -1;
  std::int32_t currentSequence_ = -1;

  long long pageReads_ = 0;
  long long pageWrites_ = 0;
  long long pageVisits_ = 0;
  long long stamp_ = 0;
};

}  // namespace kartello::db
