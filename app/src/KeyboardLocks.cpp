/*
 * Reads the Caps, Num and Scroll Lock states from the X server's named keyboard indicators, and
 * reports nothing when Qt is not running on X11.
 */
#include "KeyboardLocks.h"

#include <QGuiApplication>

// Xlib's macros (None, Bool, Status...) clash with Qt's names: include last.
#include <X11/XKBlib.h>

namespace kartello::app {

namespace {
bool IndicatorLit(Display* display, const char* name) {
  Atom atom = XInternAtom(display, name, True);
  // With only-if-exists set to True, an indicator name the server does not know gives 0 and counts
  // as unlit.
  if (atom == 0) return false;
  Bool on = False;
  if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr)) return false;
  return on;
}
}  // namespace

std::optional<LockKeys> ReadLockKeys() {
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) return std::nullopt;
  return LockKeys{IndicatorLit(display, "Caps Lock"), IndicatorLit(display, "Num Lock"),
                  IndicatorLit(display, "Scroll Lock")};
}

}  // namespace kartello::app
