#pragma once

#include <optional>

namespace kartello::app {

// The keyboard's lock keys as its indicator lights show them.
struct LockKeys {
  bool caps = false, num = false, scroll = false;
  bool operator==(const LockKeys&) const = default;
};

// Asks the window system; nothing where it cannot tell (no X11 display).
std::optional<LockKeys> ReadLockKeys();

}  // namespace kartello::app
