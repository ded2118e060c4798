#pragma once

#include <QApplication>

namespace kartello::app {

// The one QApplication of the app test program, made by whichever test needs
// it first.
inline QApplication& TheApp() {
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
  static int argc = 1;
  static char name[] = "app_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace kartello::app
