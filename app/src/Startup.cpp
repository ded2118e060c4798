/*
 * Runs the start-up steps in a fixed order and stops at once, returning false, when either
 * creation step fails.
 */
#include "Startup.h"

namespace kartello::app {

bool RunStartup(StartupSteps& steps) {
  steps.ParseCommandLine();
  steps.LoadRecentFiles();
  steps.BuildFontList();
  if (!steps.CreateMainWindow()) return false;
  steps.PrepareMainWindow();
  steps.ReadReturnAddresses();
  steps.RestorePlacement();
  if (!steps.CreateClipboardStore()) return false;
  steps.FinishMenus();
  steps.ProcessCommandLine();
  return true;
}

}  // namespace kartello::app
