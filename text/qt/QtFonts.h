#pragma once

#include <vector>

#include "storage/FontTable.h"

class QWidget;

// The installed fonts as the system's font matching sees them, and the
// check an opened document's fonts go through before it is shown.
namespace kartello::text {

// Every family of the font database, sorted by face name, plus the
// metric-compatible stand-ins fontconfig gives for the common Windows faces
// ("Arial" is Liberation Sans), so that documents naming them are not
// reported as missing.
std::vector<InstalledFont> InstalledFonts();

// What the system selects for a font description, at 12 points.
class QtFontMatcher : public FontMatcher {
 public:
  explicit QtFontMatcher(std::vector<InstalledFont> installed) : installed_(std::move(installed)) {}
  FontRecord Select(const FontRecord& wanted) override;

 private:
  std::vector<InstalledFont> installed_;
};

// Enters replacements for the fonts of table that are not installed and,
// when there are any, lets the user choose in "Font Replacment"; OK applies
// the choices, Cancel keeps the replacements found. Returns whether the
// document's own records changed (a replacement made permanent).
bool ReplaceMissingFonts(FontTable& table, QWidget* parent);

}  // namespace kartello::text
