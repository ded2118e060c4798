#pragma once

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <optional>
#include <string>

#include "objects/PictureFiles.h"
#include "objects/PictureFrame.h"

class QFile;

namespace kartello::qtpictures {

// Vector pictures (SVG, Windows and enhanced metafiles) are kept as a
// bitmap rendered at this resolution.
inline constexpr int kVectorPictureDpi = 300;
// Vector files larger than this are refused before they are read.
inline constexpr qint64 kMaxVectorFileBytes = 32LL * 1024 * 1024;

// A vector picture drawn on white: the bitmap (at most draw::kMaxBitmapPixels,
// a picture too large for that at 300 dpi is drawn smaller) and the
// picture's own size in points.
struct RenderedPicture {
  QImage bitmap;
  std::int32_t widthPoints = 0;
  std::int32_t heightPoints = 0;
};

// Each renders the whole file's bytes; nothing when they are not a
// picture of that kind or the library refuses them. Text in a picture
// takes the application's fonts, so a QGuiApplication must exist. External files named
// in an SVG (images) are not loaded: a picture brings all it shows.
std::optional<RenderedPicture> RenderSvg(const QByteArray& bytes);
std::optional<RenderedPicture> RenderWmf(const QByteArray& bytes);
std::optional<RenderedPicture> RenderEmf(const QByteArray& bytes);

// True when the detected file is drawn by this renderer (metafiles and SVG).
bool IsVectorPicture(const PictureFormat& format, const std::string& path, const QByteArray& head);

// Reads the opened file (at most kMaxVectorFileBytes), renders it and
// stores it in the frame: a metafile or SVG as a bitmap, an enhanced
// metafile with its bytes too. False, frame untouched, on any failure.
bool ImportVectorPicture(PictureFrame& frame, QFile& file, const std::string& path, const PictureFormat& format);

}  // namespace kartello::qtpictures
