#pragma once

#include <QImage>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "objects/PictureFiles.h"
#include "objects/PictureFrame.h"

namespace kartello::qtpictures {

// Imports a picture file into the frame: raster pictures (every format
// Qt's image readers take), SVG and Windows and enhanced metafiles.
// Detection by content, decoding with an allocation limit, the packed
// bitmap and a fresh placement. Only regular files are
// opened, so a FIFO or device cannot hang the program. False, with the
// frame untouched, when the file is not a picture this program can load.
bool ImportPictureFile(PictureFrame& frame, const std::string& path);

// The packed 24-bit bitmap of image, transparent parts white; empty when
// it is too large to pack.
std::vector<std::uint8_t> PackImage(QImage image);

// Stores a decoded picture in the frame: the packed bitmap of image
// (transparent parts white), the record of a fresh import whose source
// size is width x height (pixels of a raster picture, points of a vector
// one) and the imported file's bytes when given, else none. False, frame
// untouched, when the bitmap or the path cannot be stored.
bool StorePicture(PictureFrame& frame, const PictureFormat& format, const std::string& path, const QImage& image,
                  std::int32_t width, std::int32_t height, std::optional<std::vector<std::uint8_t>> importedFile);

}  // namespace kartello::qtpictures
