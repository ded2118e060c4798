#pragma once

#include <cstdint>
#include <string_view>

#include "database/Header.h"
#include "database/Record.h"

namespace kartello::db {

// The category selection of the view: everything with the all-records flag
// or no flag; otherwise category 1 and/or at least one other chosen category.
bool PassesCategories(const DbHeader& header, std::uint16_t bits);

// The active filter kinds of the header (1 Find All, 2 Search All Fields,
// 3 Query), lowest digit first; all must match.
bool PassesFilters(const DbHeader& header, const DbRecord& record);

// A text occurs in a field ignoring the case of A..Z; empty occurs everywhere.
bool Occurs(std::string_view field, std::string_view text);
bool QueryMatches(int op, std::string_view field, std::string_view value);

// Adds kind to the filter list (each kind once, most recent in the highest digit).
int ActivateFilter(int digits, int kind);

}  // namespace kartello::db
