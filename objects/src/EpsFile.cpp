/*
 * Finds the PostScript part and the bounding box of an EPS file held in memory, works out a font
 * height for its preview, and loads picture files whole. ReadEpsInfo chains the first two steps:
 * the section is first cut out of the DOS wrapper, if there is one, and the box is then searched
 * only inside that section. A failure in either step gives an empty result.
 */
#include "objects/EpsFile.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/LittleEndian.h"
#include "objects/PictureFiles.h"
#include "platform/FileSystem.h"

namespace kartello {

namespace {

constexpr std::string_view kBoundingBox = "%%BoundingBox:";

bool IsBlank(std::uint8_t c) { return c == ' ' || c == '\t'; }
bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// One number at `at` after blanks: optional sign, digits, and a fraction
// that is cut off. Moves `at` behind it; nothing when no digit is there
// or the value leaves the accepted range.
std::optional<std::int32_t> ReadNumber(std::span<const std::uint8_t> s, std::size_t& at) {
  while (at < s.size() && IsBlank(s[at])) ++at;
  bool negative = false;
  if (at < s.size() && (s[at] == '-' || s[at] == '+')) negative = s[at++] == '-';
  std::int64_t value = 0;
  bool digits = false;
  for (; at < s.size() && IsDigit(s[at]); ++at) {
    digits = true;
    value = value * 10 + (s[at] - '0');
    // Tested after each digit, so the value stays small however many digits follow and cannot
    // overflow.
    if (value > kMaxEpsCoordinate) return std::nullopt;
  }
  if (at < s.size() && s[at] == '.') {
    // Fraction digits are skipped without rounding, so 12.9 gives 12. They still count as digits,
    // so .5 reads as 0.
    for (++at; at < s.size() && IsDigit(s[at]); ++at) digits = true;
  }
  if (!digits) return std::nullopt;
  return static_cast<std::int32_t>(negative ? -value : value);
}

std::size_t Find(std::span<const std::uint8_t> s, std::string_view what, std::size_t from) {
  const auto* begin = reinterpret_cast<const char*>(s.data());
  const std::string_view text(begin, s.size());
  return text.find(what, from);
}

}  // namespace

// The result is a view into the caller's bytes, which must outlive it. A file without the DOS
// signature is taken as plain PostScript and returned whole; one with the signature needs 12 bytes
// to hold the section's offset and length.
std::optional<std::span<const std::uint8_t>> EpsPostScriptSection(std::span<const std::uint8_t> file) {
  if (file.size() < 4 || std::memcmp(file.data(), kDosEpsMagic, 4) != 0) return file;
  if (file.size() < 12) return std::nullopt;
  const std::uint64_t offset = le::GetU32(file.data() + 4);
  const std::uint64_t length = le::GetU32(file.data() + 8);
  // The offset is tested first, so the subtraction cannot wrap around. Adding offset and length is
  // avoided altogether.
  if (offset > file.size() || length > file.size() - offset) return std::nullopt;
  return file.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
}

std::optional<EpsBoundingBox> ParseEpsBoundingBox(std::span<const std::uint8_t> ps) {
  // A comment that defers its box is passed over and the search goes on behind it. The first
  // comment with a box of its own decides: if its numbers are unusable the result is empty, and no
  // later comment is tried.
  for (std::size_t at = Find(ps, kBoundingBox, 0); at != std::string_view::npos;
       at = Find(ps, kBoundingBox, at)) {
    at += kBoundingBox.size();
    std::size_t after = at;
    while (after < ps.size() && IsBlank(ps[after])) ++after;
    // A box given at the end of the file comes in a later comment.
    if (Find(ps, "(atend)", after) == after) continue;
    std::int32_t v[4];
    for (std::int32_t& n : v) {
      const auto number = ReadNumber(ps, at);
      if (!number) return std::nullopt;
      n = *number;
    }
    const EpsBoundingBox box{v[0], v[1], v[2], v[3]};
    if (box.Width() <= 0 || box.Height() <= 0 || box.Width() > kMaxEpsSide || box.Height() > kMaxEpsSide)
      return std::nullopt;
    return box;
  }
  return std::nullopt;
}

std::optional<EpsInfo> ReadEpsInfo(std::span<const std::uint8_t> file) {
  const auto section = EpsPostScriptSection(file);
  if (!section) return std::nullopt;
  const auto box = ParseEpsBoundingBox(*section);
  if (!box) return std::nullopt;
  return EpsInfo{*section, *box};
}

// Takes the smaller of 1.4 times the width per character and half the height, but at least 9.
// Width 200, height 100 and a name of 20 characters give 14 against 50, so 14. An empty name
// counts as one character to avoid dividing by zero.
int EpsPreviewFontHeight(int width, int height, std::size_t nameLength) {
  const double perCharacter = static_cast<double>(std::max(width, 0)) / static_cast<double>(std::max<std::size_t>(nameLength, 1));
  const double size = std::min(1.4 * perCharacter, std::max(height, 0) / 2.0);
  return std::max(9, static_cast<int>(size));
}

bool ReadPictureFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes) {
  if (!IsRegularPictureFile(path)) return false;
  FileSystem& fs = Files();
  int handle = -1;
  if (fs.Open(path, FileAccess::Read, FileDisposition::OpenExisting, false, handle) != 0) return false;
  std::int64_t size = 0;
  // The size is checked before the buffer is allocated, so an oversized file costs no memory.
  bool ok = fs.Size(handle, size) == 0 && size >= 0 && static_cast<std::uint64_t>(size) <= kMaxPictureFileBytes;
  std::vector<std::uint8_t> data;
  if (ok) {
    data.resize(static_cast<std::size_t>(size));
    std::size_t got = 0;
    // A short read counts as a failure, even when the call itself reports success.
    ok = fs.Read(handle, data.data(), data.size(), got) == 0 && got == data.size();
  }
  // Reached after a failed size or read as well, so the handle is not leaked. The caller's bytes
  // change only after a complete read.
  fs.Close(handle);
  if (ok) bytes = std::move(data);
  return ok;
}

}  // namespace kartello
