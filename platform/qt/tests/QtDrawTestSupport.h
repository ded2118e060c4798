#pragma once

#include <QGuiApplication>

#include "platform/qt/draw/QtDraw.h"

namespace kartello::qt::testsupport {

// The application object fonts and images need; one per test process.
inline void EnsureApp() {
  static int argc = 1;
  static char name[] = "draw_qt_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = QGuiApplication::instance()
                                    ? nullptr
                                    : new QGuiApplication(argc, argv);
  (void)app;
}

inline bool Is(const QImage& image, int x, int y, QColor c) {
  return QColor(image.pixel(x, y)).rgb() == c.rgb();
}

// Pixels of colour c inside [x0, x1) × [y0, y1).
inline int Count(const QImage& image, QColor c, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += Is(image, x, y, c);
  return n;
}

inline int Count(const QImage& image, QColor c) {
  return Count(image, c, 0, 0, image.width(), image.height());
}

}  // namespace kartello::qt::testsupport
