/*
 * Paints and times the one splash window, which the static Show creates or reuses. A file-level
 * QPointer refers to it and turns null once the closed window is deleted, after which the next
 * Show builds a new one. One timer closes the window after the requested seconds; the other polls
 * the modifier keys and sets buildInformation_, from which paintEvent chooses its text.
 */
#include "SplashWindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSysInfo>

#include "Hyperlink.h"

namespace kartello::app {

namespace {
QPointer<SplashWindow> current;
}

SplashWindow::SplashWindow(QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(420, 260);
  setFocusPolicy(Qt::StrongFocus);
  closeTimer_.setSingleShot(true);
  connect(&closeTimer_, &QTimer::timeout, this, &QWidget::close);
  connect(&modifierPoll_, &QTimer::timeout, this, &SplashWindow::CheckModifiers);
  // Polling ten times a second notices the keys even when another window has the keyboard focus
  // and no key event arrives here.
  modifierPoll_.start(100);
  link_ = new QLabel(QString("<a href=\"%1\" style=\"color:#b0d0ff\">%1</a>").arg(kWebAddress), this);
  link_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  link_->setCursor(Qt::PointingHandCursor);
  link_->setGeometry(24, height() - 40, width() - 48, 20);
  connect(link_, &QLabel::linkActivated, this, [this](const QString& address) {
    close();  // out of the way of the browser, or of the message saying why it did not open
    OpenHyperlink(address.toStdString());
  });
}

SplashWindow* SplashWindow::Current() { return current.data(); }

SplashWindow* SplashWindow::Show(QWidget* owner, int seconds, bool buildInformation) {
  if (!current) current = new SplashWindow(owner);
  current->buildInformation_ = buildInformation;
  // Starting a running timer restarts it, so a second Show with 3 gives a full 3000 ms from now.
  current->closeTimer_.start(seconds * 1000);
  QRect area = owner ? owner->geometry() : QGuiApplication::primaryScreen()->availableGeometry();
  // The window is 420 by 260, so its centre is (209, 129). On a screen area of 1920 by 1040 at the
  // origin, centred at (959, 519), it moves to (750, 390).
  current->move(area.center() - current->rect().center());
  current->show();
  current->raise();
  current->activateWindow();
  // A window already on screen would not repaint by itself when buildInformation_ has changed.
  current->update();
  return current.data();
}

void SplashWindow::CheckModifiers() {
  Qt::KeyboardModifiers all = Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier;
  // The switch goes one way: letting go of the keys keeps the information until the next Show.
  // Testing the flag also avoids a repaint at each poll.
  if ((QGuiApplication::queryKeyboardModifiers() & all) == all && !buildInformation_) {
    buildInformation_ = true;
    update();
  }
}

void SplashWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QLinearGradient sky(0, 0, 0, height());
  sky.setColorAt(0, QColor(32, 64, 120));
  sky.setColorAt(1, QColor(12, 24, 56));
  p.fillRect(rect(), sky);
  // A sheet of labels as the program's picture.
  p.setPen(Qt::NoPen);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      p.fillRect(QRect(24 + col * 46, 28 + row * 24, 40, 18), QColor(250, 250, 240));
  QFont title("Arial", 30, QFont::Bold);
  p.setFont(title);
  p.setPen(Qt::white);
  p.drawText(QRect(170, 24, width() - 180, 70), Qt::AlignLeft | Qt::AlignVCenter, "Kartello");
  p.setFont(QFont("Arial", 10));
  if (buildInformation_) {
    // One arg call fills all the places in a single pass, so a percent sign inside a value is not
    // taken for a further place.
    QString info = QString("Build information\nQt %1\n%2 %3\nCompiled %4 %5")
                       .arg(qVersion(), QSysInfo::prettyProductName(), QSysInfo::currentCpuArchitecture(),
                            __DATE__, __TIME__);
    p.drawText(QRect(24, 110, width() - 48, 100), Qt::AlignLeft | Qt::AlignTop, info);
  } else {
    p.drawText(QRect(24, 110, width() - 48, 60), Qt::AlignLeft | Qt::AlignTop,
               "Labels, business cards and address lists.");
  }
  // "Version" 10 pixels from the right and 52 above the bottom, light grey.
  p.setPen(QColor(230, 230, 230));
  p.setBackgroundMode(Qt::TransparentMode);
  QString version = QString("Version %1").arg(QCoreApplication::applicationVersion());
  QFontMetrics metrics(p.font());
  // The y given here is the text's baseline, not its top.
  p.drawText(width() - 10 - metrics.horizontalAdvance(version), height() - 52, version);
}

void SplashWindow::mousePressEvent(QMouseEvent*) { close(); }

void SplashWindow::keyPressEvent(QKeyEvent* event) {
  event->accept();
  // Ctrl, Alt and Shift alone keep it open: held together they show the
  // build information.
  switch (event->key()) {
    case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_Shift: case Qt::Key_Meta: case Qt::Key_AltGr:
      return;
    default:
      close();
  }
}

}  // namespace kartello::app
