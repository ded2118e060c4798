// Reads arbitrary bytes as an EPS file: whatever section and bounding box
// are accepted lie within the bytes and within the accepted ranges.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "objects/EpsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  const auto section = kartello::EpsPostScriptSection(file);
  if (!section) return 0;
  if (section->size() > size || (section->size() && (section->data() < data || section->data() + section->size() > data + size)))
    std::abort();
  const auto box = kartello::ParseEpsBoundingBox(*section);
  if (box && (box->Width() <= 0 || box->Height() <= 0 || box->Width() > kartello::kMaxEpsSide ||
              box->Height() > kartello::kMaxEpsSide))
    std::abort();
  return 0;
}
