#pragma once

#include <QGuiApplication>
#include <memory>

namespace kartello::batch {

// Fonts and painting need an application object. Without a display the
// offscreen platform is chosen (unless QT_QPA_PLATFORM says otherwise), and
// Qt's notes about the session it runs in stay off standard error, which is
// for the commands' one-line reports. nullptr when one exists already.
std::unique_ptr<QGuiApplication> EnsureOffscreenApplication();

}  // namespace kartello::batch
