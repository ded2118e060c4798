#pragma once

#include <string>

#include "objects/PictureFiles.h"
#include "objects/PictureFrame.h"

namespace kartello::qtpictures {

// Imports an EPS file into the frame: picture type 4 "EPSF", the file's
// bytes embedded, Ghostscript's rendering (or the grey preview) as the
// bitmap, and the bounding box's size in points as the source rectangle,
// so that 100 % is the EPS's own size whatever the bitmap's resolution.
// False, with the frame untouched, when the file holds no readable
// PostScript section with a bounding box.
bool ImportEpsFile(PictureFrame& frame, const std::string& path, const PictureFormat& format);

}  // namespace kartello::qtpictures
