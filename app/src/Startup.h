#pragma once

// The program's start-up, step by step, in the order it must happen. The
// application implements the steps; tests record them.
namespace kartello::app {

class StartupSteps {
 public:
  virtual ~StartupSteps() = default;
  virtual void ParseCommandLine() = 0;
  // The settings key and the four-entry recent-file list.
  virtual void LoadRecentFiles() = 0;
  virtual void BuildFontList() = 0;
  virtual bool CreateMainWindow() = 0;
  // Dropped files accepted, pattern and cursor tables loaded, the main
  // window handed to the hook library.
  virtual void PrepareMainWindow() = 0;
  virtual void ReadReturnAddresses() = 0;
  virtual void RestorePlacement() = 0;
  // The private clipboard store and its (hidden) window.
  virtual bool CreateClipboardStore() = 0;
  // The About item's text and the start-up splash. (The two document kinds
  // are fixed tables, DocTemplates.h, with nothing to register; the label
  // menus' font menu comes with the label toolbar.)
  virtual void FinishMenus() = 0;
  virtual void ProcessCommandLine() = 0;
};

// Runs the steps in order; false (quietly) when the main window or the
// clipboard store cannot be made.
bool RunStartup(StartupSteps& steps);

}  // namespace kartello::app
