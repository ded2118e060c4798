/*
 * Opens, creates and closes one database and passes names and merge values between its header, its
 * records and the program. Open runs OpenSequence, which checks the file, loads header and
 * counters, repairs damaged records if the user agrees, and then keeps the stored index or builds
 * the view. Only at the end of that sequence is opened_ set, so Close can tell a finished session
 * from a partial one. Close stores the pending form first, then the counters and the header, and
 * last settles whether the index is discarded.
 */
#include "database/Database.h"

#include "database/DbStrings.h"
#include "database/Fields.h"
#include "database/Recovery.h"
#include "engine/FileSpec.h"
#include "platform/Clock.h"
#include "platform/Progress.h"

namespace kartello::db {

Database::~Database() {
  if (opened_ || file_.IsOpen()) Close();
}

int Database::Create(const std::string& path) {
  if (file_.Create(path) != 0) {
    ShowDbMessage(kMsgOpenError);
    return -1;
  }
  opened_ = true;
  viewState_ = 1;
  formChanged_ = false;
  entryPos_ = -1;
  undo_ = UndoRecord{};
  file_.index.SetDescending(header().Descending());
  builtView_ = header().bytes();
  return 0;
}

int Database::Open(const std::string& path, bool readOnly, const std::function<void(DbHeader&)>& adjustView) {
  if (opened_) Close();
  int result = OpenSequence(path, readOnly, adjustView);
  if (result != 0) {
    // Never finished opening: nothing is written to the database.
    file_.CloseUnchanged();
    opened_ = false;
  }
  return result;
}

int Database::OpenSequence(const std::string& path, bool readOnly, const std::function<void(DbHeader&)>& adjustView) {
  formChanged_ = false;
  entryPos_ = -1;
  undo_ = UndoRecord{};
  recovered_ = false;
  recovery_ = RecoveryReport{};
  backup_.clear();
  if (!readOnly && FolderWritable(FileSpec::FromPath(path), false) != 0) {
    ShowDbMessage(kMsgDriveLocked);
    return -1;
  }
  if (readOnly) {
    // Without writing, a Macintosh database can only be refused.
    FileHandle probe = kNoFile;
    DbHeader::Bytes raw{};
    int code = FileOpenExisting(FileSpec::FromPath(path), kAccessRead, probe);
    // The read runs only if the open worked, so code keeps the first failure: a file error gives
    // kMsgOpenError, a readable header with the wrong magic gives kMsgNotDatabase.
    if (code == 0) code = FileRead(probe, raw.data(), DbHeader::kSize);
    FileClose(probe);
    DbHeader h;
    h.bytes() = raw;
    if (code != 0 || !h.MagicOk()) {
      ShowDbMessage(code != 0 ? kMsgOpenError : kMsgNotDatabase);
      return -1;
    }
  } else if (CheckMacintosh(path, &backup_) == MacCheck::kRefused) {
    return -1;
  }
  if (file_.Open(path, CDBFile::kRecordsOnly, readOnly) != 0) {
    ShowDbMessage(kMsgOpenError);
    return -1;
  }
  file_.header.InitNew(Clock().Today());
  if (file_.ReadHeader(true) < 0) return -1;
  file_.LoadCounters();
  DbHeader& h = file_.header;
  if (!h.MagicOk()) {
    ShowDbMessage(kMsgNotDatabase);
    return -1;
  }
  if (h.Version() != DbHeader::kVersion) {
    ShowDbMessage(h.Version() > DbHeader::kVersion ? kMsgVersionTooNew : kMsgVersionOld);
    return -1;
  }
  bool recovered = false;
  if (file_.damage != 0) {
    // Read-only opening stops at damage without asking, because a repair has to write.
    if (readOnly || !AskDb(kMsgRecoverQuestion)) return -1;
    if (RecoverRecords(file_.handle(), file_.slots, recovery_, true) != 0) return -1;
    recovered_ = true;
    file_.RefreshSize();
    h.SetFilters(0);
    h.SetAllCategories(true);
    recovered = true;
  }
  // A clean index of the last session is kept when the database asks for
  // that, but only after checking it against the records it claims.
  const bool tryReuse = !readOnly && !recovered && !h.DeleteIndexAtClose() && file_.indexDamage == 0;
  const int attached = file_.AttachIndex(tryReuse);
  if (attached < 0) {
    ShowDbMessage(kMsgIndexOpenClose);
    return -1;
  }
  bool reused = attached == 1;
  // The view settings may be adjusted only here, before the sort direction is copied to the index
  // and the view is built. A read-only open does not ask for index reuse.
  if (readOnly && adjustView) adjustView(h);
  file_.index.SetDescending(h.Descending());
  if (reused) {
    long long entries = 0;
    std::string problem;
    // The cheap counter tests come first, and the comparison with the records runs only when the
    // tree is sound and its entry count equals viewCount. One failed test attaches a fresh index
    // and leads to BuildView.
    if (file_.slots < 0 || file_.deleted < 0 || file_.viewCount < 0 ||
        !file_.index.CheckTree(false, entries, problem) || entries != file_.viewCount ||
        !file_.IndexMatchesRecords()) {
      file_.damage = 0;
      reused = false;
      if (file_.AttachIndex(false) < 0) {
        ShowDbMessage(kMsgIndexOpenClose);
        return -1;
      }
    }
  }
  // Close discards the index when a damage mark is set, so marks dealt with while opening must not
  // last into the session.
  file_.damage = 0;
  file_.indexDamage = 0;
  opened_ = true;
  // 3 means the stored index was kept, 2 that the view was built anew; DatabaseDocument::Open
  // tests for 2.
  viewState_ = reused ? 3 : 2;
  if (reused) {
    builtView_ = h.bytes();
    int shown = h.I16(3938);
    // A remembered position that cannot be selected, such as 120 in a view of 100, falls back to
    // the first record.
    if (file_.SelectViewPosition(shown) != 0 && file_.viewCount > 0) file_.SelectViewPosition(0);
  } else {
    BuildView(/*opening=*/true);
  }
  return 0;
}

int Database::Close() {
  if (!opened_) {
    // A file open without a finished session loses its index, and neither form nor counters are
    // written.
    file_.Close(true);
    return 0;
  }
  StoreForm();
  file_.StoreCounters();
  file_.WriteHeader();
  ProgressService& progress = Progress();
  progress.Begin(DbText(kProgressClosing), 1);
  bool discard = header().DeleteIndexAtClose() || file_.damage != 0 || file_.indexDamage != 0;
  int result = file_.Close(discard);
  progress.End();
  opened_ = false;
  undo_ = UndoRecord{};
  return result;
}

void Database::Activate() {
  std::array<std::string, kUserFieldCount> names;
  // The header numbers the names from 1, the array from 0. The placeholder kUnnamed becomes an
  // empty name here, and SetUserNames turns empty names back into it.
  for (int n = 1; n <= kUserFieldCount; ++n) names[static_cast<std::size_t>(n - 1)] = header().UserFieldName(n);
  for (auto& name : names)
    if (name == kUnnamed) name.clear();
  SetUserFieldNames(&names);
}

void Database::SetUserNames(const std::array<std::string, kUserFieldCount>& names) {
  for (int n = 1; n <= kUserFieldCount; ++n) {
    const std::string& name = names[static_cast<std::size_t>(n - 1)];
    header().SetUserFieldName(n, name.empty() ? std::string(kUnnamed) : name);
  }
  Activate();
}

void Database::SetCategoryNames(const std::array<std::string, kCategoryCount>& names) {
  for (int c = 1; c <= kCategoryCount; ++c) header().SetCategoryName(c, names[static_cast<std::size_t>(c - 1)]);
}

std::string Database::MergeValue(int field) const {
  const DbRecord& r = file_.saved;
  if (file_.savedOffset < 0 && file_.currentOffset < 0) return {};
  std::string value;
  if (field == kDate) value = DateForDisplay(r.Field(kDate), false);
  else if (field == kZipPlusDelivery) value = ZipPlusDelivery(r.Field(kZipCode), r.Field(kDeliveryPoint));
  else if (field >= 0 && field < kTextFieldCount) value = r.FieldText(field);
  while (!value.empty() && value.back() == ' ') value.pop_back();
  return value;
}

}  // namespace kartello::db
