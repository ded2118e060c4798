#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QString>
#include <QTransform>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/draw/DrawContext.h"

class QPagedPaintDevice;

namespace kartello::qt {

// Conversions between the drawing layer's values and Qt's.
QColor ToQColor(draw::Color c);
QString FromCp1252(std::string_view text);
QPainterPath ToQPainterPath(const draw::Path& path, draw::FillRule rule);
// QFont for a font description: pixel size = character height, kerning off,
// no hinting, so that advances scale the same on every device.
QFont ToQFont(const draw::FontSpec& font);
QImage ToQImage(const draw::Bitmap& bitmap);
draw::Bitmap FromQImage(const QImage& image);

// Font metrics through QFontMetrics ("Arial" resolves through fontconfig,
// normally to Liberation Sans). Results are cached per font description.
class QtFontService : public draw::FontService {
 public:
  int Metrics(const draw::FontSpec& font, draw::FontMetrics* out) override;
  // Metrics as measured on a paint device (printer dots); nullptr = screen.
  static draw::FontMetrics Measure(const draw::FontSpec& font, QPaintDevice* device);

 private:
  using Key = std::tuple<std::string, int, int, bool, bool>;
  std::map<Key, draw::FontMetrics> cache_;
};

// A DrawContext on a QPainter that someone else has begun (a widget's paint
// event, an image, a PDF writer or a printer). Shapes are drawn without
// antialiasing so that pixels are where the engine put them.
class QtPainterContext : public draw::DrawContext {
 public:
  QtPainterContext(QPainter* painter, draw::DeviceKind kind);
  ~QtPainterContext() override = default;

  draw::DeviceKind Kind() const override { return kind_; }
  bool HasRasterOps() const override;
  int DotsPerInchX() const override;
  int DotsPerInchY() const override;
  draw::BitmapSize SurfaceSize() const override;
  void SetScale(draw::Scale scale) override { state_.scale = scale; }
  draw::Scale GetScale() const override { return state_.scale; }
  void SetOrigin(draw::Point origin) override;
  draw::Point GetOrigin() const override { return state_.origin; }
  void Save() override;
  void Restore() override;
  void SetPen(const draw::Pen& pen) override;
  void SetBrush(const draw::Brush& brush) override;
  void SetBackgroundMode(draw::BackgroundMode mode) override;
  void SetRasterOp(draw::RasterOp op) override;
  draw::RasterOp GetRasterOp() const override { return state_.rop; }
  void MoveTo(draw::Point p) override { state_.position = p; }
  void LineTo(draw::Point p) override;
  draw::Point CurrentPosition() const override { return state_.position; }
  void Polyline(const draw::Point* points, std::size_t count) override;
  using DrawContext::Polyline;
  void FillRect(const draw::Rect& r) override;
  void Rectangle(const draw::Rect& r) override;
  void Ellipse(const draw::Rect& r) override;
  void FillPath(const draw::Path& path, draw::FillRule rule = draw::FillRule::Alternate) override;
  void StrokePath(const draw::Path& path) override;
  void IntersectClip(const draw::Path& path,
                     draw::FillRule rule = draw::FillRule::Alternate) override;
  void IntersectClipRect(const draw::Rect& r) override;
  void SetFont(const draw::FontSpec& font) override;
  const draw::FontSpec& GetFont() const override { return state_.font; }
  const draw::FontMetrics& GetFontMetrics() override;
  void SetTextColor(draw::Color c) override { state_.textColor = c; }
  void SetBackgroundColor(draw::Color c) override;
  void SetTextAlign(unsigned align) override { state_.align = align; }
  unsigned GetTextAlign() const override { return state_.align; }
  void TextOut(draw::Point p, std::string_view cp1252) override;
  void TextAt(draw::Point p, std::string_view cp1252, const std::vector<std::int32_t>& offsets) override;
  void DrawBitmap(const draw::Bitmap& bitmap, const draw::Rect& dest,
                  draw::BitmapMode mode = draw::BitmapMode::Copy) override;
  std::unique_ptr<draw::DrawContext> CreateOffscreen(long width, long height) override;
  draw::Bitmap TakeBitmap() override { return {}; }

  QPainter* painter() const { return painter_; }

 protected:
  // For subclasses that own their painter: Attach once it has begun.
  explicit QtPainterContext(draw::DeviceKind kind);
  void Attach(QPainter* painter);
  void RefreshBrush();
  void ApplyCompositionMode(draw::RasterOp op);
  QPainter::CompositionMode Composition(draw::RasterOp op) const;
  void FillQPath(const QPainterPath& path);

  struct State {
    draw::Pen pen;
    draw::Brush brush;
    draw::BackgroundMode bkMode = draw::BackgroundMode::Opaque;
    draw::RasterOp rop = draw::RasterOp::Copy;
    draw::FontSpec font;
    draw::Color textColor = draw::kBlack;
    draw::Color bkColor = draw::kWhite;
    unsigned align = 0;
    draw::Point position;
    draw::Point origin;
    draw::Scale scale;
  };

  QPainter* painter_ = nullptr;
  draw::DeviceKind kind_;
  QTransform base_;
  State state_;
  std::vector<State> saved_;
  QBrush qbrush_;
  draw::FontMetrics metrics_;
  bool metricsValid_ = false;
  // Glyph sources for TextAt, by face, height, weight and italic.
  using RawFontKey = std::tuple<std::string, int, int, bool>;
  std::map<RawFontKey, QRawFont> rawFonts_;
};

// An off-screen image (32-bit RGB, white to begin with) with its context.
class QtImageContext : public QtPainterContext {
 public:
  QtImageContext(long width, long height);
  ~QtImageContext() override;
  draw::Bitmap TakeBitmap() override;
  // The picture so far; valid while the context lives.
  const QImage& image() const { return image_; }
  // Writes the picture as PNG; 0 on success.
  int SavePng(const QString& path);

 private:
  QImage image_;
  QPainter imagePainter_;
};

// Pages on a paged device: a PDF writer or a printer. The caller keeps the
// device alive; NewPage starts the next page, Finish ends the document.
class QtPageContext : public QtPainterContext {
 public:
  QtPageContext(QPagedPaintDevice* device, draw::DeviceKind kind);
  ~QtPageContext() override;
  bool IsActive() const { return pagePainter_.isActive(); }
  int NewPage();  // 0 on success
  int Finish();   // 0 on success

 private:
  QPagedPaintDevice* device_;
  QPainter pagePainter_;
};

}  // namespace kartello::qt
