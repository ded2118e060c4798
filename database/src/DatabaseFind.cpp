/*
 * Searches the current view and selects the row that was found. The search texts live at fixed
 * places in the database header, written by the setters here. FindRecord walks the index and tests
 * each record with a Matcher, while QuickFind lets the index locate a key and then counts its row.
 * Both store the form and flush the cache before they touch the index, and both beep and return -1
 * when nothing is found. The filter functions at the end change or read the header's filter
 * number.
 */
#include "database/DatabaseFind.h"

#include <algorithm>

#include "database/DbStrings.h"
#include "database/Filters.h"
#include "engine/Messages.h"
#include "platform/Progress.h"

namespace kartello::db {

namespace {
constexpr int kFindOneAt = 223;
constexpr int kFindAllAt = 1023;
constexpr int kTextSlot = 40;
constexpr int kSearchAllAt = 1823;
constexpr int kQueryFieldAt = 218;
constexpr int kQueryOperatorAt = 222;
constexpr int kQueryValueAt = 1887;
constexpr int kLongSlot = 64;
constexpr int kQuickFindAt = 1951;
constexpr int kQuickSlot = 65;

std::string Cut(const std::string& text, std::size_t n) { return text.substr(0, std::min(text.size(), n)); }
}  // namespace

std::string FindOneText(const DbHeader& h, int field) { return h.Text(kFindOneAt + kTextSlot * field, kTextSlot); }
void SetFindOneText(DbHeader& h, int field, const std::string& text) {
  // At most 39 characters go into the 40-byte slot.
  h.SetText(kFindOneAt + kTextSlot * field, kTextSlot, Cut(text, 39));
}
void SetFindAllText(DbHeader& h, int field, const std::string& text) {
  h.SetText(kFindAllAt + kTextSlot * field, kTextSlot, Cut(text, 39));
}
void SetSearchAllText(DbHeader& h, const std::string& text) { h.SetText(kSearchAllAt, kLongSlot, Cut(text, 62)); }
void SetQuery(DbHeader& h, int field, int op, const std::string& value) {
  h.SetI16(kQueryFieldAt, static_cast<std::int16_t>(field));
  h.SetU8(kQueryOperatorAt, static_cast<std::uint8_t>(op));
  h.SetText(kQueryValueAt, kLongSlot, Cut(value, 62));
}
std::string QuickFindText(const DbHeader& h) { return h.Text(kQuickFindAt, kQuickSlot); }

namespace {
// The texts of a rule, read from the header once per walk.
struct Matcher {
  Matcher(FindRule rule, const DbHeader& h) : rule(rule), searchAll(h.SearchAllText()) {
    for (int field = 0; field < 20; ++field) texts[static_cast<std::size_t>(field)] = FindOneText(h, field);
  }
  // kFindOne needs every field to contain its own text; the other rule is content with the one
  // text in any field.
  bool operator()(const DbRecord& r) const {
    if (rule == FindRule::kFindOne) {
      for (int field = 0; field < 20; ++field)
        if (!Occurs(r.Field(field), texts[static_cast<std::size_t>(field)])) return false;
      return true;
    }
    for (int field = 0; field < 20; ++field)
      if (Occurs(r.Field(field), searchAll)) return true;
    return false;
  }
  FindRule rule;
  std::array<std::string, 20> texts;
  std::string searchAll;
};
}  // namespace

bool FindMatches(FindRule rule, const DbHeader& h, const DbRecord& record) { return Matcher(rule, h)(record); }

// Returns the zero-based row in the view, or -1. Next and previous need a current record and are
// refused in bulk-mail order; a search from the start is not.
int FindRecord(DatabaseDocument& doc, FindRule rule, FindFrom from) {
  Database& db = doc.db();
  CDBFile& f = db.file();
  if (from != FindFrom::kStart && db.header().BulkMailMode() != 0) {
    Beep(1);
    return -1;
  }
  doc.StoreForm();
  f.FlushCache();
  const int current = f.currentPos;
  if (f.viewCount <= 0 || (from != FindFrom::kStart && current < 0)) {
    Beep(1);
    return -1;
  }
  const Matcher matches(rule, db.header());
  // The number of records left to visit, for the progress display: in a view of 10 with row 3
  // current, next has 6 ahead and previous has 3.
  const long total = from == FindFrom::kStart  ? f.viewCount
                     : from == FindFrom::kNext ? f.viewCount - 1 - current
                                               : current;
  ProgressService& progress = Progress();
  progress.Begin(DbText(rule == FindRule::kFindOne ? kProgressFinding : kProgressSearching), std::max(1L, total));
  int position = 0;
  int r = 0;
  if (from == FindFrom::kStart) {
    r = f.index.First();
  } else {
    // Key and offset together pick out the current record even among records with equal keys.
    r = f.index.Locate(f.KeyAt(f.saved, f.currentOffset), static_cast<std::int32_t>(f.currentOffset)) == CDBIndex::kOk ? 1 : 0;
    position = current;
    if (r == 1) {
      // One step away before the loop, so that the current record is not found again.
      r = from == FindFrom::kNext ? f.index.Next() : f.index.Previous();
      position += from == FindFrom::kNext ? 1 : -1;
    }
  }
  int found = -1;
  DbRecord record;
  // position must move with every index step, since it becomes the row to select. The loop ends
  // when the index has no further record, on a user abort or on damage.
  for (long visited = 0; r == 1; ++visited) {
    if (UserAbort()) break;
    f.ReadRecord(f.index.CurrentRecord(), record);
    if (f.damage) break;
    if (matches(record)) {
      found = position;
      break;
    }
    if ((visited & 63) == 0) progress.Step(visited);
    r = from == FindFrom::kPrevious ? f.index.Previous() : f.index.Next();
    position += from == FindFrom::kPrevious ? -1 : 1;
  }
  progress.End();
  // No match, an abort and damage all end here, with the selection left where it was.
  if (found < 0) {
    Beep(1);
    return -1;
  }
  doc.SelectRow(found);
  return found;
}

int QuickFind(DatabaseDocument& doc, const std::string& text) {
  Database& db = doc.db();
  CDBFile& f = db.file();
  if (db.header().BulkMailMode() != 0) {
    Beep(1);
    return -1;
  }
  const std::string typed = Cut(text, 63);
  db.header().SetText(kQuickFindAt, kQuickSlot, typed);
  doc.StoreForm();
  f.FlushCache();
  // Lands on the first key at or after the text, so the row selected need not begin with it.
  if (f.viewCount <= 0 || f.index.LocateAtOrAfter(typed) != 1) {
    Beep(1);
    return -1;
  }
  const std::int32_t target = f.index.CurrentRecord();
  int position = 0;
  // The index tells the record's offset but not its row, so the rows before it are counted from
  // the first: a target in third place gives position 2.
  for (int r = f.index.First(); r == 1 && f.index.CurrentRecord() != target; r = f.index.Next()) ++position;
  if (position >= f.viewCount) {
    Beep(1);
    return -1;
  }
  doc.SelectRow(position);
  return position;
}

int ApplyFilterKind(DatabaseDocument& doc, int kind) {
  Database& db = doc.db();
  doc.StoreForm();
  // Kind 0 drops all filters; any other kind is worked into the number already in the header.
  db.header().SetFilters(kind == 0 ? 0 : ActivateFilter(db.header().Filters(), kind));
  const int result = db.RebuildView(true);
  doc.ShowRecord();
  return result;
}

// The filters are decimal digits of one number, and the leading one is the latest: 132 yields 2,
// then 3, then 1, and returns 1. Without filters the result is 0. The guard stops after five
// digits.
int LatestFilterKind(const DbHeader& h) {
  int digits = h.Filters(), latest = 0;
  for (int guard = 0; digits > 0 && guard < 5; ++guard, digits /= 10) latest = digits % 10;
  return latest;
}

}  // namespace kartello::db
