/*
 * Converts the main window's placement between its stored text and flags and the structures the
 * program works with, one pair of functions for each direction.
 */
#include "WindowPlacement.h"

#include <cstdio>
#include <cstdlib>

namespace kartello::app {

namespace {
int NumberAt(const std::string& text, std::size_t offset) {
  // substr would throw for an offset past the end, so a short value gives 0 here instead.
  if (offset >= text.size()) return 0;
  return std::atoi(text.substr(offset, 4).c_str());
}
}  // namespace

NormalRect ParseRect(const std::string* text) {
  if (!text) return NormalRect{};
  return {NumberAt(*text, 0), NumberAt(*text, 5), NumberAt(*text, 10), NumberAt(*text, 15)};
}

std::string FormatRect(const NormalRect& r) {
  char buffer[64];
  // Padding to four characters puts the numbers at the offsets ParseRect reads: 10 becomes "0010".
  std::snprintf(buffer, sizeof buffer, "%04d %04d %04d %04d", r.left, r.top, r.right, r.bottom);
  return buffer;
}

WindowPlacement RestorePlacement(const std::string* rect, int icon, int max) {
  WindowPlacement p;
  p.normal = ParseRect(rect);
  if (icon == 1) {
    p.show = ShowState::Minimized;
    p.restoreMaximized = max == 1;
  } else if (max == 1) {
    p.show = ShowState::Maximized;
  }
  return p;
}

void StoreFlags(const WindowPlacement& p, int& icon, int& max) {
  icon = p.show == ShowState::Minimized ? 1 : 0;
  max = p.show == ShowState::Maximized || (p.show == ShowState::Minimized && p.restoreMaximized) ? 1 : 0;
}

}  // namespace kartello::app
