#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Import Text: a plain text file becomes paragraphs to insert at the caret.
namespace kartello::text::find {

inline constexpr std::size_t kMaxImportedParagraph = 65000;
// Largest file read into memory; bigger ones are refused like unreadable ones.
inline constexpr std::uint64_t kMaxImportFile = std::uint64_t{256} << 20;
// Returned for an empty file or one over kMaxImportFile.
inline constexpr int kNothingToImport = -1;

// The file's paragraphs: each LF reads as a space, a CR ends a paragraph, text
// after the last CR is a last paragraph when there is any, and a run of more
// than 65000 bytes is cut into paragraphs of n − 2000·k bytes (k the smallest
// that brings it to 65000 or less).
std::vector<std::string> ImportParagraphs(std::string_view file);

// Reads the whole file; kNothingToImport when it is empty or too large, else
// a file code of ErrorCodes.h.
int ReadImportFile(const std::string& path, std::string& bytes);

}  // namespace kartello::text::find
