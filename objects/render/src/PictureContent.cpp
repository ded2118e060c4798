/*
 * Draws the content of picture frames. A packed DIB is unpacked to a bitmap, brought to device
 * size through the shared PictureCache, clipped to the frame outline and drawn. EPS pictures on a
 * PostScript printer leave this path early and are sent as their own file. PictureDrawer puts the
 * drawing into a chain of content drawers and hands other kinds of frame to the next one.
 */
#include "render/PictureContent.h"

#include "engine/Messages.h"
#include "objects/PackedDib.h"
#include "objects/PictureFiles.h"
#include "objects/PicturePlacement.h"
#include "render/EpsPassThrough.h"
#include "render/Outline.h"
#include "render/PictureCache.h"

namespace kartello::render {

using draw::Bitmap;
using draw::Color;

// Gives an empty bitmap for data that fails the check, for 16 bits per pixel and for sizes above
// the limits, so callers test IsEmpty() instead of an error code.
Bitmap UnpackDib(std::span<const std::uint8_t> dib) {
  DibInfo info;
  if (!CheckPackedDib(dib, &info) || info.bitsPerPixel == 16) return {};
  // The sides are tested before the area, so the product is formed only from sides within the
  // limit.
  if (info.width > draw::kMaxBitmapSide || info.height > draw::kMaxBitmapSide ||
      static_cast<long>(info.width) * info.height > draw::kMaxBitmapPixels)
    return {};
  auto palette = [&](std::uint32_t index) {
    // Pixel data can name an index past the stored palette; it becomes black instead of reading
    // beyond the table.
    if (index >= info.colorsUsed) return draw::kBlack;
    const std::uint8_t* q = dib.data() + kDibHeaderSize + 4 * index;  // blue, green, red, 0
    return Color{q[2], q[1], q[0]};
  };
  Bitmap out(info.width, info.height);
  for (int y = 0; y < info.height; ++y) {
    // Rows are stored bottom-up.
    const std::uint8_t* row = dib.data() + info.pixelsAt + info.stride * static_cast<std::uint64_t>(info.height - 1 - y);
    for (int x = 0; x < info.width; ++x) {
      Color c;
      switch (info.bitsPerPixel) {
        // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
        case 1: c = palette((row[x / 8] >> (7 - x % 8)) & 1); break;
        // Even columns use the high half of the byte: x = 3 reads the low half of byte 1.
        case 4: c = palette((row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF); break;
        case 8: c = palette(row[x]); break;
        case 24: c = Color{row[3 * x + 2], row[3 * x + 1], row[3 * x]}; break;
        default: c = Color{row[4 * x + 2], row[4 * x + 1], row[4 * x]}; break;
      }
      out.Set(x, y, c);
    }
  }
  return out;
}

namespace {

// Printing mode 3: the EPS file itself goes to the printer. A file that
// is neither found nor embedded is reported and the frame skipped.
void PrintEpsPicture(const PictureFrame& frame, draw::DrawContext& dc) {
  std::vector<std::uint8_t> bytes;
  // A file that was found but has no readable EPS header ends in the same message as a missing
  // one.
  const std::optional<EpsInfo> eps = EpsBytesForPrinting(frame, bytes) ? ReadEpsInfo(bytes) : std::nullopt;
  if (!eps) {
    ShowMessage(MessageKind::Error, PictureNotFoundText(frame.picture()), 0);
    return;
  }
  SendEpsPicture(dc, frame, *eps);
}

}  // namespace

void DrawPicture(const PictureFrame& frame, draw::DrawContext& dc, bool printing) {
  const PictureRecord& p = frame.picture();
  if (!p.display || (printing && !p.printout)) return;
  const bool postScript = printing && dc.SupportsPostScript();
  // Decided before the empty-bitmap test, so an EPS picture without a screen bitmap still prints.
  if (postScript && p.pictureType == PictureRecord::kEps) {
    PrintEpsPicture(frame, dc);
    return;
  }
  if (frame.bitmap().empty()) return;
  const draw::Scale scale = dc.GetScale();
  const PicturePlacement place = PlacePicture(p, frame.box());
  const Rect& r = place.rect;
  draw::Rect dest = scale.ToDevice(draw::Rect{r.left, r.top, r.right, r.bottom});
  if (dest.right <= dest.left || dest.bottom <= dest.top) return;
  const bool clear = frame.backgroundColor == 255;
  const DevicePicture picture =
      PictureCache::Shared().Get(frame, dest.Width(), dest.Height(), place.turned ? place.angle : 0, clear);
  if (!picture.bitmap || picture.bitmap->IsEmpty()) return;
  const Bitmap& bitmap = *picture.bitmap;
  if (place.turned) {
    // The turned bitmap holds the whole turned picture, about its centre.
    const int cx = (dest.left + dest.right) / 2, cy = (dest.top + dest.bottom) / 2;
    // Adding the full width to the left edge keeps odd sizes exact: width 5 about centre 10 gives
    // 8 to 13, while 10 + 5 / 2 would end at 12 and lose a column.
    dest = {cx - bitmap.Width() / 2, cy - bitmap.Height() / 2, cx - bitmap.Width() / 2 + bitmap.Width(),
            cy - bitmap.Height() / 2 + bitmap.Height()};
  }
  // The clip and brush set below are undone by Restore(), so no return may be added in between.
  dc.Save();
  const draw::Path outline = FrameOutline(frame, scale);
  dc.IntersectClip(outline);
  // On a PostScript printer the picture is clipped in PostScript too.
  const bool postScriptClip =
      postScript &&
      SendPassThrough(dc, std::string(kPostScriptGsave) + PostScriptClipPath(outline, dc.GetOrigin()) + " \n") == 0;
  // An opaque frame gets white paper under its picture in print; a clear one must let what lies
  // below show through.
  if (printing && !clear) {
    dc.SetBrush(draw::Brush::Solid(draw::kWhite));
    dc.FillRect(dest);
  }
  dc.DrawBitmap(bitmap, dest, clear ? draw::BitmapMode::WhiteTransparent : draw::BitmapMode::Copy);
  // Sent only if the matching gsave went out, otherwise the printer's graphics state stack would
  // be popped once too often.
  if (postScriptClip) SendPassThrough(dc, kPostScriptGrestore);
  dc.Restore();
}

// The next drawer is moved into the returned function; it may be empty, and then frames of other
// kinds draw nothing here.
ContentDrawer PictureDrawer(ContentDrawer next) {
  return [next = std::move(next)](const FrameObject& f, draw::DrawContext& dc, const ShapeBox& box,
                                            const ColorTable& colors) {
    if (f.kind() == kPictureFrame || f.kind() == kFieldPictureFrame)
      DrawPicture(static_cast<const PictureFrame&>(f), dc, dc.IsPrinter());
    else if (next)
      next(f, dc, box, colors);
  };
}

}  // namespace kartello::render
