#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "launcher/WebLauncher.h"

// The browser command setting is outside text: cut, checked and split into
// arguments; the address must come out as the last argument, whole.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string commandTemplate(reinterpret_cast<const char*>(data), size);
  const std::string address = "https://example.org/a b;\"c\"";
  std::vector<std::string> arguments;
  if (kartello::launcher::BrowserArguments(commandTemplate, address, arguments) == 0 &&
      (arguments.size() < 2 || arguments.back() != address))
    std::abort();
  return 0;
}
