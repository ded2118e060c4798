/*
 * Connects the form to the database operations for categories, sorting and field names. Whatever
 * alters the view or its records goes through ChangeView, which brackets the operation with
 * storing and reshowing the form. Names are passed straight to the database, without that bracket.
 */
#include <functional>

#include "database/DatabaseDocument.h"
#include "database/Fields.h"

namespace kartello::db {

// Operations that change the view or every record of it: the form is stored
// first (a fast fill in progress is dropped, as when moving), and the form
// shows whatever record is current afterwards.
int DatabaseDocument::ChangeView(const std::function<int()>& change) {
  StoreForm();
  // Comes after StoreForm, because it clears the typed texts and the fast fill state.
  ForgetTyped();
  const int result = change();
  ShowRecord();
  return result;
}

int DatabaseDocument::SelectCategories(bool all, const std::array<bool, kCategoryCount>& chosen) {
  // Capturing by reference is fine here: ChangeView runs the function before it returns.
  return ChangeView([&] { return db_.SetCategorySelection(all, chosen); });
}

int DatabaseDocument::ApplyCategories(CategoryOp op, std::uint16_t bits) {
  bits &= (1u << kCategoryCount) - 1;  // bits 14 and 15 stay zero
  return ChangeView([&] { return db_.ApplyCategories(op, bits); });
}

void DatabaseDocument::NameCategories(const std::array<std::string, kCategoryCount>& names) {
  db_.SetCategoryNames(names);
}

void DatabaseDocument::NameUserFields(const std::array<std::string, kUserFieldCount>& names) {
  db_.SetUserNames(names);
}

std::array<std::string, kCategoryCount> DatabaseDocument::CategoryNames() const {
  std::array<std::string, kCategoryCount> names;
  // Categories count from 1 in the header and from 0 in the array.
  for (int c = 1; c <= kCategoryCount; ++c) names[static_cast<std::size_t>(c - 1)] = mdb().header().CategoryName(c);
  return names;
}

std::array<std::string, kUserFieldCount> DatabaseDocument::UserFieldNames() const {
  std::array<std::string, kUserFieldCount> names;
  for (int n = 1; n <= kUserFieldCount; ++n) {
    std::string name = mdb().header().UserFieldName(n);
    // The placeholder name is handed out as an empty string, so callers need not know it.
    names[static_cast<std::size_t>(n - 1)] = name == kUnnamed ? std::string() : name;
  }
  return names;
}

SortSettings DatabaseDocument::Sort() const {
  const DbHeader& h = mdb().header();
  SortSettings sort;
  for (int n = 0; n < 3; ++n) {
    const int field = h.SortField(n);
    // A sort field outside the form's range is reported as -1, meaning none; SetSort applies the
    // same rule on the way in.
    sort.fields[static_cast<std::size_t>(n)] = field >= 0 && field < kFormFields ? field : -1;
  }
  sort.descending = h.Descending();
  return sort;
}

int DatabaseDocument::SetSort(const SortSettings& sort) {
  auto field = [&sort](int n) {
    const int f = sort.fields[static_cast<std::size_t>(n)];
    return f >= 0 && f < kFormFields ? f : -1;
  };
  return ChangeView([&] { return db_.SetSort(field(0), field(1), field(2), sort.descending); });
}

int DatabaseDocument::SortBy(int field) {
  SortSettings sort;
  sort.fields[0] = field;
  // Sorting by another field keeps the current direction.
  sort.descending = mdb().header().Descending();
  return SetSort(sort);
}

}  // namespace kartello::db
