#pragma once

#include <QImage>
#include <string>

#include "objects/EpsFile.h"

namespace kartello::qtpictures {

// How EPS pictures are rendered with Ghostscript.
struct EpsRenderOptions {
  int dotsPerInch = 300;
  int timeoutMs = 20000;
  // The rendered bitmap never holds more pixels than this; the resolution
  // goes down for large boxes.
  long maxPixels = 4L * 1024 * 1024;
  std::string program = "gs";
};

// The resolution an EPS box is rendered at: options.dotsPerInch, lowered
// so that neither side exceeds draw::kMaxBitmapSide and the area stays
// within options.maxPixels; at least 1.
int EpsRenderDotsPerInch(const EpsBoundingBox& box, const EpsRenderOptions& options);

// Runs `gs -dSAFER -dBATCH -dNOPAUSE -dQUIET -sDEVICE=png16m -dEPSCrop
// -r<dpi> -sOutputFile=out.png in.eps` on the PostScript section, in a
// private folder removed afterwards, killed at the time limit. A null
// image when Ghostscript is missing, fails, times out or its picture is
// larger than asked for.
QImage RenderEpsWithGhostscript(const EpsInfo& eps, const EpsRenderOptions& options = {});

// The picture an EPS shows: Ghostscript's rendering, else the grey preview
// of the box's size with fileName on it (white transparent parts of
// neither; RGB888).
QImage EpsPicture(const EpsInfo& eps, const std::string& fileName, const EpsRenderOptions& options = {});

}  // namespace kartello::qtpictures
