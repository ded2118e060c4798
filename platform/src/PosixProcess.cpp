/*
 * Runs a child program until it ends or its time is up, and makes temporary folders that are
 * deleted with the object owning them. RunProcess sends both output streams to one file, or
 * discards them without a path, then polls the child and kills its whole group at the deadline.
 */
#include "platform/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "platform/Paths.h"

extern char** environ;

namespace kartello {

namespace {

void SleepMilliseconds(long ms) {
  timespec t{ms / 1000, (ms % 1000) * 1000000L};
  // nanosleep stores the remaining time back in t, so a retry after a signal sleeps only the rest.
  while (nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

// Gives the wait status once the child is reaped, -1 while it still runs under WNOHANG, and -2 if
// waitpid fails.
int WaitFor(pid_t pid, int options) {
  int status = 0;
  pid_t r;
  do r = waitpid(pid, &status, options);
  while (r < 0 && errno == EINTR);
  return r == pid ? status : (r == 0 ? -1 : -2);
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, int timeoutMs, const std::string& outputPath) {
  ProcessResult result;
  if (argv.empty()) return result;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  const char* output = outputPath.empty() ? "/dev/null" : outputPath.c_str();
  posix_spawn_file_actions_addopen(&actions, 1, output, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Actions run in the order added, so descriptor 1 must already be open when it is copied to 2.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // Its own process group, so that the time limit also ends its children.
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  // An ignored SIGPIPE would otherwise be inherited by the child.
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) return result;
  result.started = true;

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  int status = WaitFor(pid, WNOHANG);
  while (status == -1 && std::chrono::steady_clock::now() < deadline) {
    SleepMilliseconds(10);
    status = WaitFor(pid, WNOHANG);
  }
  if (status == -1) {
    result.timedOut = true;
    // A negative pid addresses the process group. The blocking wait that follows reaps the child,
    // so no zombie remains.
    kill(-pid, SIGKILL);
    status = WaitFor(pid, 0);
  }
  // A child ended by a signal leaves exitCode at its initial value.
  if (status >= 0 && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

PrivateFolder::PrivateFolder(const std::string& prefix) {
  std::string pattern = Paths().TempFolder() + "/" + prefix + "-XXXXXX";
  // If mkdtemp fails, path_ stays empty and the destructor removes nothing.
  if (char* made = mkdtemp(pattern.data())) path_ = made;
}

PrivateFolder::~PrivateFolder() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

}  // namespace kartello
