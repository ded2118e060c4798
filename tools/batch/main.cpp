/*
 * Runs the command named by the first argument, choosing among those that registered themselves
 * before main began. Where several share a name, a file extension among the arguments decides, and
 * failing that the one registered without an extension. Help is answered here, before any command
 * runs. The helpers shared by the commands are defined here too.
 */
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BatchCommand.h"

namespace kartello::batch {

namespace {
// A static inside the function is built on first use, so commands in other files can register
// whatever order their initialisers run in.
std::vector<BatchCommand>& Registry() {
  static std::vector<BatchCommand> commands;
  return commands;
}

void PrintCommandList(std::FILE* out) {
  std::fprintf(out, "usage: kartello-batch COMMAND [options] FILE...\n\ncommands:\n");
  // Commands that share a name (one per kind of file) are listed under it once.
  const auto& all = Commands();
  for (std::size_t i = 0; i < all.size(); ++i) {
    bool listed = false;
    for (std::size_t j = 0; j < i; ++j) listed |= std::strcmp(all[j].name, all[i].name) == 0;
    if (listed) continue;
    std::fprintf(out, "  %-12s %s\n", all[i].name, all[i].summary);
    for (std::size_t j = i + 1; j < all.size(); ++j)
      if (std::strcmp(all[j].name, all[i].name) == 0) std::fprintf(out, "  %-12s %s\n", "", all[j].summary);
  }
  std::fprintf(out, "\n'kartello-batch COMMAND --help' describes a command.\n");
}
}  // namespace

// The result exists so that a call can initialise a constant at namespace scope.
bool RegisterCommand(const BatchCommand& command) {
  Registry().push_back(command);
  return true;
}

const std::vector<BatchCommand>& Commands() { return Registry(); }

bool HasExtension(const std::string& path, const char* extension) {
  std::size_t n = std::strlen(extension);
  // Keeps the unsigned subtraction below from wrapping when the path is shorter than the
  // extension.
  if (path.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) != std::tolower(static_cast<unsigned char>(extension[i])))
      return false;
  return true;
}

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
  // These point into the registry's vector, so nothing may be registered while they are in use:
  // growth could move the elements.
  std::vector<const BatchCommand*> named;
  for (const auto& c : Commands())
    if (std::strcmp(c.name, argv[1]) == 0) named.push_back(&c);
  if (named.empty()) {
    std::fprintf(stderr, "kartello-batch: unknown command '%s'\n", argv[1]);
    PrintCommandList(stderr);
    return kExitUsage;
  }
  if (WantsHelp(args)) {
    for (const BatchCommand* c : named) std::fputs(c->usage, stdout);
    return kExitOk;
  }
  if (named.size() == 1) return named[0]->run(args);
  // Registration order comes before argument order: the first command with any matching argument
  // runs.
  for (const BatchCommand* c : named)
    for (const auto& a : args)
      if (c->extension && HasExtension(a, c->extension)) return c->run(args);
  for (const BatchCommand* c : named)
    if (!c->extension) return c->run(args);  // the one that takes every other kind
  std::fprintf(stderr, "kartello-batch %s: which kind of file? give one ending in", argv[1]);
  for (const BatchCommand* c : named) std::fprintf(stderr, " %s", c->extension ? c->extension : "");
  std::fprintf(stderr, "\n");
  return kExitUsage;
}
