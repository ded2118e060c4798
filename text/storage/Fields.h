#pragma once

#include <string>

#include "storage/ParagraphBlock.h"

namespace kartello::text {

// Page-number styles.
inline constexpr int kNumberArabic = 1, kNumberUpperRoman = 2, kNumberLowerRoman = 3,
                     kNumberUpperLetters = 4, kNumberLowerLetters = 5;

// The number in a page-number style.
std::string FormatNumber(long number, int style);

// What fields show: merge values while merged data is shown, the field's
// name in square brackets otherwise; the page number of the frame's page.
class FieldSource {
 public:
  virtual ~FieldSource() = default;
  virtual bool ShowingMergedData() const = 0;
  virtual std::string MergeValue(int field) const = 0;
  virtual std::string FieldName(int field) const = 0;
  // False for a frame on the pasteboard ("-" is shown).
  virtual bool PageNumber(long* number) const = 0;
};

// Inserts a database field (its current text) at offset.
int InsertDatabaseField(Paragraph& p, std::size_t at, int field, const FieldSource& source);
// Inserts a page number followed by one space at offset.
int InsertPageNumber(Paragraph& p, std::size_t at, int style, const FieldSource& source);
// Refreshes every field that starts at or after `from`; stops with the
// error of the first field that cannot grow (the rest stay as they were).
int RefreshFields(Paragraph& p, std::size_t from, const FieldSource& source);

}  // namespace kartello::text
