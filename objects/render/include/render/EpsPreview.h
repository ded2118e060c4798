#pragma once

#include <string_view>

#include "platform/draw/DrawContext.h"

namespace kartello::render {

// The stand-in picture of an EPS file that cannot be rendered: a light grey
// (192, 192, 192) bitmap of width x height pixels with the file name in
// Arial, centred on its baseline at mid-height (EpsPreviewFontHeight).
// Drawn in an off-screen context of dc; empty when dc cannot make one.
draw::Bitmap DrawEpsPreview(draw::DrawContext& dc, int width, int height, std::string_view fileName);

}  // namespace kartello::render
