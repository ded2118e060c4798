/*
 * Hands the address to the launcher; a status above 32 is success, and 32 or less beeps and shows
 * the reason.
 */
#include "Hyperlink.h"

#include "platform/Messages.h"

namespace kartello::app {

bool OpenHyperlink(const std::string& address, const launcher::OpenRoute& route) {
  const int status = launcher::OpenWebAddress(address, route);
  if (status > 32) return true;
  Messages().Beep(BeepKind::Warning);
  Messages().Show(MessageKind::Warning, "Kartello", launcher::HyperlinkFailureText(status));
  return false;
}

}  // namespace kartello::app
