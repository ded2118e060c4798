/*
 * Carries out file operations through the platform's file system object and reports failures as
 * codes. Opening, deleting, renaming and testing for existence share one check that turns a
 * FileSpec into a path, while the free-space and write tests use only its drive and directory.
 * Operations on an open handle test for -1 before the file system is asked. The checked transfers
 * are built on the ones that report a byte count, and copying and line reading combine these with
 * the position calls.
 */
#include "engine/FileIO.h"

#include <algorithm>
#include <memory>
#include <new>

#include "engine/Messages.h"
#include "platform/FileSystem.h"

namespace kartello {

namespace {

FileAccess AccessOf(int access) {
  return access == kAccessWrite       ? FileAccess::Write
         : access == kAccessReadWrite ? FileAccess::ReadWrite
                                      : FileAccess::Read;
}

// The one place a FileSpec becomes a path for the file system: a path that
// was cut anywhere is refused, never used.
int UsablePath(const FileSpec& spec, std::string& path) {
  if (JoinPath(spec, path) != 0) return err::kNameTooLong;
  // An empty FileSpec joins without error, so it needs its own test.
  if (path.empty()) return err::kFileNotFound;
  return err::kOk;
}

int OpenWith(const FileSpec& spec, int access, FileDisposition disposition, FileHandle& handle) {
  // Set before the path check, so a refused path leaves the caller with -1 and not an old handle.
  handle = kNoFile;
  std::string path;
  if (int code = UsablePath(spec, path)) return code;
  return Files().Open(path, AccessOf(access), disposition, /*exclusive=*/true, handle);
}

// Gives the folder without its trailing separator: "/home/x/" becomes "/home/x". The root stays
// "/", and a FileSpec with no directory means the current folder.
std::string FolderOf(const FileSpec& spec) {
  std::string folder = spec.drive + spec.dir;
  if (folder.empty()) return ".";
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

int TryWriteIn(const std::string& folder) {
  FileHandle handle = kNoFile;
  std::string path;
  int code = Files().CreateTemporary(folder, "Zov", /*removeWhenClosed=*/false, handle, path);
  if (code != err::kOk) return code;
  code = Files().Close(handle);
  // The file was created to outlast its handle, so it has to be removed here. Removal is tried
  // even when closing failed, and the closing error is then the one returned.
  int removed = Files().Remove(path);
  return code != err::kOk ? code : removed;
}

}  // namespace

int FileOpenExisting(const FileSpec& spec, int access, FileHandle& handle) {
  return OpenWith(spec, access, FileDisposition::OpenExisting, handle);
}
int FileCreateAlways(const FileSpec& spec, int access, FileHandle& handle) {
  return OpenWith(spec, access, FileDisposition::CreateAlways, handle);
}
int FileOpenOrCreate(const FileSpec& spec, int access, FileHandle& handle) {
  return OpenWith(spec, access, FileDisposition::OpenAlways, handle);
}
int FileCreateNew(const FileSpec& spec, int access, FileHandle& handle) {
  return OpenWith(spec, access, FileDisposition::CreateNew, handle);
}

int FileClose(FileHandle handle) {
  if (handle == kNoFile) return err::kOk;
  return Files().Close(handle);
}

int FileReadAvailable(FileHandle handle, void* buffer, std::int64_t& n) {
  if (handle == kNoFile) {
    n = 0;
    return err::kInvalidHandle;
  }
  // Without this a negative n would turn into a huge unsigned size in the cast below.
  if (n < 0) n = 0;
  std::size_t got = 0;
  int code = Files().Read(handle, buffer, static_cast<std::size_t>(n), got);
  // The count is handed back even with an error code, so a caller can tell how much was moved
  // before the failure.
  n = static_cast<std::int64_t>(got);
  return code;
}

int FileWriteAvailable(FileHandle handle, const void* buffer, std::int64_t& n) {
  if (handle == kNoFile) {
    n = 0;
    return err::kInvalidHandle;
  }
  if (n < 0) n = 0;
  std::size_t put = 0;
  int code = Files().Write(handle, buffer, static_cast<std::size_t>(n), put);
  n = static_cast<std::int64_t>(put);
  return code;
}

int FileRead(FileHandle handle, void* buffer, std::int64_t n) {
  std::int64_t got = n;
  if (int code = FileReadAvailable(handle, buffer, got)) return code;
  // A negative n was raised to 0 inside the call, so it does not count as a short read.
  return got < n ? err::kEndOfFile : err::kOk;
}

int FileWrite(FileHandle handle, const void* buffer, std::int64_t n) {
  std::int64_t put = n;
  if (int code = FileWriteAvailable(handle, buffer, put)) return code;
  // A write that reports no error but moved fewer bytes than asked is taken as a full disk.
  return put < n ? err::kDiskFull : err::kOk;
}

int FileSetPosition(FileHandle handle, int mode, std::int64_t offset) {
  if (handle == kNoFile) return err::kInvalidHandle;
  // Any mode other than start or end counts as relative to the current position.
  SeekFrom from = mode == kFromStart ? SeekFrom::Start : mode == kFromEnd ? SeekFrom::End : SeekFrom::Current;
  std::int64_t position = 0;
  return Files().Seek(handle, offset, from, position);
}

int FileGetPosition(FileHandle handle, std::int64_t& position) {
  position = 0;
  if (handle == kNoFile) return err::kInvalidHandle;
  // Seeking by 0 from the current position reports it without moving.
  return Files().Seek(handle, 0, SeekFrom::Current, position);
}

int FileGetSize(FileHandle handle, std::int64_t& size) {
  size = 0;
  if (handle == kNoFile) return err::kInvalidHandle;
  return Files().Size(handle, size);
}

int FileSetEnd(FileHandle handle, std::int64_t length) {
  if (handle == kNoFile) return err::kInvalidHandle;
  if (length < 0) return err::kInvalidParameter;
  std::int64_t previous = 0;
  if (int code = FileGetPosition(handle, previous)) return code;
  if (int code = Files().Truncate(handle, length)) return code;
  // With a previous position of 500 and a new length of 300 the position becomes 300; a previous
  // position of 100 is kept.
  return FileSetPosition(handle, kFromStart, std::min(previous, length));
}

int FileCopy(FileHandle source, std::int64_t count, FileHandle target, int bufferKb) {
  if (source == kNoFile || target == kNoFile) return -1;
  if (count == -1) {
    // The size replaces the -1, and the rewind that follows makes that many bytes lie ahead of the
    // position. For other counts the source is read from where it stands.
    if (int code = FileGetSize(source, count)) return code;
    if (int code = FileSetPosition(source, kFromStart, 0)) return code;
  }
  std::size_t bufferSize = static_cast<std::size_t>(std::max(bufferKb, 0)) * 1024;
  std::unique_ptr<char[]> buffer;
  // Asking for 64 KB tries 65536 bytes, then 32768, and so on; sizes below 2 are not tried.
  while (bufferSize >= 2) {
    buffer.reset(new (std::nothrow) char[bufferSize]);
    if (buffer) break;
    bufferSize /= 2;
  }
  // A bufferKb of 0 or less also ends here, because the loop above does not run. The caller gets
  // the same 1 as for a source that ended early.
  if (!buffer) return 1;
  while (count > 0) {
    std::int64_t chunk = std::min<std::int64_t>(count, static_cast<std::int64_t>(bufferSize));
    std::int64_t got = chunk;
    // The unchecked read lets a short chunk through, and only the bytes really read are written
    // and counted off. Copying 100000 bytes with a 64 KB buffer takes 65536 and then 34464 when
    // reads are full.
    if (int code = FileReadAvailable(source, buffer.get(), got)) return code;
    if (got == 0) return 1;
    if (int code = FileWrite(target, buffer.get(), got)) return code;
    count -= got;
  }
  return err::kOk;
}

int FileReadLine(FileHandle handle, char* buffer, int size) {
  if (handle == kNoFile || buffer == nullptr || size < 1) return 0;
  buffer[0] = 0;
  std::int64_t start = 0;
  if (FileGetPosition(handle, start) != err::kOk) return 0;
  // One byte more than the line may hold, to see whether a CR or LF follows.
  std::unique_ptr<char[]> chunk(new (std::nothrow) char[static_cast<std::size_t>(size)]);
  if (!chunk) return 0;
  std::int64_t got = size;
  if (FileReadAvailable(handle, chunk.get(), got) != err::kOk || got == 0) return 0;
  auto isEnd = [](char c) { return c == '\r' || c == '\n'; };
  // The last byte read is only looked at, not kept, since the buffer needs room for the zero. A
  // line longer than size - 1 is returned in pieces, one per call.
  std::int64_t limit = std::min<std::int64_t>(got, size - 1);
  std::int64_t kept = limit;
  std::int64_t consumed = limit;
  for (std::int64_t i = 0; i < limit; ++i) {
    if (isEnd(chunk[i])) {
      kept = i + 1;
      // For "ab", CR, LF, "cd" and a size of 10, kept is 3 and consumed is 4: the buffer gets "ab"
      // and the CR, and the next call starts at "cd".
      consumed = kept + (kept < got && isEnd(chunk[kept]) ? 1 : 0);
      break;
    }
  }
  std::copy(chunk.get(), chunk.get() + kept, buffer);
  buffer[kept] = 0;
  // The read usually went past the line end, so the position is set again, counted from where the
  // line began.
  FileSetPosition(handle, kFromStart, start + consumed);
  return static_cast<int>(kept);
}

bool FileExists(const FileSpec& spec, bool deleteIt) {
  std::string path;
  if (UsablePath(spec, path) != err::kOk) return false;
  bool isDirectory = false;
  if (!Files().Exists(path, &isDirectory)) return false;
  if (deleteIt && !isDirectory) Files().Remove(path);
  // The answer describes the file before deletion, and the result of the removal does not change
  // it.
  return true;
}

int FileDelete(const FileSpec& spec) {
  std::string path;
  if (int code = UsablePath(spec, path)) return code;
  return Files().Remove(path);
}

int FileRename(const FileSpec& from, const FileSpec& to) {
  std::string a, b;
  // Both paths are checked before the file system is asked to rename, so a bad target leaves the
  // source as it was.
  if (int code = UsablePath(from, a)) return code;
  if (int code = UsablePath(to, b)) return code;
  return Files().Rename(a, b);
}

std::uint64_t DiskFreeSpace(const FileSpec& spec) {
  std::string folder = FolderOf(spec);
  // The folder may not exist yet (a file about to be created in a new place).
  while (folder.size() > 1 && !Files().Exists(folder, nullptr)) {
    std::size_t slash = folder.rfind('/');
    // Climbs one level at a time: "/a/b" goes to "/a" and then "/", while "new/sub" goes to "new"
    // and then ".". Both ends are one character long, which stops the loop.
    folder = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : folder.substr(0, slash);
  }
  std::uint64_t bytes = 0;
  if (Files().FreeSpace(folder, bytes) != err::kOk || bytes == 0) {
    Beep(4);
    return 0;
  }
  return bytes;
}

int FolderWritable(const FileSpec& spec, bool showMessage) {
  std::string folder = FolderOf(spec);
  bool isDirectory = false;
  // A plain file standing at the folder's path is treated like a missing folder.
  if (!Files().Exists(folder, &isDirectory) || !isDirectory) folder = "/";
  int code = TryWriteIn(folder);
  if (code != err::kOk && showMessage) ShowMessage(MessageKind::Information, "Drive is locked.", 0);
  return code;
}

}  // namespace kartello
