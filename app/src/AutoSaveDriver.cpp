/*
 * Feeds the auto-save scheduler from Qt timers and holds saves back while the program is busy.
 * Each timer event refreshes the busy state before the scheduler hears of it, so a save due during
 * a menu or a drag finds the hold in place. The 250 ms poll runs just while a hold lasts, to
 * notice its end.
 */
#include "AutoSaveDriver.h"

#include <QApplication>
#include <QTimerEvent>

#include "Hooks.h"
#include "labeldoc/CLabelsDoc.h"

namespace kartello::app {

AutoSaveDriver::AutoSaveDriver(AutoSaveScheduler::SaveFunction save, std::function<bool()> busy, QObject* parent)
    : QObject(parent), busy_(std::move(busy)), scheduler_(*this, std::move(save)) {
  poll_.setInterval(250);
  connect(&poll_, &QTimer::timeout, this, &AutoSaveDriver::RefreshBusy);
}

AutoSaveDriver::~AutoSaveDriver() { poll_.stop(); }

void AutoSaveDriver::Apply(CLabelsDoc& doc) {
  scheduler_.Apply(&doc, doc.prefs()[DocPrefs::kAutoSave] != 0, doc.prefs()[DocPrefs::kAutoSaveInterval]);
}

// busy_ may be an empty function, so it is tested before it is called.
bool AutoSaveDriver::BusyNow() const {
  return QApplication::activeModalWidget() || QGuiApplication::modalWindow() || QApplication::activePopupWidget() ||
         QGuiApplication::mouseButtons() != Qt::NoButton || ProgressWindows().count() > 0 ||
         DatabaseProgressWindows().count() > 0 || (busy_ && busy_());
}

void AutoSaveDriver::RefreshBusy() {
  const bool busy = BusyNow();
  // holding_ makes BeginBusy and EndBusy alternate, however many polls in a row find the same
  // state.
  if (busy && !holding_) {
    holding_ = true;
    poll_.start();
    scheduler_.BeginBusy();
  } else if (!busy && holding_) {
    holding_ = false;
    poll_.stop();
    scheduler_.EndBusy();  // a save that came due runs now
  }
}

void AutoSaveDriver::timerEvent(QTimerEvent* event) {
  RefreshBusy();
  scheduler_.TimerFired(event->timerId());
}

}  // namespace kartello::app
