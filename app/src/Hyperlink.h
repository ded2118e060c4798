#pragma once

#include <string>

#include "launcher/WebLauncher.h"

namespace kartello::app {

// Opens an address as the About box's link does: through the launcher's
// routine; a failure beeps a warning and says why. False when it failed.
bool OpenHyperlink(const std::string& address, const launcher::OpenRoute& route = {});

// The program's web page (a build setting).
inline constexpr const char* kWebAddress = KARTELLO_WEB_ADDRESS;

}  // namespace kartello::app
