/*
 * Parses arbitrary bytes as label-stock XML and, if accepted, converts the templates.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "printing/StockImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A new importer per input, so no templates carry over.
  kartello::StockImporter importer;
  std::string problem;
  if (importer.AddFile(std::string_view(reinterpret_cast<const char*>(data), size), problem))
    importer.Convert();
  return 0;
}
