#pragma once

namespace kartello {

// The program's string table, addressed by number. Texts are Windows-1252
// and kept verbatim. Returns nullptr for a number the table does not hold.
const char* LookupString(int id);

}  // namespace kartello
