/*
 * Hands out space in a temporary swap file and reads and writes blocks there by offset. Allocate
 * looks first in the list of freed ranges and otherwise extends the end of the file; Free puts
 * ranges back and joins neighbours. CreateSwapFile has to succeed first: until then, and again
 * after CloseAndDelete, the unusable flag makes allocation, reading and writing fail and Reset do
 * nothing.
 */
#include "labeldoc/FileManager.h"

#include <algorithm>
#include <limits>

#include "engine/Messages.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace kartello {

FileManager::~FileManager() { CloseAndDelete(); }

int FileManager::CreateSwapFile(const std::string& folder) {
  CloseAndDelete();
  // Must follow CloseAndDelete, which sets this flag to true.
  unusable_ = false;
  // The name goes with the last handle, so a crash leaves no swap file behind.
  int code = Files().CreateTemporary(folder, "Zov", /*removeWhenClosed=*/true, handle_, path_);
  // The temp folder is the second choice; only if it fails too is the user told, with the code of
  // this second attempt.
  if (code != err::kOk) code = Files().CreateTemporary(Paths().TempFolder(), "Zov", true, handle_, path_);
  if (code != err::kOk) {
    unusable_ = true;
    handle_ = kNoFile;
    ShowNumbered(MessageKind::Error, kFileManagerGroup, 7, code);
    return code;
  }
  holes_.clear();
  allocatedEnd_ = 0;
  diskFullMessageArmed_ = true;
  return err::kOk;
}

bool FileManager::FreeSpaceAbove(std::int64_t n) const {
  return static_cast<std::int64_t>(DiskFreeSpace(FileSpec::FromPath(path_))) > n;
}

// Space can be allocated before it is written, so the file size alone may lag behind. After
// Allocate(100) on an empty file the size is still 0, but the next block must start at 100.
std::int32_t FileManager::EndOfSpace() {
  std::int64_t size = 0;
  FileGetSize(handle_, size);
  allocatedEnd_ = std::max(allocatedEnd_, size);
  return static_cast<std::int32_t>(std::min<std::int64_t>(allocatedEnd_, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t FileManager::Allocate(std::int32_t n) {
  if (unusable_ || n < 0) return -1;
  auto best = holes_.end();
  for (auto it = holes_.begin(); it != holes_.end(); ++it) {
    // Best fit: for 20 bytes with holes of 40 and 25, the 25-byte hole is taken and its last 5
    // bytes remain a hole.
    if (it->length >= n && (best == holes_.end() || it->length < best->length)) best = it;
  }
  if (best != holes_.end()) {
    std::int32_t offset = best->offset;
    if (n >= best->length) {
      holes_.erase(best);
    } else {
      best->offset += n;
      best->length -= n;
    }
    return offset;
  }
  std::int32_t end = EndOfSpace();
  // Stored positions are 32-bit: a swap file cannot grow past them.
  bool fits = static_cast<std::int64_t>(end) + n <= std::numeric_limits<std::int32_t>::max();
  if (!fits || DiskFreeSpace(FileSpec::FromPath(path_)) < static_cast<std::uint64_t>(n)) {
    // One message per shortage: it is armed again once an allocation at the end succeeds, or with
    // a new swap file.
    if (diskFullMessageArmed_) {
      diskFullMessageArmed_ = false;
      ShowNumbered(MessageKind::Error, kFileManagerGroup, 6, 0);
    }
    return -1;
  }
  diskFullMessageArmed_ = true;
  allocatedEnd_ = static_cast<std::int64_t>(end) + n;
  return end;
}

void FileManager::Free(std::int32_t offset, std::int32_t n) {
  if (n < 1 || offset < 0) return;
  // Inserting before the first hole with a larger offset keeps the list sorted, which the merge
  // below depends on. Freeing 20 bytes at 10 between holes 0..10 and 30..35 leaves a single hole
  // of 35 bytes.
  auto at = std::find_if(holes_.begin(), holes_.end(), [&](const SwapHole& h) { return h.offset > offset; });
  holes_.insert(at, {offset, n});
  // Merge every pair of neighbours where one ends exactly where the next begins.
  std::vector<SwapHole> merged;
  merged.reserve(holes_.size());
  for (const SwapHole& h : holes_) {
    if (!merged.empty() && static_cast<std::int64_t>(merged.back().offset) + merged.back().length == h.offset) {
      merged.back().length += h.length;
    } else {
      merged.push_back(h);
    }
  }
  holes_ = std::move(merged);
}

int FileManager::ReadAt(std::int32_t offset, std::int32_t n, void* buffer) {
  if (unusable_ || offset < 0) return 1;
  if (int code = FileSetPosition(handle_, kFromStart, offset)) return code;
  return FileRead(handle_, buffer, n);
}

int FileManager::WriteAt(std::int32_t offset, std::int32_t n, const void* buffer) {
  if (unusable_ || offset < 0) return 1;
  if (int code = FileSetPosition(handle_, kFromStart, offset)) return code;
  // Counts attempts once positioning has worked, even if the write itself then fails.
  ++writeCount_;
  return FileWrite(handle_, buffer, n);
}

std::int32_t FileManager::WriteBlock(const MemBlock* block) {
  std::int32_t n = BlockSize(block);
  std::int32_t offset = Allocate(n);
  if (offset < 0) return -1;
  // An empty block still gets an offset, but nothing is written for it.
  if (n > 0 && WriteAt(offset, n, block->data) != err::kOk) return -1;
  return offset;
}

std::int64_t FileManager::Size() const {
  std::int64_t size = 0;
  FileGetSize(handle_, size);
  return size;
}

// The mode bits combine: 1 truncates the file, 2 forgets the holes, 3 does both.
void FileManager::Reset(int mode) {
  if (unusable_) return;
  if (mode & 1) {
    FileSetEnd(handle_, 0);
    allocatedEnd_ = 0;
  }
  if (mode & 2) holes_.clear();
}

void FileManager::CloseAndDelete() {
  // The swap file was created removed-when-closed: closing deletes it, and
  // its old name is not ours to delete any more.
  if (handle_ != kNoFile) FileClose(handle_);
  handle_ = kNoFile;
  path_.clear();
  unusable_ = true;
  holes_.clear();
  allocatedEnd_ = 0;
}

}  // namespace kartello
