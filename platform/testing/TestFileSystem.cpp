/*
 * Adds simulated failures to the real file system: read-only folders, failed or short writes and a
 * chosen amount of free space. It installs itself on construction and reinstates the earlier file
 * system on destruction. Calls not picked for failure go on to PosixFileSystem.
 */
#include "platform/testing/TestFileSystem.h"

#include "platform/ErrorCodes.h"

namespace kartello::testing {

TestFileSystem::TestFileSystem() : previous_(SetFileSystem(this)) {}
TestFileSystem::~TestFileSystem() { SetFileSystem(previous_); }

// Only the folder directly holding the path is compared: with /ro listed, /ro/a matches but
// /ro/sub/a doesn't.
bool TestFileSystem::InReadOnlyFolder(const std::string& path) const {
  std::string folder = path.substr(0, path.rfind('/') == std::string::npos ? 0 : path.rfind('/'));
  for (const auto& ro : readOnlyFolders) {
    std::string f = ro;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    if (folder == f) return true;
  }
  return false;
}

int TestFileSystem::Open(const std::string& path, FileAccess access, FileDisposition disposition,
                         bool exclusive, int& handle) {
  if (InReadOnlyFolder(path) &&
      (access != FileAccess::Read || disposition != FileDisposition::OpenExisting)) {
    handle = -1;
    return err::kAccessDenied;
  }
  return PosixFileSystem::Open(path, access, disposition, exclusive, handle);
}

int TestFileSystem::Write(int handle, const void* buffer, std::size_t n, std::size_t& put) {
  // Failed calls count too, and the first write is number 1. Setting failWritesFrom to 3 fails the
  // third and all later writes; failWriteNumber 3 fails just the third.
  ++writeCount;
  if ((failWritesFrom > 0 && writeCount >= failWritesFrom) || writeCount == failWriteNumber) {
    put = 0;
    return err::kDiskFull;
  }
  if (shortWriteNumber > 0 && writeCount == shortWriteNumber) {
    // Half the data is written and the code can still be kOk, so a caller notices only by
    // comparing put with n.
    return PosixFileSystem::Write(handle, buffer, n / 2, put);
  }
  return PosixFileSystem::Write(handle, buffer, n, put);
}

int TestFileSystem::FreeSpace(const std::string& path, std::uint64_t& bytes) {
  if (freeSpace) {
    bytes = *freeSpace;
    return err::kOk;
  }
  return PosixFileSystem::FreeSpace(path, bytes);
}

int TestFileSystem::CreateTemporary(const std::string& folder, const std::string& prefix,
                                    bool removeWhenClosed, int& handle, std::string& path) {
  // The check strips the last path component, so a dummy name is added to test the folder itself.
  if (InReadOnlyFolder(folder + "/x")) {
    handle = -1;
    return err::kAccessDenied;
  }
  return PosixFileSystem::CreateTemporary(folder, prefix, removeWhenClosed, handle, path);
}

}  // namespace kartello::testing
