#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "storage/FontTable.h"

// The list of installed fonts that text on labels may use: built from what
// the system reports, one entry per face and technology, in byte order of
// the face names.
namespace kartello::text {

inline constexpr std::int32_t kFontRaster = 1;
inline constexpr std::size_t kMaxFaceBytes = 31;  // the face field holds 31 bytes and a zero

// One face as the system reports it (possibly several times, once per
// character set).
struct ReportedFace {
  std::string face;             // Windows-1252
  int technologyBits = 0;       // 4 TrueType, 2 device, 1 raster; several may be set
  std::uint8_t pitchFamily = 0;
  std::uint8_t charset = 0;
  int size = 0;                 // points, for device and raster fonts
};

// TrueType wins over device over raster.
std::int32_t TechnologyOf(int bits);
std::vector<InstalledFont> BuildFontList(const std::vector<ReportedFace>& reported);
// The sizes offered for a font: its own for device and raster fonts, the
// fixed list (the "Size" menu's) for TrueType.
std::vector<int> OfferedSizes(const InstalledFont& font);
const std::vector<int>& MenuSizes();

}  // namespace kartello::text
