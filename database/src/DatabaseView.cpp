#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "database/Database.h"
#include "database/DbStrings.h"
#include "database/Filters.h"
#include "database/SortKey.h"
#include "engine/FileIO.h"
#include "engine/FileSpec.h"
#include "engine/Messages.h"
#include "platform/Progress.h"

namespace kartello::db {

namespace {

constexpr std::uint64_t kMinFreeSpace = 50000;

long SortStep(long slots) {
  if (slots < 1000) return 100;
  if (slots < 5000) return 200;
  if (slots < 10000) return 500;
  if (slots < 40000) return 1000;
  return 100;
}

// All 21 fields, each with its length, as one comparable text.
std::string FieldsImage(const DbRecord& r) {
  std::string image;
  for (int f = 0; f < kTextFieldCount; ++f) {
    image += static_cast<char>(r.FieldLength(f));
    image += r.Field(f);
  }
  return image;
}

}  // namespace

int Database::BuildView(bool opening) {
  const int result = BuildViewOnce(opening, /*cancellable=*/!opening);
  if (result != kCancelled) return result;
  // The view that was asked for is not wanted after all: the one before it
  // comes back.
  DbHeader::Bytes& bytes = header().bytes();
  for (auto [from, to] : kViewSettings)
    std::copy(builtView_.begin() + from, builtView_.begin() + to, bytes.begin() + from);
  BuildViewOnce(false, /*cancellable=*/false);
  return kCancelled;
}

int Database::BuildViewOnce(bool opening, bool cancellable) {
  CDBFile& f = file_;
  const long slotsBefore = std::max(0, f.slots);
  ProgressService& progress = Progress();
  const bool showProgress = slotsBefore >= 500;
  const long step = SortStep(slotsBefore);
  if (showProgress) progress.Begin(DbText(kProgressSorting), slotsBefore / step + 1);

  f.ForgetCache();
  f.ClearCurrent();
  entryPos_ = -1;
  f.index.SetDescending(header().Descending());
  int code = f.index.IsOpen() ? f.index.RemoveAll() : CDBIndex::kNotOpen;
  f.slots = f.viewCount = f.deleted = f.blanks = 0;
  if (code != CDBIndex::kOk) {
    if (showProgress) progress.End();
    f.indexDamage = 1;
    ShowIndexMessage(10);
    return -1;
  }
  if (!f.readOnly() && DiskFreeSpace(FileSpec::FromPath(f.path())) < kMinFreeSpace) {
    if (showProgress) progress.End();
    ShowDbMessage(kMsgDiskFull);
    return -1;
  }
  // In bulk-mail order the keys need the class of each record, known only
  // once every record was seen: they are kept and inserted once, finished.
  const bool bulkMail = header().BulkMailMode() != 0;
  std::vector<BulkEntry> bulk;
  DbRecord record;
  std::int64_t offset = DbHeader::kFirstRecord;
  int result = 0;
  f.bulkClasses.clear();
  while (offset + DbRecord::kHeadSize <= f.FileSize()) {
    std::int64_t next = f.ReadRecord(offset, record, /*quiet=*/true);
    // The index holds 32-bit offsets: a record beyond them cannot be this format.
    if (!f.damage && offset > INT32_MAX) f.MarkDamaged(true);
    if (f.damage) {
      // The walk stops; the view keeps the records met so far.
      ShowDbMessage(kMsgDamaged);
      result = -1;
      break;
    }
    ++f.slots;
    if (showProgress && f.slots % step == 0) {
      progress.Step(f.slots / step);
      if (cancellable && progress.Cancelled()) {
        progress.End();
        return kCancelled;
      }
    }
    if (record.Deleted()) {
      ++f.deleted;
    } else if (record.Blank() && opening && !f.readOnly()) {
      // A blank record never filled in does not survive a reopening.
      record.SetFlags(DbRecord::kDeleted);
      f.MarkSlotDeleted(offset);
      ++f.deleted;
    } else {
      if (record.Blank()) ++f.blanks;
      if (PassesCategories(header(), record.Categories()) && PassesFilters(header(), record)) {
        if (bulkMail) {
          bulk.push_back({static_cast<std::int32_t>(offset), f.KeyOf(record)});
        } else if (f.index.Insert(f.KeyOf(record), static_cast<std::int32_t>(offset)) != CDBIndex::kOk) {
          f.indexDamage = 1;
          ShowIndexMessage(2);
          result = -1;
          break;
        }
        ++f.viewCount;
      }
    }
    offset = next;
  }
  if (showProgress) progress.End();
  if (bulkMail) {
    const int mode = header().BulkMailMode();
    const int needed = mode == 1 ? 500 : 200;
    if (result == 0 && f.viewCount < needed) ShowDbMessage(mode == 1 ? kMsgLessThan500 : kMsgLessThan200);
    if (result != 0) {
      // A damaged file: the records met so far, in file order.
      for (const BulkEntry& e : bulk) f.index.Insert(e.key, e.offset);
    } else if (f.viewCount < needed) {
      f.viewCount = 0;
    } else {
      const int passes = BulkMailPasses(bulk, cancellable);
      if (passes == kCancelled) return kCancelled;
      if (passes != 0) result = -1;
    }
  }
  if (result == 0) builtView_ = header().bytes();
  if (f.viewCount > 0) f.SelectViewPosition(0);
  return result;
}

int Database::RebuildView(bool store) {
  if (store && file_.viewCount > 0) StoreForm();
  formChanged_ = false;
  return BuildView(false);
}

int Database::SetSort(int first, int second, int third, bool descending) {
  header().SetSortField(0, first);
  header().SetSortField(1, second);
  header().SetSortField(2, third);
  header().SetDescending(descending);
  header().SetBulkMailMode(0);
  return RebuildView(true);
}

int Database::SortBy(int field) { return SetSort(field, -1, -1, header().Descending()); }

int Database::SetBulkMailMode(int mode) {
  if (mode == 0) {
    header().SetBulkMailMode(0);
    return RebuildView(true);
  }
  if (mode != 1 && mode != 2) return -1;
  const int needed = mode == 1 ? 500 : 200;
  if (file_.viewCount < needed) {
    ShowDbMessage(mode == 1 ? kMsgLessThan500 : kMsgLessThan200);
    return -1;
  }
  StoreForm();
  header().SetBulkMailMode(mode);
  return RebuildView(false);
}

// Presort classes by counting: a group of ten or more records sharing a
// 5-digit, then a 3-digit ZIP prefix, then (mode 2) a state, gets its
// class; the rest class "3". Each record's final key is inserted once;
// equal keys keep their file order.
int Database::BulkMailPasses(std::vector<BulkEntry>& entries, bool cancellable) {
  CDBFile& f = file_;
  ProgressService& progress = Progress();
  const int mode = header().BulkMailMode();
  progress.Begin(DbText(kProgressBulkMail), static_cast<long>(entries.size()) + 3);
  // Plain bulk-mail keys: a space, the ZIP padded to 13, the state padded to 4.
  auto zip = [](const BulkEntry& e, std::size_t n) { return std::string_view(e.key).substr(1, n); };
  auto state = [](const BulkEntry& e) { return std::string_view(e.key).substr(14, 4); };
  std::vector<char> cls(entries.size(), ' ');
  for (const BulkEntry& e : entries)
    if (e.key.size() < 18) return -1;
  auto groupPass = [&](std::size_t prefix, char c) {
    std::unordered_map<std::string_view, int> counts;
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (cls[i] == ' ') ++counts[zip(entries[i], prefix)];
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (cls[i] == ' ' && counts[zip(entries[i], prefix)] >= 10) cls[i] = c;
  };
  groupPass(5, '0');
  progress.Step(1);
  groupPass(3, '1');
  progress.Step(2);
  if (mode == 2) {
    std::unordered_map<std::string_view, int> counts;
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (cls[i] == ' ') ++counts[state(entries[i])];
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (cls[i] == ' ') cls[i] = counts[state(entries[i])] >= 10 ? '2' : '3';
  }
  progress.Step(3);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const char c = cls[i] == ' ' ? '3' : cls[i];
    const bool stateFirst = mode == 2 && (c == '2' || c == '3');
    std::string key(1, c);
    key += stateFirst ? std::string(state(entries[i])) + std::string(zip(entries[i], 13)) : entries[i].key.substr(1);
    f.bulkClasses[entries[i].offset] = c;
    if (f.index.Insert(key, entries[i].offset) != CDBIndex::kOk) {
      progress.End();
      f.indexDamage = 1;
      ShowIndexMessage(2);
      return -1;
    }
    if (i % 1000 == 999) {
      progress.Step(static_cast<long>(i) + 4);
      if (cancellable && progress.Cancelled()) {
        progress.End();
        return kCancelled;
      }
    }
  }
  progress.End();
  return 0;
}

int Database::SetCategorySelection(bool all, const std::array<bool, kCategoryCount>& chosen) {
  header().SetAllCategories(all);
  for (int c = 1; c <= kCategoryCount; ++c) header().SetCategoryChosen(c, chosen[static_cast<std::size_t>(c - 1)]);
  return RebuildView(true);
}

int Database::ApplyCategories(CategoryOp op, std::uint16_t bits) {
  StoreForm();
  CDBFile& f = file_;
  f.ForgetCache();
  ProgressService& progress = Progress();
  const int title = op == CategoryOp::kSet     ? kProgressSetCategories
                    : op == CategoryOp::kReset ? kProgressResetCategories
                                               : kProgressInvertCategories;
  progress.Begin(DbText(title), std::max(1, f.viewCount));
  DbRecord record;
  int done = 0;
  for (int r = f.index.First(); r == 1; r = f.index.Next()) {
    // Stopped: the records done so far keep their new categories.
    if (UserAbort()) break;
    const std::int64_t offset = f.index.CurrentRecord();
    f.ReadRecord(offset, record);
    if (f.damage) break;
    std::uint16_t old = record.Categories();
    std::uint16_t now = op == CategoryOp::kSet     ? static_cast<std::uint16_t>(old | bits)
                        : op == CategoryOp::kReset ? static_cast<std::uint16_t>(old & ~bits)
                                                   : static_cast<std::uint16_t>(old ^ bits);
    if (now != old) {
      record.SetCategories(now);
      f.RewriteInPlace(offset, record);
    }
    progress.Step(++done);
  }
  progress.End();
  RefreshCurrent();
  return f.damage ? -1 : 0;
}

void Database::RefreshCurrent() {
  CDBFile& f = file_;
  if (f.currentOffset < 0) return;
  DbRecord record;
  f.ReadRecord(f.currentOffset, record);
  if (f.damage) return;
  f.edit = f.saved = record;
  formChanged_ = false;
}

int Database::DeleteAllDuplicates() {
  if (file_.viewCount < 1 || header().BulkMailMode() != 0) return -1;
  StoreForm();
  file_.ForgetCache();
  const int result = RunDeleteDuplicates();
  // One rebuild under the view's own settings: the deleted records go.
  RebuildView(false);
  return result;
}

// The records of the view in the order of a view by LastName, ascending
// (equal keys in file order), without building that view: a record is a
// duplicate when an earlier record of the same run of equal last names has
// all 21 fields equal; the later one is deleted.
int Database::RunDeleteDuplicates() {
  CDBFile& f = file_;
  DbHeader byName = header();
  byName.SetSortField(0, kLastName);
  byName.SetSortField(1, -1);
  byName.SetSortField(2, -1);
  byName.SetDescending(false);
  struct Item {
    std::string key;
    std::int64_t offset;
  };
  std::vector<Item> items;
  items.reserve(static_cast<std::size_t>(f.viewCount));
  DbRecord record;
  for (int r = f.index.First(); r == 1; r = f.index.Next()) {
    const std::int64_t offset = f.index.CurrentRecord();
    f.ReadRecord(offset, record);
    if (f.damage) return -1;
    items.push_back({BuildSortKey(record, byName), offset});
  }
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    const int c = a.key.compare(b.key);
    return c != 0 ? c < 0 : a.offset < b.offset;
  });
  ProgressService& progress = Progress();
  progress.Begin(DbText(kProgressSorting), std::max(1, f.viewCount));
  std::unordered_set<std::string> seen;
  std::string runName;
  bool inRun = false;
  int done = 0;
  for (const Item& item : items) {
    if (UserAbort()) break;
    f.ReadRecord(item.offset, record);
    if (f.damage) break;
    if (++done % 100 == 0) progress.Step(done);
    if (record.Deleted()) continue;
    std::string_view name = record.Field(kLastName);
    if (!inRun || name != runName) {
      runName.assign(name);
      seen.clear();
      inRun = true;
    }
    if (!seen.insert(FieldsImage(record)).second) {
      record.SetFlag(DbRecord::kDeleted, true);
      f.RewriteInPlace(item.offset, record);
    }
  }
  progress.End();
  return f.damage ? -1 : 0;
}

}  // namespace kartello::db
