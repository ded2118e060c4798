#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/Fields.h"

namespace kartello::db {

// One address record, held in memory exactly as it is stored:
//
//   off  size  field
//     0    1   marker 0xFC
//     1    1   flags: 1 deleted, 2 blank, 4 changed, 8 grown (4 and 8 never stored)
//     2    2   int16 spare bytes kept after the field data
//     4   21   lengths of fields 0..20
//    25    3   zero
//    28    2   uint16 category bits (bit n = category n+1)
//    30    -   field data of fields 0..20, back to back, no terminators
//     -    -   spare bytes, then one zero byte
//
// The buffer is always the largest record, so any field can grow in place.
class DbRecord {
 public:
  static constexpr int kMaxSize = 998;
  static constexpr int kHeadSize = 31;  // head and trailer bytes around the data
  static constexpr int kDataOffset = 30;
  static constexpr std::uint8_t kMarker = 0xFC;
  static constexpr std::uint8_t kDeleted = 1;
  static constexpr std::uint8_t kBlank = 2;
  static constexpr std::uint8_t kChanged = 4;
  static constexpr std::uint8_t kGrown = 8;
  static constexpr std::uint16_t kCategoryMask = 0x3FFF;

  DbRecord() { MakeBlank(); }

  // Marker, blank flag, no data, no categories.
  void MakeBlank();

  std::uint8_t Flags() const { return bytes_[1]; }
  void SetFlags(std::uint8_t flags) { bytes_[1] = flags; }
  bool HasFlag(std::uint8_t f) const { return (bytes_[1] & f) != 0; }
  void SetFlag(std::uint8_t f, bool on) {
    bytes_[1] = static_cast<std::uint8_t>(on ? bytes_[1] | f : bytes_[1] & ~f);
  }
  bool Deleted() const { return HasFlag(kDeleted); }
  bool Blank() const { return HasFlag(kBlank); }

  int Spare() const;
  void SetSpare(int spare);
  int FieldLength(int field) const;
  std::string_view Field(int field) const;
  std::string FieldText(int field) const { return std::string(Field(field)); }
  // Cuts value to the field's width; sets the changed flag when the value
  // differs; takes growth from the spare bytes, setting the grown flag when
  // they run out. Returns false for a number that is not a text field.
  bool SetField(int field, std::string_view value);

  std::uint16_t Categories() const;
  void SetCategories(std::uint16_t bits);

  int DataLength() const;  // the sum of the field lengths
  // The stored length: head, data, spare and trailer.
  int Length() const { return kHeadSize + DataLength() + Spare(); }

  const std::uint8_t* data() const { return bytes_.data(); }
  std::uint8_t* data() { return bytes_.data(); }

  // All 21 fields equal, length and bytes.
  bool SameFields(const DbRecord& other) const;

 private:
  int FieldStart(int field) const;
  std::array<std::uint8_t, kMaxSize> bytes_{};
};

// What is wrong with the 31 leading bytes of a stored record (head plus the
// first data byte), if anything; on success length gets the stored length.
enum class RecordProblem {
  kOk,
  kBadMarker,
  kNegativeSpare,
  kLengthBeyondWidth,
  kTooLong,
};
RecordProblem CheckRecordHead(const std::uint8_t* head, int& length);

// Loads a whole stored record of the given length (checked by CheckRecordHead)
// into record, clearing the working flags.
void LoadStoredRecord(const std::uint8_t* bytes, int length, DbRecord& record);

}  // namespace kartello::db
