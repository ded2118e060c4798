#pragma once

#include <string>
#include <vector>

#include "platform/draw/DrawContext.h"

namespace kartello::testing {

// A font whose metrics are computable by hand, for any height h:
// ascent h − h/4, descent h/4, external leading h/10, average width h/2;
// advances: bytes below 32 → 0; space and "il.,:;'!|" → h/4; "mwMW@" →
// 3h/4 (truncated); every other byte → h/2.
class FixedTestFont : public draw::FontService {
 public:
  int Metrics(const draw::FontSpec& font, draw::FontMetrics* out) override;
  static draw::FontMetrics For(int height);
};

// Installs the fixed test font as the font service for its lifetime.
class ScopedTestFonts {
 public:
  ScopedTestFonts() : previous_(draw::SetFontService(&font_)) {}
  ~ScopedTestFonts() { draw::SetFontService(previous_); }

 private:
  FixedTestFont font_;
  draw::FontService* previous_;
};

// A drawing context that logs every drawing call as one line of text with
// integer device coordinates (the origin already added), and keeps the
// state the calls set so that tests can check it. Formats:
//   Pen RRGGBB W solid|null|dash|dot       Brush null|solid RRGGBB|...
//   BkMode transparent|opaque              Rop copy|mask|merge|notxor|xor
//   LineTo x1,y1 x2,y2                     Polyline x,y x,y ...
//   FillRect l,t,r,b                       Rectangle l,t,r,b
//   Ellipse l,t,r,b                        FillPath alt|wind <path>
//   StrokePath <path>                      ClipPath alt|wind <path>
//   ClipRect l,t,r,b                       Font face H weight [italic] [underline] [angle A]
//   TextColor RRGGBB   BkColor RRGGBB      TextAlign N
//   TextOut x,y "text"                     Bitmap WxH l,t,r,b copy|white|notxor
//   TextAt x,y "text" o1,o2,... (offsets of the characters after the first)
//   Save   Restore   Offscreen WxH         PassThrough N
// <path> is "M x,y", "L x,y", "C x,y x,y x,y", "Z" separated by spaces.
// Brushes: "hatch H RRGGBB RRGGBB", "pattern RRGGBB RRGGBB cell C rows XX.."
class RecordingContext : public draw::DrawContext {
 public:
  explicit RecordingContext(draw::BitmapSize surface = {0, 0});

  std::vector<std::string> log;
  // Lines of the log that start with prefix (e.g. "FillPath").
  std::vector<std::string> Calls(const std::string& prefix) const;
  void Clear() { log.clear(); }

  // Device behaviour to pretend.
  draw::DeviceKind kind = draw::DeviceKind::Recording;
  bool rasterOps = true;
  bool postScript = false;
  int dpi = 96;

  // Current state, for tests.
  const draw::Pen& pen() const { return state_.pen; }
  const draw::Brush& brush() const { return state_.brush; }
  draw::BackgroundMode backgroundMode() const { return state_.bkMode; }
  draw::Color textColor() const { return state_.textColor; }
  draw::Color backgroundColor() const { return state_.bkColor; }
  int saveDepth() const { return static_cast<int>(saved_.size()); }

  static std::string Format(const draw::Path& path);
  static std::string Format(const draw::Brush& brush);
  static std::string Hex(draw::Color c);

  draw::DeviceKind Kind() const override { return kind; }
  bool HasRasterOps() const override { return rasterOps; }
  int DotsPerInchX() const override { return dpi; }
  int DotsPerInchY() const override { return dpi; }
  draw::BitmapSize SurfaceSize() const override { return surface_; }
  void SetScale(draw::Scale scale) override { state_.scale = scale; }
  draw::Scale GetScale() const override { return state_.scale; }
  void SetOrigin(draw::Point origin) override { state_.origin = origin; }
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
  void SetTextColor(draw::Color c) override;
  void SetBackgroundColor(draw::Color c) override;
  void SetTextAlign(unsigned align) override;
  unsigned GetTextAlign() const override { return state_.align; }
  void TextOut(draw::Point p, std::string_view cp1252) override;
  void TextAt(draw::Point p, std::string_view cp1252, const std::vector<std::int32_t>& offsets) override;
  void DrawBitmap(const draw::Bitmap& bitmap, const draw::Rect& dest,
                  draw::BitmapMode mode = draw::BitmapMode::Copy) override;
  std::unique_ptr<draw::DrawContext> CreateOffscreen(long width, long height) override;
  draw::Bitmap TakeBitmap() override;
  bool SupportsPostScript() const override { return postScript; }
  int PassThrough(const std::uint8_t* data, std::size_t size) override;

 private:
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
  draw::Point Dev(draw::Point p) const { return {p.x + state_.origin.x, p.y + state_.origin.y}; }
  std::string P(draw::Point p) const;
  std::string R(const draw::Rect& r) const;
  draw::Path Offset(const draw::Path& path) const;

  State state_;
  std::vector<State> saved_;
  draw::BitmapSize surface_;
  bool offscreen_ = false;
  draw::FontMetrics metrics_;
  bool metricsValid_ = false;
};

}  // namespace kartello::testing
