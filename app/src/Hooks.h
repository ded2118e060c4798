#pragma once

#include <functional>

// The maker's hook library, as a layer with the same two call points that
// does nothing itself. Ordinal 2 takes the main window once at start-up;
// ordinal 4 is switched on and off (always kind 6) around the two modeless
// working windows, and off around a database error box shown while one of
// them is up, so that the box stays answerable.
namespace kartello::app {

class ZovHooks {
 public:
  // Observes every call (tests); empty in the program.
  static std::function<void(int ordinal, int kind, int on)> observer;

  static void SetMainWindow(void* window);    // ordinal 2
  static void Switch(int kind, bool on);      // ordinal 4
};

inline constexpr int kWorkingWindowKind = 6;

// How many instances of one kind of working window are shown.
class WorkingWindowNesting {
 public:
  // Before a working window is created.
  void BeforeShow();
  // After it was created successfully.
  void Shown() { ++count_; }
  // When it closes. Returns whether windows of this kind are still up.
  bool Closed();
  int count() const { return count_; }

 private:
  int count_ = 0;
};

// The progress window and the database progress window.
WorkingWindowNesting& ProgressWindows();
WorkingWindowNesting& DatabaseProgressWindows();

// Runs a database error box, bracketed when a working window is up.
int BracketedMessage(const std::function<int()>& showBox);

}  // namespace kartello::app
