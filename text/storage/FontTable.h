#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kartello::text {

inline constexpr std::int32_t kFontDevice = 2;
inline constexpr std::int32_t kFontTrueType = 4;

// 40 bytes:
//   0 int32 type flags (2 device, 4 TrueType)   4 byte character set
//   5 byte pitch and family   6 face name (32, zero-terminated)   38 reserved
struct FontRecord {
  std::int32_t type = kFontTrueType;
  std::uint8_t charset = 1;
  std::uint8_t pitchFamily = 34;
  std::string face = "Arial";  // at most 31 bytes
  bool operator==(const FontRecord&) const = default;

  static constexpr std::size_t kSize = 40;
  void Encode(std::uint8_t* out) const;
  // False when the face name has no terminating zero in its field.
  static bool Decode(const std::uint8_t* in, FontRecord* out);
};

// An installed font as the font list knows it.
struct InstalledFont {
  std::string face;
  std::uint8_t pitchFamily = 0;
  std::int32_t type = kFontTrueType;
  std::uint8_t charset = 1;
  std::vector<int> sizes;  // device and raster fonts: their point sizes, ascending
};

// What the system actually selects for a font description (12 points,
// normal weight): face, character set, pitch and family and type.
class FontMatcher {
 public:
  virtual ~FontMatcher() = default;
  virtual FontRecord Select(const FontRecord& wanted) = 0;
};

// A document's fonts by id, with replacements for those not installed.
class FontTable {
 public:
  struct Entry {
    FontRecord record;
    bool replaced = false;
  };

  // A new document's table: "Arial" from the installed list, or the
  // default TrueType record when it is not installed.
  static FontTable ForNewDocument(const std::vector<InstalledFont>& installed);

  const std::map<std::int32_t, Entry>& fonts() const { return fonts_; }
  const std::map<std::int32_t, FontRecord>& replacements() const { return replacements_; }
  // The record to draw with: the replacement when there is one; the first
  // font for an unknown id (a damaged run never leaves text unmeasurable).
  FontRecord Resolve(std::int32_t id) const;
  bool Contains(std::int32_t id) const { return fonts_.count(id) != 0; }
  // The id of record, adding it (largest id + 1) when it is new.
  std::int32_t IdFor(const FontRecord& record);
  void Set(std::int32_t id, const FontRecord& record);

  // Checks every font against the installed list and enters a replacement
  // for each one that is missing; returns how many fonts are replaced.
  int FindReplacements(const std::vector<InstalledFont>& installed, FontMatcher& matcher);
  // Chooses record as id's replacement.
  void Replace(std::int32_t id, const FontRecord& record);
  // Writes the replacement over the font's own record.
  void MakePermanent(std::int32_t id);

  // Block C: int32 count n, then n × (int32 id, 40-byte record).
  std::vector<std::uint8_t> Encode() const;
  // Checks the count against the block and every face name; nonzero on a bad block.
  static int Decode(const std::uint8_t* data, std::size_t size, FontTable* out);

 private:
  std::map<std::int32_t, Entry> fonts_;
  std::map<std::int32_t, FontRecord> replacements_;
};

bool IsInstalled(const FontRecord& font, const std::vector<InstalledFont>& installed);

}  // namespace kartello::text
