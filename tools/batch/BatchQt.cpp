/*
 * Starts Qt for commands that may run without a display; the message filter and platform choice
 * must precede construction, when Qt reads them.
 */
#include "BatchQt.h"

#include <cstdio>
#include <cstdlib>

namespace kartello::batch {

namespace {
void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}
}  // namespace

std::unique_ptr<QGuiApplication> EnsureOffscreenApplication() {
  if (QGuiApplication::instance()) return nullptr;
  qInstallMessageHandler(QuietQt);
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || !*platform) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // QGuiApplication refers to argc and argv for its whole life, so they must outlive this call.
  static int argc = 1;
  static char name[] = "kartello-batch";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace kartello::batch
