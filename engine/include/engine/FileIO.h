#pragma once

#include <cstdint>

#include "engine/FileSpec.h"
#include "platform/ErrorCodes.h"

// The engine's file layer: plain functions that return an error code
// (0 = success, ErrorCodes.h) and never throw. Handles are -1 when there is
// no file; every operation accepts -1 and fails cleanly.
namespace kartello {

using FileHandle = int;
inline constexpr FileHandle kNoFile = -1;

// Access: 1 write, 2 read and write, anything else read. Files are opened
// exclusively (no sharing, even with another handle of this process).
inline constexpr int kAccessRead = 0;
inline constexpr int kAccessWrite = 1;
inline constexpr int kAccessReadWrite = 2;

// Set-position modes.
inline constexpr int kFromStart = 1;
inline constexpr int kFromEnd = 2;
inline constexpr int kFromCurrent = 3;

int FileOpenExisting(const FileSpec& spec, int access, FileHandle& handle);
int FileCreateAlways(const FileSpec& spec, int access, FileHandle& handle);
int FileOpenOrCreate(const FileSpec& spec, int access, FileHandle& handle);
// Never replaces an existing file (kFileExists).
int FileCreateNew(const FileSpec& spec, int access, FileHandle& handle);
// -1 is accepted and does nothing.
int FileClose(FileHandle handle);

// Short transfers give kEndOfFile (38) and kDiskFull (39).
int FileRead(FileHandle handle, void* buffer, std::int64_t n);
int FileWrite(FileHandle handle, const void* buffer, std::int64_t n);
// The same without the short-transfer check; n returns the bytes moved.
int FileReadAvailable(FileHandle handle, void* buffer, std::int64_t& n);
int FileWriteAvailable(FileHandle handle, const void* buffer, std::int64_t& n);

int FileSetPosition(FileHandle handle, int mode, std::int64_t offset);
int FileGetPosition(FileHandle handle, std::int64_t& position);
int FileGetSize(FileHandle handle, std::int64_t& size);
// Truncates (or extends) the file to length and restores the previous
// position, or the new end when that is smaller.
int FileSetEnd(FileHandle handle, std::int64_t length);

// Copies count bytes (count -1: the whole source from its start) from the
// source's position to the target's through a buffer of bufferKb kilobytes,
// halved while it cannot be allocated. Returns 0, an error code, 1 when the
// source delivered nothing (ended early), or -1 when a handle is -1.
int FileCopy(FileHandle source, std::int64_t count, FileHandle target, int bufferKb);

// Reads one line of at most size - 1 bytes, ending at the first CR or LF
// (a CR or LF right after it is part of the same line end). The buffer keeps
// the line with its first line-end byte, zero-terminated; the position moves
// to just after the line end. Returns the length kept; 0 at end of file.
int FileReadLine(FileHandle handle, char* buffer, int size);

// True when the path exists; with deleteIt, a file (not a folder) is deleted.
bool FileExists(const FileSpec& spec, bool deleteIt);
int FileDelete(const FileSpec& spec);
int FileRename(const FileSpec& from, const FileSpec& to);

// Free bytes on the file system holding the FileSpec's folder (or its nearest
// existing ancestor). A failed query or 0 beeps and gives 0.
std::uint64_t DiskFreeSpace(const FileSpec& spec);
// Creates, opens, closes and deletes a uniquely named file in the FileSpec's
// folder; a folder that does not exist is tried once at the root folder.
// Failure returns its code and, with showMessage, says "Drive is locked.".
int FolderWritable(const FileSpec& spec, bool showMessage);

}  // namespace kartello
