#pragma once

#include <QDialog>
#include <QPointer>

#include "printjob/PrintJob.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace kartello::app {

// The modeless "Printing progress..." window: the document's name, "Now
// printing page: %d of %d", a bar stepped twice per sheet, and Cancel
// (Escape cancels as well). The main window is disabled while it shows;
// pending window messages are processed before and after every sheet,
// which is when Cancel is seen.
class PrintProgressWindow : public QDialog, public PrintProgress {
  Q_OBJECT
 public:
  explicit PrintProgressWindow(QWidget* mainWindow);
  ~PrintProgressWindow() override;

  void Begin(const std::string& documentName, int totalSheets) override;
  void SheetStarting(int sheet, int totalSheets) override;
  void SheetDone(int sheet, int totalSheets) override;
  bool Cancelled() override;
  void End() override;

  QLabel* pageLine() const { return page_; }
  QProgressBar* bar() const { return bar_; }
  QPushButton* cancelButton() const { return cancel_; }
  // Called after each sheet starts (tests press Cancel here).
  std::function<void(int sheet)> onSheet;

 protected:
  void reject() override { cancelled_ = true; }

 private:
  QPointer<QWidget> mainWindow_;
  QLabel* document_;
  QLabel* page_;
  QProgressBar* bar_;
  QPushButton* cancel_;
  bool cancelled_ = false;
};

}  // namespace kartello::app
