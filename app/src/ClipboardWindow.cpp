#include "ClipboardWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace kartello::app {

ClipboardWindow::ClipboardWindow(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setWindowTitle("Clipboard");
  QRect screen = QGuiApplication::primaryScreen()->geometry();
  setGeometry(screen.left(), screen.bottom() - 100, screen.width(), 100);
}

int ClipboardWindow::CreateStore(const std::string& folder) { return store_.CreateSwapFile(folder); }

void ClipboardWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().base());
  p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
  p.drawText(rect(), Qt::AlignCenter, tr("The clipboard is empty."));
}

void ClipboardWindow::showEvent(QShowEvent*) { emit visibilityChanged(true); }
void ClipboardWindow::hideEvent(QHideEvent*) { emit visibilityChanged(false); }

}  // namespace kartello::app
