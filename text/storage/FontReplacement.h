#pragma once

#include <cstdint>
#include <vector>

#include "storage/FontTable.h"

namespace kartello::text {

// The working state of the "Font Replacment" dialog: a copy of the
// document's font table that OK applies and Cancel forgets.
class FontReplacementSession {
 public:
  FontReplacementSession(const FontTable& table, std::vector<InstalledFont> installed)
      : working_(table), installed_(std::move(installed)) {}

  // "Replaced Fonts :": the ids that have a replacement, in id order.
  std::vector<std::int32_t> ReplacedIds() const;
  // "Replacing Fonts :".
  const std::vector<InstalledFont>& installed() const { return installed_; }
  // The installed font that is id's current replacement, or -1.
  int CurrentReplacement(std::int32_t id) const;
  // Makes installed font `index` the replacement of id.
  void Choose(std::int32_t id, int index);
  // Writes id's replacement over its own record.
  void MakePermanent(std::int32_t id);
  // With no replaced font left, the lists and "Make Permanent" are disabled.
  bool HasReplacedFonts() const { return !working_.replacements().empty(); }

  const FontTable& working() const { return working_; }
  // OK.
  void ApplyTo(FontTable& table) const { table = working_; }

  static FontRecord RecordOf(const InstalledFont& f) { return FontRecord{f.type, f.charset, f.pitchFamily, f.face}; }

 private:
  FontTable working_;
  std::vector<InstalledFont> installed_;
};

}  // namespace kartello::text
