#pragma once

#include <QWidget>

#include "labeldoc/FileManager.h"

namespace kartello::app {

// The clipboard window: a popup along the bottom of the screen, hidden until
// "Show Clipboard". It owns the program's private clipboard store, a swap
// file of its own.
class ClipboardWindow : public QWidget {
  Q_OBJECT

 public:
  explicit ClipboardWindow(QWidget* owner);
  // Creates the store's swap file in folder (or the temporary folder).
  int CreateStore(const std::string& folder);
  FileManager& store() { return store_; }

 signals:
  void visibilityChanged(bool visible);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  FileManager store_;
};

}  // namespace kartello::app
