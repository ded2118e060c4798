#pragma once

#include <array>
#include <string>

#include "database/DatabaseDocument.h"
#include "database/Header.h"

// Finding records (moving the current record to the next match) and the
// filter kinds that narrow the view, on a database document.
namespace kartello::db {

enum class FindRule { kFindOne, kSearchAll };
enum class FindFrom { kStart, kNext, kPrevious };

// The search texts of the header.
std::string FindOneText(const DbHeader& h, int field);
void SetFindOneText(DbHeader& h, int field, const std::string& text);
void SetFindAllText(DbHeader& h, int field, const std::string& text);
void SetSearchAllText(DbHeader& h, const std::string& text);
void SetQuery(DbHeader& h, int field, int op, const std::string& value);
std::string QuickFindText(const DbHeader& h);

// Whether a record matches the Find One texts or the Search All text.
bool FindMatches(FindRule rule, const DbHeader& h, const DbRecord& record);

// Walks the view from the start, or from the record after (before) the
// current one, with a progress window; the first match becomes current and
// its position is returned. No match, a stop or bulk-mail mode beeps: -1.
int FindRecord(DatabaseDocument& doc, FindRule rule, FindFrom from);
// The quick find of the toolbar: the first record whose sort key is at or
// after text in the index's byte order.
int QuickFind(DatabaseDocument& doc, const std::string& text);

// Activates a filter kind (1 Find All, 2 Search All, 3 Query) and rebuilds
// the view; kind 0 removes every filter ("Show All Records").
int ApplyFilterKind(DatabaseDocument& doc, int kind);
// The most recently activated filter kind, 0 when none.
int LatestFilterKind(const DbHeader& h);

}  // namespace kartello::db
