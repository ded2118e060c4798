/*
 * Prints the program name and KARTELLO_VERSION as two labelled lines, refuses any argument as a
 * usage error, and registers the command during static initialisation.
 */
#include <cstdio>

#include "../BatchCommand.h"

namespace kartello::batch {
namespace {

int RunVersion(const std::vector<std::string>& args) {
  if (!args.empty()) return Fail("version", kExitUsage, "takes no arguments");
  std::printf("program: kartello-batch\nversion: %s\n", KARTELLO_VERSION);
  return kExitOk;
}

const bool registered = RegisterCommand(
    {"version", "print the program version", "usage: kartello-batch version\n", RunVersion});

}  // namespace
}  // namespace kartello::batch
