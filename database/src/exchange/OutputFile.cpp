/*
 * Collects output in memory, writes it to a temporary file and puts that in the target's place at
 * the end. Create has to succeed before anything is written; after that either Commit or Abandon
 * ends the work, and the destructor abandons whatever was not committed. The first error is held
 * in one shared field, which turns later writes into no-ops and blocks the rename.
 */
#include "OutputFile.h"

#include "engine/FileSpec.h"
#include "platform/ErrorCodes.h"

namespace kartello::db::exchange {

namespace {
constexpr std::size_t kFlushAt = 256 * 1024;
}

OutputFile::~OutputFile() { Abandon(); }

int OutputFile::Create() {
  // A name of our own beside the target, never replacing anything there.
  for (int n = 0; n < 100; ++n) {
    // For "a.txt" the names tried are "a.txt.part", then "a.txt.part1" up to "a.txt.part99".
    std::string name = target_ + ".part" + (n == 0 ? std::string() : std::to_string(n));
    const int code = FileCreateNew(FileSpec::FromPath(name), kAccessWrite, handle_);
    if (code == 0) {
      temp_ = name;
      return 0;
    }
    if (code != err::kFileExists) return error_ = code;
  }
  return error_ = err::kFileExists;
}

int OutputFile::Flush() {
  if (error_ == 0 && !buffer_.empty()) error_ = FileWrite(handle_, buffer_.data(), static_cast<std::int64_t>(buffer_.size()));
  buffer_.clear();
  return error_;
}

int OutputFile::Write(std::string_view bytes) {
  if (error_ != 0) return error_;
  buffer_.append(bytes);
  return buffer_.size() >= kFlushAt ? Flush() : 0;
}

int OutputFile::Commit() {
  if (handle_ == kNoFile && error_ == 0) error_ = err::kInvalidHandle;
  Flush();
  const int closed = FileClose(handle_);
  handle_ = kNoFile;
  if (error_ == 0) error_ = closed;
  if (error_ == 0) error_ = FileRename(FileSpec::FromPath(temp_), FileSpec::FromPath(target_));
  if (error_ != 0) {
    Abandon();
    return error_;
  }
  // The temporary name is gone after the rename, so the destructor must find nothing to delete.
  temp_.clear();
  return 0;
}

void OutputFile::Abandon() {
  FileClose(handle_);
  handle_ = kNoFile;
  if (!temp_.empty()) FileDelete(FileSpec::FromPath(temp_));
  temp_.clear();
}

}  // namespace kartello::db::exchange
