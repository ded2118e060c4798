#pragma once

#include <string>

namespace kartello {

// Where the program finds and keeps its files. Folders end without a separator.
class PathService {
 public:
  virtual ~PathService() = default;
  // The folder of the program's shipped data (catalogue, patterns).
  virtual std::string ProgramDataFolder() = 0;
  // The per-user folder for files the program writes (preferences, the
  // user's catalogue). KARTELLO_DATA_DIR overrides it.
  virtual std::string UserDataFolder() = 0;
  virtual std::string TempFolder() = 0;
};

// From the environment only: XDG_DATA_HOME/HOME, TMPDIR, the executable's folder.
class DefaultPathService : public PathService {
 public:
  std::string ProgramDataFolder() override;
  std::string UserDataFolder() override;
  std::string TempFolder() override;
};

// The shipped data of a program in programFolder: beside it when it runs from
// the build folder (the catalogue is there), else, installed as PREFIX/bin,
// in PREFIX/share/kartello.
std::string ShippedDataFolder(const std::string& programFolder);

PathService& Paths();
PathService* SetPathService(PathService* service);

}  // namespace kartello
