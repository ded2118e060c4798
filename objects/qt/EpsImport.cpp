#include "EpsImport.h"

#include <cstring>
#include <vector>

#include "EpsRender.h"
#include "objects/EpsFile.h"
#include "objects/PackedDib.h"

namespace kartello::qtpictures {

bool ImportEpsFile(PictureFrame& frame, const std::string& path, const PictureFormat& format) {
  std::vector<std::uint8_t> bytes;
  if (!ReadPictureFileBytes(path, bytes)) return false;
  const std::optional<EpsInfo> eps = ReadEpsInfo(bytes);
  if (!eps) return false;
  PictureRecord picture = frame.picture();
  if (!SetImportedPicture(picture, format, path, eps->box.Width(), eps->box.Height())) return false;

  const QImage image = EpsPicture(*eps, picture.name + picture.ext);
  if (image.isNull()) return false;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(image.width()) * image.height() * 3);
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(rgb.data() + static_cast<std::size_t>(y) * image.width() * 3, image.constScanLine(y),
                static_cast<std::size_t>(image.width()) * 3);
  std::vector<std::uint8_t> dib = PackDib24(image.width(), image.height(), rgb);
  if (dib.empty() || !frame.SetBitmap(std::move(dib))) return false;
  frame.SetImportedFile(std::move(bytes));
  frame.SetPicture(picture);
  return true;
}

}  // namespace kartello::qtpictures
