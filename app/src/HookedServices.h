#pragma once

#include "QtPictureLoader.h"
#include "platform/qt/QtServices.h"
#include "platform/qt/draw/QtDraw.h"

namespace kartello::app {

// The Qt message and progress services with the hook layer's call points:
// the progress window is a working window, and a message box shown while a
// working window is up is bracketed so that it stays answerable.
class HookedMessages : public qt::QtMessageService {
 public:
  int Show(MessageKind kind, const std::string& caption, const std::string& text) override;
};

class HookedProgress : public qt::QtProgressService {
 public:
  using QtProgressService::QtProgressService;
  ~HookedProgress() override { End(); }
  void Begin(const std::string& title, long total) override;
  void End() override;

 private:
  bool shown_ = false;
};

// Installs the program's services for the lifetime of the object.
class ProgramServices {
 public:
  ProgramServices();
  ~ProgramServices();

 private:
  HookedMessages messages_;
  qt::QtPathService paths_;
  HookedProgress progress_;
  qt::QtFontService fonts_;
  qtpictures::InstalledPictureLoader pictures_;
};

}  // namespace kartello::app
