#pragma once

#include <QGuiApplication>
#include <memory>

#include "platform/qt/draw/QtDraw.h"

namespace kartello::batch {

// Fonts and painting need an application object. Without a display the
// offscreen platform is chosen (unless QT_QPA_PLATFORM says otherwise), and
// Qt's notes about the session it runs in stay off standard error, which is
// for the commands' one-line reports. nullptr when one exists already.
std::unique_ptr<QGuiApplication> EnsureOffscreenApplication();

// What drawing a label needs: the application and Qt's font metrics in
// place of the plain ones, for as long as it lives.
class QtDrawing {
 public:
  QtDrawing() : app_(EnsureOffscreenApplication()), previousFonts_(draw::SetFontService(&fonts_)) {}
  ~QtDrawing() { draw::SetFontService(previousFonts_); }
  QtDrawing(const QtDrawing&) = delete;
  QtDrawing& operator=(const QtDrawing&) = delete;

 private:
  std::unique_ptr<QGuiApplication> app_;
  qt::QtFontService fonts_;
  draw::FontService* previousFonts_;
};

}  // namespace kartello::batch
