/*
 * Tests how preferences take effect outside the document's own pages. Comparing two sets of
 * preferences tells which follow-up work a change needs, and writing defaults replaces one part of
 * a shared file while the rest stays as it is. The auto-save scheduler is driven by hand: the test
 * fires timers, and a callback records which documents would be saved. Saves that come due during
 * a busy operation or another save are held back until it ends.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <utility>
#include <iterator>
#include <map>
#include <vector>

#include "engine/LittleEndian.h"
#include "labeldoc/AutoSave.h"
#include "labeldoc/CLabelsDoc.h"
#include "labeldoc/DocumentFile.h"
#include "labeldoc/PrefsChange.h"
#include "platform/testing/TempFolder.h"

namespace kartello {
namespace {

// --- what a change of the preferences asks for ----------------------------------

TEST(PrefsChangeTest, EachSettingAsksForItsOwnConsequence) {
  struct Case {
    int field;
    PrefsChange expected;
  };
  // Pasteboard sizes set the first flag, text settings the second and the display settings the
  // third. Comparing the whole result also proves that a field does not ask for more work than its
  // own.
  const Case cases[] = {
      {DocPrefs::kPasteboardWidth, {true, false, false}},
      {DocPrefs::kPasteboardHeight, {true, false, false}},
      {DocPrefs::kSmallCapsSize, {false, true, false}},
      {DocPrefs::kSuperscriptSize, {false, true, false}},
      {DocPrefs::kSubscriptSize, {false, true, false}},
      {DocPrefs::kTabsWidth, {false, true, false}},
      {DocPrefs::kJustification, {false, true, false}},
      {DocPrefs::kTextWrap, {false, true, false}},
      {DocPrefs::kLineBreaking, {false, true, false}},
      {DocPrefs::kGuideColor, {false, false, true}},
      {24, {false, false, true}},  // byte offset 96
      {26, {false, false, true}},  // byte offset 104
      {DocPrefs::kScrollSpeed, {}},
      {DocPrefs::kAutoSave, {}},
      {DocPrefs::kSmartQuotes, {}},
      {DocPrefs::kHorizontalUnit, {}},
      {25, {}},  // the preview flag at 100 only matters when saving
  };
  const DocPrefs before = DefaultDocPrefs();
  EXPECT_EQ(ComparePrefs(before, before), PrefsChange{});
  for (const Case& c : cases) {
    DocPrefs after = before;
    // Adding to the default guarantees a different value whatever the default is. The changed
    // value need not be a sensible setting, since the comparison looks for differences.
    after.values[c.field] += 3;
    EXPECT_EQ(ComparePrefs(before, after), c.expected) << "field " << c.field;
  }
}

// --- "Make Default" ------------------------------------------------------------------

std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A default-constructed stream iterator marks the end of the stream. A file that cannot be
  // opened gives an empty vector, which the size check in the test catches.
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(MakeDefaultTest, WritesThePreferencesAndKeepsTheQuickAddressPart) {
  testing::TempFolder dir;
  const std::string path = dir.File(kDefaultPrefsFileName);
  ReadDefaultPrefs(dir.path());  // creates the file with the defaults
  std::vector<std::uint8_t> bytes = FileBytes(path);
  ASSERT_EQ(bytes.size(), kDefaultPrefsSize);
  le::PutI32(&bytes[152 + 20], 0);  // a QuickAddress default the user changed
  // The temporary stream is closed at the end of this statement, so the bytes are in the file
  // before WriteDefaultPrefs reads it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));

  DocPrefs chosen = DefaultDocPrefs();
  chosen[DocPrefs::kAutoSave] = 1;
  chosen[DocPrefs::kAutoSaveInterval] = 5;
  chosen[DocPrefs::kGuideColor] = 0x00FF0000;
  chosen[DocPrefs::kPasteboardWidth] = 50;
  ASSERT_EQ(WriteDefaultPrefs(dir.path(), chosen), 0);

  // The file starts with a 4-byte number and 148 bytes of preferences, so the part to be preserved
  // begins at 152. It is taken from the edited bytes, which shows that the changed value survived
  // and was not reset.
  std::vector<std::uint8_t> expected(4);
  le::PutI32(expected.data(), 9);
  const std::vector<std::uint8_t> prefs = EncodeDocPrefs(chosen);
  expected.insert(expected.end(), prefs.begin(), prefs.end());
  expected.insert(expected.end(), bytes.begin() + 152, bytes.end());
  EXPECT_EQ(FileBytes(path), expected);
  EXPECT_EQ(ReadDefaultPrefs(dir.path()), chosen);
}

// --- auto-save ----------------------------------------------------------------------

// Timers that fire only when the test says so.
class FakeTimers : public AutoSaveTimers {
 public:
  // Ids start at 1 and are not reused, which leaves 0 free to mean that no timer runs and makes a
  // restarted timer distinguishable from the old one.
  int Start(std::int32_t intervalMs) override {
    running[++last] = intervalMs;
    return last;
  }
  void Stop(int id) override { running.erase(id); }
  std::map<int, std::int32_t> running;  // id -> interval
  int last = 0;
};

struct AutoSaveSchedulerTest : ::testing::Test {
  FakeTimers timers;
  std::vector<CLabelsDoc*> saved;
  std::function<void()> duringSave;  // runs once, inside the next save
  // Declared after the timers and the lists because it refers to them from construction on, and it
  // is destroyed before them. The hook is emptied before it is called, so a save started from
  // inside it cannot run it again.
  AutoSaveScheduler scheduler{timers, [this](CLabelsDoc* d) {
                                saved.push_back(d);
                                if (auto f = std::exchange(duringSave, nullptr)) f();
                              }};
  CLabelsDoc* a = reinterpret_cast<CLabelsDoc*>(0x1000);  // keys only, never used
  CLabelsDoc* b = reinterpret_cast<CLabelsDoc*>(0x2000);
  // The map is ordered by id, so its last element is the timer started most recently. Call this
  // straight after Apply to get that document's timer.
  int TimerOf() const { return timers.running.empty() ? 0 : timers.running.rbegin()->first; }
};

TEST_F(AutoSaveSchedulerTest, ASaveDueDuringABusyOperationRunsOnceAfterItEnds) {
  ASSERT_TRUE(scheduler.Apply(a, true, 5));
  const int timer = TimerOf();
  EXPECT_EQ(timers.running[timer], 5 * 60000);
  scheduler.TimerFired(timer);  // idle: saves at once
  EXPECT_EQ(saved, std::vector<CLabelsDoc*>{a});
  saved.clear();

  // A modal loop, and inside it a drag: the timer fires three times.
  scheduler.BeginBusy();
  scheduler.TimerFired(timer);
  scheduler.BeginBusy();
  scheduler.TimerFired(timer);
  scheduler.TimerFired(timer);
  scheduler.EndBusy();  // the drag ends; the dialog is still open
  EXPECT_TRUE(saved.empty());
  // The busy depth went from 2 to 1, so the save stays due. Three firings have left one pending
  // save, which runs when the depth reaches 0.
  EXPECT_TRUE(scheduler.Due(a));
  scheduler.EndBusy();
  EXPECT_EQ(saved, std::vector<CLabelsDoc*>{a});
  EXPECT_FALSE(scheduler.Due(a));
  scheduler.EndBusy();  // an unmatched end changes nothing
  EXPECT_EQ(saved.size(), 1u);
}

TEST_F(AutoSaveSchedulerTest, ADocumentClosedWhileItsSaveWaitsIsNotSaved) {
  scheduler.Apply(a, true, 1);
  const int timerA = TimerOf();
  scheduler.Apply(b, true, 2);
  const int timerB = TimerOf();
  scheduler.BeginBusy();
  scheduler.TimerFired(timerA);
  scheduler.TimerFired(timerB);
  // Removing has to drop the pending save as well as the timer. Otherwise EndBusy would hand the
  // callback a pointer to a document that is gone.
  scheduler.Remove(a);
  EXPECT_FALSE(timers.running.count(timerA));
  scheduler.EndBusy();
  EXPECT_EQ(saved, std::vector<CLabelsDoc*>{b});
}

TEST_F(AutoSaveSchedulerTest, ATimerFiringDuringItsOwnSaveDoesNotSaveAgain) {
  scheduler.Apply(a, true, 1);
  const int timerA = TimerOf();
  scheduler.Apply(b, true, 1);
  const int timerB = TimerOf();
  // The save of a shows its Save As dialog; both timers fire meanwhile.
  duringSave = [&] {
    scheduler.BeginBusy();
    scheduler.TimerFired(timerA);
    scheduler.TimerFired(timerB);
    // The busy depth is back to 0 here, but the save of a is still running and also holds others
    // back. The firing for a is dropped, as a is being saved already; b is saved once the outer
    // save returns.
    scheduler.EndBusy();
    EXPECT_EQ(saved.size(), 1u);  // nothing runs inside the save
  };
  scheduler.TimerFired(timerA);
  EXPECT_EQ(saved, (std::vector<CLabelsDoc*>{a, b}));
  EXPECT_FALSE(scheduler.Due(a) || scheduler.Due(b));
}

TEST_F(AutoSaveSchedulerTest, IntervalsAreClampedAndOffStopsTheTimer) {
  struct Case {
    std::int32_t minutes;
    std::int32_t expectedMs;  // 0: no timer
  };
  // Timers take 32-bit milliseconds: 35791 * 60000 = 2147460000 still fits, while 35792 minutes
  // would give 2147520000, above the maximum of 2147483647.
  const Case cases[] = {{1, 60000},
                        {35791, 35791 * 60000},
                        {35792, 35791 * 60000},
                        {INT32_MAX, 35791 * 60000},
                        {0, 0},
                        {-5, 0}};
  for (const Case& c : cases) {
    // A timer is already running when the tested interval arrives, so the checks show that a
    // second Apply replaces it instead of adding another.
    scheduler.Apply(a, true, 3);
    ASSERT_EQ(timers.running.size(), 1u);
    scheduler.Apply(a, true, c.minutes);
    if (c.expectedMs == 0) {
      EXPECT_TRUE(timers.running.empty()) << c.minutes;  // the earlier timer does not run on
    } else {
      ASSERT_EQ(timers.running.size(), 1u);
      EXPECT_EQ(timers.running.begin()->second, c.expectedMs) << c.minutes;
    }
  }
  scheduler.Apply(a, false, 10);
  EXPECT_TRUE(timers.running.empty());
}

TEST_F(AutoSaveSchedulerTest, TheTwentyFirstDocumentGetsNoAutoSave) {
  std::vector<CLabelsDoc*> docs;
  // The pointers are distinct keys that are not null; the scheduler compares them and must not
  // follow them.
  for (int i = 1; i <= 21; ++i) docs.push_back(reinterpret_cast<CLabelsDoc*>(static_cast<std::uintptr_t>(i * 16)));
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(scheduler.Apply(docs[i], true, 1));
  // Twenty documents fill the table. The next one is refused through the result and leaves nothing
  // behind, so the same call can succeed once a place is free.
  EXPECT_FALSE(scheduler.Apply(docs[20], true, 1));
  EXPECT_FALSE(scheduler.Scheduled(docs[20]));
  scheduler.Remove(docs[3]);  // a document closes: its pair is free again
  EXPECT_TRUE(scheduler.Apply(docs[20], true, 1));
}

}  // namespace
}  // namespace kartello
