/*
 * Creates a uniquely named folder under TMPDIR, or /tmp if that is unset or empty, and deletes it
 * with its contents on destruction.
 */
#include "platform/testing/TempFolder.h"

#include <cstdlib>
#include <filesystem>

namespace kartello::testing {

TempFolder::TempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kartello-test-XXXXXX";
  if (char* made = mkdtemp(pattern.data())) path_ = made;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

}  // namespace kartello::testing
