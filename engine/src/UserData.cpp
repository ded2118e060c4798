/*
 * Gives the user's folder its own copy of a shipped data file on first need and leaves a copy
 * already there alone. The caller gets path filled in even when a later step fails.
 */
#include "engine/UserData.h"

#include <filesystem>

#include "engine/FileIO.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace kartello {

int EnsureUserCopy(const std::string& name, std::string& path) {
  std::string folder = Paths().UserDataFolder();
  path = folder + "/" + name;
  if (Files().Exists(path, nullptr)) return err::kOk;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return err::FromErrno(ec.value());

  std::string shipped = Paths().ProgramDataFolder() + "/" + name;
  FileHandle from = kNoFile, to = kNoFile;
  int code = FileOpenExisting(FileSpec::FromPath(shipped), kAccessRead, from);
  if (code != err::kOk) return code;
  // Never replaces a copy that appeared meanwhile.
  code = FileCreateNew(FileSpec::FromPath(path), kAccessWrite, to);
  if (code == err::kOk) {
    int copied = FileCopy(from, -1, to, 64);
    code = copied == 1 ? err::kOk : copied;  // 1: the shipped file is empty
    FileClose(to);
    // A partial copy left here would pass the Exists test of the next call and be taken as
    // finished.
    if (code != err::kOk) FileDelete(FileSpec::FromPath(path));
  }
  FileClose(from);
  // If the file appeared between the Exists test and the create, the user has a copy, so that
  // counts as success.
  return code == err::kFileExists ? err::kOk : code;
}

}  // namespace kartello
