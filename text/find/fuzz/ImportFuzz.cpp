// Feeds outside bytes to the text import: every byte but the CRs must land in
// a paragraph, in order, and no paragraph may pass the limit.
#include <cstdint>
#include <string>
#include <string_view>

#include "find/TextImport.h"

using namespace kartello::text::find;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view file(reinterpret_cast<const char*>(data), size);
  std::string joined;
  for (const std::string& paragraph : ImportParagraphs(file)) {
    if (paragraph.size() > kMaxImportedParagraph) __builtin_trap();
    joined += paragraph;
  }
  std::string expected;
  for (char c : file)
    if (c != '\r') expected += c == '\n' ? ' ' : c;
  if (joined != expected) __builtin_trap();
  return 0;
}
