/*
 * Decides whether a record is shown, by its category bits and by up to three kinds of text filter.
 * The active filters are packed into one decimal number, a digit for each kind: ActivateFilter
 * builds it, and PassesFilters takes it apart from the units upwards and stops at the first filter
 * that fails.
 */
#include "database/Filters.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace kartello::db {

namespace {
char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool EqualFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

long IntegerValue(std::string_view v) {
  std::string s(v);
  return std::strtol(s.c_str(), nullptr, 10);
}

// Case counts here, unlike in Occurs; if one text begins with the other, the longer one is
// greater.
int CompareBytes(std::string_view f, std::string_view v) {
  std::size_t n = std::min(f.size(), v.size());
  int c = f.substr(0, n).compare(v.substr(0, n));
  if (c != 0) return c;
  return f.size() > v.size() ? 1 : f.size() < v.size() ? -1 : 0;
}

bool Blank(std::string_view f) { return f.find_first_not_of(' ') == std::string_view::npos; }
}  // namespace

// Category c is bit c - 1, and no chosen category lets every record through. Category 1 narrows
// the others: with 1, 3 and 4 chosen, bits 0101 pass because 1 and 3 are set, but 0100 fails for
// want of category 1.
bool PassesCategories(const DbHeader& header, std::uint16_t bits) {
  if (header.AllCategories()) return true;
  bool any = false, others = false;
  std::uint16_t otherMask = 0;
  for (int c = 1; c <= kCategoryCount; ++c) {
    if (!header.CategoryChosen(c)) continue;
    any = true;
    if (c > 1) {
      others = true;
      otherMask |= static_cast<std::uint16_t>(1u << (c - 1));
    }
  }
  if (!any) return true;
  const bool inFirst = (bits & 1u) != 0;
  const bool inOther = (bits & otherMask) != 0;
  if (!others) return inFirst;
  if (!header.CategoryChosen(1)) return inOther;
  return inFirst && inOther;
}

bool Occurs(std::string_view field, std::string_view text) {
  if (text.empty()) return true;
  if (text.size() > field.size()) return false;
  for (std::size_t at = 0; at + text.size() <= field.size(); ++at)
    if (EqualFolded(field.substr(at, text.size()), text)) return true;
  return false;
}

// Operators 6 to 9 compare the field's length with the number in v, so 6 with "5" matches "Texas".
// Operators 0 to 3 ignore case.
bool QueryMatches(int op, std::string_view f, std::string_view v) {
  switch (op) {
    case 0: return f.size() >= v.size() && EqualFolded(f.substr(0, v.size()), v);
    case 1: return f.size() >= v.size() && EqualFolded(f.substr(f.size() - v.size()), v);
    case 2: return Occurs(f, v);
    case 3: return !Occurs(f, v);
    case 4: return CompareBytes(f, v) > 0;
    case 5: return CompareBytes(f, v) < 0;
    case 6: return static_cast<long>(f.size()) == IntegerValue(v);
    case 7: return static_cast<long>(f.size()) != IntegerValue(v);
    case 8: return static_cast<long>(f.size()) > IntegerValue(v);
    case 9: return static_cast<long>(f.size()) < IntegerValue(v);
    case 10: return Blank(f);
    case 11: return !Blank(f);
    default: return true;  // 0xFF: no query
  }
}

bool PassesFilters(const DbHeader& header, const DbRecord& record) {
  int digits = header.Filters();
  for (int guard = 0; digits > 0 && guard < 5; ++guard, digits /= 10) {
    int kind = digits % 10;
    bool match = true;
    if (kind == 1) {
      for (int f = 0; f < 20 && match; ++f) match = Occurs(record.Field(f), header.FindAllText(f));
    } else if (kind == 2) {
      // Kind 2 needs one field that contains the text, so it starts from false, whereas kind 1
      // needs all twenty to match their own texts.
      match = false;
      std::string text = header.SearchAllText();
      for (int f = 0; f < 20 && !match; ++f) match = Occurs(record.Field(f), text);
    } else if (kind == 3) {
      int field = header.QueryField();
      // A query field out of range leaves match true and so filters nothing.
      if (field >= 0 && field < 20) match = QueryMatches(header.QueryOperator(), record.Field(field), header.QueryValue());
    }
    if (!match) return false;
  }
  return true;
}

// The kind becomes the leading digit, which PassesFilters tests last, and an earlier copy of it is
// dropped: 21 with kind 3 gives 321, and 321 with kind 1 gives 132. Keeping two old kinds leaves
// room for the new one in kinds.
int ActivateFilter(int digits, int kind) {
  int kinds[3];
  int n = 0;
  for (int guard = 0; digits > 0 && guard < 5; ++guard, digits /= 10) {
    int k = digits % 10;
    if (k != kind && n < 2) kinds[n++] = k;
  }
  kinds[n++] = kind;
  int result = 0;
  for (int i = n - 1; i >= 0; --i) result = result * 10 + kinds[i];
  return result;
}

}  // namespace kartello::db
