/*
 * Holds the return address as a fixed set of short texts and keeps them in a file of equal,
 * zero-filled blocks, one per value. Load creates an all-zero file when there is none, then reads
 * it like any other; Save rewrites the whole file.
 */
#include "database/ReturnAddress.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/FileIO.h"
#include "platform/ErrorCodes.h"

namespace kartello::db {

void ReturnAddress::SetValue(int field, const std::string& value) {
  if (field < 0 || field >= kValues) return;
  // The last byte of a block is kept for the terminating zero, and text after an embedded zero
  // would be lost on reading, so both cuts are made here.
  std::string v = value.substr(0, kBlock - 1);
  std::size_t zero = v.find('\0');
  if (zero != std::string::npos) v.resize(zero);
  values_[static_cast<std::size_t>(field)] = v;
}

int ReturnAddress::Load(const std::string& path) {
  FileSpec spec = FileSpec::FromPath(path);
  std::vector<char> bytes(kValues * kBlock, 0);
  if (!FileExists(spec, false)) {
    FileHandle created = kNoFile;
    int code = FileCreateNew(spec, kAccessReadWrite, created);
    if (code == 0) code = FileWrite(created, bytes.data(), static_cast<std::int64_t>(bytes.size()));
    FileClose(created);
    // kFileExists means the file appeared after the check above, so it is simply opened below.
    if (code != 0 && code != err::kFileExists) return code;
  }
  FileHandle file = kNoFile;
  int code = FileOpenExisting(spec, kAccessRead, file);
  std::int64_t got = static_cast<std::int64_t>(bytes.size());
  if (code == 0) code = FileReadAvailable(file, bytes.data(), got);
  FileClose(file);
  // On an error the values held before the call stay untouched.
  if (code != 0) return code;
  // A short file leaves the values it does not reach empty.
  for (int n = 0; n < kValues; ++n) {
    const char* block = &bytes[static_cast<std::size_t>(n * kBlock)];
    values_[static_cast<std::size_t>(n)].assign(block, strnlen(block, kBlock - 1));
  }
  return 0;
}

int ReturnAddress::Save(const std::string& path) const {
  std::vector<char> bytes(kValues * kBlock, 0);
  for (int n = 0; n < kValues; ++n) {
    std::string v = values_[static_cast<std::size_t>(n)];
    while (!v.empty() && v.back() == ' ') v.pop_back();
    std::memcpy(&bytes[static_cast<std::size_t>(n * kBlock)], v.data(), std::min<std::size_t>(v.size(), kBlock - 1));
  }
  FileHandle file = kNoFile;
  int code = FileCreateAlways(FileSpec::FromPath(path), kAccessWrite, file);
  if (code == 0) code = FileWrite(file, bytes.data(), static_cast<std::int64_t>(bytes.size()));
  int closed = FileClose(file);
  // A write error outranks the result of closing, but a failed close alone still fails the save.
  return code != 0 ? code : closed;
}

}  // namespace kartello::db
