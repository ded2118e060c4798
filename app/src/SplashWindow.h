#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

namespace kartello::app {

// The program's splash: shown after start-up and by "About". It closes when
// its time runs out, on a click, or on any key (which does nothing else).
// Holding Alt, Ctrl and Shift together switches it to build information.
class SplashWindow : public QWidget {
  Q_OBJECT

 public:
  // Only one splash window exists at a time: showing again restarts it.
  static SplashWindow* Show(QWidget* owner, int seconds, bool buildInformation = false);
  static SplashWindow* Current();

  bool showsBuildInformation() const { return buildInformation_; }
  // The program's web address, a link that opens in the browser.
  QLabel* link() const { return link_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  explicit SplashWindow(QWidget* owner);
  void CheckModifiers();

  QTimer closeTimer_;
  QTimer modifierPoll_;
  bool buildInformation_ = false;
  QLabel* link_;
};

}  // namespace kartello::app
