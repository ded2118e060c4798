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
    if (showProgress && f.slots % step == 0) progress.Step(f.slots / step);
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
        if (f.index.Insert(f.KeyOf(record), static_cast<std::int32_t>(offset)) != CDBIndex::kOk) {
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
  if (result == 0 && header().BulkMailMode() != 0) {
    const int mode = header().BulkMailMode();
    const int needed = mode == 1 ? 500 : 200;
    if (f.viewCount < needed) {
      ShowDbMessage(mode == 1 ? kMsgLessThan500 : kMsgLessThan200);
      f.index.RemoveAll();
      f.viewCount = 0;
    } else {
      BulkMailPasses();
    }
  }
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
// class; the rest class "3". Equal keys keep their order in the view.
int Database::BulkMailPasses() {
  CDBFile& f = file_;
  ProgressService& progress = Progress();
  const int mode = header().BulkMailMode();
  progress.Begin(DbText(kProgressBulkMail), mode == 2 ? 4 : 3);
  struct Item {
    std::int32_t offset;
    std::string zip;    // 13 characters
    std::string state;  // 4 characters
    char cls = ' ';
    bool stateFirst = false;
  };
  std::vector<Item> items;
  items.reserve(static_cast<std::size_t>(f.viewCount));
  for (int r = f.index.First(); r == 1; r = f.index.Next()) {
    const std::string& key = f.index.CurrentKey();
    if (key.size() < 18) return -1;
    items.push_back({f.index.CurrentRecord(), key.substr(1, 13), key.substr(14, 4)});
  }
  auto groupPass = [&](std::size_t prefix, char cls) {
    std::unordered_map<std::string, int> counts;
    for (const Item& it : items)
      if (it.cls == ' ') ++counts[it.zip.substr(0, prefix)];
    for (Item& it : items)
      if (it.cls == ' ' && counts[it.zip.substr(0, prefix)] >= 10) it.cls = cls;
  };
  groupPass(5, '0');
  progress.Step(1);
  groupPass(3, '1');
  progress.Step(2);
  if (mode == 2) {
    std::unordered_map<std::string, int> counts;
    for (const Item& it : items)
      if (it.cls == ' ') ++counts[it.state];
    for (Item& it : items) {
      if (it.cls != ' ') continue;
      it.cls = counts[it.state] >= 10 ? '2' : '3';
      it.stateFirst = true;
    }
    progress.Step(3);
  }
  for (Item& it : items)
    if (it.cls == ' ') it.cls = '3';
  f.index.RemoveAll();
  for (const Item& it : items) {
    std::string key(1, it.cls);
    key += it.stateFirst ? it.state + it.zip : it.zip + it.state;
    f.bulkClasses[it.offset] = it.cls;
    if (f.index.Insert(key, it.offset) != CDBIndex::kOk) {
      f.indexDamage = 1;
      ShowIndexMessage(2);
      break;
    }
  }
  progress.End();
  return 0;
}

void Database::SetCategorySelection(bool all, const std::array<bool, kCategoryCount>& chosen) {
  header().SetAllCategories(all);
  for (int c = 1; c <= kCategoryCount; ++c) header().SetCategoryChosen(c, chosen[static_cast<std::size_t>(c - 1)]);
  RebuildView(true);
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
  DbHeader& h = header();
  const int s0 = h.SortField(0), s1 = h.SortField(1), s2 = h.SortField(2);
  const bool desc = h.Descending();
  const bool byLastName = s0 == kLastName && s1 == -1 && s2 == -1 && !desc;
  if (!byLastName) {
    h.SetSortField(0, kLastName);
    h.SetSortField(1, -1);
    h.SetSortField(2, -1);
    h.SetDescending(false);
    RebuildView(false);
  }
  int result = RunDeleteDuplicates();
  h.SetSortField(0, s0);
  h.SetSortField(1, s1);
  h.SetSortField(2, s2);
  h.SetDescending(desc);
  RebuildView(false);
  return result;
}

// In view order (by last name), a record is a duplicate when an earlier
// record of the same run of equal last names has all 21 fields equal; the
// later one is deleted. One pass, one set per run.
int Database::RunDeleteDuplicates() {
  CDBFile& f = file_;
  ProgressService& progress = Progress();
  progress.Begin(DbText(kProgressSorting), std::max(1, f.viewCount));
  std::vector<std::int64_t> order;
  order.reserve(static_cast<std::size_t>(f.viewCount));
  for (int r = f.index.First(); r == 1; r = f.index.Next()) order.push_back(f.index.CurrentRecord());
  std::unordered_set<std::string> seen;
  std::string runName;
  bool inRun = false;
  DbRecord record;
  int done = 0;
  for (std::int64_t offset : order) {
    if (UserAbort()) break;
    f.ReadRecord(offset, record);
    if (f.damage) break;
    progress.Step(++done);
    if (record.Deleted()) continue;
    std::string_view name = record.Field(kLastName);
    if (!inRun || name != runName) {
      runName.assign(name);
      seen.clear();
      inRun = true;
    }
    if (!seen.insert(FieldsImage(record)).second) {
      record.SetFlag(DbRecord::kDeleted, true);
      f.RewriteInPlace(offset, record);
    }
  }
  progress.End();
  return f.damage ? -1 : 0;
}

}  // namespace kartello::db
