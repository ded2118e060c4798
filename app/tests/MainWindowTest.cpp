#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>

#include "MainWindow.h"

namespace kartello::app {
namespace {

TEST(MainWindow, StartsWithAnEmptyDocumentAreaAndCloses) {
  int argc = 1;
  char name[] = "app_tests";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  MainWindow window;
  window.show();
  EXPECT_TRUE(window.documentArea()->subWindowList().isEmpty());
  EXPECT_TRUE(window.close());
}

}  // namespace
}  // namespace kartello::app
