#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "objects/PictureFrame.h"

namespace kartello {

// What a graphics file holds, as a picture type and file type code.
struct PictureFormat {
  std::uint8_t pictureType = PictureRecord::kRaster;
  std::uint32_t fileType = PictureTypeCode("PICT");
  friend bool operator==(const PictureFormat&, const PictureFormat&) = default;
};

// The number of leading bytes DetectPictureFormat looks at.
inline constexpr std::size_t kPictureSniffSize = 64;

// Recognises a picture by its first bytes: PNG, JPEG, GIF, BMP, ICO, TIFF
// and WebP are raster ("PICT"), Windows metafiles (placeable or plain) are
// " WMF", enhanced metafiles " EMF" and PostScript (with or without the DOS
// binary header) "EPSF". A file named .EPS whose bytes say nothing else is
// taken as EPS too. SVG (see IsSvgFile) is kept as a bitmap, so "PICT".
// Anything else is not a picture.
std::optional<PictureFormat> DetectPictureFormat(std::string_view fileName, std::span<const std::uint8_t> head);

// An SVG file: its text (after a byte order mark and blanks) starts with
// "<svg", or, for a file named .SVG, with an XML declaration, a DOCTYPE or
// a comment.
bool IsSvgFile(std::string_view fileName, std::span<const std::uint8_t> head);

// The picture's file as it was imported: directory, name and extension.
std::string PictureFilePath(const PictureRecord& picture);

// The record of a freshly imported picture: its format, its size in
// pixels as the source rectangle, the file split in directory, name and
// extension, and "Scale With Box" off at 100 %, offset 0, angle 0. False
// (record untouched) when a part of the path is too long to be stored.
bool SetImportedPicture(PictureRecord& picture, const PictureFormat& format, const std::string& path,
                        std::int32_t width, std::int32_t height);

// Looks for the picture's file: the stored path, then the same name in the
// current directory, then in the program's directory. Only regular files
// count (a FIFO or device must never be opened as a picture). Empty when
// none exists.
using IsRegularFile = std::function<bool(const std::string& path)>;
std::string FindPictureFile(const PictureRecord& picture, const std::string& currentDir,
                            const std::string& programDir, const IsRegularFile& isRegularFile);
// The same, on the real file system.
bool IsRegularPictureFile(const std::string& path);

// "Picture file not found." and, for EPS, the detail "<name> ( EPS File ).".
inline constexpr std::string_view kPictureFileNotFound = "Picture file not found.";
std::string PictureNotFoundText(const PictureRecord& picture);

}  // namespace kartello
