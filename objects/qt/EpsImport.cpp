#include "EpsImport.h"

#include <vector>

#include "EpsRender.h"
#include "PictureImport.h"
#include "objects/EpsFile.h"

namespace kartello::qtpictures {

bool ImportEpsFile(PictureFrame& frame, const std::string& path, const PictureFormat& format) {
  std::vector<std::uint8_t> bytes;
  if (!ReadPictureFileBytes(path, bytes)) return false;
  const std::optional<EpsInfo> eps = ReadEpsInfo(bytes);
  if (!eps) return false;
  // The preview's caption is the file's name as the record keeps it.
  PictureRecord named = frame.picture();
  if (!SetImportedPicture(named, format, path, eps->box.Width(), eps->box.Height())) return false;
  const QImage image = EpsPicture(*eps, named.name + named.ext);
  if (image.isNull()) return false;
  // 100 % is the bounding box in points, whatever the rendering's resolution.
  return StorePicture(frame, format, path, image, eps->box.Width(), eps->box.Height(), std::move(bytes));
}

}  // namespace kartello::qtpictures
