/*
 * Builds a catalogue file's bytes in memory, so that tests can write input files and compare what
 * a save left on disk.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/LittleEndian.h"
#include "printing/CDBLabel.h"
#include "printing/LabelType.h"

namespace kartello::testing {

// The bytes of a catalogue file holding types: signature, version, records.
inline std::vector<std::uint8_t> CatalogueBytes(const std::vector<LabelType>& types,
                                                std::int32_t version = kCatalogueVersion) {
  // Eight header bytes: four of signature, then the version as a little-endian 32-bit integer.
  std::vector<std::uint8_t> b(8);
  std::memcpy(b.data(), "tdKQ", 4);
  le::PutI32(b.data() + 4, version);
  for (const LabelType& t : types) {
    const LabelTypeBytes r = EncodeLabelType(t);
    b.insert(b.end(), r.begin(), r.end());
  }
  return b;
}

}  // namespace kartello::testing
