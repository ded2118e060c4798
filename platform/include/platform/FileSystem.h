#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kartello {

enum class FileAccess { Read, Write, ReadWrite };

enum class FileDisposition {
  OpenExisting,  // fails when the file does not exist
  CreateAlways,  // creates or truncates
  OpenAlways,    // opens, creating it when missing
  CreateNew,     // fails when the file exists (never replaces anything)
};

enum class SeekFrom { Start, Current, End };

// The files-and-disk interface. Every operation returns an error code of
// ErrorCodes.h (0 = success); handles are file descriptors, -1 = none, and
// every operation accepts -1 and fails cleanly with kInvalidHandle.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // exclusive: no other opener, in this process or another, may hold the file
  // while this handle is open.
  virtual int Open(const std::string& path, FileAccess access, FileDisposition disposition,
                   bool exclusive, int& handle) = 0;
  virtual int Close(int handle) = 0;
  // Transfers as much as possible; fewer bytes than asked is not an error here.
  virtual int Read(int handle, void* buffer, std::size_t n, std::size_t& got) = 0;
  virtual int Write(int handle, const void* buffer, std::size_t n, std::size_t& put) = 0;
  virtual int Seek(int handle, std::int64_t offset, SeekFrom from, std::int64_t& position) = 0;
  virtual int Size(int handle, std::int64_t& size) = 0;
  virtual int Truncate(int handle, std::int64_t length) = 0;

  virtual int Remove(const std::string& path) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  virtual bool Exists(const std::string& path, bool* isDirectory) = 0;
  virtual int FreeSpace(const std::string& path, std::uint64_t& bytes) = 0;

  // Creates a file with a unique, unpredictable name starting with prefix in
  // folder, owner-only, open for reading and writing and held exclusively.
  // With removeWhenClosed the name is gone at once, so the file vanishes with
  // its last handle even if the program dies.
  virtual int CreateTemporary(const std::string& folder, const std::string& prefix,
                              bool removeWhenClosed, int& handle, std::string& path) = 0;
};

// The POSIX implementation used by the program and as the base of test doubles.
class PosixFileSystem : public FileSystem {
 public:
  int Open(const std::string& path, FileAccess access, FileDisposition disposition,
           bool exclusive, int& handle) override;
  int Close(int handle) override;
  int Read(int handle, void* buffer, std::size_t n, std::size_t& got) override;
  int Write(int handle, const void* buffer, std::size_t n, std::size_t& put) override;
  int Seek(int handle, std::int64_t offset, SeekFrom from, std::int64_t& position) override;
  int Size(int handle, std::int64_t& size) override;
  int Truncate(int handle, std::int64_t length) override;
  int Remove(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  bool Exists(const std::string& path, bool* isDirectory) override;
  int FreeSpace(const std::string& path, std::uint64_t& bytes) override;
  int CreateTemporary(const std::string& folder, const std::string& prefix, bool removeWhenClosed,
                      int& handle, std::string& path) override;
};

// The file system the engine uses; the POSIX one unless a test installs another.
FileSystem& Files();
// Installs fs (nullptr restores the POSIX one); returns the previous one.
FileSystem* SetFileSystem(FileSystem* fs);

}  // namespace kartello
