#include "PrintKey.h"

#include <QAction>

#include "KartelloApp.h"
#include "MainWindow.h"

namespace kartello::app {

namespace {
// The commands that own the key. Printing from a label document is not in
// this version yet: 0 until its command exists. The database's report
// command runs when it has been added to the menus.
constexpr int kLabelFromDatabase = 0;
constexpr int kQuickDatabaseReport = 33478;
}  // namespace

int PrintKeyCommand(DocumentKind active) {
  switch (active) {
    case DocumentKind::kLabel: return kLabelFromDatabase;
    case DocumentKind::kDatabase: return kQuickDatabaseReport;
    case DocumentKind::kNone: return 0;
  }
  return 0;
}

void InstallPrintKey(MainWindow& window, KartelloApp& app) {
  auto* key = new QAction(&window);
  key->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  QObject::connect(key, &QAction::triggered, &window, [&window, &app] {
    const DocumentKind kind = app.ActiveLabelWindow()      ? DocumentKind::kLabel
                              : app.ActiveDatabaseWindow() ? DocumentKind::kDatabase
                                                           : DocumentKind::kNone;
    if (const int id = PrintKeyCommand(kind)) window.RunCommand(id);
  });
  window.addAction(key);
}

}  // namespace kartello::app
