/*
 * Keeps a document's fonts in one map and the replacements for them in a second map under the same
 * ids. FindReplacements and Replace fill the second map, Resolve looks there first, and
 * MakePermanent moves an entry from it into the font itself. Encode writes the fonts map alone, so
 * a decoded table starts with no replacements and FindReplacements has to be run on it again.
 */
#include "storage/FontTable.h"

#include <algorithm>
#include <cstring>

#include "engine/LittleEndian.h"
#include "storage/ParagraphBlock.h"

namespace kartello::text {

void FontRecord::Encode(std::uint8_t* out) const {
  // Clearing first gives the name its terminator: at most 31 bytes go into the 32-byte field, so
  // its last byte stays zero.
  std::memset(out, 0, kSize);
  le::PutI32(out, type);
  out[4] = charset;
  out[5] = pitchFamily;
  std::memcpy(out + 6, face.data(), std::min<std::size_t>(face.size(), 31));
}

bool FontRecord::Decode(const std::uint8_t* in, FontRecord* out) {
  const void* zero = std::memchr(in + 6, 0, 32);
  if (!zero) return false;
  out->type = le::GetI32(in);
  out->charset = in[4];
  out->pitchFamily = in[5];
  out->face.assign(reinterpret_cast<const char*>(in + 6), static_cast<const std::uint8_t*>(zero) - (in + 6));
  return true;
}

bool IsInstalled(const FontRecord& font, const std::vector<InstalledFont>& installed) {
  return std::any_of(installed.begin(), installed.end(), [&](const InstalledFont& f) {
    return f.face == font.face && f.pitchFamily == font.pitchFamily && f.type == font.type;
  });
}

FontTable FontTable::ForNewDocument(const std::vector<InstalledFont>& installed) {
  FontTable t;
  FontRecord arial;
  for (const InstalledFont& f : installed)
    if (f.face == "Arial" && f.type == kFontTrueType) {
      arial.charset = f.charset;
      arial.pitchFamily = f.pitchFamily;
      break;
    }
  t.fonts_[0] = Entry{arial, false};
  return t;
}

// For an unknown id the recursion ends after one step, because the first id is in fonts_; that
// font's own replacement is honoured too.
FontRecord FontTable::Resolve(std::int32_t id) const {
  auto r = replacements_.find(id);
  if (r != replacements_.end()) return r->second;
  auto f = fonts_.find(id);
  if (f != fonts_.end()) return f->second.record;
  if (!fonts_.empty()) return Resolve(fonts_.begin()->first);
  return FontRecord{};
}

std::int32_t FontTable::IdFor(const FontRecord& record) {
  for (const auto& [id, e] : fonts_)
    if (e.record == record) return id;
  // Gaps are not refilled: with ids 0 and 5 in use, the new id is 6.
  std::int32_t id = fonts_.empty() ? 0 : fonts_.rbegin()->first + 1;
  fonts_[id] = Entry{record, false};
  return id;
}

void FontTable::Set(std::int32_t id, const FontRecord& record) { fonts_[id] = Entry{record, false}; }

int FontTable::FindReplacements(const std::vector<InstalledFont>& installed, FontMatcher& matcher) {
  int count = 0;
  for (auto& [id, e] : fonts_) {
    if (IsInstalled(e.record, installed)) continue;
    FontRecord got = matcher.Select(e.record);
    // A matcher that hands back the same record has nothing to substitute, so the font is neither
    // marked nor counted.
    if (got == e.record) continue;
    replacements_[id] = got;
    e.replaced = true;
    ++count;
  }
  return count;
}

void FontTable::Replace(std::int32_t id, const FontRecord& record) {
  auto f = fonts_.find(id);
  if (f == fonts_.end()) return;
  replacements_[id] = record;
  f->second.replaced = true;
}

void FontTable::MakePermanent(std::int32_t id) {
  auto r = replacements_.find(id);
  auto f = fonts_.find(id);
  if (r == replacements_.end() || f == fonts_.end()) return;
  // The record must be copied before the erase below, which invalidates r.
  f->second.record = r->second;
  f->second.replaced = false;
  replacements_.erase(r);
}

std::vector<std::uint8_t> FontTable::Encode() const {
  std::vector<std::uint8_t> out(4 + fonts_.size() * (4 + FontRecord::kSize), 0);
  le::PutI32(out.data(), static_cast<std::int32_t>(fonts_.size()));
  std::size_t at = 4;
  for (const auto& [id, e] : fonts_) {
    le::PutI32(out.data() + at, id);
    e.record.Encode(out.data() + at + 4);
    at += 4 + FontRecord::kSize;
  }
  return out;
}

int FontTable::Decode(const std::uint8_t* data, std::size_t size, FontTable* out) {
  if (!data || size < 4) return kTextBadBlock;
  std::int32_t n = le::GetI32(data);
  constexpr std::size_t kItem = 4 + FontRecord::kSize;
  // Dividing the size avoids overflow from a huge count: a 92-byte block has room for (92 - 4) /
  // 44 = 2 fonts. Bytes left over behind the last item are accepted.
  if (n < 0 || static_cast<std::size_t>(n) > (size - 4) / kItem) return kTextBadBlock;
  // Filled aside, so that *out keeps its old contents when a later record turns out bad.
  FontTable t;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::uint8_t* item = data + 4 + static_cast<std::size_t>(i) * kItem;
    FontRecord r;
    if (!FontRecord::Decode(item + 4, &r)) return kTextBadBlock;
    t.fonts_[le::GetI32(item)] = Entry{r, false};
  }
  *out = std::move(t);
  return 0;
}

}  // namespace kartello::text
