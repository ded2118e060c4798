#pragma once

#include <functional>
#include <string>

#include "barcodeframes/FrameData.h"
#include "barcodeframes/MergedPictures.h"
#include "render/FrameDraw.h"

// The content step of barcode, counter, QuickAddress and database-field
// frames (kinds 11 to 14): the barcode of their data string, or the string
// as text, or the address block. The same drawing serves the window,
// kartello-batch render, the saved preview and printing; the size these
// frames take (they are not resizable) comes from the same measures.
namespace kartello::barcodeframes {

bool IsBarcodeKind(int kind);

class BarcodeContent {
 public:
  MergeState merge;
  // Database picture frames' pictures while merged.
  MergedPictures pictures;
  // The face of a document font id; empty or unset means "Arial".
  std::function<std::string(int fontId)> fontFace;

  // Draws the frame's content into box (device units, upright). A counter
  // drawn while advancing moves on by one.
  void Draw(const FrameObject& frame, draw::DrawContext& dc, const render::ShapeBox& box,
            const render::ColorTable& colors);
  render::ContentDrawer Drawer() {
    return [this](const FrameObject& f, draw::DrawContext& dc, const render::ShapeBox& box,
                  const render::ColorTable& colors) { Draw(f, dc, box, colors); };
  }

  // The size (points) the frame takes at 1:1, its line width on every side
  // included; measure is any context of the device kind the fonts come from.
  draw::Point FrameSize(const FrameObject& frame, draw::DrawContext& measure);
  // Gives the frame that size (its origin stays); false for other kinds.
  bool SizeFrame(FrameObject& frame, draw::DrawContext& measure);

  // The string a barcode, counter or field frame draws (without advancing
  // a counter).
  std::string DataString(const FrameObject& frame) const;

 private:
  draw::FontSpec FrameFont(const FrameObject& frame, draw::Scale scale) const;
  void DrawAddress(const QuickAddressFrame& frame, draw::DrawContext& dc, draw::Point at, draw::Color color);
  AddressLayout Address(const QuickAddressFrame& frame, draw::DrawContext& dc, BarcodeSpec* barcode);
};

// text for text frames, codes for kinds 11 to 14, the stored picture for
// picture frames; a database picture frame shows the record's picture
// while merged with a source (or "Picture Not Found.").
render::ContentDrawer CombinedDrawer(render::ContentDrawer text, BarcodeContent& codes);

}  // namespace kartello::barcodeframes
