#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BatchCommand.h"

namespace kartello::batch {

namespace {
std::vector<BatchCommand>& Registry() {
  static std::vector<BatchCommand> commands;
  return commands;
}

void PrintCommandList(std::FILE* out) {
  std::fprintf(out, "usage: kartello-batch COMMAND [options] FILE...\n\ncommands:\n");
  for (const auto& c : Commands()) std::fprintf(out, "  %-12s %s\n", c.name, c.summary);
  std::fprintf(out, "\n'kartello-batch COMMAND --help' describes a command.\n");
}
}  // namespace

bool RegisterCommand(const BatchCommand& command) {
  Registry().push_back(command);
  return true;
}

const std::vector<BatchCommand>& Commands() { return Registry(); }

bool WantsHelp(const std::vector<std::string>& args) {
  for (const auto& a : args)
    if (a == "--help" || a == "-h") return true;
  return false;
}

int Fail(const char* command, int code, const std::string& message) {
  std::fprintf(stderr, "kartello-batch %s: %s\n", command, message.c_str());
  return code;
}

}  // namespace kartello::batch

int main(int argc, char* argv[]) {
  using namespace kartello::batch;
  if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
    PrintCommandList(argc < 2 ? stderr : stdout);
    return argc < 2 ? kExitUsage : kExitOk;
  }
  std::vector<std::string> args(argv + 2, argv + argc);
  for (const auto& c : Commands()) {
    if (std::strcmp(c.name, argv[1]) != 0) continue;
    if (WantsHelp(args)) {
      std::fputs(c.usage, stdout);
      return kExitOk;
    }
    return c.run(args);
  }
  std::fprintf(stderr, "kartello-batch: unknown command '%s'\n", argv[1]);
  PrintCommandList(stderr);
  return kExitUsage;
}
