/*
 * Passes hook calls to an optional observer and counts the working windows, so that the switch
 * goes on before the first one and off after the last.
 */
#include "Hooks.h"

namespace kartello::app {

std::function<void(int, int, int)> ZovHooks::observer;

void ZovHooks::SetMainWindow(void*) {
  if (observer) observer(2, 0, 0);
}

void ZovHooks::Switch(int kind, bool on) {
  if (observer) observer(4, kind, on ? 1 : 0);
}

void WorkingWindowNesting::BeforeShow() {
  if (count_ == 0) ZovHooks::Switch(kWorkingWindowKind, true);
}

// With two windows up, the first close returns true and switches nothing; the second switches off.
// The count is held at 0 or above.
bool WorkingWindowNesting::Closed() {
  --count_;
  if (count_ <= 0) {
    count_ = 0;
    ZovHooks::Switch(kWorkingWindowKind, false);
  }
  return count_ > 0;
}

WorkingWindowNesting& ProgressWindows() {
  static WorkingWindowNesting nesting;
  return nesting;
}

WorkingWindowNesting& DatabaseProgressWindows() {
  static WorkingWindowNesting nesting;
  return nesting;
}

int BracketedMessage(const std::function<int()>& showBox) {
  // Either kind of working window is enough to bracket the box.
  bool working = ProgressWindows().count() > 0 || DatabaseProgressWindows().count() > 0;
  if (working) ZovHooks::Switch(kWorkingWindowKind, false);
  int answer = showBox();
  if (working) ZovHooks::Switch(kWorkingWindowKind, true);
  return answer;
}

}  // namespace kartello::app
