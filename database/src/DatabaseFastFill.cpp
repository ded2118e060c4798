/*
 * Completes a new entry from a record already in the view whose last and first name begin with
 * what was typed. RecordTyped collects the input in typed_, FastFill searches and shows the match,
 * CompleteKeyField accepts a hinted name, and ReturnToEntry goes back to the entry record. While
 * fastFillDone_ is set the form shows the match, and entryOffset_ remembers the entry record to
 * return to.
 */
#include <algorithm>

#include "database/DatabaseDocument.h"
#include "database/Fields.h"
#include "platform/Clock.h"

namespace kartello::db {

namespace {
constexpr int kFastFillModeAt = 3960;

}  // namespace

// Folds ASCII letters only. An empty prefix fits every text, so a name not yet typed does not
// narrow the search.
bool StartsWithFolded(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (fold(text[i]) != fold(prefix[i])) return false;
  }
  return true;
}

bool DatabaseDocument::ShowsEntryRecord() const {
  const CDBFile& f = mdb().file();
  return f.currentOffset >= 0 && f.saved.Blank();
}

int DatabaseDocument::FastFillMode() const { return mdb().header().I32(kFastFillModeAt) == 1 ? 1 : 0; }
void DatabaseDocument::SetFastFillMode(int mode) { db_.header().SetI32(kFastFillModeAt, mode == 1 ? 1 : 0); }

void DatabaseDocument::RecordTyped(int field, const std::string& text) {
  // Dates are kept in stored form, which is why ReturnToEntry converts them back for display.
  typed_[static_cast<std::size_t>(field)] = field == kDate ? StoredDate(text, International(), Clock().Today()) : text;
}

void DatabaseDocument::ForgetTyped() {
  for (std::string& t : typed_) t.clear();
  fastFillDone_ = false;
  entryOffset_ = -1;
}

bool DatabaseDocument::FastFill() {
  CDBFile& f = db_.file();
  // A repeated lookup starts from the match on screen, not from the entry record, so entryOffset_
  // is taken only the first time.
  if (!fastFillDone_) {
    if (!ShowsEntryRecord()) return false;
    entryOffset_ = f.currentOffset;
  }
  const int sortField = db_.header().SortField(0);
  const std::string first = sortField >= 0 && sortField < kFormFields ? typed_[static_cast<std::size_t>(sortField)] : "";
  const bool descending = db_.header().Descending();
  int r = 0;
  if (!first.empty()) {
    std::string key = first;
    if (key[0] >= 'A' && key[0] <= 'Z') key[0] = static_cast<char>(key[0] + 32);
    r = f.index.LocateAtOrAfter(key);
  } else {
    r = descending ? f.index.Last() : f.index.First();
  }
  std::int64_t match = -1;
  DbRecord record;
  for (; r == 1; r = descending ? f.index.Previous() : f.index.Next()) {
    const std::int64_t offset = f.index.CurrentRecord();
    // The entry record itself must not be found as its own match.
    if (offset == entryOffset_) continue;
    f.ReadRecord(offset, record);
    if (f.damage) break;
    // With text in the first sort field the walk ends at the first record that no longer begins
    // with it, instead of running through the whole view.
    if (!first.empty() && !StartsWithFolded(record.Field(sortField), first)) break;
    if (StartsWithFolded(record.Field(kLastName), typed_[kLastName]) &&
        StartsWithFolded(record.Field(kFirstName), typed_[kFirstName])) {
      match = offset;
      break;
    }
  }
  if (match < 0) {
    ReturnToEntry();
    return false;
  }
  if (f.SelectOffset(match) != 0) return false;
  db_.ClearFormChanged();  // a lookup is not an edit
  fastFillDone_ = true;
  ShowRecord();
  for (int field : {kLastName, kFirstName}) {
    const auto at = static_cast<std::size_t>(field);
    matched_[at] = texts_[at];
    if (typed_[at].empty()) continue;
    // For "Sm" typed and "Smith" found, the text stays "Sm" and the hint is "ith".
    hints_[at] = matched_[at].substr(typed_[at].size());
    texts_[at] = typed_[at];
  }
  return true;
}

bool DatabaseDocument::ReturnToEntry() {
  if (!fastFillDone_) return false;
  fastFillDone_ = false;
  CDBFile& f = db_.file();
  if (entryOffset_ < 0 || f.SelectOffset(entryOffset_) != 0) return false;
  // The copy carries the typed texts over ShowRecord, so they can be laid over the entry record's
  // own fields below.
  std::array<std::string, kFormFields> typed = typed_;
  ShowRecord();
  typed_ = typed;
  for (int field = 0; field < kFormFields; ++field) {
    const std::string& t = typed_[static_cast<std::size_t>(field)];
    if (!t.empty()) texts_[static_cast<std::size_t>(field)] = field == kDate ? DateForDisplay(t, International()) : t;
  }
  db_.MarkFormChanged();
  return true;
}

void DatabaseDocument::CompleteKeyField(int field) {
  if (!fastFillDone_ || (field != kLastName && field != kFirstName)) return;
  const auto at = static_cast<std::size_t>(field);
  const std::string& value = matched_[at];
  const std::string& typed = texts_[at];
  // The comparison respects case, unlike the lookup: "Smi" grows to "Smith", while "smi" stays as
  // typed.
  if (typed.size() < value.size() && value.compare(0, typed.size(), typed) == 0) {
    texts_[at] = value;
    hints_[at].clear();
  }
}

}  // namespace kartello::db
