#pragma once

#include <span>

#include "objects/PictureFrame.h"
#include "platform/draw/DrawContext.h"
#include "render/FrameDraw.h"

// The content of picture frames: the stored packed bitmap drawn where the
// picture's placement puts it, clipped to the frame.
namespace kartello::render {

// The pixels of a packed bitmap (1, 4, 8, 24 and 32 bits; 16-bit ones are
// not drawn), top row first. Empty when CheckPackedDib refuses it or it is
// larger than a drawing bitmap may be.
draw::Bitmap UnpackDib(std::span<const std::uint8_t> packedDib);

// Draws a picture frame's picture with the device context's scale; nothing
// for other kinds, for "Display" off, and when printing with "Printout" off.
void DrawPicture(const PictureFrame& frame, draw::DrawContext& dc, bool printing);

// Picture frames drawn by DrawPicture (printing on printers and PDF),
// everything else by `next`.
ContentDrawer PictureDrawer(ContentDrawer next);

}  // namespace kartello::render
