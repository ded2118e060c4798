#pragma once

#include <array>
#include <string>
#include <string_view>

// The fixed shape of every address record: 21 text fields and the category
// set, named and numbered the same way everywhere in the program.
namespace kartello::db {

enum Field : int {
  kDate = 0,
  kSalutation,
  kFirstName,
  kLastName,
  kTitle,
  kCompany,
  kAddress1,
  kAddress2,
  kCity,
  kState,
  kZipCode,
  kPhone,
  kCountry,
  kPicture,
  kUserField1,
  kUserField2,
  kUserField3,
  kUserField4,
  kUserField5,
  kUserField6,
  kDeliveryPoint,
  kCategories,
  kZipPlusDelivery = 100,  // merge only, never stored
};

inline constexpr int kTextFieldCount = 21;  // fields 0..20 hold text
inline constexpr int kFieldCount = 22;      // with the categories
inline constexpr int kCategoryCount = 14;
inline constexpr int kUserFieldCount = 6;
inline constexpr int kNameSlot = 32;        // user field and category names: 31 characters + zero
inline constexpr std::string_view kUnnamed = "..........";

// Width in bytes of fields 0..21; 0 for a number outside the table.
int FieldWidth(int field);

// The program's field table: names of fields 0..21, the six user fields
// carrying the active database's names (".........." when unnamed).
std::string FieldName(int field, bool generic, bool brackets);
// The name import and export know a field by.
std::string FieldKey(int field, bool userNames);
// Row in the field list plus offset, -1 outside the table.
int FieldPosition(int field, int offset);
int FieldAtPosition(int row);
// Six names into fields 14..19 (empty -> ".........."); nullptr resets them.
void SetUserFieldNames(const std::array<std::string, kUserFieldCount>* names);
// Field number for a table name ("LastName") or a decimal number; -1 if none.
int FieldFromName(std::string_view name);

// Two-digit postal delivery point from the address lines, city and ZIP.
std::string DeliveryPoint(std::string_view zip, std::string_view address1,
                          std::string_view address2, std::string_view city);
// The digits a postal bar code carries for a ZIP and delivery point.
std::string ZipPlusDelivery(std::string_view zip, std::string_view deliveryPoint);
// Stored date (yyyymmdd) in display form mm/dd/yyyy, or dd/mm/yyyy when
// international; anything that is not 8 digits is shown as stored.
std::string DateForDisplay(std::string_view stored, bool international);

}  // namespace kartello::db
