/*
 * Draws text one character at a time along a rotated baseline, and keeps the current font service,
 * with a plain built-in one used until another is installed.
 */
#include "platform/draw/DrawContext.h"

#include <cmath>

namespace kartello::draw {

void DrawContext::TextAt(Point p, std::string_view cp1252, const std::vector<std::int32_t>& offsets) {
  const double radians = GetFont().angle * 3.14159265358979323846 / 180.0;
  for (std::size_t i = 0; i < cp1252.size(); ++i) {
    // Characters without an offset are drawn at p itself. With an angle of 90 and an offset of 10,
    // the character moves 10 units up, as y grows downwards.
    const double d = i < offsets.size() ? offsets[i] : 0;
    TextOut({p.x + static_cast<std::int32_t>(std::lround(d * std::cos(radians))),
             p.y - static_cast<std::int32_t>(std::lround(d * std::sin(radians)))},
            cp1252.substr(i, 1));
  }
}

namespace {
PlainFontService plainFonts;
FontService* installedFonts = nullptr;
}  // namespace

int PlainFontService::Metrics(const FontSpec& font, FontMetrics* out) {
  if (!out) return 87;
  int h = font.height < 0 ? -font.height : font.height;
  FontMetrics m;
  m.ascent = h * 4 / 5;
  // Taking the remainder keeps ascent plus descent equal to h: 20 splits into 16 and 4.
  m.descent = h - m.ascent;
  m.externalLeading = 0;
  m.averageWidth = h / 2;
  for (int c = 32; c < 256; ++c) m.advance[static_cast<std::size_t>(c)] = h / 2;
  m.advance[' '] = h / 4;
  *out = m;
  return 0;
}

FontService& Fonts() { return installedFonts ? *installedFonts : plainFonts; }

FontService* SetFontService(FontService* service) {
  FontService* previous = installedFonts;
  installedFonts = service;
  // Null means the plain service was in use; passing it back selects that again.
  return previous;
}

}  // namespace kartello::draw
