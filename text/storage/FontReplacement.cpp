/*
 * Works on a private copy of a font table: choices and permanent changes land in working_, and the
 * caller's table changes when ApplyTo copies the whole of it over.
 */
#include "storage/FontReplacement.h"

namespace kartello::text {

std::vector<std::int32_t> FontReplacementSession::ReplacedIds() const {
  std::vector<std::int32_t> ids;
  for (const auto& [id, record] : working_.replacements()) ids.push_back(id);
  return ids;
}

int FontReplacementSession::CurrentReplacement(std::int32_t id) const {
  auto r = working_.replacements().find(id);
  if (r == working_.replacements().end()) return -1;
  // Charset is left out of the comparison, as in IsInstalled, and the first match wins.
  for (std::size_t i = 0; i < installed_.size(); ++i) {
    const InstalledFont& f = installed_[i];
    if (f.face == r->second.face && f.pitchFamily == r->second.pitchFamily && f.type == r->second.type)
      return static_cast<int>(i);
  }
  return -1;
}

// An id without a replacement is ignored, so this alters a replacement but cannot start one.
void FontReplacementSession::Choose(std::int32_t id, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= installed_.size()) return;
  if (working_.replacements().count(id) == 0) return;
  working_.Replace(id, RecordOf(installed_[static_cast<std::size_t>(index)]));
}

void FontReplacementSession::MakePermanent(std::int32_t id) { working_.MakePermanent(id); }

}  // namespace kartello::text
