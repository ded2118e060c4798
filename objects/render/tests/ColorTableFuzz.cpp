/*
 * Feeds arbitrary bytes to the colour table decoder and aborts if an accepted record does not
 * survive encoding and decoding unchanged.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "render/ColorTable.h"

// The colour table record comes straight from a document file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kartello::render::ColorTable table;
  if (table.Decode(data, size) == 0) {
    auto bytes = table.Encode();
    kartello::render::ColorTable again;
    if (again.Decode(bytes.data(), bytes.size()) != 0 || !(again == table)) std::abort();
    // Indexes −1 and 16 lie just outside the table.
    for (int i = -1; i <= 16; ++i) (void)kartello::render::ShadeColor(table, i, data[0] % 120);
  }
  return 0;
}
