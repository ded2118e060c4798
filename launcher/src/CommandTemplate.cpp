/*
 * Turns the browser command setting and an address into the arguments of a program to start.
 * BrowserArguments drives the rest: BuildCommandLine checks the length, SplitArguments splits the
 * cut template, and the address is appended afterwards. Because the address is never split, blanks
 * or quotes in it cannot create further arguments.
 */
#include <string_view>

#include "launcher/WebLauncher.h"

namespace kartello::launcher {

std::string CutAtPlaceholder(const std::string& commandTemplate) {
  // Both markers are plain ASCII, so a byte search cannot match inside a
  // multibyte UTF-8 character.
  std::size_t at = commandTemplate.find("\"%1\"");
  // The quoted form goes first so that its opening quote is cut as well; otherwise SplitArguments
  // would refuse the rest as unterminated.
  if (at == std::string::npos) at = commandTemplate.find("%1");
  return at == std::string::npos ? commandTemplate : commandTemplate.substr(0, at);
}

bool BuildCommandLine(const std::string& commandTemplate, const std::string& address, std::string& commandLine) {
  std::string line = CutAtPlaceholder(commandTemplate) + " " + address;
  // At most 519 bytes fit beside the terminating zero. On refusal commandLine keeps its old value.
  if (line.size() + 1 > kCommandLineSize) return false;
  commandLine = std::move(line);
  return true;
}

bool SplitArguments(const std::string& command, std::vector<std::string>& arguments) {
  arguments.clear();
  std::size_t i = 0;
  const std::size_t n = command.size();
  while (true) {
    while (i < n && (command[i] == ' ' || command[i] == '\t')) ++i;
    if (i == n) return true;
    // Created before the quote test, so "" yields an empty argument instead of none.
    std::string argument;
    if (command[i] == '"') {
      ++i;
      while (true) {
        if (i == n) return false;  // unterminated quote
        char c = command[i++];
        if (c == '"') break;
        // A backslash before any other character stays as it is: "a\b" keeps all three.
        if (c == '\\' && i < n && std::string_view("\"`$\\").find(command[i]) != std::string_view::npos) c = command[i++];
        argument += c;
      }
    } else {
      while (i < n && command[i] != ' ' && command[i] != '\t') argument += command[i++];
    }
    arguments.push_back(std::move(argument));
  }
}

int BrowserArguments(const std::string& commandTemplate, const std::string& address,
                     std::vector<std::string>& arguments) {
  std::string line;
  // The joined line serves just for the length check and is not split.
  if (!BuildCommandLine(commandTemplate, address, line)) return kStatusNotEnoughMemory;
  if (!SplitArguments(CutAtPlaceholder(commandTemplate), arguments)) return kStatusBadAssociation;
  if (arguments.empty()) return kStatusNoAssociation;
  arguments.push_back(address);
  return 0;
}

}  // namespace kartello::launcher
