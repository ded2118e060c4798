/*
 * Turns the PostScript section of an EPS file into an RGB888 image, falling back to a drawn
 * preview when Ghostscript gives none. The section goes to a file in a private folder, Ghostscript
 * writes a PNG beside it, and that PNG is checked against the box before it is decoded. A null
 * image signals failure at each stage.
 */
#include "EpsRender.h"

#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/Process.h"
#include "platform/draw/DrawTypes.h"
#include "platform/qt/draw/QtDraw.h"
#include "render/EpsPreview.h"

namespace kartello::qtpictures {

namespace {

// Ghostscript reads % in an output file name as a page number format.
std::string GhostscriptFileName(const std::string& path) {
  std::string escaped;
  // Doubling keeps a percent sign literal: "a%d.png" becomes "a%%d.png".
  for (char c : path) escaped += c == '%' ? std::string("%%") : std::string(1, c);
  return escaped;
}

}  // namespace

int EpsRenderDotsPerInch(const EpsBoundingBox& box, const EpsRenderOptions& options) {
  const double w = box.Width(), h = box.Height();
  double dpi = std::max(options.dotsPerInch, 1);
  dpi = std::min(dpi, 72.0 * draw::kMaxBitmapSide / std::max(w, h));
  const long maxPixels = std::clamp(options.maxPixels, 1L, draw::kMaxBitmapPixels);
  // Pixels grow with the square of the resolution, hence the root. If only a cap of 4194304 pixels
  // limits a 612 x 792 point box, this gives 211.8, and 210 is returned.
  dpi = std::min(dpi, 72.0 * std::sqrt(static_cast<double>(maxPixels) / (w * h)));
  // Ghostscript rounds the page up: leave a little room.
  return std::max(1, static_cast<int>(dpi) - 1);
}

QImage RenderEpsWithGhostscript(const EpsInfo& eps, const EpsRenderOptions& options) {
  // Must outlive the reader below, which takes the PNG from this folder.
  const PrivateFolder folder("kartello-eps");
  if (!folder.IsValid()) return {};
  const std::string input = folder.File("in.eps"), output = folder.File("out.png");
  {
    std::ofstream file(input, std::ios::binary);
    file.write(reinterpret_cast<const char*>(eps.postScript.data()), static_cast<std::streamsize>(eps.postScript.size()));
    // Flushing brings out a failed write before Ghostscript starts on a truncated file.
    if (!file.flush()) return {};
  }
  const int dpi = EpsRenderDotsPerInch(eps.box, options);
  const ProcessResult run =
      RunProcess({options.program, "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dQUIET", "-sDEVICE=png16m", "-dEPSCrop",
                  "-r" + std::to_string(dpi), "-sOutputFile=" + GhostscriptFileName(output), input},
                 options.timeoutMs);
  if (!run.Succeeded()) return {};
  QImageReader reader(QString::fromLocal8Bit(output.c_str()), "png");
  // The size comes from the PNG header, so an oversized picture is refused before its pixels are
  // decoded.
  const QSize size = reader.size();
  // The box at this resolution, with a pixel of rounding either way.
  const long wantWidth = std::lround(eps.box.Width() * dpi / 72.0) + 2;
  const long wantHeight = std::lround(eps.box.Height() * dpi / 72.0) + 2;
  if (!size.isValid() || size.width() > wantWidth || size.height() > wantHeight) return {};
  QImage image;
  if (!reader.read(&image) || image.isNull()) return {};
  return image.convertToFormat(QImage::Format_RGB888);
}

QImage EpsPicture(const EpsInfo& eps, const std::string& fileName, const EpsRenderOptions& options) {
  QImage image = RenderEpsWithGhostscript(eps, options);
  if (!image.isNull()) return image;
  qt::QtImageContext canvas(1, 1);
  const draw::Bitmap preview = render::DrawEpsPreview(canvas, eps.box.Width(), eps.box.Height(), fileName);
  if (preview.IsEmpty()) return {};
  return qt::ToQImage(preview).convertToFormat(QImage::Format_RGB888);
}

}  // namespace kartello::qtpictures
