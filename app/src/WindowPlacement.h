#pragma once

#include <string>

// Where the main window was and how it was shown, as kept in the settings'
// "Window size" section: "Rect" "%04d %04d %04d %04d" (left top right bottom),
// "icon" 0/1 and "max" 0/1.
namespace kartello::app {

struct NormalRect {
  int left = 10, top = 10, right = 500, bottom = 400;
  bool operator==(const NormalRect&) const = default;
};

enum class ShowState { Normal, Maximized, Minimized };

struct WindowPlacement {
  NormalRect normal;
  ShowState show = ShowState::Normal;
  // Minimised, but restores to maximised.
  bool restoreMaximized = false;
  bool operator==(const WindowPlacement&) const = default;
};

// The four numbers are read at character offsets 0, 5, 10 and 15; a number
// cut off by a short value reads as what is there (nothing reads as 0).
// A missing entry (nullptr) gives the default rectangle.
NormalRect ParseRect(const std::string* text);
std::string FormatRect(const NormalRect& rect);

// From the stored values: minimised when icon is 1 (restoring to maximised
// when max is 1 too), else maximised when max is 1, else normal.
WindowPlacement RestorePlacement(const std::string* rect, int icon, int max);
// What to store: icon 1 only when minimised; max 1 when maximised, or when
// minimised with the restore-to-maximised flag set.
void StoreFlags(const WindowPlacement& placement, int& icon, int& max);

}  // namespace kartello::app
