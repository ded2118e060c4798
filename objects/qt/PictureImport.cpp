/*
 * Turns a picture file into the bitmap and picture record a frame stores. ImportPictureFile
 * detects the format from the first bytes, then hands EPS and vector pictures to their own
 * importers and decodes raster ones with QImageReader. StorePicture packs the decoded image
 * through PackImage and puts bitmap, file bytes and record into the frame.
 */
#include "PictureImport.h"

#include "MetafileRender.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <cstring>

#include "EpsImport.h"
#include "objects/PackedDib.h"
#include "objects/PictureFiles.h"
#include "platform/draw/DrawTypes.h"

namespace kartello::qtpictures {

namespace {

// Picture files larger than this are refused before they are read.
constexpr qint64 kMaxPictureFileBytes = 256LL * 1024 * 1024;

}  // namespace

bool ImportPictureFile(PictureFrame& frame, const std::string& path) {
  if (!IsRegularPictureFile(path)) return false;
  QFile file(QString::fromLocal8Bit(path.c_str()));
  if (!file.open(QIODevice::ReadOnly) || file.isSequential() || file.size() > kMaxPictureFileBytes) return false;
  // Peeking leaves the read position at the start, where the decoder needs it.
  const QByteArray head = file.peek(static_cast<qint64>(kPictureSniffSize));
  const auto format = DetectPictureFormat(
      path, std::span(reinterpret_cast<const std::uint8_t*>(head.constData()), static_cast<std::size_t>(head.size())));
  if (!format) return false;
  if (format->pictureType == PictureRecord::kEps) return ImportEpsFile(frame, path, *format);
  // Metafiles and SVG are drawn into a bitmap by their own renderers.
  if (IsVectorPicture(*format, path, head)) return ImportVectorPicture(frame, file, path, *format);
  if (format->pictureType != PictureRecord::kRaster || format->fileType != PictureTypeCode("PICT")) return false;

  QImageReader reader(&file);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  // The announced size is checked before decoding, so an oversized picture is refused before its
  // pixels are read.
  if (size.isValid() && (size.width() > draw::kMaxBitmapSide || size.height() > draw::kMaxBitmapSide ||
                         static_cast<long>(size.width()) * size.height() > draw::kMaxBitmapPixels))
    return false;
  QImage image;
  if (!reader.read(&image) || image.isNull()) return false;
  // Some formats cannot tell their size beforehand and skip the check above, so the decoded image
  // is measured again.
  if (image.width() > draw::kMaxBitmapSide || image.height() > draw::kMaxBitmapSide ||
      static_cast<long>(image.width()) * image.height() > draw::kMaxBitmapPixels)
    return false;
  return StorePicture(frame, *format, path, image, image.width(), image.height(), std::nullopt);
}

std::vector<std::uint8_t> PackImage(QImage image) {
  // Transparent parts show white, as on paper.
  if (image.hasAlphaChannel()) {
    QImage flat(image.size(), QImage::Format_RGB888);
    flat.fill(Qt::white);
    // The temporary painter ends with this statement, before flat is assigned to image.
    QPainter(&flat).drawImage(0, 0, image);
    image = flat;
  }
  image = image.convertToFormat(QImage::Format_RGB888);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(image.width()) * image.height() * 3);
  // QImage pads rows to four bytes: 5 pixels need 15 bytes but take a 16-byte scan line, so rows
  // are copied one by one.
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(rgb.data() + static_cast<std::size_t>(y) * image.width() * 3, image.constScanLine(y),
                static_cast<std::size_t>(image.width()) * 3);
  return PackDib24(image.width(), image.height(), rgb);
}

bool StorePicture(PictureFrame& frame, const PictureFormat& format, const std::string& path, const QImage& image,
                  std::int32_t width, std::int32_t height, std::optional<std::vector<std::uint8_t>> importedFile) {
  std::vector<std::uint8_t> dib = PackImage(image);
  if (dib.empty()) return false;

  // Changes go into a copy of the record that is set last, so a refused path or bitmap returns
  // with the frame's record unchanged.
  PictureRecord picture = frame.picture();
  if (!SetImportedPicture(picture, format, path, width, height)) return false;
  if (!frame.SetBitmap(std::move(dib))) return false;
  if (importedFile)
    frame.SetImportedFile(std::move(*importedFile));
  else
    frame.ClearImportedFile();
  frame.SetPicture(picture);
  return true;
}

}  // namespace kartello::qtpictures
