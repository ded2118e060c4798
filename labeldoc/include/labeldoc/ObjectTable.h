#pragma once

#include <cstdint>
#include <vector>

#include "labeldoc/FileManager.h"

namespace kartello {

// Entry flags.
inline constexpr std::uint8_t kEntryLoaded = 0x01;    // the live data exists
inline constexpr std::uint8_t kEntryChanged = 0x02;   // changed since last written to the swap file
inline constexpr std::uint8_t kEntryStored = 0x04;    // has a stored form in the swap file
inline constexpr std::uint8_t kEntryInView = 0x08;    // on a displayed page or the pasteboard
inline constexpr std::uint8_t kEntryKeep = 0x10;      // kept in memory
inline constexpr std::uint8_t kEntryRelayout = 0x20;  // text flow or links changed
inline constexpr std::uint8_t kEntrySaveOnly = 0x80;  // loaded only for saving

// The first fields of every table entry. Stored as 20 bytes:
//   off size field
//     0   4  data pointer (meaningless on disk, written as 0)
//     4   2  id (uint16, never 0)
//     6   2  reserved
//     8   4  length of the stored form
//    12   4  position of the stored form
//    16   1  flags
//    17   3  reserved
template <class Live>
struct HandleRecordOf {
  Live* data = nullptr;
  std::uint16_t id = 0;
  std::int32_t size = 0;
  std::int32_t offset = 0;
  std::uint8_t flags = 0;
};

// How a table turns its live data into stored bytes and back.
template <class Entry>
class SwapAdapter {
 public:
  virtual ~SwapAdapter() = default;
  // Bytes the live data needs when stored.
  virtual std::int32_t SizeNow(const Entry& entry) = 0;
  // Writes the live data's stored form (SizeNow bytes) at offset.
  virtual int WriteStored(Entry& entry, FileManager& files, std::int32_t offset) = 0;
  // Creates the live data from the stored form at entry.offset/entry.size;
  // nonzero when it cannot.
  virtual int ReadStored(Entry& entry, FileManager& files) = 0;
  virtual void ReleaseLive(Entry& entry) = 0;
  // Whether the live data says it changed since it was last stored.
  virtual bool LiveChanged(const Entry&) { return false; }
};

// A table of entries whose data lives in memory, in the swap file, or both.
// Entries sit in one contiguous array (an index is a position in it), so
// finding by id is a scan over fixed-size records.
template <class Entry>
class ObjectTable {
 public:
  using Live = std::remove_pointer_t<decltype(Entry::data)>;

  ObjectTable(SwapAdapter<Entry>& adapter, FileManager* files) : adapter_(adapter), files_(files) {}
  ~ObjectTable() { ReleaseAll(); }
  ObjectTable(const ObjectTable&) = delete;
  ObjectTable& operator=(const ObjectTable&) = delete;

  int count() const { return static_cast<int>(entries_.size()); }
  Entry& at(int index) { return entries_[static_cast<std::size_t>(index)]; }
  const Entry& at(int index) const { return entries_[static_cast<std::size_t>(index)]; }
  // Handing out the entries for change may change ids: the id map is rebuilt.
  std::vector<Entry>& entries() {
    indexStale_ = true;
    return entries_;
  }
  const std::vector<Entry>& entries() const { return entries_; }

  // An index at or beyond the end appends.
  void Insert(int index, const Entry& entry) {
    if (index < 0 || index > count()) index = count();
    entries_.insert(entries_.begin() + index, entry);
    indexStale_ = true;
  }
  void Remove(int index, int n) {
    if (index < 0 || n <= 0 || index >= count()) return;
    int last = std::min(count(), index + n);
    entries_.erase(entries_.begin() + index, entries_.begin() + last);
    indexStale_ = true;
  }

  // The index of the first entry with id; -1 for id 0 or an id not present.
  int FindById(std::uint16_t id) const {
    if (id == 0) return -1;
    if (count() < kIndexedFrom) return ScanForId(id);
    // A large table keeps an id-to-index map, rebuilt when entries moved
    // (or an id was changed in place, which the check below notices).
    if (!indexStale_) {
      int i = byId_[id];
      if (i < 0) return -1;
      if (i < count() && entries_[static_cast<std::size_t>(i)].id == id) return i;
    }
    RebuildIdIndex();
    return byId_[id];
  }
  int FindByData(const Live* data) const {
    if (!data) return -1;
    for (int i = 0; i < count(); ++i)
      if (entries_[static_cast<std::size_t>(i)].data == data) return i;
    return -1;
  }

  // The counter starts at the largest id present and counts up; once 65535
  // has been issued every new id is the smallest free one. Never 0: 0 means
  // "none", and is returned when every id is in use.
  std::uint16_t NewId() {
    if (!wrapped_) {
      if (idCounter_ == 0) idCounter_ = LargestId();
      ++idCounter_;
      if (idCounter_ != 0) return idCounter_;
      wrapped_ = true;
    }
    std::vector<bool> used(65536, false);
    for (const Entry& e : entries_) used[e.id] = true;
    for (std::uint32_t id = 1; id <= 0xFFFF; ++id)
      if (!used[id]) return static_cast<std::uint16_t>(id);
    return 0;
  }
  // Restarts the id counter from the entries (after a table is read from a file).
  void ResetIds() {
    idCounter_ = 0;
    wrapped_ = false;
  }
  bool idsWrapped() const { return wrapped_; }

  // Adds a loaded, changed entry with a new id at index; returns its index,
  // or -1 when no id is free.
  int AddEntry(int index, Live* data, bool inView, Entry entry = Entry{}) {
    std::uint16_t id = NewId();
    if (id == 0) return -1;
    entry.data = data;
    entry.id = id;
    entry.size = 0;
    entry.offset = 0;
    entry.flags = kEntryLoaded | kEntryChanged | (inView ? kEntryInView : 0);
    if (index < 0 || index > count()) index = count();
    Insert(index, entry);
    return index;
  }

  // Brings the entry into memory and ORs extraFlags into its flags.
  int Load(std::uint16_t id, std::uint8_t extraFlags) {
    int index = FindById(id);
    if (index < 0) return kSwapStoredFormMissing;
    return SwapIn(at(index), extraFlags);
  }
  // Writes changed data to the swap file and keeps it loaded.
  int Write(std::uint16_t id) {
    int index = FindById(id);
    if (index < 0) return kSwapStoredFormMissing;
    return SwapOut(at(index));
  }
  // Writes the data to the swap file when needed and frees it.
  int Unload(std::uint16_t id) {
    int index = FindById(id);
    if (index < 0) return kSwapStoredFormMissing;
    return UnloadEntry(at(index));
  }
  // Unloads every loaded entry whose flags share no bit with exceptFlags.
  void UnloadAll(std::uint8_t exceptFlags) {
    for (Entry& e : entries_)
      if ((e.flags & kEntryLoaded) && !(e.flags & exceptFlags)) UnloadEntry(e);
  }
  // Frees the live data and the swap space, and removes the entry.
  int Delete(std::uint16_t id) {
    int index = FindById(id);
    if (index < 0) return kSwapStoredFormMissing;
    Entry& e = at(index);
    if (e.flags & kEntryLoaded) adapter_.ReleaseLive(e);
    e.data = nullptr;
    if ((e.flags & kEntryStored) && files_) files_->Free(e.offset, e.size);
    Remove(index, 1);
    return 0;
  }
  // Frees every loaded live data (document close).
  void ReleaseAll() {
    for (Entry& e : entries_) {
      if ((e.flags & kEntryLoaded) && e.data) adapter_.ReleaseLive(e);
      e.data = nullptr;
      e.flags &= static_cast<std::uint8_t>(~kEntryLoaded);
    }
  }

  int SwapOut(Entry& e) {
    if (!files_) return kSwapNoFileManager;
    if (!files_->usable()) return kSwapUnusable;
    if (!(e.flags & kEntryLoaded)) return 0;
    if (!(e.flags & kEntryChanged) && (e.flags & kEntryStored)) return 0;
    std::int32_t a = adapter_.SizeNow(e);
    std::int32_t b = e.size;
    if (!(e.flags & kEntryStored)) {
      e.flags |= kEntryChanged | kEntryStored;
      e.offset = files_->Allocate(a);
    } else if (a > b) {
      files_->Free(e.offset, b);
      e.offset = files_->Allocate(a);
    } else if (a < b) {
      files_->Free(e.offset + a, b - a);
    }
    e.size = a;
    int code = e.offset < 0 ? 1 : adapter_.WriteStored(e, *files_, e.offset);
    if (code != 0) {
      e.flags &= static_cast<std::uint8_t>(~kEntryStored);
      return code;
    }
    e.flags &= static_cast<std::uint8_t>(~kEntryChanged);
    return 0;
  }

  int SwapIn(Entry& e, std::uint8_t extraFlags) {
    if (!files_) return kSwapNoFileManager;
    if (!files_->usable()) return kSwapUnusable;
    if (!(e.flags & kEntryLoaded)) {
      if (!(e.flags & kEntryStored)) return kSwapStoredFormMissing;
      if (adapter_.ReadStored(e, *files_) != 0) return kSwapCannotLoad;
      e.flags &= static_cast<std::uint8_t>(~kEntryChanged);
      e.flags |= kEntryLoaded;
    }
    e.flags |= extraFlags;
    return 0;
  }

  int UnloadEntry(Entry& e) {
    if (!(e.flags & kEntryLoaded)) return 0;
    if (adapter_.LiveChanged(e)) e.flags |= kEntryChanged;
    if (int code = SwapOut(e)) return code;
    adapter_.ReleaseLive(e);
    e.data = nullptr;
    e.flags &= static_cast<std::uint8_t>(~kEntryLoaded);
    return 0;
  }

  FileManager* fileManager() const { return files_; }

 private:
  static constexpr int kIndexedFrom = 64;

  int ScanForId(std::uint16_t id) const {
    for (int i = 0; i < count(); ++i)
      if (entries_[static_cast<std::size_t>(i)].id == id) return i;
    return -1;
  }
  void RebuildIdIndex() const {
    byId_.assign(65536, -1);
    for (int i = count() - 1; i >= 0; --i) byId_[entries_[static_cast<std::size_t>(i)].id] = i;  // first wins
    indexStale_ = false;
  }

  std::uint16_t LargestId() const {
    std::uint16_t largest = 0;
    for (const Entry& e : entries_) largest = std::max(largest, e.id);
    return largest;
  }

  SwapAdapter<Entry>& adapter_;
  FileManager* files_;
  std::vector<Entry> entries_;
  std::uint16_t idCounter_ = 0;
  bool wrapped_ = false;
  mutable std::vector<int> byId_;
  mutable bool indexStale_ = true;
};

}  // namespace kartello
