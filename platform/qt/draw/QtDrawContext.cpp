/*
 * Draws through a QPainter: one supplied by the caller, or one owned by the image and page
 * contexts. The setters mainly store state, and a drawing call hands the composition mode, pen or
 * brush it needs to the painter just before it draws. The brush is prepared earlier: RefreshBrush
 * builds qbrush_, so whatever changes its inputs must call it. Without an active painter the
 * drawing calls paint nothing, while the state is still kept.
 */
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <cmath>
#include <deque>
#include <map>
#include <tuple>

#include "platform/ErrorCodes.h"
#include "platform/qt/draw/QtDraw.h"

#include <QGlyphRun>
#include <QRawFont>

namespace kartello::qt {

using namespace kartello::draw;

namespace {

// An 8 × 8 pattern as a texture of cell × cell pixels per bit; 1 bits in
// `background`, which may be fully transparent.
QImage PatternTexture(const Pattern8& bits, QColor color, QColor background, int cell) {
  cell = std::clamp(cell, 1, 64);
  QImage texture(8 * cell, 8 * cell, QImage::Format_ARGB32);
  const QRgb fg = color.rgba(), bg = background.rgba();
  for (int y = 0; y < texture.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(texture.scanLine(y));
    for (int x = 0; x < texture.width(); ++x) line[x] = bits.Bit(x / cell, y / cell) ? bg : fg;
  }
  return texture;
}

QPainterPath RectPath(const Rect& r) {
  QPainterPath path;
  path.addRect(QRectF(r.left, r.top, r.Width(), r.Height()));
  return path;
}

// A bitmap as the painter takes it. A print job hands the same picture
// over for every label; converting it each time costs a pass over its
// pixels, and a PDF embeds every new QImage it is given again (it knows
// images by their cache key). So the last conversions are kept and found
// again by the bitmap's size, mode and a hash of its pixels.
class PaintImages {
 public:
  // The deque runs from most to least recently used: a hit moves to the front, and eviction takes
  // from the back. Copies of a QImage share its pixels and cache key, so a hit gives the painter
  // the same image as before.
  QImage Get(const Bitmap& bitmap, BitmapMode mode) {
    const std::uint64_t hash = Hash(bitmap.Pixels());
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->hash == hash && it->width == bitmap.Width() && it->height == bitmap.Height() && it->mode == mode) {
        Entry found = *it;
        entries_.erase(it);
        entries_.push_front(found);
        return found.image;
      }
    QImage image = Convert(bitmap, mode);
    if (image.isNull()) return image;
    entries_.push_front({hash, bitmap.Width(), bitmap.Height(), mode, image});
    bytes_ += image.sizeInBytes();
    // The newest entry stays whatever its size. A 4096 × 4096 image fills the 64 MiB exactly
    // (16777216 pixels of 4 bytes), so adding another image pushes it out.
    while (entries_.size() > kMaxEntries || (bytes_ > kMaxBytes && entries_.size() > 1)) {
      bytes_ -= entries_.back().image.sizeInBytes();
      entries_.pop_back();
    }
    return image;
  }

 private:
  struct Entry {
    std::uint64_t hash;
    int width, height;
    BitmapMode mode;
    QImage image;
  };
  static constexpr std::size_t kMaxEntries = 16;
  static constexpr qsizetype kMaxBytes = 64 << 20;

  // Takes in every pixel, so a bitmap altered in place is not mistaken for its old self. Each step
  // is reversible, so pictures of equal length that differ in one pixel get different hashes.
  static std::uint64_t Hash(const std::vector<std::uint32_t>& pixels) {
    std::uint64_t h = 0xcbf29ce484222325ull ^ pixels.size();
    for (std::uint32_t v : pixels) h = (h ^ v) * 0x100000001b3ull;
    return h;
  }

  static QImage Convert(const Bitmap& bitmap, BitmapMode mode) {
    QImage image = ToQImage(bitmap);
    if (image.isNull() || mode != BitmapMode::WhiteTransparent) return image;
    // RGB32 has no usable alpha, hence the change of format. Exact white becomes fully
    // transparent; 0xFEFFFF, one step off, stays opaque.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x)
        if ((line[x] & 0xFFFFFF) == 0xFFFFFF) line[x] = 0;
    }
    return image;
  }

  std::deque<Entry> entries_;
  qsizetype bytes_ = 0;
};

// One cache per thread needs no lock. It is not tied to a context, so pictures are found again
// from one context to the next.
PaintImages& TheImages() {
  thread_local PaintImages images;
  return images;
}

}  // namespace

QtPainterContext::QtPainterContext(QPainter* painter, DeviceKind kind) : kind_(kind) {
  Attach(painter);
}

QtPainterContext::QtPainterContext(DeviceKind kind) : kind_(kind) {}

void QtPainterContext::Attach(QPainter* painter) {
  // An inactive painter counts as none, so a painter must have begun before it is attached.
  painter_ = painter && painter->isActive() ? painter : nullptr;
  if (!painter_) return;
  base_ = painter_->worldTransform();
  painter_->setRenderHint(QPainter::Antialiasing, false);
  painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter_->setRenderHint(QPainter::TextAntialiasing, true);
  painter_->setBackgroundMode(Qt::TransparentMode);
  // The texture can depend on HasRasterOps, whose answer changes with the painter.
  RefreshBrush();
}

bool QtPainterContext::HasRasterOps() const {
  // PDF and print engines accept the modes but cannot honour them.
  if (kind_ == DeviceKind::Pdf || kind_ == DeviceKind::Printer) return false;
  return painter_ && painter_->paintEngine() &&
         painter_->paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
}

int QtPainterContext::DotsPerInchX() const {
  return painter_ && painter_->device() ? painter_->device()->logicalDpiX() : 96;
}

int QtPainterContext::DotsPerInchY() const {
  return painter_ && painter_->device() ? painter_->device()->logicalDpiY() : 96;
}

BitmapSize QtPainterContext::SurfaceSize() const {
  if (!painter_ || !painter_->device()) return {};
  return {painter_->device()->width(), painter_->device()->height()};
}

void QtPainterContext::SetOrigin(Point origin) {
  state_.origin = origin;
  if (!painter_) return;
  // The translation comes first in the product, so a point is moved by the origin and then goes
  // through base_. Each call replaces the last origin: after (10, 20) and then (5, 5), point (0,
  // 0) lands at (5, 5) in the coordinates of base_.
  painter_->setWorldTransform(QTransform::fromTranslate(origin.x, origin.y) * base_);
  // Patterns stay aligned to the device, not to the origin.
  painter_->setBrushOrigin(-origin.x, -origin.y);
}

// state_ and the painter's own stack are pushed together, so that the transform and clip, which
// the painter keeps, return with the rest.
void QtPainterContext::Save() {
  saved_.push_back(state_);
  if (painter_) painter_->save();
}

void QtPainterContext::Restore() {
  if (saved_.empty()) return;
  state_ = saved_.back();
  saved_.pop_back();
  metricsValid_ = false;
  if (painter_) painter_->restore();
  // qbrush_ is not part of state_, so it is rebuilt from the brush just restored.
  RefreshBrush();
}

void QtPainterContext::SetPen(const Pen& pen) { state_.pen = pen; }

void QtPainterContext::SetBrush(const Brush& brush) {
  state_.brush = brush;
  RefreshBrush();
}

void QtPainterContext::SetBackgroundMode(BackgroundMode mode) {
  state_.bkMode = mode;
  RefreshBrush();
}

void QtPainterContext::SetBackgroundColor(Color c) { state_.bkColor = c; }

void QtPainterContext::SetRasterOp(RasterOp op) {
  state_.rop = op;
  RefreshBrush();
}

QPainter::CompositionMode QtPainterContext::Composition(RasterOp op) const {
  if (!HasRasterOps()) return QPainter::CompositionMode_SourceOver;
  switch (op) {
    // SourceOver, unlike Source, blends by alpha, so the clear parts of a hatch or a
    // WhiteTransparent bitmap let the destination through.
    case RasterOp::Copy: return QPainter::CompositionMode_SourceOver;
    case RasterOp::Mask: return QPainter::RasterOp_SourceAndDestination;
    case RasterOp::Merge: return QPainter::RasterOp_SourceOrDestination;
    case RasterOp::NotXor: return QPainter::RasterOp_NotSourceXorDestination;
    case RasterOp::Xor: return QPainter::RasterOp_SourceXorDestination;
  }
  return QPainter::CompositionMode_SourceOver;
}

void QtPainterContext::ApplyCompositionMode(RasterOp op) {
  if (painter_) painter_->setCompositionMode(Composition(op));
}

// Depends on the brush, the background mode, the raster operation and, through HasRasterOps, the
// painter; a change to one of them needs a new call.
void QtPainterContext::RefreshBrush() {
  const Brush& b = state_.brush;
  const QColor transparent(0, 0, 0, 0);
  switch (b.kind) {
    case BrushKind::Null: qbrush_ = QBrush(Qt::NoBrush); break;
    case BrushKind::Solid: qbrush_ = QBrush(ToQColor(b.color)); break;
    case BrushKind::Hatch: {
      const QColor bg =
          state_.bkMode == BackgroundMode::Opaque ? ToQColor(b.background) : transparent;
      qbrush_ = QBrush(PatternTexture(HatchPattern(b.hatch), ToQColor(b.color), bg, b.cell));
      break;
    }
    case BrushKind::Pattern: {
      // Without raster operations, masking a pattern means its 1 bits let
      // through what lies underneath.
      const bool emulateMask = state_.rop == RasterOp::Mask && !HasRasterOps();
      const QColor bg = emulateMask ? transparent : ToQColor(b.background);
      qbrush_ = QBrush(PatternTexture(b.pattern, ToQColor(b.color), bg, b.cell));
      break;
    }
  }
}

namespace {
QPen ToQPen(const Pen& pen) {
  if (pen.style == PenStyle::Null) return QPen(Qt::NoPen);
  QPen q(ToQColor(pen.color));
  q.setWidth(std::max(1, pen.width));
  q.setCosmetic(true);
  // A square cap covers the end point as well, which a flat cap would leave out.
  q.setCapStyle(Qt::SquareCap);
  q.setJoinStyle(Qt::MiterJoin);
  if (pen.style == PenStyle::Dash) q.setStyle(Qt::DashLine);
  if (pen.style == PenStyle::Dot) q.setStyle(Qt::DotLine);
  return q;
}
}  // namespace

void QtPainterContext::LineTo(Point p) {
  if (painter_ && state_.pen.style != PenStyle::Null) {
    ApplyCompositionMode(state_.rop);
    painter_->setPen(ToQPen(state_.pen));
    painter_->setBrush(Qt::NoBrush);
    painter_->drawLine(QPoint(state_.position.x, state_.position.y), QPoint(p.x, p.y));
  }
  // Moves even when nothing is drawn, so a chain stays connected: from (0, 0), LineTo (10, 0) and
  // then LineTo (10, 5) start the second line at (10, 0).
  state_.position = p;
}

void QtPainterContext::Polyline(const Point* points, std::size_t count) {
  if (!painter_ || !points || count < 2 || state_.pen.style == PenStyle::Null) return;
  QPolygon polygon;
  polygon.reserve(static_cast<qsizetype>(count));
  for (std::size_t i = 0; i < count; ++i) polygon << QPoint(points[i].x, points[i].y);
  ApplyCompositionMode(state_.rop);
  painter_->setPen(ToQPen(state_.pen));
  painter_->setBrush(Qt::NoBrush);
  painter_->drawPolyline(polygon);
}

void QtPainterContext::FillQPath(const QPainterPath& path) {
  if (!painter_ || state_.brush.kind == BrushKind::Null) return;
  ApplyCompositionMode(state_.rop);
  painter_->setPen(Qt::NoPen);
  painter_->setBrush(qbrush_);
  painter_->drawPath(path);
}

// The rectangle is taken as given: an inverted one is empty and draws nothing, whereas Rectangle
// normalizes first.
void QtPainterContext::FillRect(const Rect& r) {
  if (r.IsEmpty() || !painter_ || state_.brush.kind == BrushKind::Null) return;
  // A rectangle rather than a path: a fifth of the bytes in a PDF, where a
  // barcode is many of them.
  ApplyCompositionMode(state_.rop);
  painter_->setPen(Qt::NoPen);
  painter_->setBrush(qbrush_);
  painter_->drawRect(QRectF(r.left, r.top, r.Width(), r.Height()));
}

// Interior and border are painted as areas that do not overlap, because under a raster operation a
// pixel hit by both would be combined twice. For Rect{0, 0, 10, 5} and a pen of 1, inner is {1, 1,
// 9, 4}: 24 pixels get the brush and the other 26 the pen. If the pen is too wide to leave an
// interior, the ring is the whole rectangle.
void QtPainterContext::Rectangle(const Rect& rect) {
  const Rect r = rect.Normalized();
  if (r.IsEmpty() || !painter_) return;
  if (state_.pen.style == PenStyle::Null) {
    FillRect(r);
    return;
  }
  const int w = std::max(1, state_.pen.width);
  const Rect inner{r.left + w, r.top + w, r.right - w, r.bottom - w};
  if (!inner.IsEmpty()) FillRect(inner);
  // The pen along the inner edge: the ring between r and inner.
  QPainterPath ring = RectPath(r);
  if (!inner.IsEmpty()) ring.addRect(QRectF(inner.left, inner.top, inner.Width(), inner.Height()));
  ring.setFillRule(Qt::OddEvenFill);
  ApplyCompositionMode(state_.rop);
  painter_->setPen(Qt::NoPen);
  painter_->setBrush(ToQColor(state_.pen.color));
  painter_->drawPath(ring);
}

void QtPainterContext::Ellipse(const Rect& rect) {
  const Rect r = rect.Normalized();
  if (r.IsEmpty() || !painter_) return;
  ApplyCompositionMode(state_.rop);
  painter_->setPen(ToQPen(state_.pen));
  painter_->setBrush(qbrush_);
  // Qt's outline reaches one pixel beyond the size it is given, so a 10 × 5 box at (0, 0) is
  // passed as 9 × 4, and a pen of 1 ends on column 9 and row 4.
  painter_->drawEllipse(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
}

void QtPainterContext::FillPath(const Path& path, FillRule rule) {
  FillQPath(ToQPainterPath(path, rule));
}

void QtPainterContext::StrokePath(const Path& path) {
  if (!painter_ || state_.pen.style == PenStyle::Null) return;
  ApplyCompositionMode(state_.rop);
  painter_->setPen(ToQPen(state_.pen));
  painter_->setBrush(Qt::NoBrush);
  painter_->drawPath(ToQPainterPath(path, FillRule::Alternate));
}

void QtPainterContext::IntersectClip(const Path& path, FillRule rule) {
  if (!painter_) return;
  const QPainterPath q = ToQPainterPath(path, rule);
  // The first clip replaces and later ones intersect, so the area can just shrink until Restore
  // brings back the saved one.
  painter_->setClipPath(q, painter_->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void QtPainterContext::IntersectClipRect(const Rect& r) {
  if (!painter_) return;
  const QRect q(r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height()));
  painter_->setClipRect(q, painter_->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void QtPainterContext::SetFont(const FontSpec& font) {
  state_.font = font;
  metricsValid_ = false;
}

// Works at two levels: metrics_ answers for the current font while metricsValid_ holds, and the
// static map answers for fonts measured before, by this or another context. The reference returned
// is to metrics_, so the next call after a font change overwrites what it shows.
const FontMetrics& QtPainterContext::GetFontMetrics() {
  if (!metricsValid_) {
    // Measured once per font, size and device resolution, not on every font change.
    using Key = std::tuple<std::string, int, int, bool, bool, double, int, int>;
    static std::map<Key, FontMetrics> measured;
    QPaintDevice* device = painter_ ? painter_->device() : nullptr;
    // Resolution 0 keeps metrics measured without a device apart from those of a device.
    const Key key{state_.font.face, state_.font.height, state_.font.weight, state_.font.italic, state_.font.underline,
                  state_.font.angle, device ? device->logicalDpiX() : 0, device ? device->logicalDpiY() : 0};
    auto it = measured.find(key);
    if (it == measured.end()) {
      if (measured.size() > 512) measured.clear();  // bounded
      it = measured.emplace(key, QtFontService::Measure(state_.font, device)).first;
    }
    metrics_ = it->second;
    metricsValid_ = true;
  }
  return metrics_;
}

// Alignment becomes an offset (dx, dy) from the reference point to the start of the baseline,
// applied in the turned frame so that it follows the text's own direction. For a width of 40,
// right alignment gives dx = -40 and centring -20; top alignment puts the baseline one ascent
// below the point.
void QtPainterContext::TextOut(Point p, std::string_view cp1252) {
  const bool update = (state_.align & kAlignUpdatePosition) != 0;
  const Point at = update ? state_.position : p;
  const FontMetrics& m = GetFontMetrics();
  const long width = m.TextWidth(cp1252);
  if (painter_ && !cp1252.empty()) {
    double dx = 0, dy = 0;  // from the reference point to the baseline start
    // Whole masked values are compared, because kAlignCenter (6) includes the bit of kAlignRight
    // (2) and kAlignBaseline (24) that of kAlignBottom (8); a single-bit test would mix them up.
    const unsigned h = state_.align & kAlignHorizontalMask;
    if (h == kAlignRight) dx = -double(width);
    else if (h == kAlignCenter) dx = -double(width) / 2;
    const unsigned v = state_.align & kAlignVerticalMask;
    if (v == kAlignBaseline) dy = 0;
    else if (v == kAlignBottom) dy = -m.descent;
    else dy = m.ascent;
    painter_->save();
    ApplyCompositionMode(state_.rop);
    // Translating before rotating makes the text turn about the reference point.
    painter_->translate(at.x, at.y);
    painter_->rotate(ToQtRotation(state_.font.angle));
    if (state_.bkMode == BackgroundMode::Opaque) {
      painter_->fillRect(QRectF(dx, dy - m.ascent, double(width), m.ascent + m.descent),
                         ToQColor(state_.bkColor));
    }
    painter_->setFont(ToQFont(state_.font));
    painter_->setPen(ToQColor(state_.textColor));
    painter_->drawText(QPointF(dx, dy), FromCp1252(cp1252));
    painter_->restore();
  }
  // Done even without a painter, as in LineTo. The sine is subtracted because y grows downward: a
  // width of 40 at 90 degrees leaves x as it is and moves y up by 40.
  if (update) {
    const double radians = state_.font.angle * M_PI / 180.0;
    state_.position.x = at.x + static_cast<std::int32_t>(std::lround(width * std::cos(radians)));
    state_.position.y = at.y - static_cast<std::int32_t>(std::lround(width * std::sin(radians)));
  }
}

void QtPainterContext::TextAt(Point p, std::string_view cp1252, const std::vector<std::int32_t>& offsets) {
  if (!painter_ || cp1252.empty()) return;
  // Loaded once per font and size: printing draws the same few fonts on every label.
  const RawFontKey key{state_.font.face, state_.font.height, state_.font.weight, state_.font.italic};
  auto found = rawFonts_.find(key);
  if (found == rawFonts_.end()) {
    if (rawFonts_.size() > 64) rawFonts_.clear();  // bounded
    found = rawFonts_.emplace(key, QRawFont::fromFont(ToQFont(state_.font))).first;
  }
  const QRawFont& raw = found->second;
  const QString text = FromCp1252(cp1252);
  // Drawing by glyphs needs one glyph per character. An invalid raw font gives an empty list,
  // which differs in length from the non-empty text and so takes the fallback too.
  const QList<quint32> glyphs = raw.isValid() ? raw.glyphIndexesForString(text) : QList<quint32>{};
  if (glyphs.size() != text.size()) {
    DrawContext::TextAt(p, cp1252, offsets);
    return;
  }
  // Glyphs go exactly where the layout put them, not at the device's own advances.
  QList<QPointF> positions;
  // A glyph beyond the end of offsets is placed at 0. With offsets 0, 12 and 20, the third glyph
  // starts 20 units along the baseline from p.
  for (qsizetype i = 0; i < glyphs.size(); ++i)
    positions.push_back(QPointF(static_cast<std::size_t>(i) < offsets.size() ? offsets[static_cast<std::size_t>(i)] : 0, 0));
  QGlyphRun run;
  run.setRawFont(raw);
  run.setGlyphIndexes(glyphs);
  run.setPositions(positions);
  run.setUnderline(state_.font.underline);
  painter_->save();
  ApplyCompositionMode(state_.rop);
  painter_->translate(p.x, p.y);
  painter_->rotate(ToQtRotation(state_.font.angle));
  painter_->setPen(ToQColor(state_.textColor));
  painter_->drawGlyphRun(QPointF(0, 0), run);
  painter_->restore();
}

void QtPainterContext::DrawBitmap(const Bitmap& bitmap, const Rect& dest, BitmapMode mode) {
  if (!painter_ || bitmap.IsEmpty() || dest.IsEmpty()) return;
  const QImage image = TheImages().Get(bitmap, mode);
  if (image.isNull()) return;
  // The mode alone decides how the pixels combine; the operation chosen with SetRasterOp does not
  // apply to bitmaps and is put back afterwards.
  ApplyCompositionMode(mode == BitmapMode::NotXor ? RasterOp::NotXor : RasterOp::Copy);
  painter_->drawImage(QRectF(dest.left, dest.top, dest.Width(), dest.Height()), image);
  ApplyCompositionMode(state_.rop);
}

std::unique_ptr<DrawContext> QtPainterContext::CreateOffscreen(long width, long height) {
  auto context = std::make_unique<QtImageContext>(width, height);
  // No painter means that the clamped size was zero or the image could not be set up, so the
  // caller must expect null.
  if (!context->painter()) return nullptr;
  return context;
}

// --- images --------------------------------------------------------------

QtImageContext::QtImageContext(long width, long height) : QtPainterContext(DeviceKind::Image) {
  const BitmapSize size = ClampBitmapSize(width, height);
  if (size.width > 0 && size.height > 0) {
    image_ = QImage(size.width, size.height, QImage::Format_RGB32);
    if (!image_.isNull()) {
      // A new QImage has undefined pixels, so it is filled before painting starts.
      image_.fill(Qt::white);
      imagePainter_.begin(&image_);
      Attach(&imagePainter_);
    }
  }
}

QtImageContext::~QtImageContext() {
  // The painter must end before the image it paints on is destroyed.
  if (imagePainter_.isActive()) imagePainter_.end();
}

// This is a copy: the context keeps its image and can go on drawing.
Bitmap QtImageContext::TakeBitmap() { return image_.isNull() ? Bitmap() : FromQImage(image_); }

int QtImageContext::SavePng(const QString& path) {
  if (image_.isNull()) return err::kInvalidParameter;
  return image_.save(path, "PNG") ? err::kOk : err::kAccessDenied;
}

// --- pages ---------------------------------------------------------------

QtPageContext::QtPageContext(QPagedPaintDevice* device, DeviceKind kind)
    : QtPainterContext(kind), device_(device) {
  // Beginning also opens the first page, so NewPage belongs between pages, not before the first.
  // If begin fails, nothing is attached, and NewPage and Finish report kInvalidHandle. The device
  // is not owned and must stay alive until painting has ended.
  if (device_ && pagePainter_.begin(device_)) Attach(&pagePainter_);
}

QtPageContext::~QtPageContext() {
  if (pagePainter_.isActive()) pagePainter_.end();
}

int QtPageContext::NewPage() {
  if (!device_ || !pagePainter_.isActive()) return err::kInvalidHandle;
  return device_->newPage() ? err::kOk : err::kGeneralFailure;
}

// The result of end tells whether the output was completed. A second call finds the painter
// inactive and gives kInvalidHandle.
int QtPageContext::Finish() {
  if (!pagePainter_.isActive()) return err::kInvalidHandle;
  painter_ = nullptr;  // nothing more is drawn on this device
  return pagePainter_.end() ? err::kOk : err::kGeneralFailure;
}

}  // namespace kartello::qt
