#pragma once

#include <string>
#include <vector>

// kartello-batch: one command per file in commands/, each registering itself.
//
// Conventions every command keeps:
//   exit 0 success, 1 usage error, 2 an input that cannot be read or is
//   invalid (one line on stderr naming the file and the problem), 3 the output
//   cannot be written; --help prints the command's usage and exits 0; plain
//   "key: value" lines or tab-separated rows on stdout; an input file is never
//   changed unless changing it is the command's job.
namespace kartello::batch {

inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 1;
inline constexpr int kExitBadInput = 2;
inline constexpr int kExitCannotWrite = 3;

struct BatchCommand {
  const char* name;
  const char* summary;  // one line for the command list
  const char* usage;    // full --help text
  int (*run)(const std::vector<std::string>& args);  // args after the command name
  // Two commands may share a name when each takes files of its own kind:
  // the one whose extension (".lbl", ".dbl") an argument has runs.
  const char* extension = nullptr;
};

// Called from a static object in each command's file.
bool RegisterCommand(const BatchCommand& command);
const std::vector<BatchCommand>& Commands();

// True when path ends with extension (case ignored).
bool HasExtension(const std::string& path, const char* extension);
// True when args holds --help or -h.
bool WantsHelp(const std::vector<std::string>& args);
// Prints "kartello-batch NAME: message" on stderr and returns code.
int Fail(const char* command, int code, const std::string& message);

}  // namespace kartello::batch
