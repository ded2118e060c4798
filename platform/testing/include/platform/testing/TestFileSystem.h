#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "platform/FileSystem.h"

namespace kartello::testing {

// The POSIX file system with injected conditions that cannot be produced for
// real on a test machine (tests run as root, so chmod does not deny anything).
// Installs itself for its lifetime.
class TestFileSystem : public PosixFileSystem {
 public:
  TestFileSystem();
  ~TestFileSystem() override;

  // Free space every query reports, instead of the real figure.
  std::optional<std::uint64_t> freeSpace;
  // Folders in which nothing may be created or opened for writing (access denied).
  std::set<std::string> readOnlyFolders;
  // The n-th write from now (1-based) stores only half its bytes; 0 = never.
  int shortWriteNumber = 0;
  // Every write from the n-th on (1-based) fails with kDiskFull; 0 = never.
  int failWritesFrom = 0;
  // Only the n-th write from now (1-based) fails with kDiskFull; 0 = never.
  int failWriteNumber = 0;
  int writeCount = 0;

  int Open(const std::string& path, FileAccess access, FileDisposition disposition, bool exclusive,
           int& handle) override;
  int Write(int handle, const void* buffer, std::size_t n, std::size_t& put) override;
  int FreeSpace(const std::string& path, std::uint64_t& bytes) override;
  int CreateTemporary(const std::string& folder, const std::string& prefix, bool removeWhenClosed,
                      int& handle, std::string& path) override;

 private:
  bool InReadOnlyFolder(const std::string& path) const;
  FileSystem* previous_;
};

}  // namespace kartello::testing
