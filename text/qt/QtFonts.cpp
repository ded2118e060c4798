/*
 * Turns Qt's font database into the engine's font list and checks a document's font table against
 * it. ReplaceMissingFonts builds the list once and hands it to the search, the matcher and the
 * dialog, so they agree on which faces exist. Names change between Qt's Unicode and code page 1252
 * on the way. Qt needs a running application object for this.
 */
#include "QtFonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <algorithm>

#include "FontReplacementDialog.h"
#include "engine/Cp1252.h"
#include "fonts/FontList.h"

namespace kartello::text {

namespace {

// Pitch-and-family bytes: fixed pitch 1, variable 2; roman 0x10, swiss 0x20, modern 0x30.
constexpr std::uint8_t kSwiss = 0x22, kRoman = 0x12, kModern = 0x31;

// Fixed pitch is asked first and so wins over the name. A name with both "sans" and "serif", such
// as "MS Sans Serif", must not count as roman, hence the double test.
std::uint8_t PitchFamilyOf(const QString& family) {
  if (QFontDatabase::isFixedPitch(family)) return kModern;
  const QString f = family.toLower();
  if (f.contains("serif") && !f.contains("sans")) return kRoman;
  if (f.contains("times") || f.contains("roman") || f.contains("georgia")) return kRoman;
  return kSwiss;
}

std::string ToEngine(const QString& face) { return cp1252::FromUtf8(face.toStdString()).substr(0, 31); }

}  // namespace

std::vector<InstalledFont> InstalledFonts() {
  std::vector<ReportedFace> reported;
  for (const QString& family : QFontDatabase::families()) {
    ReportedFace r;
    r.face = cp1252::FromUtf8(family.toStdString());
    r.pitchFamily = PitchFamilyOf(family);
    if (QFontDatabase::isScalable(family)) {
      r.technologyBits = kFontTrueType;
      reported.push_back(r);
      continue;
    }
    r.technologyBits = kFontRaster;
    for (int size : QFontDatabase::pointSizes(family)) {
      r.size = size;
      reported.push_back(r);
    }
    // A raster family that lists no sizes is still reported once; otherwise it would be left out
    // of the list.
    if (QFontDatabase::pointSizes(family).isEmpty()) reported.push_back(r);
  }
  std::vector<InstalledFont> out = BuildFontList(reported);
  struct StandIn {
    const char* face;
    std::uint8_t pitchFamily;
  };
  for (const StandIn& s : {StandIn{"Arial", kSwiss}, StandIn{"Times New Roman", kRoman}, StandIn{"Courier New", kModern}}) {
    const QString selected = QFontInfo(QFont(QString::fromLatin1(s.face))).family();
    // A face that is really installed must not be entered a second time.
    const bool present = std::any_of(out.begin(), out.end(), [&](const InstalledFont& f) { return f.face == s.face; });
    if (!present && selected.startsWith(QStringLiteral("Liberation")))
      out.push_back(InstalledFont{s.face, s.pitchFamily, kFontTrueType, 1, {}});
  }
  std::stable_sort(out.begin(), out.end(), [](const InstalledFont& a, const InstalledFont& b) { return a.face < b.face; });
  return out;
}

FontRecord QtFontMatcher::Select(const FontRecord& wanted) {
  QFont font(QString::fromStdString(cp1252::ToUtf8(wanted.face)));
  font.setPointSize(12);
  const std::string family = ToEngine(QFontInfo(font).family());
  for (const InstalledFont& f : installed_)
    if (f.face == family) return FontRecord{f.type, wanted.charset, f.pitchFamily, f.face};
  // The selected family is not in the list, so its pitch is unknown and the wanted one is kept.
  return FontRecord{kFontTrueType, wanted.charset, wanted.pitchFamily, family};
}

bool ReplaceMissingFonts(FontTable& table, QWidget* parent) {
  const std::vector<InstalledFont> installed = InstalledFonts();
  QtFontMatcher matcher(installed);
  if (table.FindReplacements(installed, matcher) == 0) return false;
  FontReplacementDialog dialog(table, installed, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  // Copied after the search, so the comparison sees just what ApplyTo changes in the records. An
  // id that was not there before also counts as a change.
  const FontTable before = table;
  dialog.session().ApplyTo(table);
  for (const auto& [id, entry] : table.fonts()) {
    auto was = before.fonts().find(id);
    if (was == before.fonts().end() || !(was->second.record == entry.record)) return true;
  }
  return false;
}

}  // namespace kartello::text
