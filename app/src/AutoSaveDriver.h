#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

#include "labeldoc/AutoSave.h"

namespace kartello {
class CLabelsDoc;
}

namespace kartello::app {

// Runs the label documents' auto-save timers as Qt timers and tells the
// scheduler while the program is busy: a modal dialog or a menu is up, a
// mouse button is held (a drag), or a working window is shown (printing,
// importing, sorting). A save that comes due meanwhile runs when it ends.
class AutoSaveDriver : public QObject, public AutoSaveTimers {
  Q_OBJECT

 public:
  // save: saves a document as the Save command does; busy: the
  // application's own busy flag.
  AutoSaveDriver(AutoSaveScheduler::SaveFunction save, std::function<bool()> busy, QObject* parent = nullptr);
  ~AutoSaveDriver() override;

  // Applies the document's "Auto Save" preference (at its first view
  // set-up and after "Preferences").
  void Apply(CLabelsDoc& doc);
  void Remove(CLabelsDoc* doc) { scheduler_.Remove(doc); }
  AutoSaveScheduler& scheduler() { return scheduler_; }
  // Whether something is going on that a save must not interrupt.
  bool BusyNow() const;

  // AutoSaveTimers
  int Start(std::int32_t intervalMs) override { return startTimer(intervalMs); }
  void Stop(int id) override { killTimer(id); }

 protected:
  void timerEvent(QTimerEvent* event) override;

 private:
  // Follows BusyNow() into the scheduler; polled while busy, since the end
  // of a menu, a drag or a working window sends nothing of its own.
  void RefreshBusy();

  std::function<bool()> busy_;
  AutoSaveScheduler scheduler_;
  QTimer poll_;
  bool holding_ = false;
};

}  // namespace kartello::app
