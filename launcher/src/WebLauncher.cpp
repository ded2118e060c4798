#include "launcher/WebLauncher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

extern char** environ;

namespace kartello::launcher {

namespace {

// Browsers we started and left running; reaped whenever we pass by so that
// a long-running program keeps no zombies of them.
std::vector<pid_t>& Unreaped() {
  static std::vector<pid_t> children;
  return children;
}

void ReapFinished() {
  auto& children = Unreaped();
  std::erase_if(children, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

int StatusOfSpawnError(int error) {
  switch (error) {
    case ENOENT: return kStatusFileNotFound;
    case ENOTDIR: return kStatusPathNotFound;
    case EACCES: case EPERM: return kStatusAccessDenied;
    case ENOMEM: case EAGAIN: case E2BIG: return kStatusNotEnoughMemory;
    case ENOEXEC: return kStatusBadProgram;
    default: return kStatusUnknown;
  }
}

// xdg-open's exit codes: 1 bad command line, 2 a file not found, 3 a needed
// tool missing, 4 the action failed.
int StatusOfOpenerExit(int code) {
  switch (code) {
    case 0: return kStatusOpened;
    case 1: return kStatusBadAssociation;
    case 2: return kStatusFileNotFound;
    default: return kStatusNoAssociation;
  }
}

// Starts the program named by arguments[0] (searched on PATH) with exactly
// these arguments; no shell is involved.
int Spawn(const std::vector<std::string>& arguments, pid_t& pid) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  return error == 0 ? 0 : StatusOfSpawnError(error);
}

int RunOpener(const std::string& opener, const std::string& address, int waitMs) {
  pid_t pid = 0;
  if (int status = Spawn({opener, address}, pid); status != 0) return status;
  // The opener exits once the browser has the address; an opener that
  // waits for the browser has started it by now.
  const timespec pause{0, 20 * 1000 * 1000};
  for (int waited = 0; waited < waitMs; waited += 20) {
    int wstatus = 0;
    if (waitpid(pid, &wstatus, WNOHANG) == pid)
      return WIFEXITED(wstatus) ? StatusOfOpenerExit(WEXITSTATUS(wstatus)) : kStatusNoAssociation;
    nanosleep(&pause, nullptr);
  }
  Unreaped().push_back(pid);
  return kStatusOpened;
}

}  // namespace

std::string DefaultBrowserSettingPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string base = config && *config ? config : std::string(std::getenv("HOME") ? std::getenv("HOME") : "") + "/.config";
  return base + "/Orvanesoft/BrowserCommand";
}

int ReadBrowserSetting(const std::string& path, std::string& value) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return ENOENT;
  std::string line;
  std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() + 1 > kSettingValueSize) return E2BIG;
  if (line.empty()) return ENOENT;
  value = line;
  return 0;
}

int OpenWebAddress(const std::string& address, const OpenRoute& route) {
  ReapFinished();
  const int opened = RunOpener(route.opener, address, route.openerWaitMs);
  if (opened > 32) return opened;
  std::string commandTemplate;
  if (ReadBrowserSetting(route.browserSetting.empty() ? DefaultBrowserSettingPath() : route.browserSetting,
                         commandTemplate) != 0)
    return opened;
  std::vector<std::string> arguments;
  if (int status = BrowserArguments(commandTemplate, address, arguments); status != 0) return status;
  pid_t pid = 0;
  if (int status = Spawn(arguments, pid); status != 0) return status;
  Unreaped().push_back(pid);
  return kStatusOpened;
}

}  // namespace kartello::launcher
