/*
 * Translates the drawing layer's value types to Qt's and, for images, back again, and measures
 * fonts. Measuring and drawing both go through ToQFont and the same Windows-1252 table, so that
 * computed widths match the text drawn. Metrics keeps its results in cache_, while Measure caches
 * nothing itself and can measure for a given paint device.
 */
#include <QFontMetrics>
#include <QGuiApplication>

#include "engine/Cp1252.h"
#include "platform/qt/draw/QtDraw.h"

namespace kartello::qt {

using namespace kartello::draw;

QColor ToQColor(Color c) { return QColor(c.r, c.g, c.b); }

// Gives one QChar per byte, so the result is as long as the input; QtPainterContext::TextAt
// compares its glyph count with that length.
QString FromCp1252(std::string_view text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (char c : text) {
    out.append(QChar(static_cast<char16_t>(cp1252::ToUnicode(static_cast<unsigned char>(c)))));
  }
  return out;
}

QPainterPath ToQPainterPath(const Path& path, FillRule rule) {
  QPainterPath out;
  out.setFillRule(rule == FillRule::Winding ? Qt::WindingFill : Qt::OddEvenFill);
  for (const Path::Element& e : path.Elements()) {
    switch (e.op) {
      case Path::Op::Move: out.moveTo(e.p[0].x, e.p[0].y); break;
      case Path::Op::Line: out.lineTo(e.p[0].x, e.p[0].y); break;
      case Path::Op::Cubic:
        out.cubicTo(e.p[0].x, e.p[0].y, e.p[1].x, e.p[1].y, e.p[2].x, e.p[2].y);
        break;
      case Path::Op::Close: out.closeSubpath(); break;
    }
  }
  return out;
}

QFont ToQFont(const FontSpec& font) {
  QFont q(FromCp1252(font.face));
  // The sign of the height is dropped and 0 becomes 1, since Qt takes only positive pixel sizes:
  // -16 gives 16.
  q.setPixelSize(std::max(1, font.height < 0 ? -font.height : font.height));
  q.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 100, 900)));
  q.setItalic(font.italic);
  q.setUnderline(font.underline);
  q.setStrikeOut(false);
  // TextOut places text from summed advances, which would no longer fit if Qt kerned pairs.
  q.setKerning(false);
  q.setHintingPreference(QFont::PreferNoHinting);
  return q;
}

QImage ToQImage(const Bitmap& bitmap) {
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
  if (image.isNull()) return image;
  for (int y = 0; y < bitmap.Height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < bitmap.Width(); ++x) {
      // The channels are repacked because their orders differ: pure red is 0x0000FF as a Color
      // value but 0xFFFF0000 as a QRgb.
      Color c = bitmap.At(x, y);
      line[x] = qRgb(c.r, c.g, c.b);
    }
  }
  return image;
}

Bitmap FromQImage(const QImage& source) {
  // Brings every scan line to one QRgb per pixel, which the cast below needs. A null image gives
  // an empty bitmap.
  QImage image = source.convertToFormat(QImage::Format_RGB32);
  Bitmap bitmap(image.width(), image.height());
  // The bitmap may be smaller than a huge image: it is clamped.
  for (int y = 0; y < bitmap.Height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < bitmap.Width(); ++x) {
      bitmap.Set(x, y, Color{static_cast<std::uint8_t>(qRed(line[x])),
                             static_cast<std::uint8_t>(qGreen(line[x])),
                             static_cast<std::uint8_t>(qBlue(line[x]))});
    }
  }
  return bitmap;
}

FontMetrics QtFontService::Measure(const FontSpec& font, QPaintDevice* device) {
  const QFont q = ToQFont(font);
  const QFontMetrics fm = device ? QFontMetrics(q, device) : QFontMetrics(q);
  FontMetrics m;
  m.ascent = fm.ascent();
  m.descent = fm.descent();
  m.externalLeading = std::max(0, fm.leading());
  m.averageWidth = fm.averageCharWidth();
  // Bytes below 32 keep the advance 0, so control characters add no width.
  for (int b = 32; b < 256; ++b) {
    const QChar ch(static_cast<char16_t>(cp1252::ToUnicode(static_cast<unsigned char>(b))));
    m.advance[static_cast<std::size_t>(b)] = fm.horizontalAdvance(ch);
  }
  return m;
}

int QtFontService::Metrics(const FontSpec& font, FontMetrics* out) {
  if (!out) return 87;
  if (!QGuiApplication::instance()) return 1;  // fonts need the application object
  // The angle is not in the key: ToQFont ignores it, so turned text shares the metrics of level
  // text.
  const Key key{font.face, font.height, font.weight, font.italic, font.underline};
  auto it = cache_.find(key);
  if (it == cache_.end()) {
    if (cache_.size() > 256) cache_.clear();  // bounded
    it = cache_.emplace(key, Measure(font, nullptr)).first;
  }
  *out = it->second;
  return 0;
}

}  // namespace kartello::qt
