/*
 * Implements file operations directly on POSIX descriptors and reports failures as the program's
 * own error codes. A handle is the descriptor itself, with -1 meaning none; Open and
 * CreateTemporary hand it out, and the caller must give it to Close. Results travel through
 * reference parameters while the return value carries only the code, taken from errno right after
 * the failing call. Exclusive use is an flock lock that belongs to the open descriptor, so closing
 * the handle also releases it.
 */
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/ErrorCodes.h"
#include "platform/FileSystem.h"

namespace kartello {

// Several errno values share one code, so the mapping can't be reversed: EMFILE and ENFILE both
// give kTooManyOpenFiles.
int err::FromErrno(int e) {
  switch (e) {
    case 0: return kOk;
    case ENOENT: return kFileNotFound;
    case ENOTDIR: return kPathNotFound;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return kAccessDenied;
    case EBADF: return kInvalidHandle;
    case ENOMEM: return kNotEnoughMemory;
    case EBUSY:
    case ETXTBSY:
    // On Linux EAGAIN has the same value as EWOULDBLOCK, so adding it here would be a duplicate
    // case label.
    case EWOULDBLOCK: return kSharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kDiskFull;
    case EEXIST: return kFileExists;
    case EINVAL: return kInvalidParameter;
    case ENAMETOOLONG: return kNameTooLong;
    default: return kGeneralFailure;
  }
}

namespace {
int LastError() { return err::FromErrno(errno); }

// flock conflicts between two opens of one file even within one process,
// which is what "opened without sharing" needs.
int LockExclusive(int fd) {
  // LOCK_NB makes a conflict fail at once instead of waiting for the other holder. The lock is
  // advisory: it stops other flock callers, not plain reads and writes.
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return err::kOk;
  return errno == EWOULDBLOCK ? err::kSharingViolation : LastError();
}
}  // namespace

int PosixFileSystem::Open(const std::string& path, FileAccess access,
                          FileDisposition disposition, bool exclusive, int& handle) {
  handle = -1;
  int flags = O_CLOEXEC;
  switch (access) {
    case FileAccess::Read: flags |= O_RDONLY; break;
    case FileAccess::Write: flags |= O_WRONLY; break;
    case FileAccess::ReadWrite: flags |= O_RDWR; break;
  }
  switch (disposition) {
    case FileDisposition::OpenExisting: break;
    case FileDisposition::CreateAlways: flags |= O_CREAT; break;  // truncated after locking
    case FileDisposition::OpenAlways: flags |= O_CREAT; break;
    case FileDisposition::CreateNew: flags |= O_CREAT | O_EXCL; break;
  }
  if (disposition != FileDisposition::OpenExisting && access == FileAccess::Read) {
    // Read with CreateAlways, for example, ends up as O_RDWR | O_CREAT. The ftruncate below
    // depends on this too, because it fails on a read-only descriptor.
    flags = (flags & ~O_ACCMODE) | O_RDWR;  // creating needs write access
  }
  int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) return LastError();
  struct stat st{};
  // The system lets a directory be opened for reading, so it has to be turned away here.
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return err::kAccessDenied;
  }
  if (exclusive) {
    int code = LockExclusive(fd);
    if (code != err::kOk) {
      ::close(fd);
      return code;
    }
  }
  // Truncate only once we hold the file, so a refused open changes nothing.
  if (disposition == FileDisposition::CreateAlways && ftruncate(fd, 0) != 0) {
    // Read errno before close, which may overwrite it.
    int code = LastError();
    ::close(fd);
    return code;
  }
  handle = fd;
  return err::kOk;
}

int PosixFileSystem::Close(int handle) {
  if (handle < 0) return err::kInvalidHandle;
  return ::close(handle) == 0 ? err::kOk : LastError();
}

int PosixFileSystem::Read(int handle, void* buffer, std::size_t n, std::size_t& got) {
  got = 0;
  if (handle < 0) return err::kInvalidHandle;
  auto* out = static_cast<char*>(buffer);
  // One read may deliver less than asked, so this repeats until n bytes or end of file. kOk with
  // got < n therefore means the file ended; after an error, got still counts the bytes already
  // read.
  while (got < n) {
    ssize_t r = ::read(handle, out + got, n - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return err::kOk;
}

int PosixFileSystem::Write(int handle, const void* buffer, std::size_t n, std::size_t& put) {
  put = 0;
  if (handle < 0) return err::kInvalidHandle;
  const auto* in = static_cast<const char*>(buffer);
  // Partial writes continue from where they stopped. If the disk fills after 4096 of 10000 bytes,
  // the error comes back with put at 4096.
  while (put < n) {
    ssize_t w = ::write(handle, in + put, n - put);
    if (w < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    if (w == 0) break;
    put += static_cast<std::size_t>(w);
  }
  return err::kOk;
}

// An offset of 0 from the current position reports where the handle stands without moving it. On
// failure position is left as it was.
int PosixFileSystem::Seek(int handle, std::int64_t offset, SeekFrom from, std::int64_t& position) {
  if (handle < 0) return err::kInvalidHandle;
  int whence = from == SeekFrom::Start ? SEEK_SET : from == SeekFrom::End ? SEEK_END : SEEK_CUR;
  off_t r = ::lseek(handle, static_cast<off_t>(offset), whence);
  if (r < 0) return LastError();
  position = r;
  return err::kOk;
}

int PosixFileSystem::Size(int handle, std::int64_t& size) {
  if (handle < 0) return err::kInvalidHandle;
  struct stat st{};
  if (fstat(handle, &st) != 0) return LastError();
  size = st.st_size;
  return err::kOk;
}

int PosixFileSystem::Truncate(int handle, std::int64_t length) {
  if (handle < 0) return err::kInvalidHandle;
  // A longer length extends the file with zero bytes. The handle's read and write position doesn't
  // move.
  return ftruncate(handle, static_cast<off_t>(length)) == 0 ? err::kOk : LastError();
}

int PosixFileSystem::Remove(const std::string& path) {
  return ::unlink(path.c_str()) == 0 ? err::kOk : LastError();
}

int PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  // An existing target file is replaced in one atomic step.
  return ::rename(from.c_str(), to.c_str()) == 0 ? err::kOk : LastError();
}

bool PosixFileSystem::Exists(const std::string& path, bool* isDirectory) {
  struct stat st{};
  // stat follows symbolic links, so a dangling link counts as absent. When the result is false,
  // isDirectory isn't written.
  if (::stat(path.c_str(), &st) != 0) return false;
  if (isDirectory) *isDirectory = S_ISDIR(st.st_mode);
  return true;
}

int PosixFileSystem::FreeSpace(const std::string& path, std::uint64_t& bytes) {
  bytes = 0;
  struct statvfs vfs{};
  if (::statvfs(path.c_str(), &vfs) != 0) return LastError();
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096
  // give 4096000 bytes. The cast comes first so that the product is formed in 64 bits.
  bytes = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  return err::kOk;
}

int PosixFileSystem::CreateTemporary(const std::string& folder, const std::string& prefix,
                                     bool removeWhenClosed, int& handle, std::string& path) {
  handle = -1;
  std::string pattern = folder;
  if (pattern.empty() || pattern.back() != '/') pattern += '/';
  pattern += prefix + "XXXXXX";
  // The six X characters are replaced in place, so afterwards pattern holds the real path.
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);  // mode 0600, O_EXCL
  if (fd < 0) return LastError();
  int code = LockExclusive(fd);
  if (code != err::kOk) {
    ::close(fd);
    ::unlink(pattern.c_str());
    return code;
  }
  // An unlinked file stays usable through its descriptor and its space is freed on close. The path
  // returned below then no longer names a file.
  if (removeWhenClosed) ::unlink(pattern.c_str());
  handle = fd;
  path = pattern;
  return err::kOk;
}

}  // namespace kartello
