/*
 * Builds a throwaway frame, gives it the style values and a box fitted to the wanted size, and
 * paints it into an in-memory image that becomes a pixmap. The icon functions start from the
 * summary of an empty list, set the values their entry is about and pass the result to that same
 * drawing routine. Nothing is kept between calls.
 */
#include "FrameSamples.h"

#include "labeltools/ObjectAttributes.h"
#include "platform/qt/draw/QtDraw.h"
#include "render/FrameDraw.h"

namespace kartello::app {

using namespace labeltools;  // the field names

namespace {

// The fields a sample shows; positions and sizes are the sample's own.
constexpr FrameField kStyleFields[] = {kLineColor, kLineShade, kFillColor,   kFillShade, kBackgroundColor,
                                       kLinePattern, kFillPattern, kLineWidth, kLineStyle, kSides,
                                       kFirstCap,   kSecondCap};

}  // namespace

QPixmap DrawFrameSample(int kind, const FieldValues& values, const render::ColorTable& colors, QSize size) {
  std::unique_ptr<FrameObject> f = CreateFrame(kind);
  // A kind that CreateFrame cannot make is drawn as a rectangle, so the code below has a frame to
  // work on.
  if (!f) f = CreateFrame(kRectangleFrame);
  for (FrameField field : kStyleFields)
    if (field != kSides || HasSides(kind)) WriteField(*f, field, values[field]);
  FrameBox b = f->box();
  // Room for the caps of a line; small patches show their pattern best.
  const int margin = kind == kLineFrame || size.height() >= 30 ? 6 : 3;
  // A 72 by 14 line has margin 6: it starts at x 6, y 7 and is 60 wide with height 0. A 28 by 20
  // rectangle has margin 3 and becomes 22 by 14.
  b.x = margin;
  b.y = kind == kLineFrame ? size.height() / 2 : margin;
  b.width = static_cast<std::int16_t>(size.width() - 2 * margin);
  b.height = static_cast<std::int16_t>(kind == kLineFrame ? 0 : size.height() - 2 * margin);
  b.angle = 0;
  b.lineLength = kind == kLineFrame ? b.width : 0;
  f->SetBox(b);
  qt::QtImageContext dc(size.width(), size.height());
  render::DrawOptions options;
  options.selection = false;
  render::DrawFrame(*f, dc, colors, options);
  // The copy owns its pixels, which matters because dc and its image end with this function.
  return QPixmap::fromImage(dc.image().copy());
}

QIcon LineStyleIcon(int style) {
  FieldValues v = Summarize({}).values;
  v[kLineColor] = 15;
  v[kLineShade] = 100;
  v[kLineWidth] = 4;
  v[kLineStyle] = style;
  return QIcon(DrawFrameSample(kLineFrame, v, render::ColorTable(), QSize(72, 14)));
}

QIcon PatternIcon(int pattern) {
  FieldValues v = Summarize({}).values;
  v[kFillColor] = 15;
  v[kFillShade] = 100;
  v[kBackgroundColor] = 0;
  v[kFillPattern] = pattern;
  v[kLineColor] = 15;
  v[kLineShade] = 100;
  v[kLineWidth] = 1;
  v[kLineStyle] = 1;
  v[kSides] = 255;
  return QIcon(DrawFrameSample(kRectangleFrame, v, render::ColorTable(), QSize(28, 20)));
}

QIcon CapIcon(int cap, bool left) {
  FieldValues v = Summarize({}).values;
  v[kLineColor] = 15;
  v[kFillColor] = 15;
  v[kLineShade] = v[kFillShade] = 100;
  v[kLineWidth] = 3;
  v[kLineStyle] = 1;
  // One end carries the cap and the other gets 0, so the icon shows a single end.
  v[kFirstCap] = left ? cap : 0;
  v[kSecondCap] = left ? 0 : cap;
  return QIcon(DrawFrameSample(kLineFrame, v, render::ColorTable(), QSize(48, 20)));
}

}  // namespace kartello::app
