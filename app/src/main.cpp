/*
 * Sets the application's identity, creates the services before the application object, and runs
 * the event loop only if Start() succeeds; otherwise it exits with 1.
 */
#include <QApplication>

#include "KartelloApp.h"
#include "HookedServices.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QCoreApplication::setOrganizationName("Orvanesoft");
  QCoreApplication::setApplicationName("Kartello");
  QCoreApplication::setApplicationVersion(KARTELLO_VERSION);
  kartello::app::ProgramServices services;
  kartello::app::KartelloApp app(QCoreApplication::arguments());
  if (!app.Start()) return 1;
  return application.exec();
}
