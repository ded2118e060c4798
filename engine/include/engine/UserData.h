#pragma once

#include <string>

namespace kartello {

// The user's copy of a data file shipped with the program: UserDataFolder()/
// name. On first use the folder is made and ProgramDataFolder()/name is
// copied there; a copy that exists is never replaced. Returns 0 or an error
// code; path is set either way.
int EnsureUserCopy(const std::string& name, std::string& path);

}  // namespace kartello
