#pragma once

#include <string>

// What the import and export commands share.
namespace kartello::batch::exchange {

enum class Format { kNone, kText, kVCard, kLdif };
Format ParseFormat(const std::string& name);
// A delimiter by its dialog name (case ignored) or index 0..5; -1 if none.
int ParseDelimiter(const std::string& name);

}  // namespace kartello::batch::exchange
