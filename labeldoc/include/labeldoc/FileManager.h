#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/FileIO.h"
#include "engine/MemBlock.h"

namespace kartello {

// Result codes of the swap machinery.
inline constexpr int kSwapStoredFormMissing = 103;
inline constexpr int kSwapCannotLoad = 104;
inline constexpr int kSwapCannotWriteToDocument = 105;
inline constexpr int kSwapCannotReadArray = 106;
inline constexpr int kSwapUnusable = 111;
inline constexpr int kSwapNoFileManager = 112;

// A free hole in the swap file.
struct SwapHole {
  std::int32_t offset;
  std::int32_t length;
  bool operator==(const SwapHole&) const = default;
};

// Owns one document's swap file and reuses the space that entries free:
// best-fit allocation from a list of holes kept sorted by offset, with
// touching holes merged. The file never shrinks while it is in use.
class FileManager {
 public:
  FileManager() = default;
  ~FileManager();
  FileManager(const FileManager&) = delete;
  FileManager& operator=(const FileManager&) = delete;

  // Creates the swap file in folder, or else in the system's temporary
  // folder; when both fail, says 457 with the error number and returns it.
  int CreateSwapFile(const std::string& folder);
  bool usable() const { return !unusable_; }
  FileHandle handle() const { return handle_; }
  const std::string& path() const { return path_; }

  // Whether the swap file's file system has more than n free bytes.
  bool FreeSpaceAbove(std::int64_t n) const;
  // Offset of n bytes of swap space, or -1 (the disk-full message is shown
  // once until an allocation succeeds again).
  std::int32_t Allocate(std::int32_t n);
  void Free(std::int32_t offset, std::int32_t n);
  // 1 when the manager is unusable or the offset is -1.
  int ReadAt(std::int32_t offset, std::int32_t n, void* buffer);
  int WriteAt(std::int32_t offset, std::int32_t n, const void* buffer);
  // Writes made so far (the swap file should see only real changes).
  std::int64_t writeCount() const { return writeCount_; }
  // Allocates the block's size and writes it there; the offset or -1.
  std::int32_t WriteBlock(const MemBlock* block);
  // The swap file's length.
  std::int64_t Size() const;
  // 1 truncates the file, 2 empties the hole list, 3 both.
  void Reset(int mode);
  void CloseAndDelete();

  const std::vector<SwapHole>& holes() const { return holes_; }

 private:
  std::int32_t EndOfSpace();

  std::string path_;
  FileHandle handle_ = kNoFile;
  bool unusable_ = true;
  bool diskFullMessageArmed_ = true;
  std::vector<SwapHole> holes_;
  // Space handed out at the end but perhaps not written yet.
  std::int64_t allocatedEnd_ = 0;
  std::int64_t writeCount_ = 0;
};

}  // namespace kartello
