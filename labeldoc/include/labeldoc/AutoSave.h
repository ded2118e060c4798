#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace kartello {

class CLabelsDoc;

// Repeating timers as the platform gives them (Qt timers in the program, a
// fake in tests).
class AutoSaveTimers {
 public:
  virtual ~AutoSaveTimers() = default;
  // Starts a repeating timer; returns its id, or 0 when none was started.
  virtual int Start(std::int32_t intervalMs) = 0;
  virtual void Stop(int id) = 0;
};

// Auto-save of label documents: one repeating timer per document, linked
// to it by a table of 20 (timer, document) pairs. A save leaves and
// redisplays the page, so it never runs while the program is busy (a
// modal dialog, a drag, a print or an import): a save that comes due then
// waits, and runs once when the last busy operation ends.
class AutoSaveScheduler {
 public:
  static constexpr int kMaxDocuments = 20;
  // The longest interval whose milliseconds fit a 32-bit timer.
  static constexpr std::int32_t kMaxMinutes = INT32_MAX / 60000;

  using SaveFunction = std::function<void(CLabelsDoc* doc)>;
  AutoSaveScheduler(AutoSaveTimers& timers, SaveFunction save);
  ~AutoSaveScheduler();
  AutoSaveScheduler(const AutoSaveScheduler&) = delete;
  AutoSaveScheduler& operator=(const AutoSaveScheduler&) = delete;

  // Applies a document's "Auto Save" preference: any earlier timer of the
  // document stops; when on with an interval above 0 a new one starts.
  // False when the document wanted auto-save and no pair was free.
  bool Apply(CLabelsDoc* doc, bool on, std::int32_t minutes);
  // The document closes: its timer stops and a waiting save is dropped.
  void Remove(CLabelsDoc* doc);
  bool Scheduled(const CLabelsDoc* doc) const { return Find(doc) != nullptr; }
  // The id of the document's timer, 0 for none.
  int TimerOf(const CLabelsDoc* doc) const {
    const Pair* p = Find(doc);
    return p ? p->timer : 0;
  }
  // A save that came due while busy and has not run yet.
  bool Due(const CLabelsDoc* doc) const;

  void TimerFired(int timerId);
  // Busy operations nest; the saves that came due run after the last ends.
  void BeginBusy() { ++busy_; }
  void EndBusy();
  bool busy() const { return busy_ > 0; }

  // The timer interval for a number of minutes (clamped to 1..kMaxMinutes).
  static std::int32_t IntervalMs(std::int32_t minutes);

 private:
  struct Pair {
    int timer = 0;
    CLabelsDoc* doc = nullptr;
    bool due = false;
  };
  Pair* Find(const CLabelsDoc* doc);
  const Pair* Find(const CLabelsDoc* doc) const;
  void RunSave(CLabelsDoc* doc);
  void RunDueSaves();

  AutoSaveTimers& timers_;
  SaveFunction save_;
  std::array<Pair, kMaxDocuments> pairs_{};
  int busy_ = 0;
};

}  // namespace kartello
