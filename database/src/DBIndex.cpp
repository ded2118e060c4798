/*
 * Keeps a B-tree of keys with record numbers in one file, with entries in inner pages as well as
 * in leaves. The root lives in the file header and in root_; other pages are decoded into cache_
 * on first use and changed there until FlushCache writes them. Searches note their way down as
 * pairs of page and position, and InsertInto and Rebalance follow those pairs back up to split,
 * join or shift pages. The cursor is such a path too. An index must be created or opened first,
 * and the changes of a permanent one reach the file through CloseIndex without remove.
 */
#include "database/DBIndex.h"

#include <algorithm>
#include <cstring>

#include "engine/LittleEndian.h"
#include "platform/FileSystem.h"

namespace kartello::db {

namespace {
// Stands where a live page has its left link. It cannot be mistaken for one, as that field holds
// -1 in a leaf and an offset of at least kHeaderSize in an inner page.
constexpr std::int32_t kFreeMark = -2;
}

// Counts the entry bytes alone, without the 12 bytes of page head, so the result compares directly
// with kEntryArea and kHalfArea.
int CDBIndex::Page::Used() const {
  int used = 0;
  for (const Entry& e : entries) used += e.Size();
  return used;
}

// Passing temporary_ as the remove flag means that a permanent index still open here is flushed
// and kept.
CDBIndex::~CDBIndex() {
  if (IsOpen()) CloseIndex(temporary_);
}

// The full order of the tree: by key, then by sequence number, so two entries with the same key
// still have a fixed place. Descending order turns both parts round: with equal keys, sequence 7
// then comes before sequence 3.
int CDBIndex::Compare(const std::string& a, std::int32_t sa, const std::string& b,
                      std::int32_t sb) const {
  int c = a.compare(b);  // char_traits<char> compares as unsigned bytes
  if (c == 0) c = sa < sb ? -1 : sa > sb ? 1 : 0;
  c = c < 0 ? -1 : c > 0 ? 1 : 0;
  return descending_ ? -c : c;
}

// Ignores sequence numbers, so entries with the same key compare equal and a lower-bound search
// stops at the first of them.
int CDBIndex::CompareKeys(std::string_view a, std::string_view b) const {
  int c = a.compare(b);
  c = c < 0 ? -1 : c > 0 ? 1 : 0;
  return descending_ ? -c : c;
}

// Leaves an empty tree in memory: one leaf, the root, at height 1 and no pages behind the header.
// The file is not touched. stamp_ is raised rather than zeroed, so that its earlier value does not
// come back with the reset.
void CDBIndex::ResetState() {
  root_ = Page{};
  root_.self = 0;
  freeHead_ = -1;
  counter_ = 0;
  height_ = 1;
  fileEnd_ = kHeaderSize;
  cache_.clear();
  cursor_.clear();
  atEntry_ = false;
  pageReads_ = pageWrites_ = pageVisits_ = 0;
  ++stamp_;
}

// Page offsets start at kHeaderSize and go up in whole pages, and the page must end within
// fileEnd_. Offset 0, the root, fails this test, so callers handle the root first. The sum is made
// in 64 bits because an offset near INT32_MAX would overflow.
bool CDBIndex::ValidPageOffset(std::int32_t offset) const {
  return offset >= kHeaderSize && (offset - kHeaderSize) % kPageSize == 0 &&
         static_cast<std::int64_t>(offset) + kPageSize <= fileEnd_;
}

// Turns page bytes into entries and refuses whatever would break a later search: a page that names
// another offset as its own, links outside the file, or entries out of order. fileEnd_ and
// descending_ must be set before, since the link and order tests depend on them.
bool CDBIndex::Decode(const std::uint8_t* b, std::int32_t expected, Page& page) const {
  page = Page{};
  page.self = le::GetI32(b);
  std::int32_t used = le::GetI32(b + 4);
  page.left = le::GetI32(b + 8);
  if (page.self != expected || page.left == kFreeMark) return false;
  if (used < 0 || used > kEntryArea) return false;
  if (page.left != -1 && !ValidPageOffset(page.left)) return false;
  const std::uint8_t* p = b + 12;
  const std::uint8_t* end = p + used;
  while (p < end) {
    // The smallest entry has 12 bytes of numbers and the zero that ends an empty key. A key of two
    // characters makes 12 + 2 + 1 = 15 bytes.
    if (end - p < 13) return false;
    Entry e;
    e.child = le::GetI32(p);
    e.record = le::GetI32(p + 4);
    e.sequence = le::GetI32(p + 8);
    const auto* text = reinterpret_cast<const char*>(p + 12);
    std::size_t room = static_cast<std::size_t>(end - (p + 12));
    std::size_t n = strnlen(text, room);
    if (n == room || n > kMaxKey) return false;  // no terminator inside, or too long
    // A page is a leaf in full or not at all: either the left link and the child of each entry are
    // -1, or none of them is.
    if ((page.left == -1) != (e.child == -1)) return false;
    if (e.child != -1 && !ValidPageOffset(e.child)) return false;
    if (e.record < 0) return false;
    e.key.assign(text, n);
    if (!page.entries.empty()) {
      const Entry& prev = page.entries.back();
      // Equality is refused as well, because a key and sequence pair may occur once only in a
      // page.
      if (Compare(prev.key, prev.sequence, e.key, e.sequence) >= 0) return false;
    }
    p += e.Size();
    page.entries.push_back(std::move(e));
  }
  return true;
}

// Writes the layout that Decode reads. The caller keeps Used() within kEntryArea, as nothing here
// stops at the end of the page. Clearing first leaves zeros behind the last entry instead of old
// bytes.
void CDBIndex::Encode(const Page& page, std::uint8_t* b) const {
  std::memset(b, 0, kPageSize);
  le::PutI32(b, page.self);
  le::PutI32(b + 4, page.Used());
  le::PutI32(b + 8, page.left);
  std::uint8_t* p = b + 12;
  for (const Entry& e : page.entries) {
    le::PutI32(p, e.child);
    le::PutI32(p + 4, e.record);
    le::PutI32(p + 8, e.sequence);
    std::memcpy(p + 12, e.key.data(), e.key.size());
    p[12 + e.key.size()] = 0;
    p += e.Size();
  }
}

// Loads the root and the tree's counters. kDamaged means that the content cannot be used, kIoError
// that it could not be read.
int CDBIndex::ReadHeader() {
  std::vector<std::uint8_t> h(kHeaderSize);
  if (FileSetPosition(file_, kFromStart, 0) != 0 || FileRead(file_, h.data(), kHeaderSize) != 0)
    return kIoError;
  std::int64_t size = 0;
  if (FileGetSize(file_, size) != 0) return kIoError;
  // Rounds down to whole pages, so a file with two and a half pages behind the header counts as
  // two. This must come before the link tests below, which measure against fileEnd_.
  fileEnd_ = kHeaderSize + (size - kHeaderSize) / kPageSize * kPageSize;
  freeHead_ = le::GetI32(&h[2048]);
  counter_ = le::GetI32(&h[2052]);
  std::uint8_t clean = h[2056];
  height_ = le::GetI32(&h[2060]);
  // The byte is 1 only after a complete close. An index whose program stopped while it was open
  // still has 0 here and is refused, since its changed pages may never have been written.
  if (clean != 1) return kDamaged;
  if (height_ < 1 || height_ > kMaxLevels || counter_ < 0) return kDamaged;
  if (freeHead_ != -1 && !ValidPageOffset(freeHead_)) return kDamaged;
  if (!Decode(h.data(), 0, root_)) return kDamaged;
  // The root is a leaf exactly when the tree has one level. Peek relies on this height to know at
  // which depth leaves must appear.
  if (root_.Leaf() != (height_ == 1)) return kDamaged;
  return kOk;
}

// Writes the root together with the counters, as the root has no page or cache slot of its own.
// While the index is open the file carries clean as 0; CloseIndex alone passes true.
int CDBIndex::WriteHeader(bool clean) {
  std::vector<std::uint8_t> h(kHeaderSize, 0);
  Encode(root_, h.data());
  le::PutI32(&h[2048], freeHead_);
  le::PutI32(&h[2052], counter_);
  h[2056] = clean ? 1 : 0;
  le::PutI32(&h[2060], height_);
  if (FileSetPosition(file_, kFromStart, 0) != 0 || FileWrite(file_, h.data(), kHeaderSize) != 0)
    return kIoError;
  return kOk;
}

// Starts an empty permanent index at path and returns the platform's error code if the file cannot
// be made. The state is reset before the header is written, because the header is built from it.
int CDBIndex::CreateIndex(const std::string& path, bool duplicates) {
  if (IsOpen()) CloseIndex(temporary_);
  ResetState();
  duplicates_ = duplicates;
  temporary_ = false;
  path_ = path;
  // Whatever has the index's name (a stale index, a link, a planted file) is
  // removed, never opened: the new file is created exclusively.
  const FileSpec spec = FileSpec::FromPath(path);
  FileDelete(spec);
  if (int code = FileCreateNew(spec, kAccessReadWrite, file_)) {
    file_ = kNoFile;
    return code;
  }
  if (WriteHeader(false) != kOk) {
    CloseIndex(true);
    return kIoError;
  }
  return kOk;
}

// The platform removes this file when its handle closes, so CloseIndex neither writes its pages
// nor deletes it by name.
int CDBIndex::CreateTemporaryIndex(const std::string& folder, bool duplicates) {
  if (IsOpen()) CloseIndex(temporary_);
  ResetState();
  duplicates_ = duplicates;
  temporary_ = true;
  int handle = -1;
  if (int code = Files().CreateTemporary(folder, "ZovIdx", /*removeWhenClosed=*/true, handle, path_))
    return code;
  file_ = handle;
  if (WriteHeader(false) != kOk) {
    CloseIndex(true);
    return kIoError;
  }
  return kOk;
}

// True only for an index that was closed completely and whose header holds together. False tells
// the caller to build a new one. Other pages are not looked at here; CachedSlot checks each when
// it is first read.
bool CDBIndex::OpenIndex(const std::string& path, bool duplicates) {
  if (IsOpen()) CloseIndex(temporary_);
  ResetState();
  duplicates_ = duplicates;
  temporary_ = false;
  path_ = path;
  FileSpec spec = FileSpec::FromPath(path);
  if (!FileExists(spec, false)) return false;
  if (FileOpenExisting(spec, kAccessReadWrite, file_) != 0) {
    file_ = kNoFile;
    return false;
  }
  // The clean mark is taken back on disk before any change is made, so an interrupted session is
  // noticed at the next open. If either step fails the file is deleted, not kept for another try.
  if (ReadHeader() != kOk || WriteHeader(false) != kOk) {
    FileClose(file_);
    file_ = kNoFile;
    FileDelete(spec);
    ResetState();
    return false;
  }
  return true;
}

// Closes the file in any case and reports the first failure. With remove set nothing is written,
// as the file is about to go.
int CDBIndex::CloseIndex(bool remove) {
  if (!IsOpen()) return kNotOpen;
  int code = kOk;
  if (!remove && !temporary_) {
    // The order matters: the clean mark may go out only after the changed pages have been written.
    // If the flush fails, the header keeps its 0 and the next OpenIndex refuses the file.
    if (FlushCache() != kOk || WriteHeader(true) != kOk) code = kIoError;
  }
  if (FileClose(file_) != 0 && code == kOk) code = kIoError;
  file_ = kNoFile;
  if (remove && !temporary_) FileDelete(FileSpec::FromPath(path_));
  cursor_.clear();
  atEntry_ = false;
  return code;
}

// Returns the slot of a page, reading it at most once while it stays cached. The slot may hold a
// free page, so callers must look at free. Slots are held by pointer, so growing cache_ does not
// move them and a pointer to one stays good.
CDBIndex::Slot* CDBIndex::CachedSlot(std::int32_t offset, int& code) {
  code = kOk;
  if (!ValidPageOffset(offset)) {
    code = kDamaged;
    return nullptr;
  }
  const std::size_t n = PageNumber(offset);
  if (cache_.size() <= n) cache_.resize(n + 1);
  if (cache_[n]) return cache_[n].get();
  std::uint8_t bytes[kPageSize];
  if (FileSetPosition(file_, kFromStart, offset) != 0 || FileRead(file_, bytes, kPageSize) != 0) {
    code = kIoError;
    return nullptr;
  }
  ++pageReads_;
  auto slot = std::make_unique<Slot>();
  // A free page has the mark in its third number and the next free page in its first, where a live
  // page has its own offset. It is recognised before Decode, which would refuse it.
  if (le::GetI32(bytes + 8) == kFreeMark) {
    slot->free = true;
    slot->freeNext = le::GetI32(bytes);
  } else if (!Decode(bytes, offset, slot->page)) {
    code = kDamaged;
    return nullptr;
  }
  // Stored only after the read and the checks succeed, so a failed page leaves its slot empty and
  // is read again at the next request.
  cache_[n] = std::move(slot);
  return cache_[n].get();
}

// Writes changed pages in rising file order and clears each dirty flag after its write, so a call
// repeated after an error goes on with the pages still unwritten. The root is not among them;
// WriteHeader must follow.
int CDBIndex::FlushCache() {
  std::uint8_t bytes[kPageSize];
  for (std::size_t n = 0; n < cache_.size(); ++n) {
    Slot* slot = cache_[n].get();
    if (!slot || !slot->dirty) continue;
    if (slot->free) {
      std::memset(bytes, 0, kPageSize);
      le::PutI32(bytes, slot->freeNext);
      le::PutI32(bytes + 8, kFreeMark);
    } else {
      Encode(slot->page, bytes);
    }
    const std::int64_t offset = kHeaderSize + static_cast<std::int64_t>(n) * kPageSize;
    if (FileSetPosition(file_, kFromStart, offset) != 0 || FileWrite(file_, bytes, kPageSize) != 0) return kIoError;
    ++pageWrites_;
    slot->dirty = false;
  }
  return kOk;
}

// Gives a page in place, without copying, after checking that it belongs at this depth. Since each
// step down raises depth and leaves are accepted only at height_ - 1, damaged links that form a
// loop end in kDamaged and not in an endless descent.
const CDBIndex::Page* CDBIndex::Peek(std::int32_t offset, int depth, int& code) {
  ++pageVisits_;
  code = kOk;
  if (!IsOpen()) {
    code = kNotOpen;
    return nullptr;
  }
  const Page* page = &root_;
  if (offset == 0) {
    if (depth != 0) code = kDamaged;
  } else if (depth <= 0 || depth >= height_) {
    code = kDamaged;
  } else {
    Slot* slot = CachedSlot(offset, code);
    if (slot && slot->free) code = kDamaged;
    if (slot) page = &slot->page;
  }
  if (code == kOk && page->Leaf() != (depth == height_ - 1)) code = kDamaged;
  return code == kOk ? page : nullptr;
}

// A copy for callers that change the page or keep it across other Store calls. The change counts
// only once it is handed to Store.
int CDBIndex::Load(std::int32_t offset, int depth, Page& page) {
  int code = kOk;
  const Page* cached = Peek(offset, depth, code);
  if (!cached) return code;
  page = *cached;
  return kOk;
}

// Replaces the page in memory without reading the old one from disk, which is what a newly
// allocated page needs. The root goes to root_ and gets no dirty flag, because the header is
// written at close anyway.
int CDBIndex::Store(const Page& page) {
  if (page.self == 0) {
    root_ = page;
    return kOk;
  }
  if (!ValidPageOffset(page.self)) return kDamaged;
  const std::size_t n = PageNumber(page.self);
  if (cache_.size() <= n) cache_.resize(n + 1);
  if (!cache_[n]) cache_[n] = std::make_unique<Slot>();
  Slot& slot = *cache_[n];
  slot.page = page;
  slot.free = false;
  slot.dirty = true;
  return kOk;
}

// Takes the head of the free list first and extends the file only when the list is empty. The new
// page has no content until the caller stores one under this offset; that Store also marks the
// slot dirty.
int CDBIndex::Allocate(std::int32_t& offset) {
  if (freeHead_ != -1) {
    int code = kOk;
    Slot* slot = CachedSlot(freeHead_, code);
    if (!slot) return code;
    const std::int32_t next = slot->freeNext;
    // A head that is not free, or that links outside the file or to itself, would hand out a page
    // still in use, so the list is refused.
    if (!slot->free || (next != -1 && !ValidPageOffset(next)) || next == freeHead_) return kDamaged;
    offset = freeHead_;
    slot->free = false;
    freeHead_ = next;
    return kOk;
  }
  // Links are 32-bit numbers, so the file may not grow past what they can address.
  if (fileEnd_ + kPageSize > INT32_MAX) return kTooDeep;
  offset = static_cast<std::int32_t>(fileEnd_);
  fileEnd_ += kPageSize;
  return kOk;
}

// Puts the page at the front of the free list, so the page freed last is the first one Allocate
// returns. No link to it may remain in the tree, as Peek reports a free page as damage.
int CDBIndex::Free(std::int32_t offset) {
  if (!ValidPageOffset(offset)) return kDamaged;
  const std::size_t n = PageNumber(offset);
  if (cache_.size() <= n) cache_.resize(n + 1);
  if (!cache_[n]) cache_[n] = std::make_unique<Slot>();
  Slot& slot = *cache_[n];
  slot.page = Page{};
  slot.free = true;
  slot.freeNext = freeHead_;
  slot.dirty = true;
  freeHead_ = offset;
  return kOk;
}

// Puts entry at pos of the page at path[depth], splitting full pages on the
// way up.
int CDBIndex::InsertInto(std::vector<Level>& path, int depth, int pos, Entry entry) {
  // Each round puts one entry into one page. If it does not fit, the page is split and the middle
  // entry becomes the entry for the next round, one level higher, until a page has room or the
  // root is split.
  for (;;) {
    int code = kOk;
    const Page* cached = Peek(path[static_cast<std::size_t>(depth)].page, depth, code);
    if (!cached) return code;
    const int used = cached->Used();
    if (used + entry.Size() <= kEntryArea) {
      // Fits: the entries behind it move up in the cached page itself.
      Page* page = const_cast<Page*>(cached);
      page->entries.insert(page->entries.begin() + pos, std::move(entry));
      // The root has no cache slot, so there is no flag to set for it.
      if (page->self != 0) cache_[PageNumber(page->self)]->dirty = true;
      return kOk;
    }
    // A copy, because the page is cut up while Allocate and Store work on the cache.
    Page page = *cached;
    // The middle entry: the first whose end reaches half the used bytes plus 4.
    const int n = static_cast<int>(page.entries.size());
    // Splits by bytes, not by number of entries, as keys differ in length. Four entries of 20
    // bytes give used 80 and a limit of 44; the ends are 20, 40, 60, so mid is 2.
    int mid = 0;
    for (int end = 0; mid < n; ++mid) {
      end += page.entries[static_cast<std::size_t>(mid)].Size();
      if (end >= used / 2 + 4) break;
    }
    mid = std::min(mid, n - 1);
    Page right;
    if (int code = Allocate(right.self)) return code;
    Entry moving;
    // The new entry falls exactly between the halves and moves up itself. With entries a b c d and
    // mid 2, pos 2 leaves a b on the left and c d on the right. Otherwise c moves up; for pos 3
    // the new entry goes to index 3 - 2 - 1 = 0 of the right page, before d.
    if (pos == mid) {
      moving = std::move(entry);
      right.entries.assign(page.entries.begin() + mid, page.entries.end());
      page.entries.resize(static_cast<std::size_t>(mid));
    } else {
      moving = page.entries[static_cast<std::size_t>(mid)];
      right.entries.assign(page.entries.begin() + mid + 1, page.entries.end());
      page.entries.resize(static_cast<std::size_t>(mid));
      if (pos < mid) page.entries.insert(page.entries.begin() + pos, std::move(entry));
      else right.entries.insert(right.entries.begin() + (pos - mid - 1), std::move(entry));
    }
    // The subtree behind the moving entry holds keys between it and the right page's first entry,
    // so it becomes that page's left link. The moving entry then points to the right page.
    right.left = moving.child;
    moving.child = right.self;
    if (int code = Store(right)) return code;
    if (depth == 0) {
      // The root keeps only the moving entry above a copy of its left part.
      if (height_ >= kMaxLevels) return kTooDeep;
      // The root must stay at offset 0, so its left part moves to a page of its own. The tree
      // grows at the top, which keeps the leaves at one common depth.
      Page copy;
      if (int code = Allocate(copy.self)) return code;
      copy.left = page.left;
      copy.entries = std::move(page.entries);
      if (int code = Store(copy)) return code;
      root_.left = copy.self;
      root_.entries.clear();
      root_.entries.push_back(std::move(moving));
      ++height_;
      return kOk;
    }
    if (int code = Store(page)) return code;
    entry = std::move(moving);
    --depth;
    // The position noted on the way down is the child slot that was followed. Slot p lies just
    // before entry p, so inserting at p puts the moving entry between the two halves.
    pos = path[static_cast<std::size_t>(depth)].pos;
  }
}

// Adds an entry and leaves the cursor off any entry, so Next and Previous return 0 until a new
// search. Keys are cut to kMaxKey and at a zero byte, because pages store them ended by zero and
// Decode would read back a shorter key.
int CDBIndex::Insert(std::string_view key, std::int32_t record) {
  ++stamp_;
  if (!IsOpen()) return kNotOpen;
  if (key.size() > kMaxKey) key = key.substr(0, kMaxKey);
  if (key.find('\0') != std::string_view::npos) key = key.substr(0, key.find('\0'));
  atEntry_ = false;
  // Refused before anything changes: one insertion can split the root once, and that split needs a
  // level to spare.
  if (height_ >= kMaxLevels) return kTooDeep;
  Entry entry;
  entry.record = record;
  entry.sequence = counter_;
  entry.key.assign(key);
  std::vector<Level> path;
  std::int32_t offset = 0;
  for (int depth = 0;; ++depth) {
    int code = kOk;
    const Page* page = Peek(offset, depth, code);
    if (!page) return code;
    // The first entry not before the new one: a binary search, as the new
    // entry's sequence number is above every other.
    const auto at = std::lower_bound(page->entries.begin(), page->entries.end(), entry, [&](const Entry& e, const Entry& k) {
      return Compare(e.key, e.sequence, k.key, k.sequence) < 0;
    });
    if (!duplicates_ && at != page->entries.end() && at->key == entry.key) return kDuplicateKey;
    const int pos = static_cast<int>(at - page->entries.begin());
    path.push_back({offset, pos});
    if (page->Leaf()) break;
    offset = page->Child(pos);
  }
  int code = InsertInto(path, static_cast<int>(path.size()) - 1, path.back().pos, std::move(entry));
  // Raised only on success. Later entries thus get higher sequence numbers, which the search above
  // depends on.
  if (code == kOk) ++counter_;
  return code;
}

void CDBIndex::SetCurrent(const Entry& e) {
  currentKey_ = e.key;
  currentRecord_ = e.record;
  currentSequence_ = e.sequence;
  atEntry_ = true;
}

int CDBIndex::LoadCurrent() {
  int code = kOk;
  const Level& at = cursor_.back();
  const Page* page = Peek(at.page, static_cast<int>(cursor_.size()) - 1, code);
  if (!page) return code;
  if (at.pos < 0 || at.pos >= static_cast<int>(page->entries.size())) return kDamaged;
  const Entry& e = page->entries[static_cast<std::size_t>(at.pos)];
  currentKey_ = e.key;
  currentRecord_ = e.record;
  currentSequence_ = e.sequence;
  atEntry_ = true;
  return 1;
}

// Extends the cursor from its present depth, which is cursor_.size(), down to a leaf. It stops
// before that leaf's first entry without checking that there is one; SettleForward does this.
int CDBIndex::DescendLeftmost(std::int32_t offset) {
  for (;;) {
    if (cursor_.size() >= static_cast<std::size_t>(height_)) return kDamaged;
    int code = kOk;
    const Page* page = Peek(offset, static_cast<int>(cursor_.size()), code);
    if (!page) return code;
    cursor_.push_back({offset, 0});
    if (page->Leaf()) return kOk;
    offset = page->left;
  }
}

// Inner levels get position n, the last child slot, but the leaf gets n - 1, its last entry. An
// empty root leaf therefore gets -1, which SettleBackward takes as nothing left.
int CDBIndex::DescendRightmost(std::int32_t offset) {
  for (;;) {
    if (cursor_.size() >= static_cast<std::size_t>(height_)) return kDamaged;
    int code = kOk;
    const Page* page = Peek(offset, static_cast<int>(cursor_.size()), code);
    if (!page) return code;
    const int n = static_cast<int>(page->entries.size());
    if (page->Leaf()) {
      cursor_.push_back({offset, n - 1});
      return kOk;
    }
    cursor_.push_back({offset, n});
    offset = page->Child(n);
  }
}

// Climbs while the cursor stands behind the last entry of its page. Returns 1 with the current
// entry set, 0 at the end of the tree, or an error code.
int CDBIndex::SettleForward() {
  for (;;) {
    int code = kOk;
    Level& at = cursor_.back();
    const Page* page = Peek(at.page, static_cast<int>(cursor_.size()) - 1, code);
    if (!page) return code;
    if (at.pos < static_cast<int>(page->entries.size())) {
      SetCurrent(page->entries[static_cast<std::size_t>(at.pos)]);
      return 1;
    }
    cursor_.pop_back();
    if (cursor_.empty()) {
      atEntry_ = false;
      return 0;
    }
    // The parent's child slot p sits just before its entry p.
  }
}

int CDBIndex::SettleBackward() {
  for (;;) {
    // Position -1 means that this page has no entry further back, so the search goes on in the
    // parent.
    if (cursor_.back().pos >= 0) return LoadCurrent();
    cursor_.pop_back();
    if (cursor_.empty()) {
      atEntry_ = false;
      return 0;
    }
    // Child slot p of the parent comes right after its entry p - 1.
    cursor_.back().pos -= 1;
  }
}

int CDBIndex::First() {
  ++stamp_;
  cursor_.clear();
  atEntry_ = false;
  if (int code = DescendLeftmost(0)) return code;
  return SettleForward();
}

int CDBIndex::Last() {
  ++stamp_;
  cursor_.clear();
  atEntry_ = false;
  if (int code = DescendRightmost(0)) return code;
  return SettleBackward();
}

// Returns 1 on an entry and 0 at the end. After an end or a removal it keeps returning 0 and does
// not start over.
int CDBIndex::Next() {
  ++stamp_;
  if (!atEntry_ || cursor_.empty()) return 0;
  int code = kOk;
  Level& at = cursor_.back();
  const Page* page = Peek(at.page, static_cast<int>(cursor_.size()) - 1, code);
  if (!page) return code;
  if (!page->Leaf()) {
    std::int32_t child = page->entries[static_cast<std::size_t>(at.pos)].child;
    // Set before the descent, so that when the subtree is used up SettleForward climbs back to the
    // entry behind the one just left. From entry 2 the way leads through its child, in slot 3, and
    // then to entry 3.
    at.pos += 1;
    if (int code2 = DescendLeftmost(child)) return code2;
  } else {
    at.pos += 1;
    if (at.pos < static_cast<int>(page->entries.size())) {
      SetCurrent(page->entries[static_cast<std::size_t>(at.pos)]);
      return 1;
    }
  }
  return SettleForward();
}

int CDBIndex::Previous() {
  ++stamp_;
  if (!atEntry_ || cursor_.empty()) return 0;
  int code = kOk;
  Level& at = cursor_.back();
  const Page* page = Peek(at.page, static_cast<int>(cursor_.size()) - 1, code);
  if (!page) return code;
  if (!page->Leaf()) {
    // The subtree before entry p is child slot p, so the position stays as it is here.
    // SettleBackward subtracts 1 when it climbs back.
    std::int32_t child = page->Child(at.pos);
    if (int code2 = DescendRightmost(child)) return code2;
  } else {
    at.pos -= 1;
  }
  return SettleBackward();
}

// Finds the first entry whose key is not before the given one. Even when an inner entry has the
// same key, the descent goes on to its left, where equal keys with an earlier place may be. If
// that subtree has none, SettleForward climbs back to the inner entry.
int CDBIndex::LocateAtOrAfter(std::string_view key) {
  ++stamp_;
  if (!IsOpen()) return kNotOpen;
  cursor_.clear();
  atEntry_ = false;
  std::int32_t offset = 0;
  for (int depth = 0;; ++depth) {
    int code = kOk;
    const Page* page = Peek(offset, depth, code);
    if (!page) return code;
    const auto at = std::lower_bound(page->entries.begin(), page->entries.end(), key,
                                     [&](const Entry& e, std::string_view k) { return CompareKeys(e.key, k) < 0; });
    const int pos = static_cast<int>(at - page->entries.begin());
    cursor_.push_back({offset, pos});
    if (page->Leaf()) break;
    offset = page->Child(pos);
  }
  return SettleForward();
}

// Key and record together pick one entry among equal keys. On success the cursor stays on it,
// which SetOffset and Remove need; otherwise it is on no entry.
int CDBIndex::Locate(std::string_view key, std::int32_t record) {
  int r = LocateAtOrAfter(key);
  // Steps through the entries with this key; bounded by their number.
  while (r == 1 && currentKey_ == key) {
    if (currentRecord_ == record) return kOk;
    r = Next();
  }
  atEntry_ = false;
  return r < 0 ? r : kNotFound;
}

int CDBIndex::SetOffset(std::string_view key, std::int32_t oldRecord, std::int32_t newRecord) {
  ++stamp_;
  if (int code = Locate(key, oldRecord)) return code;
  Page page;
  const Level& at = cursor_.back();
  if (int code = Load(at.page, static_cast<int>(cursor_.size()) - 1, page)) return code;
  // The record number plays no part in the order, so the entry can be changed where it stands.
  page.entries[static_cast<std::size_t>(at.pos)].record = newRecord;
  currentRecord_ = newRecord;
  return Store(page);
}

// Looks for one exact key and sequence pair from the root down and stops at the first match. While
// RemoveAtCursor has the same entry in an inner page and in a leaf, this yields the inner one.
int CDBIndex::FindExact(const std::string& key, std::int32_t sequence, std::vector<Level>& path) {
  path.clear();
  std::int32_t offset = 0;
  for (int depth = 0;; ++depth) {
    int code = kOk;
    const Page* page = Peek(offset, depth, code);
    if (!page) return code;
    int pos = 0;
    const int n = static_cast<int>(page->entries.size());
    int c = 1;
    while (pos < n) {
      const Entry& e = page->entries[static_cast<std::size_t>(pos)];
      c = Compare(e.key, e.sequence, key, sequence);
      if (c >= 0) break;
      ++pos;
    }
    path.push_back({offset, pos});
    if (pos < n && c == 0) return kOk;
    if (page->Leaf()) return kNotFound;
    offset = page->Child(pos);
  }
}

int CDBIndex::Remove(std::string_view key, std::int32_t record) {
  ++stamp_;
  if (int code = Locate(key, record)) return code;
  int code = RemoveAtCursor();
  cursor_.clear();
  atEntry_ = false;
  return code;
}

// Needs cursor_ on an entry, as Locate leaves it. The upper levels of that path hold the child
// slots followed, which Rebalance uses to find neighbours.
int CDBIndex::RemoveAtCursor() {
  std::vector<Level> path = cursor_;
  const int depth = static_cast<int>(path.size()) - 1;
  Page page;
  if (int code = Load(path.back().page, depth, page)) return code;
  const int pos = path.back().pos;
  if (page.Leaf()) {
    page.entries.erase(page.entries.begin() + pos);
    if (int code = Store(page)) return code;
    return Rebalance(path, depth);
  }
  // An inner entry gives way to its successor, the first entry of the
  // leftmost leaf of its right subtree.
  Entry removed = page.entries[static_cast<std::size_t>(pos)];
  std::vector<Level> down(path.begin(), path.end());
  down.back().pos = pos + 1;
  cursor_ = down;
  if (int code = DescendLeftmost(removed.child)) return code;
  Page leaf;
  if (int code = Load(cursor_.back().page, static_cast<int>(cursor_.size()) - 1, leaf)) return code;
  if (leaf.entries.empty()) return kDamaged;
  Entry successor = leaf.entries.front();
  // The successor takes over the right subtree of the entry it replaces. For the moment it exists
  // twice, here and in its leaf.
  successor.child = removed.child;
  // Replaced as a removal and an insertion, so that a longer key that no
  // longer fits splits the page instead of overflowing it.
  page.entries.erase(page.entries.begin() + pos);
  if (int code = Store(page)) return code;
  std::vector<Level> up(path.begin(), path.end());
  if (int code = InsertInto(up, depth, pos, successor)) return code;
  // Find the successor's own leaf copy again (splits may have moved things).
  std::vector<Level> found;
  if (int code = FindExact(successor.key, successor.sequence, found)) return code == kNotFound ? kDamaged : code;
  Page holder;
  if (int code = Load(found.back().page, static_cast<int>(found.size()) - 1, holder)) return code;
  if (holder.Leaf()) return kDamaged;
  std::int32_t child = holder.entries[static_cast<std::size_t>(found.back().pos)].child;
  // Entry p is left through its child, in slot p + 1. The path must say so, or Rebalance would
  // join or shift the wrong pages later.
  found.back().pos += 1;
  cursor_ = found;
  if (int code = DescendLeftmost(child)) return code;
  std::vector<Level> leafPath = cursor_;
  Page copyLeaf;
  const int leafDepth = static_cast<int>(leafPath.size()) - 1;
  if (int code = Load(leafPath.back().page, leafDepth, copyLeaf)) return code;
  // Makes sure that the leaf entry about to be erased is the copy of the one moved up and not a
  // different entry.
  if (copyLeaf.entries.empty() || copyLeaf.entries.front().sequence != successor.sequence) return kDamaged;
  copyLeaf.entries.erase(copyLeaf.entries.begin());
  if (int code = Store(copyLeaf)) return code;
  return Rebalance(leafPath, leafDepth);
}

// Repairs pages that fell below kHalfArea, starting at depth and going up as long as joins take
// entries from the parents. path must hold the child slot followed at each level above.
int CDBIndex::Rebalance(std::vector<Level>& path, int depth) {
  while (depth > 0) {
    Page page;
    if (int code = Load(path[static_cast<std::size_t>(depth)].page, depth, page)) return code;
    if (page.Used() >= kHalfArea) break;
    Page parent;
    if (int code = Load(path[static_cast<std::size_t>(depth - 1)].page, depth - 1, parent)) return code;
    const int slot = path[static_cast<std::size_t>(depth - 1)].pos;
    const int n = static_cast<int>(parent.entries.size());
    if (n == 0) return kDamaged;
    // The right neighbour is preferred; the last child has none and uses the left one. With three
    // entries in the parent, slot 1 pairs with slot 2 across entry 1, and slot 3 pairs with slot 2
    // across entry 2.
    const bool neighbourRight = slot < n;
    const int sIndex = neighbourRight ? slot : slot - 1;
    Entry separator = parent.entries[static_cast<std::size_t>(sIndex)];
    Page left, right;
    if (int code = Load(parent.Child(sIndex), depth, left)) return code;
    if (int code = Load(separator.child, depth, right)) return code;
    if (left.Used() + right.Used() + separator.Size() < kEntryArea) {
      // Join into the left page; the separator comes down between them.
      Entry s = separator;
      // The separator now stands before what was the right page's leftmost subtree, so it takes
      // that link. Without this the subtree would be lost when the right page is freed.
      s.child = right.left;
      left.entries.push_back(std::move(s));
      left.entries.insert(left.entries.end(), right.entries.begin(), right.entries.end());
      if (int code = Store(left)) return code;
      if (int code = Free(right.self)) return code;
      parent.entries.erase(parent.entries.begin() + sIndex);
      if (int code = Store(parent)) return code;
      // The parent has lost an entry and may now be too small itself.
      --depth;
      continue;
    }
    const Page& neighbour = neighbourRight ? right : left;
    // Moves one entry round through the parent, only if the neighbour is still the larger after
    // the page has gained the separator. With 100 bytes in the page and a separator of 20, the
    // neighbour must hold more than 120. This also guarantees that the separator fits. Otherwise
    // the page stays below half.
    if (neighbour.Used() > page.Used() + separator.Size()) {
      Entry up;
      if (neighbourRight) {
        Entry s = separator;
        s.child = right.left;
        left.entries.push_back(std::move(s));
        up = right.entries.front();
        right.entries.erase(right.entries.begin());
        right.left = up.child;
        up.child = right.self;
      } else {
        Entry s = separator;
        s.child = right.left;
        right.entries.insert(right.entries.begin(), std::move(s));
        up = left.entries.back();
        left.entries.pop_back();
        right.left = up.child;
        up.child = right.self;
      }
      if (int code = Store(left)) return code;
      if (int code = Store(right)) return code;
      parent.entries.erase(parent.entries.begin() + sIndex);
      if (int code = Store(parent)) return code;
      // A longer key than the separator's may not fit the parent: split it.
      return InsertInto(path, depth - 1, sIndex, std::move(up));
    }
    break;
  }
  // Joining the last two children leaves the root with a left link and no entries. That child's
  // content moves into the root and the tree loses a level. It is loaded before height_ drops,
  // since Peek checks leaves against the height.
  if (root_.entries.empty() && !root_.Leaf()) {
    Page child;
    if (int code = Load(root_.left, 1, child)) return code;
    std::int32_t old = child.self;
    root_.left = child.left;
    root_.entries = std::move(child.entries);
    --height_;
    return Free(old);
  }
  return kOk;
}

// Empties the tree and cuts the file back to its header. The sequence counter and the page
// statistics carry on, so new entries still get higher numbers than those removed.
int CDBIndex::RemoveAll() {
  if (!IsOpen()) return kNotOpen;
  std::int32_t counter = counter_;
  long long reads = pageReads_, writes = pageWrites_, visits = pageVisits_;
  ResetState();
  counter_ = counter;
  pageReads_ = reads;
  pageWrites_ = writes;
  pageVisits_ = visits;
  if (FileSetEnd(file_, kHeaderSize) != 0) return kIoError;
  return WriteHeader(false);
}

// Checks a page and its subtrees. low and high are the entries around this subtree, null where
// there is no limit, and its entries must lie strictly between them. seen has a flag for each page
// behind the header, so the root is left out.
int CDBIndex::CheckPage(std::int32_t offset, int depth, const Entry* low, const Entry* high,
                        std::vector<bool>& seen, long long& entries, std::string& problem) {
  if (offset != 0) {
    if (!ValidPageOffset(offset)) {
      problem = "link to a page outside the file";
      return kDamaged;
    }
    if (seen[PageNumber(offset)]) {
      problem = "a page is reached twice";
      return kDamaged;
    }
    seen[PageNumber(offset)] = true;
  }
  Page page;
  if (Load(offset, depth, page) != kOk) {
    problem = "bad page at " + std::to_string(offset);
    return kDamaged;
  }
  // Only the root may be empty, as in a tree without entries.
  if (offset != 0 && page.entries.empty()) {
    problem = "empty page at " + std::to_string(offset);
    return kDamaged;
  }
  for (const Entry& e : page.entries) {
    if ((low && Compare(low->key, low->sequence, e.key, e.sequence) >= 0) ||
        (high && Compare(e.key, e.sequence, high->key, high->sequence) >= 0)) {
      problem = "entry out of order at page " + std::to_string(offset);
      return kDamaged;
    }
  }
  entries += static_cast<long long>(page.entries.size());
  if (page.Leaf()) return kOk;
  const int n = static_cast<int>(page.entries.size());
  for (int slot = 0; slot <= n; ++slot) {
    // Each child gets the entries on both sides of its slot as limits. In a page with D and M
    // between A and Z, the three children must stay within A to D, D to M and M to Z.
    const Entry* lo = slot == 0 ? low : &page.entries[static_cast<std::size_t>(slot - 1)];
    const Entry* hi = slot == n ? high : &page.entries[static_cast<std::size_t>(slot)];
    if (int code = CheckPage(page.Child(slot), depth + 1, lo, hi, seen, entries, problem)) return code;
  }
  return kOk;
}

// Walks the tree and then the free list with the same flags, so a page found in both, or a list
// that loops, is noticed. entries holds the number counted, and problem describes the first fault
// found.
bool CDBIndex::CheckTree(bool strict, long long& entries, std::string& problem) {
  entries = 0;
  problem.clear();
  if (!IsOpen()) {
    problem = "not open";
    return false;
  }
  std::vector<bool> seen(static_cast<std::size_t>((fileEnd_ - kHeaderSize) / kPageSize), false);
  if (CheckPage(0, 0, nullptr, nullptr, seen, entries, problem) != kOk) return false;
  for (std::int32_t f = freeHead_; f != -1;) {
    if (!ValidPageOffset(f) || seen[PageNumber(f)]) {
      problem = "free list leaves the file or loops";
      return false;
    }
    seen[PageNumber(f)] = true;
    int code = kOk;
    const Slot* slot = CachedSlot(f, code);
    if (!slot || !slot->free) {
      problem = "free list holds a live page";
      return false;
    }
    f = slot->freeNext;
  }
  // Pages in neither place are lost space but do not disturb searches, so only the strict check
  // rejects them.
  if (strict && std::find(seen.begin(), seen.end(), false) != seen.end()) {
    problem = "a page is neither in the tree nor free";
    return false;
  }
  return true;
}

}  // namespace kartello::db
