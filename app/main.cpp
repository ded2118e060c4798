/*
 * Creates the Qt application and the main window, then runs the event loop and returns its exit
 * code.
 */
#include <QApplication>

#include "MainWindow.h"
#include "platform/qt/QtServices.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName("Orvanesoft");
  QCoreApplication::setApplicationName("Kartello");
  kartello::app::MainWindow window;
  kartello::qt::QtServices services(&window);
  window.show();
  return app.exec();
}
