#pragma once

#include <QMainWindow>

class QMdiArea;

namespace kartello::app {

// The main window: a multiple-document area for label documents and
// databases, the menu bar and the status bar.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);

  QMdiArea* documentArea() const { return documentArea_; }

 private:
  QMdiArea* documentArea_;
};

}  // namespace kartello::app
