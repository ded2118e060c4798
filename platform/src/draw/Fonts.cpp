#include "platform/draw/DrawContext.h"

namespace kartello::draw {

namespace {
PlainFontService plainFonts;
FontService* installedFonts = nullptr;
}  // namespace

int PlainFontService::Metrics(const FontSpec& font, FontMetrics* out) {
  if (!out) return 87;
  int h = font.height < 0 ? -font.height : font.height;
  FontMetrics m;
  m.ascent = h * 4 / 5;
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
  return previous;
}

}  // namespace kartello::draw
