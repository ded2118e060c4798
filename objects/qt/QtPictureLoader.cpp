/*
 * Forwards the loader interface to ImportPictureFile, swapping the argument order.
 */
#include "QtPictureLoader.h"

#include "PictureImport.h"

namespace kartello::qtpictures {

bool QtPictureLoader::Load(const std::string& path, PictureFrame& frame) { return ImportPictureFile(frame, path); }

}  // namespace kartello::qtpictures
