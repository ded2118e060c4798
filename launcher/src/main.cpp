// lynkette: opens the program's web page in the user's browser and exits.
#include <unistd.h>

#include "launcher/WebLauncher.h"

int main() {
  kartello::launcher::OpenWebAddress(KARTELLO_WEB_ADDRESS);  // a failure leaves no trace
  sleep(2);  // lets the browser start before we go
  return 0;
}
