/*
 * Holds a dictionary's words in memory over a file that stays open from Open to Close. Open reads
 * and decodes the whole file; Close writes the words back if they changed, then empties the list.
 * A negative handle_ means that nothing is open. Failures, running out of memory included, come
 * back as error codes.
 */
#include "spelling/DictionaryFile.h"

#include <cstdint>
#include <new>
#include <stdexcept>
#include <vector>

#include "platform/ErrorCodes.h"
#include "platform/FileSystem.h"

namespace kartello::text::spelling {

namespace {

int ReadAll(int handle, std::vector<std::uint8_t>& data) {
  std::int64_t size = 0;
  if (int error = Files().Size(handle, size)) return error;
  // Where size_t has 32 bits, the cast below would cut a larger size.
  if (size < 0 || static_cast<std::uint64_t>(size) > SIZE_MAX) return kDictionaryOutOfMemory;
  try {
    data.resize(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    return kDictionaryOutOfMemory;
  } catch (const std::length_error&) {
    return kDictionaryOutOfMemory;
  }
  std::int64_t position = 0;
  if (int error = Files().Seek(handle, 0, SeekFrom::Start, position)) return error;
  std::size_t got = 0;
  if (int error = Files().Read(handle, data.data(), data.size(), got)) return error;
  return got == data.size() ? err::kOk : err::kEndOfFile;
}

int WriteImage(int handle, const std::vector<std::uint8_t>& image) {
  std::int64_t position = 0;
  if (int error = Files().Seek(handle, 0, SeekFrom::Start, position)) return error;
  std::size_t put = 0;
  if (int error = Files().Write(handle, image.data(), image.size(), put)) return error;
  if (put != image.size()) return err::kDiskFull;
  // Comes last, to remove the tail of a longer old image: 900 bytes written over 1000 would leave
  // 100 behind.
  return Files().Truncate(handle, static_cast<std::int64_t>(image.size()));
}

}  // namespace

// The result of Close is lost here; a caller who must know whether saving worked has to call Close
// first.
DictionaryFile::~DictionaryFile() { Close(); }

int DictionaryFile::Open(const std::string& path) {
  Close();
  int handle = -1;
  int error = Files().Open(path, FileAccess::ReadWrite, FileDisposition::OpenExisting, true, handle);
  if (error) return error;
  std::vector<std::uint8_t> data;
  error = ReadAll(handle, data);
  if (!error) {
    try {
      error = words_.Decode(data.data(), data.size());
    } catch (const std::bad_alloc&) {
      words_.Decode(nullptr, 0);
      error = kDictionaryOutOfMemory;
    }
  }
  if (error) {
    Files().Close(handle);
    return error;
  }
  // Set only after decoding has worked, so Close cannot write over a file that could not be read.
  handle_ = handle;
  return err::kOk;
}

int DictionaryFile::Close() {
  if (handle_ < 0) return err::kOk;
  int error = err::kOk;
  if (words_.changed()) {
    // The image is complete before the old contents are touched, so a
    // failure to build it leaves the file as it was.
    try {
      error = WriteImage(handle_, words_.Encode());
    } catch (const std::bad_alloc&) {
      error = kDictionaryOutOfMemory;
    }
  }
  int closeError = Files().Close(handle_);
  // Cleared even after a failed write, so a second Close does nothing.
  handle_ = -1;
  words_.Decode(nullptr, 0);
  return error ? error : closeError;
}

}  // namespace kartello::text::spelling
