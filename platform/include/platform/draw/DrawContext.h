#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/draw/DrawTypes.h"
#include "platform/draw/Mapping.h"
#include "platform/draw/Path.h"

// The drawing layer: what the engine's drawing code (frames, text, barcodes,
// the view, printing) asks of a device. Engine code draws only through this
// interface; backends are QPainter (screen, image, PDF, printer) and a
// recording context for tests.
namespace kartello::draw {

enum class DeviceKind { Screen, Image, Pdf, Printer, Recording };

class DrawContext {
 public:
  virtual ~DrawContext() = default;

  // --- the device ---------------------------------------------------------
  virtual DeviceKind Kind() const = 0;
  bool IsPrinter() const { return Kind() == DeviceKind::Pdf || Kind() == DeviceKind::Printer; }
  // Whether raster operations other than Copy are applied as such.
  virtual bool HasRasterOps() const = 0;
  // Device units per inch (96 for screens and images unless told otherwise).
  virtual int DotsPerInchX() const = 0;
  virtual int DotsPerInchY() const = 0;
  // Size of the drawing surface in device units (0 × 0 when unknown).
  virtual BitmapSize SurfaceSize() const = 0;

  // The zoom the caller draws at (device = points × num ÷ den). Kept for the
  // engine's own arithmetic (text layout asks whether the scale reduces);
  // the context does not scale coordinates itself.
  virtual void SetScale(Scale scale) = 0;
  virtual Scale GetScale() const = 0;
  // Device offset added to every coordinate drawn (scroll position, label
  // position on a printed sheet). Clip paths are offset too.
  virtual void SetOrigin(Point origin) = 0;
  virtual Point GetOrigin() const = 0;

  // Saves pen, brush, colours, modes, raster op, font, text settings,
  // current position, clip, origin and scale; Restore brings back the last
  // saved state. Unbalanced Restore calls are ignored.
  virtual void Save() = 0;
  virtual void Restore() = 0;

  // --- attributes ---------------------------------------------------------
  virtual void SetPen(const Pen& pen) = 0;
  virtual void SetBrush(const Brush& brush) = 0;
  virtual void SetBackgroundMode(BackgroundMode mode) = 0;
  virtual void SetRasterOp(RasterOp op) = 0;
  virtual RasterOp GetRasterOp() const = 0;

  // --- lines and shapes (pen for outlines, brush for insides) --------------
  virtual void MoveTo(Point p) = 0;
  // Draws from the current position to p with the pen, both ends included;
  // p becomes the current position.
  virtual void LineTo(Point p) = 0;
  virtual Point CurrentPosition() const = 0;
  virtual void Polyline(const Point* points, std::size_t count) = 0;
  void Polyline(const std::vector<Point>& pts) { Polyline(pts.data(), pts.size()); }
  // Paints the inside of r with the brush (no pen).
  virtual void FillRect(const Rect& r) = 0;
  // Outlines r with the pen along its inner edge (the pixels of its first and
  // last rows and columns) and fills the rest with the brush.
  virtual void Rectangle(const Rect& r) = 0;
  // The ellipse inscribed in r: outlined with the pen, filled with the brush.
  virtual void Ellipse(const Rect& r) = 0;
  // Paths: fill covers the pixels whose centres lie inside (Rect{0,0,10,10}
  // as a path fills exactly 10 × 10 pixels); stroke draws the path's lines
  // through pixel centres with the pen.
  virtual void FillPath(const Path& path, FillRule rule = FillRule::Alternate) = 0;
  virtual void StrokePath(const Path& path) = 0;

  // --- clipping -----------------------------------------------------------
  // Intersects the clip with the inside of the path / rectangle. Save and
  // Restore bring a previous clip back.
  virtual void IntersectClip(const Path& path, FillRule rule = FillRule::Alternate) = 0;
  virtual void IntersectClipRect(const Rect& r) = 0;

  // --- text (Windows-1252 bytes) ------------------------------------------
  virtual void SetFont(const FontSpec& font) = 0;
  virtual const FontSpec& GetFont() const = 0;
  // Metrics of the selected font at its height, in device units.
  virtual const FontMetrics& GetFontMetrics() = 0;
  virtual void SetTextColor(Color c) = 0;
  // Background behind text cells while the background mode is Opaque.
  virtual void SetBackgroundColor(Color c) = 0;
  virtual void SetTextAlign(unsigned align) = 0;
  virtual unsigned GetTextAlign() const = 0;
  // Draws text at p (or at the current position with kAlignUpdatePosition),
  // along the font's angle. Advances are the font metrics' advances.
  virtual void TextOut(Point p, std::string_view cp1252) = 0;
  long TextWidth(std::string_view cp1252) { return GetFontMetrics().TextWidth(cp1252); }
  // Draws text with character i at offsets[i] device units along the
  // baseline from p (offsets[0] is 0), whatever the device's own advances:
  // text lands where the layout put it. This fallback draws one character
  // at a time; devices that can place glyphs do it in one go.
  virtual void TextAt(Point p, std::string_view cp1252, const std::vector<std::int32_t>& offsets);

  // --- bitmaps ------------------------------------------------------------
  // Paints bitmap stretched into dest.
  virtual void DrawBitmap(const Bitmap& bitmap, const Rect& dest,
                          BitmapMode mode = BitmapMode::Copy) = 0;
  // A white off-screen context of the clamped size (ClampBitmapSize), whose
  // picture TakeBitmap returns. nullptr when the device cannot make one.
  virtual std::unique_ptr<DrawContext> CreateOffscreen(long width, long height) = 0;
  // For off-screen contexts: the picture drawn so far. Other contexts
  // return an empty bitmap.
  virtual Bitmap TakeBitmap() = 0;

  // --- printers -----------------------------------------------------------
  // Whether raw PostScript can be sent to the device.
  virtual bool SupportsPostScript() const { return false; }
  // Sends one pass-through packet of raw PostScript: its byte count as a
  // 16-bit little-endian integer, then the bytes. 0 on success, else an
  // error code.
  virtual int PassThrough(const std::uint8_t* data, std::size_t size) { return 1; }
};

// A source of font metrics without a device: text layout measures in points
// (one unit per point) before anything is drawn.
class FontService {
 public:
  virtual ~FontService() = default;
  // Metrics of font at font.height; 0 on success.
  virtual int Metrics(const FontSpec& font, FontMetrics* out) = 0;
};

// Without a font system: every printable byte advances height / 2, space
// height / 4, controls 0; ascent 4/5 of the height, descent the rest.
class PlainFontService : public FontService {
 public:
  int Metrics(const FontSpec& font, FontMetrics* out) override;
};

FontService& Fonts();
// Installs service (nullptr restores the plain one); returns the previous one.
FontService* SetFontService(FontService* service);

}  // namespace kartello::draw
