/*
 * Paints a placeholder bitmap for an EPS file: a flat grey area with the file name centred on it,
 * drawn on an offscreen surface and handed back, or an empty bitmap when no usable surface can be
 * had.
 */
#include "render/EpsPreview.h"

#include <memory>

#include "objects/EpsFile.h"

namespace kartello::render {

draw::Bitmap DrawEpsPreview(draw::DrawContext& dc, int width, int height, std::string_view fileName) {
  std::unique_ptr<draw::DrawContext> off = dc.CreateOffscreen(width, height);
  if (!off) return {};
  // The surface may be smaller than asked for (ClampBitmapSize).
  const draw::BitmapSize size = off->SurfaceSize();
  if (size.width <= 0 || size.height <= 0) return {};
  constexpr draw::Color kGrey{kEpsPreviewGrey, kEpsPreviewGrey, kEpsPreviewGrey};
  off->SetBrush(draw::Brush::Solid(kGrey));
  off->FillRect({0, 0, size.width, size.height});
  draw::FontSpec font;
  font.face = "Arial";
  font.height = EpsPreviewFontHeight(size.width, size.height, fileName.size());
  off->SetFont(font);
  off->SetTextColor(draw::kBlack);
  off->SetBackgroundMode(draw::BackgroundMode::Transparent);
  off->SetTextAlign(draw::kAlignCenter | draw::kAlignBaseline);
  // The baseline, not the middle of the letters, sits at half height, so the name stands just
  // above the centre.
  off->TextOut({size.width / 2, size.height / 2}, fileName);
  return off->TakeBitmap();
}

}  // namespace kartello::render
