#include <algorithm>
#include <iterator>

#include "resources/StringTable.h"

namespace kartello {

namespace {

struct StringEntry {
  int id;
  const char* text;
};

// Sorted by id. A message group starts with its group name, which is never shown.
constexpr StringEntry kStrings[] = {
// One fragment per subsystem, in ascending id order.
#include "strings/Database.inc"
#include "strings/LabelEngine.inc"
#include "strings/Application.inc"
};

static_assert(std::is_sorted(std::begin(kStrings), std::end(kStrings),
                             [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; }),
              "the string table must stay sorted by id");

}  // namespace

const char* LookupString(int id) {
  auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                             [](const StringEntry& e, int key) { return e.id < key; });
  return it != std::end(kStrings) && it->id == id ? it->text : nullptr;
}

}  // namespace kartello
