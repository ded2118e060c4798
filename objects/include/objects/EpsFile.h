#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Encapsulated PostScript files: where their PostScript is, the bounding
// box it declares, and the size of the grey preview's file name.
namespace kartello {

// A file starting with these bytes carries the DOS binary header: the
// 32-bit offset (byte 4) and length (byte 8) of its PostScript section,
// then previews we do not use.
inline constexpr std::uint8_t kDosEpsMagic[4] = {0xC5, 0xD0, 0xD3, 0xC6};

// The PostScript section of an EPS file: behind a DOS binary header the
// section it names, otherwise the whole file. Nothing when the header's
// offset and length do not lie within the file.
std::optional<std::span<const std::uint8_t>> EpsPostScriptSection(std::span<const std::uint8_t> file);

// The bounding box in PostScript points (y upward).
struct EpsBoundingBox {
  std::int32_t left = 0, bottom = 0, right = 0, top = 0;
  std::int32_t Width() const { return right - left; }
  std::int32_t Height() const { return top - bottom; }
  friend bool operator==(const EpsBoundingBox&, const EpsBoundingBox&) = default;
};

// Coordinates beyond this many points, and boxes wider or higher than
// kMaxEpsSide, are refused: no picture on a label is that large.
inline constexpr std::int32_t kMaxEpsCoordinate = 1000000;
inline constexpr std::int32_t kMaxEpsSide = 16384;

// The four numbers after the first "%%BoundingBox:" comment, each cut at
// its decimal point. "(atend)" defers to the next such comment. Nothing
// when there is no box, a number is missing or out of range, or the box
// is empty or inverted.
std::optional<EpsBoundingBox> ParseEpsBoundingBox(std::span<const std::uint8_t> postScript);

// Section and bounding box together: what an EPS picture needs.
struct EpsInfo {
  std::span<const std::uint8_t> postScript;
  EpsBoundingBox box;
};
std::optional<EpsInfo> ReadEpsInfo(std::span<const std::uint8_t> file);

// The grey preview shows its file name in a font 1.4 times the width
// available per character, at most half the height and at least 9.
inline constexpr std::uint8_t kEpsPreviewGrey = 192;
int EpsPreviewFontHeight(int width, int height, std::size_t nameLength);

// Reads a whole picture file of at most kMaxPictureFileBytes; only
// regular files are opened. False when it cannot be read.
inline constexpr std::uint64_t kMaxPictureFileBytes = 256ull * 1024 * 1024;
bool ReadPictureFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes);

}  // namespace kartello
