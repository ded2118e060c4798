/*
 * Draws and measures the frames that can show a barcode, either as bars or as plain text. Draw()
 * and FrameSize() build on the same font, working spec and address layout, so a frame sized by
 * SizeFrame() fits what is drawn later. The merge state decides whether they use record values or
 * design-time placeholders. Drawing a counter frame goes through its BuildText(), whereas
 * measuring uses DataString(). CombinedDrawer() joins this to the text and picture drawers and
 * swaps in the current record's picture for merged picture fields.
 */
#include "barcodeframes/BarcodeContent.h"

#include <algorithm>

#include "barcodes/DrawBarcode.h"
#include "barcodes/Symbology.h"
#include "render/PictureContent.h"

namespace kartello::barcodeframes {

namespace {

constexpr int kDefaultFontSize = 12;
constexpr int kFaceBold = 1, kFaceItalic = 2, kFaceUnderline = 4;

// A size of zero or less counts as unset and becomes 12.
int FontSize(const FrameObject& f) { return f.fontSize > 0 ? f.fontSize : kDefaultFontSize; }
// A negative style has high bits set and would test as italic, so it counts as plain.
bool Italic(const FrameObject& f) { return f.fontStyle > 0 && (f.fontStyle & kFaceItalic); }

// The working copy of the frame's spec for one drawing.
BarcodeSpec WorkingSpec(const FrameObject& f, std::string data) {
  // The cast is unchecked: callers must pass a frame derived from BarcodeFrame, which the
  // IsBarcodeKind() test at the entry points stands for.
  BarcodeSpec spec = static_cast<const BarcodeFrame&>(f).spec();
  spec.data = std::move(data);
  if (spec.data.size() > BarcodeSpec::kMaxData) spec.data.resize(BarcodeSpec::kMaxData);
  spec.angle = 0;  // turned frames draw upright into a bitmap that is turned
  spec.textSize = FontSize(f);
  return spec;
}

// The text form's size, in the units of the metrics.
draw::Point TextSize(const draw::FontMetrics& m, long width, bool italic) {
  // Adds one descent of side room, or two for the slant of italics. With ascent 10, descent 3, no
  // leading and a width of 50, the result is 53 by 15, or 56 by 15 in italics. The cap keeps the
  // width within 32 bits.
  const long w = width + (italic ? 2 : 1) * m.descent;
  const int h = m.ascent + 2 * m.externalLeading + m.descent + (m.externalLeading == 0 ? 2 : 0);
  return {static_cast<std::int32_t>(std::min<long>(w, 1 << 24)), h};
}

}  // namespace

bool IsBarcodeKind(int kind) {
  return kind == kBarcodeFrame || kind == kCounterFrame || kind == kQuickAddressFrame || kind == kFieldFrame;
}

// Quick address frames get an empty string, since their text comes from Address() as several
// placed pieces.
std::string BarcodeContent::DataString(const FrameObject& f) const {
  switch (f.kind()) {
    case kBarcodeFrame: return static_cast<const BarcodeFrame&>(f).spec().data;
    case kCounterFrame: return CounterText(static_cast<const CounterFrame&>(f).counter(), merge.Merged(f));
    case kFieldFrame: return FieldDataString(f, merge);
    default: return {};
  }
}

draw::FontSpec BarcodeContent::FrameFont(const FrameObject& f, draw::Scale scale) const {
  draw::FontSpec font;
  // Without a lookup function or a known face, the FontSpec's own default face stays.
  std::string face = fontFace ? fontFace(f.fontId) : std::string();
  if (!face.empty()) font.face = face;
  // At small scales the height could round to 0, so at least one device unit is kept.
  font.height = std::max(1, scale.ToDevice(FontSize(f)));
  const int style = f.fontStyle > 0 ? f.fontStyle : 0;
  font.weight = (style & kFaceBold) ? 700 : 400;
  font.italic = (style & kFaceItalic) != 0;
  font.underline = (style & kFaceUnderline) != 0;
  return font;
}

// The context must already carry the frame's font, as the line metrics come from it. *barcode is
// filled only when there is barcode data, so callers check layout.barcodeData before using it.
AddressLayout BarcodeContent::Address(const QuickAddressFrame& f, draw::DrawContext& dc, BarcodeSpec* barcode) {
  const bool merged = merge.Merged(f);
  const draw::Scale scale = dc.GetScale();
  // "Print Barcode." mirrors the frame's as-barcode flag.
  const std::string data = f.asBarcode ? AddressBarcodeData(merged, merge) : std::string();
  int bw = 0, bh = 0;
  if (!data.empty()) {
    *barcode = WorkingSpec(f, data);
    barcode->symbology = barcode::kPostNet;
    const draw::Rect r = barcode::BarcodeBounds(dc, *barcode, scale.num, scale.den);
    bw = r.Width();
    bh = r.Height();
  }
  AddressLayout layout =
      LayoutAddress(f.address(), AddressFieldTexts(merged, merge), dc.GetFontMetrics(), !data.empty(), bw, bh);
  layout.barcodeData = data;
  return layout;
}

void BarcodeContent::DrawAddress(const QuickAddressFrame& f, draw::DrawContext& dc, draw::Point at, draw::Color color) {
  BarcodeSpec barcode;
  const AddressLayout layout = Address(f, dc, &barcode);
  const draw::Scale scale = dc.GetScale();
  if (!layout.barcodeData.empty()) {
    barcode.originX = barcode.centreX = at.x;
    barcode.originY = barcode.centreY = at.y;
    barcode::DrawBarcode(dc, barcode, scale.num, scale.den, color);
  }
  // The layout gives baselines, so the alignment must be set to match before the texts go out.
  dc.SetTextAlign(draw::kAlignLeft | draw::kAlignBaseline);
  for (const AddressText& t : layout.texts)
    if (!t.text.empty()) dc.TextOut({at.x + t.x, at.y + t.baseline}, t.text);
}

void BarcodeContent::Draw(const FrameObject& f, draw::DrawContext& dc, const render::ShapeBox& box,
                          const render::ColorTable& colors) {
  if (!IsBarcodeKind(f.kind())) return;
  const draw::Scale scale = dc.GetScale();
  const int lw = render::DeviceLineWidth(f.box(), scale);
  // Content starts inside the border, one line width from the box's corner; FrameSize() adds the
  // same width on both sides.
  const draw::Point at{box.x + lw, box.y + lw};
  const draw::Color color = render::ShadeColor(colors, f.contentColor & 0xFF, f.contentShade);
  dc.Save();
  dc.SetFont(FrameFont(f, scale));
  dc.SetTextColor(color);
  dc.SetBrush(draw::Brush::Solid(color));
  dc.SetBackgroundMode(draw::BackgroundMode::Transparent);
  // This branch returns early, so it needs its own Restore() to balance the Save() above.
  if (f.kind() == kQuickAddressFrame) {
    DrawAddress(static_cast<const QuickAddressFrame&>(f), dc, at, color);
    dc.Restore();
    return;
  }
  // Drawing a label is what moves a counter on while a job prints: the
  // count is the frame's own stored state, changed only here.
  const std::string data =
      f.kind() == kCounterFrame
          ? const_cast<CounterFrame&>(static_cast<const CounterFrame&>(f)).BuildText(merge.Merged(f))
          : DataString(f);
  if (f.asBarcode) {
    BarcodeSpec spec = WorkingSpec(f, data);
    spec.originX = at.x;
    spec.originY = at.y;
    spec.centreX = box.x;
    spec.centreY = box.y;
    barcode::DrawBarcode(dc, spec, scale.num, scale.den, color);
  } else {
    const draw::FontMetrics& m = dc.GetFontMetrics();
    // The offsets fit the room TextSize() reserves: with no leading, ascent 10 and descent 3, the
    // text starts 1 to the right with its baseline 11 down.
    dc.SetTextAlign(draw::kAlignLeft | draw::kAlignBaseline);
    dc.TextOut({at.x + m.descent / 2, at.y + std::max(m.externalLeading, 1) + m.ascent}, data);
  }
  dc.Restore();
}

// Measures at a scale of 1:1 whatever scale dc had, and restores it afterwards. Other kinds just
// return their present box.
draw::Point BarcodeContent::FrameSize(const FrameObject& f, draw::DrawContext& dc) {
  if (!IsBarcodeKind(f.kind())) return {f.box().width, f.box().height};
  const draw::Scale one{1, 1};
  const int lw = std::max<int>(f.box().lineWidth, 0);
  dc.Save();
  dc.SetScale(one);
  dc.SetFont(FrameFont(f, one));
  draw::Point size;
  if (f.kind() == kQuickAddressFrame) {
    BarcodeSpec barcode;
    const AddressLayout layout = Address(static_cast<const QuickAddressFrame&>(f), dc, &barcode);
    // Italic blocks get half the font size more for the slant: 6 at size 12.
    size = {layout.width + (Italic(f) ? FontSize(f) / 2 : 0), layout.height};
  } else if (f.asBarcode) {
    BarcodeSpec spec = WorkingSpec(f, DataString(f));
    const draw::Rect r = barcode::BarcodeBounds(dc, spec, 1, 1);
    size = {r.Width(), r.Height()};
  } else {
    const std::string data = DataString(f);
    size = TextSize(dc.GetFontMetrics(), dc.TextWidth(data), Italic(f));
  }
  dc.Restore();
  return {size.x + 2 * lw, size.y + 2 * lw};
}

// Returns whether the kind is handled, not whether the size changed. SetBox() is called only for a
// real difference, and the position stays as it was.
bool BarcodeContent::SizeFrame(FrameObject& f, draw::DrawContext& measure) {
  if (!IsBarcodeKind(f.kind())) return false;
  const draw::Point size = FrameSize(f, measure);
  FrameBox box = f.box();
  // The box stores 16-bit sizes, so larger results stop at 32767 instead of wrapping, and an empty
  // frame keeps 1.
  box.width = static_cast<std::int16_t>(std::clamp(size.x, 1, 32767));
  box.height = static_cast<std::int16_t>(std::clamp(size.y, 1, 32767));
  if (box.width != f.box().width || box.height != f.box().height) f.SetBox(box);
  return true;
}

// The returned drawer holds codes by reference, so codes must outlive it. In return, changes to
// codes.merge take effect on the next draw without building a new drawer.
render::ContentDrawer CombinedDrawer(render::ContentDrawer text, BarcodeContent& codes) {
  render::ContentDrawer others = render::PictureDrawer([text = std::move(text), &codes](
                                                           const FrameObject& f, draw::DrawContext& dc,
                                                           const render::ShapeBox& box, const render::ColorTable& colors) {
    if (IsBarcodeKind(f.kind())) codes.Draw(f, dc, box, colors);
    else if (text) text(f, dc, box, colors);
  });
  return [others = std::move(others), &codes](const FrameObject& f, draw::DrawContext& dc, const render::ShapeBox& box,
                                              const render::ColorTable& colors) {
    // Without merged data the field frame goes down the normal chain and shows its design-time
    // look.
    if (f.kind() != kFieldPictureFrame || !codes.merge.source || !codes.merge.Merged(f)) return others(f, dc, box, colors);
    const auto& field = static_cast<const FieldPictureFrame&>(f);
    const PictureRecord& p = field.picture();
    const bool printing = dc.IsPrinter();
    // A picture switched off for this output draws nothing, not even the not-found text, and its
    // file is not looked up.
    if (!p.display || (printing && !p.printout)) return;
    if (const PictureFrame* shown = codes.pictures.Picture(field, codes.merge.Value(FieldPictureFrame::kPictureField)))
      render::DrawPicture(*shown, dc, printing);
    else
      DrawPictureNotFound(f, dc);
  };
}

}  // namespace kartello::barcodeframes
