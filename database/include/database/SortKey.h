#pragma once

#include <string>

#include "database/Header.h"
#include "database/Record.h"

namespace kartello::db {

inline constexpr int kMaxSortKey = 149;

// The sort key of a record under the header's sort settings: sort fields 1
// to 3, each cut to what is left of 149 characters and followed by a space
// when shorter than that, the first character folded to lower case. In
// bulk-mail mode: a space, the ZIP padded to 13 and the state padded to 4.
std::string BuildSortKey(const DbRecord& record, const DbHeader& header);

// Bulk-mail keys: class character, ZIP (13) and state (4); with stateFirst
// the state comes before the ZIP.
std::string BulkMailKey(const DbRecord& record, char classChar, bool stateFirst);

// Windows-1252 lower case of one byte.
char LowerCp1252(char c);

}  // namespace kartello::db
