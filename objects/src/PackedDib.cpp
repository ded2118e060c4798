/*
 * Checks and builds packed DIBs, which hold header, colour table and pixel rows in one block.
 * CheckPackedDib accepts only uncompressed, bottom-up images whose sizes agree with the bytes
 * present, and can report the layout it worked out. PackDib24 goes the other way and turns
 * top-down RGB rows into a 24-bit DIB without a colour table.
 */
#include "objects/PackedDib.h"

#include "engine/LittleEndian.h"

namespace kartello {

bool CheckPackedDib(std::span<const std::uint8_t> bytes, DibInfo* info) {
  if (bytes.size() < kDibHeaderSize) return false;
  le::Reader r(bytes.first(kDibHeaderSize));
  DibInfo d;
  d.width = r.I32(4);
  d.height = r.I32(8);
  d.bitsPerPixel = r.U16(14);
  d.colorsUsed = r.U32(32);
  if (r.U32(0) != kDibHeaderSize || r.U16(12) != 1 || r.U32(16) != 0) return false;
  // In a DIB a negative height means rows stored top-down; those are refused here along with empty
  // images.
  if (d.width <= 0 || d.height <= 0) return false;
  switch (d.bitsPerPixel) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
  }
  // A colour table cannot have more entries than the depth can address, such as 256 at 8 bits. At
  // 32 bits the 32-bit count cannot exceed that limit.
  if (d.bitsPerPixel < 32 && d.colorsUsed > (std::uint64_t{1} << d.bitsPerPixel)) return false;
  // Every size is compared with what is there before it is multiplied on,
  // so nothing can overflow.
  const std::uint64_t total = bytes.size();
  d.pixelsAt = kDibHeaderSize + std::uint64_t{4} * d.colorsUsed;
  if (d.pixelsAt > total) return false;
  // Rows are padded to whole 32-bit units: width 10 at 24 bits is 240 bits, which gives a stride
  // of 32 bytes.
  d.stride = (static_cast<std::uint64_t>(d.width) * static_cast<std::uint64_t>(d.bitsPerPixel) + 31) / 32 * 4;
  const std::uint64_t room = total - d.pixelsAt;
  // Width and depth are positive by now, so the stride is at least 4 and the division is defined.
  if (d.stride > room || static_cast<std::uint64_t>(d.height) > room / d.stride) return false;
  d.imageSize = d.stride * static_cast<std::uint64_t>(d.height);
  // The stored image size must match exactly, so a header that leaves it at 0 is refused too.
  if (r.U32(20) != d.imageSize) return false;
  if (info) *info = d;
  return true;
}

std::vector<std::uint8_t> PackDib24(std::int32_t width, std::int32_t height, std::span<const std::uint8_t> rgb) {
  // With sides up to 32768 the image takes at most 98304 * 32768 = 3221225472 bytes, which still
  // fits the header's 32-bit size field. Refused input gives an empty vector.
  if (width <= 0 || height <= 0 || width > (1 << 15) || height > (1 << 15)) return {};
  const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
  if (rgb.size() != w * h * 3) return {};
  const std::size_t stride = (w * 3 + 3) / 4 * 4;
  le::Writer header(kDibHeaderSize);
  header.U32(0, kDibHeaderSize);
  header.I32(4, width);
  header.I32(8, height);
  header.U16(12, 1);
  header.U16(14, 24);
  header.U32(20, static_cast<std::uint32_t>(stride * h));
  std::vector<std::uint8_t> out = header.take();
  // Filled with zeros, so the padding at the end of each row is defined although the loop does not
  // write it.
  out.resize(kDibHeaderSize + stride * h, 0);
  for (std::size_t y = 0; y < h; ++y) {
    const std::uint8_t* from = &rgb[(h - 1 - y) * w * 3];  // bottom row first
    std::uint8_t* to = &out[kDibHeaderSize + y * stride];
    for (std::size_t x = 0; x < w; ++x) {
      to[3 * x] = from[3 * x + 2];  // blue, green, red
      to[3 * x + 1] = from[3 * x + 1];
      to[3 * x + 2] = from[3 * x];
    }
  }
  return out;
}

}  // namespace kartello
