/*
 * Checks the start sequence, the saved window placement, the document templates and the hook
 * switching around working windows, mostly by plain function calls with fixed input.
 * RecordingSteps takes the place of the real start steps, so RunStartup can be judged by the order
 * of the names it leaves behind. The placement tests go both ways, from stored text or flags to
 * values and back again. The hook test listens through a static observer and compares the switches
 * it collected at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DocTemplates.h"
#include "Hooks.h"
#include "Startup.h"
#include "WindowPlacement.h"

namespace kartello::app {
namespace {

// Each step notes its name before it returns, so a step that reports failure is still the last
// entry in calls.
class RecordingSteps : public StartupSteps {
 public:
  std::vector<std::string> calls;
  // Set one to false before RunStartup to make that step fail; the other steps return nothing and
  // can't stop the start.
  bool windowOk = true, clipboardOk = true;
  void ParseCommandLine() override { calls.push_back("command line"); }
  void LoadRecentFiles() override { calls.push_back("recent files"); }
  void BuildFontList() override { calls.push_back("font list"); }
  bool CreateMainWindow() override { calls.push_back("main window"); return windowOk; }
  void PrepareMainWindow() override { calls.push_back("prepare window"); }
  void ReadReturnAddresses() override { calls.push_back("return addresses"); }
  void RestorePlacement() override { calls.push_back("placement"); }
  bool CreateClipboardStore() override { calls.push_back("clipboard"); return clipboardOk; }
  void FinishMenus() override { calls.push_back("finish menus"); }
  void ProcessCommandLine() override { calls.push_back("process command line"); }
};

TEST(Startup, StepsRunInTheirOrderAndStopWhenAWindowOrTheStoreFails) {
  RecordingSteps steps;
  EXPECT_TRUE(RunStartup(steps));
  EXPECT_EQ(steps.calls, (std::vector<std::string>{"command line", "recent files", "font list",
                                                   "main window", "prepare window", "return addresses", "placement",
                                                   "clipboard", "finish menus", "process command line"}));
  RecordingSteps noWindow;
  noWindow.windowOk = false;
  EXPECT_FALSE(RunStartup(noWindow));
  EXPECT_EQ(noWindow.calls.back(), "main window");
  RecordingSteps noStore;
  noStore.clipboardOk = false;
  EXPECT_FALSE(RunStartup(noStore));
  EXPECT_EQ(noStore.calls.back(), "clipboard");
}

// Four fields of four characters start at offsets 0, 5, 10 and 15. In "0010 0020 08" the third
// field is cut to "08" and gives 8, and the missing fourth gives 0. A minus sign takes one of the
// four places.
TEST(WindowPlacement, RectIsReadAtFixedOffsets) {
  struct Case {
    const char* text;
    NormalRect expected;
  } cases[] = {
      {"0010 0020 0800 0600", {10, 20, 800, 600}},
      {"0010 0020 0800", {10, 20, 800, 0}},   // shorter than 19 characters
      {"0010 0020 08", {10, 20, 8, 0}},
      {"", {0, 0, 0, 0}},
      {"-010 0020 0800 0600", {-10, 20, 800, 600}},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(ParseRect(&text), c.expected) << c.text;
  }
  // A null pointer gives the default rectangle, unlike an empty string, which gives four zeros.
  EXPECT_EQ(ParseRect(nullptr), (NormalRect{10, 10, 500, 400}));
  EXPECT_EQ(FormatRect({10, 20, 800, 600}), "0010 0020 0800 0600");
}

// The icon flag wins over the max flag: with both set the window starts minimized, and
// restoreMaximized keeps the max flag from being lost.
TEST(WindowPlacement, IconAndMaxAreRestoredAndStored) {
  struct Case {
    int icon, max;
    ShowState show;
    bool restoreMaximized;
  } cases[] = {
      {0, 0, ShowState::Normal, false},
      {0, 1, ShowState::Maximized, false},
      {1, 0, ShowState::Minimized, false},
      {1, 1, ShowState::Minimized, true},
  };
  for (const auto& c : cases) {
    WindowPlacement p = RestorePlacement(nullptr, c.icon, c.max);
    EXPECT_EQ(p.show, c.show);
    EXPECT_EQ(p.restoreMaximized, c.restoreMaximized);
    // -1 is neither flag value, so a flag that StoreFlags left unwritten would show.
    int icon = -1, max = -1;
    StoreFlags(p, icon, max);  // what is stored reads back the same
    EXPECT_EQ(icon, c.icon);
    EXPECT_EQ(max, c.max);
  }
}

// A type id has to match whole, so "Tabulo" finds nothing, while a file's extension matches in
// either case.
TEST(DocTemplates, FoundByTypeIdAndExtension) {
  EXPECT_EQ(FindTemplate("TabuloLB"), &kLabelTemplate);
  EXPECT_EQ(FindTemplate("TabuloDB"), &kDatabaseTemplate);
  EXPECT_EQ(FindTemplate("Tabulo"), nullptr);
  EXPECT_EQ(kLabelTemplate.FilterName(), "Label (*.lbl)");
  EXPECT_EQ(kDatabaseTemplate.Extension(), ".dbl");
  EXPECT_EQ(TemplateForFile("/home/a/Party.LBL"), &kLabelTemplate);
  EXPECT_EQ(TemplateForFile("friends.dbl"), &kDatabaseTemplate);
  EXPECT_EQ(TemplateForFile("friends.idx"), nullptr);
  EXPECT_TRUE(CanOpenAnother(9));
  EXPECT_FALSE(CanOpenAnother(10));
}

TEST(Hooks, WorkingWindowsSwitchKindSixAroundTheOuterWindowAndMessages) {
  std::vector<std::vector<int>> calls;
  // The observer is static and holds a reference to the local calls, so it is cleared before the
  // test ends.
  ZovHooks::observer = [&](int ordinal, int kind, int on) { calls.push_back({ordinal, kind, on}); };
  WorkingWindowNesting& progress = ProgressWindows();
  progress.BeforeShow();
  progress.Shown();
  progress.BeforeShow();  // nested: no second switch
  progress.Shown();
  BracketedMessage([] { return 1; });
  // Two windows were shown, so the first close leaves one open and returns true; the second leaves
  // none and returns false.
  EXPECT_TRUE(progress.Closed());
  EXPECT_FALSE(progress.Closed());
  EXPECT_FALSE(progress.Closed());  // one close too many stays at 0
  EXPECT_EQ(progress.count(), 0);
  BracketedMessage([] { return 1; });  // no working window: not bracketed
  ZovHooks::observer = nullptr;
  EXPECT_EQ(calls, (std::vector<std::vector<int>>{{4, 6, 1}, {4, 6, 0}, {4, 6, 1}, {4, 6, 0}, {4, 6, 0}}));
}

}  // namespace
}  // namespace kartello::app
