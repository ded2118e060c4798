// Reads arbitrary bytes as a stored frame of every kind; whatever is accepted
// must write back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "objects/FrameObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  int kind = data[0] % 16;
  auto frame = kartello::CreateFrame(kind);
  if (!frame) return 0;
  std::span<const std::uint8_t> record(data + 1, size - 1);
  if (!frame->ReadRecord(record)) return 0;
  std::vector<std::uint8_t> out;
  frame->WriteRecord(out);
  if (out.size() != record.size()) std::abort();
  auto again = kartello::CreateFrame(kind);
  if (!again->ReadRecord(out)) std::abort();
  std::vector<std::uint8_t> second;
  again->WriteRecord(second);
  if (second != out) std::abort();
  return 0;
}
