/*
 * Reports the progress of a print job that runs on the GUI thread. The job calls Begin(), then
 * SheetStarting() and SheetDone() around each sheet, and End() at the finish. Since no event loop
 * runs in between, Begin() and Cancelled() process pending events themselves.
 */
#include "print/PrintProgressWindow.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/Cp1252.h"

namespace kartello::app {

PrintProgressWindow::PrintProgressWindow(QWidget* mainWindow)
    : QDialog(nullptr),  // its own window: the main window is disabled meanwhile
      mainWindow_(mainWindow),
      document_(new QLabel),
      page_(new QLabel),
      bar_(new QProgressBar),
      cancel_(new QPushButton("Cancel")) {
  setWindowTitle(kPrintProgressCaption);
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(document_);
  layout->addWidget(page_);
  layout->addWidget(bar_);
  layout->addWidget(cancel_, 0, Qt::AlignCenter);
  bar_->setTextVisible(false);
  // A click only sets the flag; the job stops when it polls Cancelled() and acts on the result.
  connect(cancel_, &QPushButton::clicked, this, [this] { cancelled_ = true; });
  setMinimumWidth(320);
}

// Re-enables the main window even if the job never called End(); calling it twice does no harm.
PrintProgressWindow::~PrintProgressWindow() { End(); }

void PrintProgressWindow::Begin(const std::string& documentName, int totalSheets) {
  document_->setText(documentName.empty() ? QString("One Moment Please...")
                                          : QString::fromStdString(cp1252::ToUtf8(documentName)));
  // Two steps per sheet, so 5 sheets give 0 to 10. The minimum of one sheet avoids a 0 to 0 range,
  // which Qt shows as a busy indicator.
  bar_->setRange(0, 2 * std::max(totalSheets, 1));
  bar_->setValue(0);
  if (mainWindow_) {
    mainWindow_->setEnabled(false);
    move(mainWindow_->geometry().center() - rect().center());
  }
  show();
  QApplication::processEvents();
}

void PrintProgressWindow::SheetStarting(int sheet, int totalSheets) {
  page_->setText(QString::asprintf(kPrintPageFormat, sheet, totalSheets));
  bar_->setValue(std::min(bar_->value() + 1, bar_->maximum()));
  if (onSheet) onSheet(sheet);
}

void PrintProgressWindow::SheetDone(int, int) { bar_->setValue(std::min(bar_->value() + 1, bar_->maximum())); }

bool PrintProgressWindow::Cancelled() {
  // Events go first, so a click still waiting in the queue is counted in this answer.
  QApplication::processEvents();
  return cancelled_;
}

void PrintProgressWindow::End() {
  hide();
  if (mainWindow_) mainWindow_->setEnabled(true);
}

}  // namespace kartello::app
