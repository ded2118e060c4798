#pragma once

#include "objects/PictureLoader.h"

namespace kartello::qtpictures {

// Picture files read with ImportPictureFile.
class QtPictureLoader : public PictureLoader {
 public:
  bool Load(const std::string& path, PictureFrame& frame) override;
};

// Installs a QtPictureLoader for the lifetime of the object.
class InstalledPictureLoader {
 public:
  InstalledPictureLoader() : previous_(SetPictureLoader(&loader_)) {}
  ~InstalledPictureLoader() { SetPictureLoader(previous_); }
  InstalledPictureLoader(const InstalledPictureLoader&) = delete;
  InstalledPictureLoader& operator=(const InstalledPictureLoader&) = delete;

 private:
  QtPictureLoader loader_;
  PictureLoader* previous_;
};

}  // namespace kartello::qtpictures
