#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/FileIO.h"

// A file written beside its target and renamed over it only when complete,
// so that a failed or cancelled write never leaves a truncated target (an
// existing file stays as it was).
namespace kartello::db::exchange {

class OutputFile {
 public:
  explicit OutputFile(std::string target) : target_(std::move(target)) {}
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates the temporary file; 0 or an error code.
  int Create();
  // Buffered; the first failure is kept and returned by every later call.
  int Write(std::string_view bytes);
  int Write(const void* bytes, std::size_t n) { return Write(std::string_view(static_cast<const char*>(bytes), n)); }
  // Flushes, closes and renames onto the target; 0 or an error code.
  int Commit();
  // Closes and removes the temporary file.
  void Abandon();
  int error() const { return error_; }

 private:
  int Flush();
  std::string target_;
  std::string temp_;
  FileHandle handle_ = kNoFile;
  std::string buffer_;
  int error_ = 0;
};

}  // namespace kartello::db::exchange
