#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kartello {

// A packed device-independent bitmap: the 40-byte header, the colour table
// (4 bytes per colour, as many as the header's colours-used count), then
// the pixel rows bottom-up, each padded to a multiple of 4 bytes.
//
//   off  width  header field
//     0     4   header size, 40
//     4     4   width (int32, > 0)
//     8     4   height (int32, > 0: rows bottom-up)
//    12     2   planes, 1
//    14     2   bits per pixel: 1, 4, 8, 16, 24 or 32
//    16     4   compression, 0 (none)
//    20     4   image size = height x stride
//    24     8   pixels per metre across, down
//    32     4   colours used, at most 2 to the bits per pixel
//    36     4   important colours
struct DibInfo {
  std::int32_t width = 0;
  std::int32_t height = 0;
  int bitsPerPixel = 0;
  std::uint32_t colorsUsed = 0;
  std::uint64_t stride = 0;     // bytes per row
  std::uint64_t pixelsAt = 0;   // offset of the first row
  std::uint64_t imageSize = 0;  // height x stride
};

inline constexpr std::size_t kDibHeaderSize = 40;

// True when bytes begin with a sane packed bitmap whose colour table and
// rows lie within them; info (when given) describes it.
bool CheckPackedDib(std::span<const std::uint8_t> bytes, DibInfo* info = nullptr);

// A 24-bit packed bitmap of rgb (width x height pixels, 3 bytes each, rows
// top-down as pictures are usually held). Empty when the sizes do not fit.
std::vector<std::uint8_t> PackDib24(std::int32_t width, std::int32_t height, std::span<const std::uint8_t> rgb);

}  // namespace kartello
