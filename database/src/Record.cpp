/*
 * Keeps an address record as one fixed byte buffer: a marker, flags, a spare count, one length
 * byte per text field, category bits, then the texts packed end to end. No offsets are stored, so
 * a field is found by adding up the lengths before it, and SetField has to shift whatever follows
 * when a length changes. CheckRecordHead judges the head of stored bytes and works out the
 * record's length; LoadStoredRecord copies such bytes into a record.
 */
#include "database/Record.h"

#include <algorithm>
#include <cstring>

#include "engine/LittleEndian.h"

namespace kartello::db {

void DbRecord::MakeBlank() {
  bytes_.fill(0);
  bytes_[0] = kMarker;
  bytes_[1] = kBlank;
}

int DbRecord::Spare() const { return le::GetI16(&bytes_[2]); }

void DbRecord::SetSpare(int spare) {
  // The buffer bounds what the spare bytes can be.
  spare = std::clamp(spare, 0, kMaxSize - kHeadSize - DataLength());
  le::PutI16(&bytes_[2], static_cast<std::int16_t>(spare));
}

int DbRecord::FieldLength(int field) const {
  return field >= 0 && field < kTextFieldCount ? bytes_[4 + static_cast<std::size_t>(field)] : 0;
}

int DbRecord::DataLength() const {
  int sum = 0;
  for (int f = 0; f < kTextFieldCount; ++f) sum += FieldLength(f);
  return sum;
}

// With lengths 3, 5 and 4 in the first three fields, field 2 starts at kDataOffset + 8.
int DbRecord::FieldStart(int field) const {
  int at = kDataOffset;
  for (int f = 0; f < field; ++f) at += FieldLength(f);
  return at;
}

// The view points into the record's own buffer, so a later SetField can change or shift the text
// under it.
std::string_view DbRecord::Field(int field) const {
  if (field < 0 || field >= kTextFieldCount) return {};
  return std::string_view(reinterpret_cast<const char*>(&bytes_[static_cast<std::size_t>(FieldStart(field))]),
                          static_cast<std::size_t>(FieldLength(field)));
}

bool DbRecord::SetField(int field, std::string_view value) {
  if (field < 0 || field >= kTextFieldCount) return false;
  if (value.size() > static_cast<std::size_t>(FieldWidth(field))) value = value.substr(0, FieldWidth(field));
  if (Field(field) == value) return true;
  const int oldLength = FieldLength(field);
  const int newLength = static_cast<int>(value.size());
  const int start = FieldStart(field);
  const int tailStart = start + oldLength;
  // Taken while the length byte still holds the old length, because DataLength counts it.
  const int tailLength = DataLength() - (tailStart - kDataOffset);
  // Only the data behind the field moves; lengths never exceed the widths,
  // so the data always fits the buffer.
  std::memmove(&bytes_[static_cast<std::size_t>(start + newLength)],
               &bytes_[static_cast<std::size_t>(tailStart)], static_cast<std::size_t>(tailLength));
  std::memcpy(&bytes_[static_cast<std::size_t>(start)], value.data(), value.size());
  bytes_[4 + static_cast<std::size_t>(field)] = static_cast<std::uint8_t>(newLength);
  // Growth is paid from the spare bytes and shrinking gives back to them, so the total length
  // holds while spare lasts. Growing from 3 to 8 bytes with 2 spare gives 2 - 5 = -3: spare
  // becomes 0 and kGrown is set.
  int spare = Spare() - (newLength - oldLength);
  if (spare < 0) {
    spare = 0;
    SetFlag(kGrown, true);
  }
  // The clamp in SetSpare reads DataLength, so the new length byte has to be stored by now.
  SetSpare(spare);
  // Spare bytes and the trailer are not significant, but keep them zero.
  int end = kDataOffset + DataLength();
  std::fill(bytes_.begin() + end, bytes_.end(), 0);
  SetFlag(kChanged, true);
  return true;
}

std::uint16_t DbRecord::Categories() const { return le::GetU16(&bytes_[28]) & kCategoryMask; }

void DbRecord::SetCategories(std::uint16_t bits) {
  bits &= kCategoryMask;
  if (bits == Categories()) return;
  le::PutU16(&bytes_[28], bits);
  SetFlag(kChanged, true);
}

bool DbRecord::SameFields(const DbRecord& other) const {
  for (int f = 0; f < kTextFieldCount; ++f)
    if (Field(f) != other.Field(f)) return false;
  return true;
}

// On a failure found before the sum is complete, length stays 0; with kTooLong it holds the
// oversized total.
RecordProblem CheckRecordHead(const std::uint8_t* head, int& length) {
  length = 0;
  if (head[0] != DbRecord::kMarker) return RecordProblem::kBadMarker;
  int spare = le::GetI16(head + 2);
  if (spare < 0) return RecordProblem::kNegativeSpare;
  int sum = 0;
  for (int f = 0; f < kTextFieldCount; ++f) {
    int n = head[4 + f];
    if (n > FieldWidth(f)) return RecordProblem::kLengthBeyondWidth;
    sum += n;
  }
  length = DbRecord::kHeadSize + sum + spare;
  if (length > DbRecord::kMaxSize) return RecordProblem::kTooLong;
  return RecordProblem::kOk;
}

void LoadStoredRecord(const std::uint8_t* bytes, int length, DbRecord& record) {
  std::uint8_t* out = record.data();
  std::memset(out, 0, DbRecord::kMaxSize);
  std::memcpy(out, bytes, static_cast<std::size_t>(std::clamp(length, 0, DbRecord::kMaxSize)));
  // The stored flags byte came in with the copy; a freshly loaded record must not count as edited.
  record.SetFlag(DbRecord::kChanged | DbRecord::kGrown, false);
}

}  // namespace kartello::db
