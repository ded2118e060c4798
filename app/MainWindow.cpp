/*
 * Sets up the whole main window in its constructor: an MDI area fills the centre, the File menu
 * has one item that closes the window, and the status bar starts with a ready message.
 */
#include "MainWindow.h"

#include <QAction>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>

namespace kartello::app {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), documentArea_(new QMdiArea(this)) {
  setWindowTitle("Kartello");
  setCentralWidget(documentArea_);
  QMenu* file = menuBar()->addMenu(tr("&File"));
  QAction* exit = file->addAction(tr("E&xit"));
  connect(exit, &QAction::triggered, this, &QMainWindow::close);
  statusBar()->showMessage(tr("Ready"));
  resize(900, 650);
}

}  // namespace kartello::app
