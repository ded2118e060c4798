/*
 * Keeps the database header as one block of bytes, with integers in little-endian order and
 * zero-terminated texts at fixed offsets. InitNew fills it for a new database, and the typed
 * accessors read and write single values in place. ConvertMacHeader turns a Macintosh header, with
 * reversed integers and length-prefixed texts, into the same layout, so the accessors then work on
 * it too.
 */
#include "database/Header.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "database/Fields.h"
#include "engine/LittleEndian.h"

namespace kartello::db {

namespace {

constexpr char kMagic1[] = "bdKQ";
constexpr char kMagic2[] = "2_KQ";

// Where the header's integers and texts are, for the Macintosh conversion.
constexpr int kInt32s[] = {0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 3960};

// Describes count texts in a row, each slot bytes wide, from offset at. The runs adjoin: 223 + 20
// * 40 is 1023, where the next one begins.
struct TextRun {
  int at, slot, count;
};
constexpr TextRun kTexts[] = {{223, 40, 20}, {1023, 40, 20}, {1823, 64, 1}, {1887, 64, 1},
                              {1951, 65, 1}, {2016, 64, 20}, {3296, 32, 6}, {3488, 32, 14}};

std::vector<int> Int16Offsets() {
  std::vector<int> at = {74, 76, 206, 208, 210, 212, 216, 218, 220, 3936, 3938,
                         3940, 3942, 3944, 3946, 3950};
  for (int k = 0; k < 20; ++k) at.push_back(78 + 2 * k);
  for (int k = 0; k < 22; ++k) at.push_back(118 + 2 * k);
  for (int k = 0; k < 22; ++k) at.push_back(162 + 2 * k);
  return at;
}

}  // namespace

// Clearing comes first, so whatever isn't set below is zero. The option defaults must be written
// before the lines that copy them into the live settings.
void DbHeader::InitNew(const CalendarDate& today) {
  bytes_.fill(0);
  SetI32(8, kVersion);
  std::memcpy(&bytes_[12], kMagic1, 4);
  std::memcpy(&bytes_[16], kMagic2, 4);
  SetI32(40, kPlatformPc);
  SetAllCategories(true);
  SetI16(74, static_cast<std::int16_t>(FieldPosition(kLastName, 0)));
  SetI16(76, kLastName);
  // Numbers are stored one higher so that field 0 can carry a sign too; fields 0 and 1 start out
  // negative.
  for (int k = 0; k < 20; ++k) SetI16(78 + 2 * k, static_cast<std::int16_t>(k < 2 ? -(k + 1) : k + 1));
  for (int k = 0; k < 22; ++k) {
    SetI16(118 + 2 * k, static_cast<std::int16_t>(k + 1));
    SetI16(162 + 2 * k, static_cast<std::int16_t>(k + 1));
  }
  SetI16(218, kLastName);
  SetU8(222, 0xFF);
  char date[16];
  std::snprintf(date, sizeof date, "%04d%02d%02d", today.year % 10000, today.month % 100, today.day % 100);
  SetText(2016, 64, date);
  for (int n = 1; n <= kUserFieldCount; ++n) SetUserFieldName(n, kUnnamed);
  SetCategoryName(1, "Selected");
  SetI16(3936, 1);
  // Option defaults, then applied to the live settings.
  SetI16(3940, 0);
  SetI16(3942, kLastName);
  SetI16(3944, -1);
  SetI16(3946, -1);
  SetU8(3948, 0);
  SetU8(3949, 0);
  SetI16(3950, 0);
  SetU8(56, static_cast<std::uint8_t>(I16(3940)));
  for (int n = 0; n < 3; ++n) SetSortField(n, I16(3942 + 2 * n));
  SetU8(214, U8(3948));
  SetU8(215, U8(3949));
  SetI32(3960, I16(3950));
  if (I32(3960) == 1) {
    // Fast fill wants the last name entered before the first name.
    SetI16(78 + 2 * 2, 4);
    SetI16(78 + 2 * 3, 3);
  }
}

bool DbHeader::MagicOk() const {
  return std::memcmp(&bytes_[12], kMagic1, 4) == 0 && std::memcmp(&bytes_[16], kMagic2, 4) == 0;
}

std::int32_t DbHeader::I32(int at) const { return le::GetI32(&bytes_[static_cast<std::size_t>(at)]); }
void DbHeader::SetI32(int at, std::int32_t v) { le::PutI32(&bytes_[static_cast<std::size_t>(at)], v); }
std::int16_t DbHeader::I16(int at) const { return le::GetI16(&bytes_[static_cast<std::size_t>(at)]); }
void DbHeader::SetI16(int at, std::int16_t v) { le::PutI16(&bytes_[static_cast<std::size_t>(at)], v); }

// strnlen stops at the slot's end, so a full slot without a terminator doesn't run into the next
// value.
std::string DbHeader::Text(int at, int slot) const {
  const char* p = reinterpret_cast<const char*>(&bytes_[static_cast<std::size_t>(at)]);
  return std::string(p, strnlen(p, static_cast<std::size_t>(slot)));
}

// Text is cut to slot - 1 bytes, which leaves a terminating zero. It must not point into the same
// slot, because that is cleared before the copy.
void DbHeader::SetText(int at, int slot, std::string_view text) {
  std::size_t n = std::min(text.size(), static_cast<std::size_t>(slot - 1));
  std::uint8_t* p = &bytes_[static_cast<std::size_t>(at)];
  std::memset(p, 0, static_cast<std::size_t>(slot));
  std::memcpy(p, text.data(), n);
}

DbHeader ConvertMacHeader(const DbHeader::Bytes& mac) {
  DbHeader h;
  DbHeader::Bytes& b = h.bytes();
  b = mac;
  // The two magic texts at 12 and 16 are reversed as well, so a Macintosh header passes MagicOk
  // after the conversion, and CheckMacintosh relies on that.
  for (int at : kInt32s) std::reverse(b.begin() + at, b.begin() + at + 4);
  for (int at : Int16Offsets()) std::swap(b[static_cast<std::size_t>(at)], b[static_cast<std::size_t>(at) + 1]);
  for (const TextRun& run : kTexts) {
    for (int k = 0; k < run.count; ++k) {
      std::size_t at = static_cast<std::size_t>(run.at + k * run.slot);
      // The first byte is the text's length, capped to fit the slot: 3, B, o, b becomes B, o, b,
      // 0. Reading from mac rather than b keeps the source intact while the slot is cleared.
      std::size_t n = std::min<std::size_t>(mac[at], static_cast<std::size_t>(run.slot - 1));
      std::memset(&b[at], 0, static_cast<std::size_t>(run.slot));
      std::memcpy(&b[at], &mac[at + 1], n);
    }
  }
  // These Macintosh values count from one higher. The 16-bit ones must be swapped before the
  // subtraction, since I16 reads little-endian; in the byte at 222 a 0 wraps to 0xFF.
  b[56] = static_cast<std::uint8_t>(b[56] - 1);
  h.SetI16(218, static_cast<std::int16_t>(h.I16(218) - 1));
  h.SetI16(220, static_cast<std::int16_t>(h.I16(220) - 1));
  b[222] = static_cast<std::uint8_t>(b[222] - 1);
  return h;
}

}  // namespace kartello::db
