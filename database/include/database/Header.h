#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Clock.h"

namespace kartello::db {

// The 4000-byte header block at the start of a record file. Bytes that no
// accessor interprets are kept as read. Layout (little-endian):
//
//    off  size       field
//      0  int32      damage flag (records)
//      4  int32      index damage flag
//      8  int32      format version, 4
//     12  4          "bdKQ"
//     16  4          "2_KQ"
//     20  int32 x5   slots, view count, deleted slots, blank records, current view position
//     40  int32      platform: 200 PC, 100 Macintosh
//     56  byte       0 domestic, 1 international
//     58  byte x15   all-records flag, then one flag per category 1..14
//     74  int16 x2   browse field list position, browse field
//     78  int16 x20  data-entry order (1-based, negative = skipped)
//    118  int16 x22  export order        162  int16 x22  report order
//    206  int16      export delimiter     208  int16 x3  sort fields (-1 none)
//    214  byte       bulk-mail mode       215  byte      descending
//    216  int16      active filters       218  int16     query field
//    222  byte       query operator (0xFF none)
//    223  20 x 40    Find One texts       1023 20 x 40   Find All texts
//   1823  64         Search All text      1887 64        query value
//   1951  65         quick-find text      2016 20 x 64   default data
//   3296  6 x 32     user field names     3488 14 x 32   category names
//   3936  int16      delete index at close (1) / keep it (0)
//   3938  int16      view position of the current record at close
//   3940  16         option defaults: int16 convention, int16 x3 sort,
//                    byte bulk mail, byte descending, int16 fast fill, 4 spare
//   3960  int32      fast fill mode
class DbHeader {
 public:
  static constexpr int kSize = 4000;
  static constexpr int kFillerSize = 2000;
  static constexpr int kFirstRecord = 6000;
  static constexpr int kVersion = 4;
  static constexpr int kPlatformPc = 200;
  static constexpr int kPlatformMac = 100;
  static constexpr std::uint8_t kFiller = 0x70;

  using Bytes = std::array<std::uint8_t, kSize>;

  DbHeader() { bytes_.fill(0); }

  // A header as a new database gets it, dated today.
  void InitNew(const CalendarDate& today);

  Bytes& bytes() { return bytes_; }
  const Bytes& bytes() const { return bytes_; }

  bool MagicOk() const;
  std::int32_t I32(int at) const;
  void SetI32(int at, std::int32_t v);
  std::int16_t I16(int at) const;
  void SetI16(int at, std::int16_t v);
  std::uint8_t U8(int at) const { return bytes_[static_cast<std::size_t>(at)]; }
  void SetU8(int at, std::uint8_t v) { bytes_[static_cast<std::size_t>(at)] = v; }
  // A zero-terminated text in a slot; a text without its zero is cut at the slot.
  std::string Text(int at, int slot) const;
  void SetText(int at, int slot, std::string_view text);

  std::int32_t DamageFlag() const { return I32(0); }
  void SetDamageFlag(std::int32_t v) { SetI32(0, v); }
  std::int32_t IndexDamageFlag() const { return I32(4); }
  void SetIndexDamageFlag(std::int32_t v) { SetI32(4, v); }
  std::int32_t Version() const { return I32(8); }
  std::int32_t Platform() const { return I32(40); }
  bool International() const { return U8(56) != 0; }

  // Sort settings.
  int SortField(int n) const { return I16(208 + 2 * n); }  // n = 0..2
  void SetSortField(int n, int field) { SetI16(208 + 2 * n, static_cast<std::int16_t>(field)); }
  int BulkMailMode() const { return U8(214); }
  void SetBulkMailMode(int mode) { SetU8(214, static_cast<std::uint8_t>(mode)); }
  bool Descending() const { return U8(215) != 0; }
  void SetDescending(bool on) { SetU8(215, on ? 1 : 0); }

  // Category view selection.
  bool AllCategories() const { return U8(58) != 0; }
  void SetAllCategories(bool on) { SetU8(58, on ? 1 : 0); }
  bool CategoryChosen(int category) const { return U8(58 + category) != 0; }  // 1..14
  void SetCategoryChosen(int category, bool on) { SetU8(58 + category, on ? 1 : 0); }

  std::string CategoryName(int category) const { return Text(3488 + 32 * (category - 1), 32); }
  void SetCategoryName(int category, std::string_view name) {
    SetText(3488 + 32 * (category - 1), 32, name);
  }
  std::string UserFieldName(int n) const { return Text(3296 + 32 * (n - 1), 32); }  // 1..6
  void SetUserFieldName(int n, std::string_view name) { SetText(3296 + 32 * (n - 1), 32, name); }
  std::string DefaultValue(int field) const { return Text(2016 + 64 * field, 64); }

  int Filters() const { return I16(216); }
  void SetFilters(int digits) { SetI16(216, static_cast<std::int16_t>(digits)); }
  int QueryField() const { return I16(218); }
  int QueryOperator() const { return U8(222); }
  std::string FindAllText(int field) const { return Text(1023 + 40 * field, 40); }
  std::string SearchAllText() const { return Text(1823, 64); }
  std::string QueryValue() const { return Text(1887, 64); }

  bool DeleteIndexAtClose() const { return I16(3936) != 0; }
  void SetDeleteIndexAtClose(bool on) { SetI16(3936, on ? 1 : 0); }

 private:
  Bytes bytes_;
};

// The header of a Macintosh database in PC form: integers byte-swapped,
// length-prefixed texts made zero-terminated, the four off-by-one numbers
// corrected. Bytes it does not know are copied.
DbHeader ConvertMacHeader(const DbHeader::Bytes& mac);

}  // namespace kartello::db
