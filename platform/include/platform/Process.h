#pragma once

#include <string>
#include <vector>

// Running a helper program (a renderer) safely: no shell, its arguments as
// a list, a time limit after which it and everything it started are
// killed, and a private folder for its files.
namespace kartello {

struct ProcessResult {
  bool started = false;   // the program could be found and started
  bool timedOut = false;  // killed at the time limit
  int exitCode = -1;      // its exit status; -1 when it died of a signal
  bool Succeeded() const { return started && !timedOut && exitCode == 0; }
};

// Runs argv[0] (looked up in PATH) with argv[1..] in its own process group,
// standard input from /dev/null and its output (standard output and error)
// into outputPath, or discarded when that is empty. Waits at most
// timeoutMs milliseconds.
ProcessResult RunProcess(const std::vector<std::string>& argv, int timeoutMs, const std::string& outputPath = {});

// A fresh folder only this user can enter, made with mkdtemp in the
// temporary folder; it and its contents are removed with the object.
class PrivateFolder {
 public:
  explicit PrivateFolder(const std::string& prefix = "kartello");
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  bool IsValid() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace kartello
