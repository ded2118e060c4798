#pragma once

#include <string>

#include "objects/PictureFrame.h"

namespace kartello {

// Reads picture files for the engine, which cannot decode them itself: the
// program and kartello-batch install the Qt one (objects/qt).
class PictureLoader {
 public:
  virtual ~PictureLoader() = default;
  // Loads the picture file at path into frame as an import does: the
  // bitmap, the source size, the format and the file reference. Only
  // regular files are opened. False, with frame untouched, when it is not a
  // picture that can be loaded.
  virtual bool Load(const std::string& path, PictureFrame& frame) = 0;
};

// The installed loader (nullptr when none is: no picture loads); returns
// the one it replaces.
PictureLoader* Pictures();
PictureLoader* SetPictureLoader(PictureLoader* loader);

}  // namespace kartello
