#pragma once

#include <string>

namespace kartello {

// Progress of a long operation that runs on the user-interface thread.
// Cancelled() is how the engine's user-abort test asks whether the user
// pressed Escape, Ctrl+period or the Cancel button.
class ProgressService {
 public:
  virtual ~ProgressService() = default;
  virtual void Begin(const std::string& title, long total) = 0;
  virtual void Step(long done) = 0;
  virtual void End() = 0;
  virtual bool Cancelled() = 0;
};

// No window: never cancelled.
class SilentProgress : public ProgressService {
 public:
  void Begin(const std::string&, long) override {}
  void Step(long) override {}
  void End() override {}
  bool Cancelled() override { return false; }
};

ProgressService& Progress();
ProgressService* SetProgressService(ProgressService* service);

}  // namespace kartello
