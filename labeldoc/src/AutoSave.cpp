#include "labeldoc/AutoSave.h"

#include <algorithm>

namespace kartello {

AutoSaveScheduler::AutoSaveScheduler(AutoSaveTimers& timers, SaveFunction save)
    : timers_(timers), save_(std::move(save)) {}

AutoSaveScheduler::~AutoSaveScheduler() {
  for (Pair& p : pairs_)
    if (p.doc) timers_.Stop(p.timer);
}

std::int32_t AutoSaveScheduler::IntervalMs(std::int32_t minutes) {
  return std::clamp<std::int32_t>(minutes, 1, kMaxMinutes) * 60000;
}

AutoSaveScheduler::Pair* AutoSaveScheduler::Find(const CLabelsDoc* doc) {
  for (Pair& p : pairs_)
    if (p.doc && p.doc == doc) return &p;
  return nullptr;
}

const AutoSaveScheduler::Pair* AutoSaveScheduler::Find(const CLabelsDoc* doc) const {
  return const_cast<AutoSaveScheduler*>(this)->Find(doc);
}

bool AutoSaveScheduler::Due(const CLabelsDoc* doc) const {
  const Pair* p = Find(doc);
  return p && p->due;
}

bool AutoSaveScheduler::Apply(CLabelsDoc* doc, bool on, std::int32_t minutes) {
  Remove(doc);
  // "On" with no interval (or a negative one from a file) saves nothing:
  // an earlier timer must not keep running on a setting the user replaced.
  if (!on || minutes <= 0 || !doc) return true;
  auto free = std::find_if(pairs_.begin(), pairs_.end(), [](const Pair& p) { return p.doc == nullptr; });
  if (free == pairs_.end()) return false;
  const int id = timers_.Start(IntervalMs(minutes));
  if (id == 0) return false;
  *free = Pair{id, doc, false};
  return true;
}

void AutoSaveScheduler::Remove(CLabelsDoc* doc) {
  if (Pair* p = Find(doc)) {
    timers_.Stop(p->timer);
    *p = Pair{};
  }
}

void AutoSaveScheduler::TimerFired(int timerId) {
  auto p = std::find_if(pairs_.begin(), pairs_.end(), [timerId](const Pair& q) { return q.doc && q.timer == timerId; });
  if (p == pairs_.end()) return;
  if (busy()) {
    p->due = true;  // however often it fires meanwhile, one save afterwards
    return;
  }
  RunSave(p->doc);
  RunDueSaves();
}

void AutoSaveScheduler::EndBusy() {
  if (busy_ > 0) --busy_;
  RunDueSaves();
}

void AutoSaveScheduler::RunSave(CLabelsDoc* doc) {
  // The save may itself be busy (its Save As dialog): a timer of this
  // document firing meanwhile is answered by this save.
  ++busy_;
  save_(doc);
  --busy_;
  if (Pair* p = Find(doc)) p->due = false;
}

void AutoSaveScheduler::RunDueSaves() {
  // A save may close or re-apply documents: look again after each one.
  while (!busy()) {
    auto p = std::find_if(pairs_.begin(), pairs_.end(), [](const Pair& q) { return q.doc && q.due; });
    if (p == pairs_.end()) return;
    p->due = false;
    RunSave(p->doc);
  }
}

}  // namespace kartello
