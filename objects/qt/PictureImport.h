#pragma once

#include <string>

#include "objects/PictureFrame.h"

namespace kartello::qtpictures {

// Imports a raster picture file (every format Qt's image readers take)
// into the frame: detection by content, decoding with an allocation
// limit, the packed bitmap and a fresh placement. Only regular files are
// opened, so a FIFO or device cannot hang the program. False, with the
// frame untouched, when the file is not a picture this program can load.
bool ImportPictureFile(PictureFrame& frame, const std::string& path);

}  // namespace kartello::qtpictures
