/*
 * Keeps the current implementation of each platform service and provides the built-in console,
 * path and clock versions. Callers get a service through an accessor such as Files(), which
 * returns the installed object or else the slot's default. A setter stores a pointer without
 * owning it and returns the one it replaces, or null for the default, so passing that result back
 * later restores the earlier state.
 */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>

#include "ServiceSlot.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Progress.h"

namespace kartello {

namespace {
detail::ServiceSlot<FileSystem, PosixFileSystem> fileSystemSlot;
detail::ServiceSlot<MessageService, ConsoleMessageService> messageSlot;
detail::ServiceSlot<ProgressService, SilentProgress> progressSlot;
detail::ServiceSlot<PathService, DefaultPathService> pathSlot;
detail::ServiceSlot<ClockService, SystemClock> clockSlot;

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  // A variable that is set but empty counts as unset.
  return value && *value ? std::string(value) : fallback;
}
}  // namespace

FileSystem& Files() { return fileSystemSlot.Get(); }
FileSystem* SetFileSystem(FileSystem* fs) { return fileSystemSlot.Set(fs); }
MessageService& Messages() { return messageSlot.Get(); }
MessageService* SetMessageService(MessageService* s) { return messageSlot.Set(s); }
ProgressService& Progress() { return progressSlot.Get(); }
ProgressService* SetProgressService(ProgressService* s) { return progressSlot.Set(s); }
PathService& Paths() { return pathSlot.Get(); }
PathService* SetPathService(PathService* s) { return pathSlot.Set(s); }
ClockService& Clock() { return clockSlot.Get(); }
ClockService* SetClockService(ClockService* s) { return clockSlot.Set(s); }

int ConsoleMessageService::Show(MessageKind kind, const std::string& caption,
                                const std::string& text) {
  const char* label = kind == MessageKind::Error      ? "error"
                      : kind == MessageKind::Warning  ? "warning"
                      : kind == MessageKind::Question ? "question"
                                                      : "information";
  std::fprintf(stderr, "%s (%s): %s\n", caption.c_str(), label, text.c_str());
  // A question gets the same reply as any other kind; nothing is read from the console.
  return 1;
}

void ConsoleMessageService::Beep(BeepKind) {}

std::string ShippedDataFolder(const std::string& programFolder) {
  // Finding the data file beside the program settles the folder. Otherwise the last path component
  // is swapped for share/kartello: /opt/k/bin leads to /opt/k/share/kartello.
  if (access((programFolder + "/ZovLabels.dat").c_str(), F_OK) == 0) return programFolder;
  std::size_t slash = programFolder.rfind('/');
  std::string prefix = slash == std::string::npos ? std::string(".") : programFolder.substr(0, slash);
  return prefix + "/share/kartello";
}

std::string DefaultPathService::ProgramDataFolder() {
  char buffer[4096];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  // readlink doesn't add a terminating zero, so the string is built from the returned length.
  std::string exe(buffer, static_cast<std::size_t>(n));
  std::size_t slash = exe.rfind('/');
  // /usr/bin/app yields /usr/bin, while a program directly under the root yields "/" rather than
  // an empty string.
  return ShippedDataFolder(slash == std::string::npos || slash == 0 ? std::string("/") : exe.substr(0, slash));
}

std::string DefaultPathService::UserDataFolder() {
  // This override is used exactly as given, without the subfolders added to the other choices.
  // After it come XDG_DATA_HOME, then .local/share under HOME, with /tmp in place of a missing
  // HOME.
  std::string dir = EnvOr("KARTELLO_DATA_DIR", "");
  if (!dir.empty()) return dir;
  // The same folder the program uses, so that kartello-batch and the program
  // share the catalogue and preferences.
  std::string base = EnvOr("XDG_DATA_HOME", EnvOr("HOME", "/tmp") + "/.local/share");
  return base + "/Orvanesoft/Kartello";
}

std::string DefaultPathService::TempFolder() {
  // Trailing slashes go because callers append their own; the size check keeps a plain "/" intact.
  std::string dir = EnvOr("TMPDIR", "/tmp");
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

CalendarDate SystemClock::Today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 100 and 0 become year 2000, month 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::int64_t SystemClock::Milliseconds() {
  using namespace std::chrono;
  // The steady clock ignores changes to the system time, but its starting point is arbitrary, so
  // only differences between two readings mean anything.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace kartello
