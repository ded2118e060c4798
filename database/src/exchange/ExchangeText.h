#pragma once

#include <string>
#include <string_view>
#include <vector>

// Helpers shared by the vCard and LDIF readers and writers.
namespace kartello::db::exchange {

// Record text (Windows-1252) to the file's UTF-8, and back; bytes that are
// not valid UTF-8 are taken as Windows-1252.
std::string ToFile(std::string_view text);
std::string FromFile(std::string_view bytes);

// Physical lines (ending at CR, LF, CR LF) with continuation lines (starting
// with a space or tab) joined to the line before, the leading blank dropped.
std::vector<std::string> UnfoldedLines(std::string_view text);

bool EqualsNoCase(std::string_view a, std::string_view b);
std::string_view Trim(std::string_view s);

}  // namespace kartello::db::exchange
