/*
 * Loads a whole text file into memory and splits such bytes into paragraphs. Reading either fills
 * the buffer completely or fails and leaves it empty; splitting touches no file. It works on a
 * copy in which LFs are spaces, cuts at each CR and hands every CR-free stretch to AppendRun,
 * which alone keeps the length limit.
 */
#include "find/TextImport.h"

#include <algorithm>
#include <new>

#include "platform/ErrorCodes.h"
#include "platform/FileSystem.h"

namespace kartello::text::find {

namespace {

// Cuts one CR-free run into paragraphs.
void AppendRun(std::string_view run, std::vector<std::string>& paragraphs) {
  while (run.size() > kMaxImportedParagraph) {
    // Rounds the excess over the limit up to whole steps of 2000: 70000 bytes give k = 3, so 64000
    // go out and 6000 stay.
    std::size_t k = (run.size() - kMaxImportedParagraph + 1999) / 2000;
    std::size_t take = run.size() - 2000 * k;
    paragraphs.emplace_back(run.substr(0, take));
    run.remove_prefix(take);
  }
  paragraphs.emplace_back(run);
}

}  // namespace

std::vector<std::string> ImportParagraphs(std::string_view file) {
  std::string text(file);
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::vector<std::string> paragraphs;
  std::string_view rest = text;
  for (std::size_t cr = rest.find('\r'); cr != std::string_view::npos; cr = rest.find('\r')) {
    AppendRun(rest.substr(0, cr), paragraphs);
    rest.remove_prefix(cr + 1);
  }
  if (!rest.empty()) AppendRun(rest, paragraphs);
  return paragraphs;
}

int ReadImportFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  int handle = -1;
  if (int error = Files().Open(path, FileAccess::Read, FileDisposition::OpenExisting, false, handle))
    return error;
  std::int64_t size = 0;
  int error = Files().Size(handle, size);
  if (!error && (size <= 0 || static_cast<std::uint64_t>(size) > kMaxImportFile)) error = kNothingToImport;
  if (!error) {
    // Caught here so that control still reaches Close after a failed allocation.
    try {
      bytes.resize(static_cast<std::size_t>(size));
      std::size_t got = 0;
      error = Files().Read(handle, bytes.data(), bytes.size(), got);
      if (!error && got != bytes.size()) error = err::kEndOfFile;
    } catch (const std::bad_alloc&) {
      error = kNothingToImport;
    }
  }
  Files().Close(handle);
  if (error) bytes.clear();
  return error;
}

}  // namespace kartello::text::find
