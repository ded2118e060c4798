/*
 * Draws frame content at an angle by painting it upright into an offscreen bitmap, turning that
 * bitmap and drawing it clipped to the frame outline. Draw() chooses between this way and calling
 * the content drawer directly, and Build() makes the bitmap. During a drag the bitmap is reused
 * while the angle stays the same; outside a drag it is built anew for each draw.
 */
#include "render/RotatedContent.h"

#include <cmath>

#include "render/Patterns.h"

namespace kartello::render {

using draw::Bitmap;
using draw::Color;

// A solid fill wins even over a clear background. Whatever is neither solid nor hollow on an
// opaque background counts as see-through on white.
TurnedBackground TurnedContentBackground(const FrameObject& f, const ColorTable& colors) {
  const bool clear = f.backgroundColor == 255;
  if (f.fillPattern == kSolidPattern) return {ShadeColor(colors, f.fillColor, f.fillShade), false};
  if (f.fillPattern == kHollowPattern && !clear)
    return {ShadeColor(colors, f.backgroundColor, 100), false};
  return {draw::kWhite, true};
}

// Walks the target pixels and looks up the source for each, so the turned picture has no holes.
// The target is the bounding box of the turned source: 100 by 40 at 30 degrees gives 107 by 85.
Bitmap RotateBitmap(const Bitmap& src, double degrees) {
  if (src.IsEmpty()) return {};
  const SinCos sc = AngleSinCos(degrees);
  const double w = src.Width();
  const double h = src.Height();
  const double ac = std::fabs(sc.cos);
  const double as = std::fabs(sc.sin);
  Bitmap out(std::lround(ac * w + as * h), std::lround(as * w + ac * h));
  if (out.IsEmpty()) return out;
  const double scx = w / 2, scy = h / 2;
  const double dcx = out.Width() / 2.0, dcy = out.Height() / 2.0;
  for (int y = 0; y < out.Height(); ++y) {
    // Measured from the pixel's middle: column 0 of a target 4 wide lies at −1.5 from the centre.
    const double Y = y + 0.5 - dcy;
    for (int x = 0; x < out.Width(); ++x) {
      const double X = x + 0.5 - dcx;
      // The inverse of the turn x' = c·u + s·v, y' = c·v − s·u.
      const double u = sc.cos * X - sc.sin * Y + scx;
      const double v = sc.sin * X + sc.cos * Y + scy;
      // Tested before the conversion to int, which would round −0.5 to 0 and smear the edge pixels
      // outwards.
      if (u < 0 || v < 0 || u >= w || v >= h) continue;  // stays white
      out.Set(x, y, src.At(static_cast<int>(u), static_cast<int>(v)));
    }
  }
  return out;
}

void RotatedContentCache::Release() {
  bitmap_ = Bitmap();
  angle_ = 0;
  builtForDrag_ = false;
}

void RotatedContentCache::Build(const FrameObject& f, draw::DrawContext& dc, const ShapeBox& box,
                                const ColorTable& colors, const DrawOptions& o) {
  // The old bitmap goes first, so a failed build leaves the cache empty and Draw() sees it through
  // HasBitmap().
  Release();
  const long wantW = box.width < 0 ? -static_cast<long>(box.width) : box.width;
  const long wantH = box.height < 0 ? -static_cast<long>(box.height) : box.height;
  auto off = dc.CreateOffscreen(wantW, wantH);
  if (!off) return;
  const draw::BitmapSize got = draw::ClampBitmapSize(wantW, wantH);
  if (got.width == 0 || got.height == 0) return;
  // A clamped bitmap draws the content at the reduced scale.
  draw::Scale scale = o.scale;
  if (got.width < wantW && scale.IsValid()) {
    // If 4000 units were wanted and 2000 granted, a numerator of 8 becomes 4.
    scale.num = static_cast<std::int32_t>(static_cast<long long>(scale.num) * got.width / wantW);
    if (scale.num < 1) scale.num = 1;
  }
  off->SetScale(scale);

  TurnedBackground bg = o.dragging ? TurnedBackground{} : TurnedContentBackground(f, colors);
  off->SetPen({bg.color, 1, draw::PenStyle::Null});
  off->SetBrush(draw::Brush::Solid(bg.color));
  off->FillRect({0, 0, got.width, got.height});
  ColorTable contentColors = colors;
  // Pure white will be dropped when the bitmap is drawn, so content in colour 0 is painted almost
  // white to stay visible. The change is made in a copy of the caller's table.
  if (bg.seeThrough && !o.dragging) contentColors.SetValue(0, kNearWhite.Value());
  const Color c = ShadeColor(contentColors, f.contentColor & 0xFF, f.contentShade);
  off->SetTextColor(c);
  if (auto brush = PatternBrush(f.contentPattern, c, draw::kWhite)) off->SetBrush(*brush);
  ShapeBox upright{0, 0, got.width, got.height, 0.0};
  o.content(f, *off, upright, contentColors);
  bitmap_ = RotateBitmap(off->TakeBitmap(), box.angle);
  angle_ = box.angle;
  builtForDrag_ = o.dragging;
  ++builds_;
}

// True means the turned bitmap was drawn; false also covers content drawn directly.
bool RotatedContentCache::Draw(const FrameObject& f, draw::DrawContext& dc, const ShapeBox& box,
                               const ColorTable& colors, const DrawOptions& o) {
  if (!o.content) return false;
  if (o.editing || (!o.dragging && box.angle == 0.0)) {
    if (!o.dragging) Release();
    o.content(f, dc, box, colors);
    return false;
  }
  const bool keep = o.dragging && builtForDrag_ && HasBitmap() && angle_ == box.angle;
  if (!keep) Build(f, dc, box, colors, o);
  if (!HasBitmap()) return false;
  draw::BitmapMode mode = draw::BitmapMode::Copy;
  if (o.dragging) mode = draw::BitmapMode::NotXor;
  else if (TurnedContentBackground(f, colors).seeThrough) mode = draw::BitmapMode::WhiteTransparent;
  dc.Save();
  dc.IntersectClip(FrameOutline(f, o.scale));
  // The target is the full bounding box, even when the bitmap was clamped to a smaller size.
  dc.DrawBitmap(bitmap_, BoundingRect(box), mode);
  dc.Restore();
  return true;
}

}  // namespace kartello::render
