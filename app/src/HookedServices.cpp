/*
 * Adds the hook calls to the Qt message and progress services and installs the program's services
 * while a ProgramServices object lives.
 */
#include "HookedServices.h"

#include "Hooks.h"

namespace kartello::app {

int HookedMessages::Show(MessageKind kind, const std::string& caption, const std::string& text) {
  return BracketedMessage([&] { return QtMessageService::Show(kind, caption, text); });
}

void HookedProgress::Begin(const std::string& title, long total) {
  // A window still up is closed first, otherwise its count would never be taken back.
  End();
  ProgressWindows().BeforeShow();
  QtProgressService::Begin(title, total);
  ProgressWindows().Shown();
  shown_ = true;
}

void HookedProgress::End() {
  QtProgressService::End();
  if (shown_) {
    shown_ = false;
    ProgressWindows().Closed();
  }
}

ProgramServices::ProgramServices() {
  SetMessageService(&messages_);
  SetPathService(&paths_);
  SetProgressService(&progress_);
  draw::SetFontService(&fonts_);
}

ProgramServices::~ProgramServices() {
  // The services are unset here, before the members they point to are destroyed.
  SetMessageService(nullptr);
  SetPathService(nullptr);
  SetProgressService(nullptr);
  draw::SetFontService(nullptr);
}

}  // namespace kartello::app
