/*
 * Holds the form of an open database as display texts and passes the user's commands on to it.
 * ShowRecord fills the texts from the current record and ReadForm converts them back, with
 * loading_ keeping the filling from being taken for an edit. Moves and commands share one path:
 * ReadForm if the form changed, ForgetTyped, the database call, then ShowRecord. During fast fill
 * the form shows a matched record while the typed texts are remembered separately. OpenDatabases
 * lists the open documents in a table of slots that it does not own.
 */
#include "database/DatabaseDocument.h"

#include <algorithm>
#include <filesystem>

#include "database/DbStrings.h"
#include "database/Fields.h"
#include "engine/FileIO.h"
#include "engine/FileSpec.h"
#include "platform/Clock.h"
#include "platform/Progress.h"

namespace kartello::db {

namespace {

constexpr int kBrowseFieldAt = 76;
constexpr int kBrowsePositionAt = 74;
constexpr int kShownAtClose = 3938;

std::string SameFileKey(const std::string& path) {
  std::error_code ec;
  // weakly_canonical also accepts a path whose last part does not exist yet, as a copy's target
  // may not. Two spellings of one file, such as "/data/./a.db" and "/data/a.db", give the same
  // key; on an error the path is compared as written.
  std::filesystem::path p = std::filesystem::weakly_canonical(path, ec);
  return ec ? path : p.string();
}

}  // namespace

DatabaseDocument::~DatabaseDocument() {
  if (db_.IsOpen()) Close();
  // Close returns early for a database that is not open, so the entry is removed here as well;
  // removing it twice does no harm.
  OpenDatabases::Instance().Unregister(this);
}

int DatabaseDocument::New(const std::string& path) {
  if (db_.Create(path) != 0) return -1;
  path_ = path;
  OpenDatabases::Instance().Register(this);
  // A new database gets its blank entry record at once, so the form has a record to show and fill.
  db_.NewRecord();
  ShowRecord();
  return 0;
}

int DatabaseDocument::Open(const std::string& path) {
  if (db_.Open(path) != 0) return -1;
  path_ = path;
  OpenDatabases::Instance().Register(this);
  // A freshly built view starts at its first record; the record shown at
  // the last close is shown again (a reused index already did that).
  if (db_.viewState() == 2) {
    const int shown = db_.header().I16(kShownAtClose);
    // Position 0 is already shown, and a position past the end of a view that has become shorter
    // is ignored.
    if (shown > 0 && shown < db_.ViewCount()) db_.file().SelectViewPosition(shown);
  }
  ShowRecord();
  return 0;
}

int DatabaseDocument::Close() {
  if (!db_.IsOpen()) return 0;
  // The typed texts exist only in this class, so they must be put into the record before the
  // database closes.
  StoreForm();
  const int result = db_.Close();
  OpenDatabases::Instance().Unregister(this);
  return result;
}

int DatabaseDocument::SaveAs(const std::string& target, const std::vector<std::string>& otherPaths) {
  const std::string key = SameFileKey(target);
  bool inUse = key == SameFileKey(path_);
  for (const std::string& other : otherPaths) inUse |= key == SameFileKey(other);
  if (inUse) {
    // Copying a database onto itself or onto another open one would destroy it.
    ShowDbText(DbText(kMsgCopyError) + "\nThe database is open: choose another name.");
    return -1;
  }
  if (FolderWritable(FileSpec::FromPath(target), false) != 0) {
    ShowDbMessage(kMsgDriveLocked);
    return -1;
  }
  StoreForm();
  CDBFile& f = db_.file();
  // The copy below reads the file through its handle, so counters, header and cached data must be
  // written out first or the copy would lack them.
  f.StoreCounters();
  f.WriteHeader();
  f.FlushCache();
  if (f.viewCount > 0) f.SelectViewPosition(0);
  ProgressService& progress = Progress();
  progress.Begin(DbText(kProgressCopying), 1);
  FileHandle out = kNoFile;
  int code = FileCreateAlways(FileSpec::FromPath(target), kAccessWrite, out);
  // Earlier reads leave the file position anywhere, and the copy has to start at byte 0. Each step
  // runs only after success, so code keeps the first error.
  if (code == 0) code = FileSetPosition(f.handle(), kFromStart, 0);
  if (code == 0) code = FileCopy(f.handle(), f.FileSize(), out, 64);
  FileClose(out);
  progress.End();
  // Reaching the end of the source is a normal end of the copy, not a failure. After a real error
  // the partial target is deleted and the old database stays open.
  if (code != 0 && code != err::kEndOfFile) {
    FileDelete(FileSpec::FromPath(target));
    ShowFileError(kMsgCopyError, code, 0, target);
    ShowRecord();
    return -1;
  }
  // The index path is fetched while the database is still open, and the file is deleted only after
  // Close has released it.
  const std::string oldIndex = f.IndexPath();
  db_.Close();
  FileDelete(FileSpec::FromPath(oldIndex));
  // The copy gets an index of its own, never one left beside it.
  std::string targetIndex = target;
  const std::size_t dot = targetIndex.find_last_of('.');
  // A dot counts as an extension only when no slash follows it: "/a/list.db" becomes "/a/list",
  // while "/a.b/list" stays whole.
  if (dot != std::string::npos && targetIndex.find('/', dot) == std::string::npos) targetIndex.erase(dot);
  FileDelete(FileSpec::FromPath(targetIndex + ".idx"));
  if (db_.Open(target) != 0) {
    // The old database is already closed here, so after a failed open the document has none and
    // leaves the table.
    OpenDatabases::Instance().Unregister(this);
    return -1;
  }
  path_ = target;
  ShowRecord();
  return 0;
}

void DatabaseDocument::EditField(int field, const std::string& text) {
  if (field < 0 || field >= kFormFields) return;
  texts_[static_cast<std::size_t>(field)] = text;
  hints_[static_cast<std::size_t>(field)].clear();
  // Texts that arrive while the form is being filled from a record are not edits by the user.
  if (loading_) return;
  db_.MarkFormChanged();
  // What follows concerns fast fill, which applies to the entry record or a match already shown;
  // an ordinary record needs only the change mark.
  if (!ShowsEntryRecord() && !fastFillDone_) return;
  RecordTyped(field, text);
  // Matching depends on the names and on the first sort field; typing in other fields is
  // remembered but starts no search.
  const bool keyField = field == kLastName || field == kFirstName || field == db_.header().SortField(0);
  if (!keyField) return;
  if (FastFillMode() == 1) FastFill();
  // Typing on in a key field is entering the new record, not changing the match.
  else if (fastFillDone_) ReturnToEntry();
}

void DatabaseDocument::SetCategory(int category, bool on) {
  if (category < 1 || category > kCategoryCount) return;
  // Categories count from 1 and bits from 0, so category 3 uses the mask 1 << 2 = 4.
  const auto bit = static_cast<std::uint16_t>(1u << (category - 1));
  categories_ = static_cast<std::uint16_t>(on ? categories_ | bit : categories_ & ~bit);
  if (!loading_) db_.MarkFormChanged();
}

void DatabaseDocument::ShowRecord() {
  loading_ = true;
  for (std::string& hint : hints_) hint.clear();
  // The texts are overwritten without a check, so callers must have read or stored pending input
  // before. The change mark of the database is left alone.
  const DbRecord& r = db_.Form();
  for (int f = 0; f < kFormFields; ++f)
    texts_[static_cast<std::size_t>(f)] = f == kDate ? DateForDisplay(r.Field(kDate), International()) : r.FieldText(f);
  categories_ = r.Categories();
  loading_ = false;
}

// Empties only what is displayed; the record behind the form and its change mark stay as they are.
void DatabaseDocument::ClearForm() {
  loading_ = true;
  for (std::string& t : texts_) t.clear();
  categories_ = 0;
  loading_ = false;
}

void DatabaseDocument::ReadForm() {
  DbRecord& r = db_.Form();
  for (int f = 0; f < kFormFields; ++f) {
    const std::string& text = texts_[static_cast<std::size_t>(f)];
    const std::string& match = matched_[static_cast<std::size_t>(f)];
    // A matched record keeps its key values where only their beginning shows.
    const bool completed = fastFillDone_ && (f == kLastName || f == kFirstName) && StartsWithFolded(match, text);
    r.SetField(f, f == kDate ? StoredDate(text, International(), Clock().Today()) : completed ? match : text);
  }
  r.SetCategories(categories_);
}

int DatabaseDocument::StoreForm() {
  if (!db_.FormChanged()) return 0;
  // ReadForm relies on fastFillDone_ and matched_, so it has to run before ForgetTyped.
  ReadForm();
  ForgetTyped();
  const int result = db_.StoreForm();
  ShowRecord();
  return result;
}

EntryOrder DatabaseDocument::EntryOrderOf() const {
  EntryOrder order{};
  // The order is read as twenty two-byte numbers, at header positions 78, 80 and so on up to 116.
  for (int k = 0; k < 20; ++k) order[static_cast<std::size_t>(k)] = mdb().file().header.I16(78 + 2 * k);
  return order;
}

int DatabaseDocument::GotoRecord(int position) {
  // This only moves the texts into the record; writing it is left to the database call, which
  // stores before it moves. ShowRecord follows even if the move fails, so the form matches the
  // record that is current then.
  if (db_.FormChanged()) ReadForm();
  ForgetTyped();
  const int result = db_.GotoRecord(position);
  ShowRecord();
  return result;
}

int DatabaseDocument::MoveBy(int delta) {
  if (db_.FormChanged()) ReadForm();
  ForgetTyped();
  const int result = db_.MoveBy(delta);
  ShowRecord();
  return result;
}

int DatabaseDocument::SelectRow(int position) {
  if (db_.FormChanged()) ReadForm();
  ForgetTyped();
  const int result = db_.SelectRow(position);
  ShowRecord();
  return result;
}

int DatabaseDocument::RunRecordCommand(int id) {
  if (!Enabled(id)) return -1;
  if (id == dbcmd::kAddAsNewRecord && fastFillDone_) {
    // The entry record takes the form: the matched values completed by the typed texts.
    for (int f : {kLastName, kFirstName}) CompleteKeyField(f);
    // The texts are copied because returning to the entry record changes what the form shows; they
    // are put back once that has worked.
    std::array<std::string, kFormFields> form = texts_;
    if (ReturnToEntry()) {
      texts_ = form;
      db_.MarkFormChanged();
    }
  }
  if (db_.FormChanged()) ReadForm();
  ForgetTyped();
  int result = -1;
  switch (id) {
    case dbcmd::kUpdateRecord: result = db_.UpdateRecord(); break;
    case dbcmd::kNewRecord:
    case dbcmd::kAddNewRecord: result = db_.NewRecord(); break;
    case dbcmd::kAddAsNewRecord: result = db_.AddAsNewRecord(); break;
    case dbcmd::kDuplicateRecord: result = db_.DuplicateRecord(); break;
    case dbcmd::kDeleteRecord:
    case dbcmd::kDeleteCurrentRecord: result = db_.DeleteRecord(true); break;
    case dbcmd::kClearAllFields: result = db_.ClearAllFields(); break;
    case dbcmd::kDeleteAllDuplicates: result = db_.DeleteAllDuplicates(); break;
    case dbcmd::kUndo: result = db_.Undo(); break;
    // An id may be enabled and still not be handled here; it gives -1, as a refused command does.
    default: return -1;
  }
  const bool changed = db_.FormChanged();
  ShowRecord();
  if (changed) db_.MarkFormChanged();  // a cleared form stays an edit
  return result;
}

DatabaseDocument::Counts DatabaseDocument::counts() const {
  const CDBFile& f = mdb().file();
  // Positions count from 0 but are shown from 1, so position 0 gives 1 and a result of 0 means no
  // current record.
  const int current = f.currentPos >= 0 && f.currentPos < f.viewCount ? f.currentPos + 1 : 0;
  return {current, std::max(0, f.viewCount), std::max(0, f.slots - f.deleted)};
}

bool DatabaseDocument::Enabled(int id) const {
  const CDBFile& f = mdb().file();
  const bool bulk = f.header.BulkMailMode() != 0;
  const bool room = !bulk && f.slots - f.deleted < kMaxRecords;
  const int pos = f.currentPos;
  switch (id) {
    case dbcmd::kFirstRecord:
    case dbcmd::kPreviousRecord: return f.viewCount > 0 && pos > 0;
    case dbcmd::kNextRecord:
    // An unknown position still allows moving on, which fits MoveBy: from there a step of 1
    // reaches the first row.
    case dbcmd::kLastRecord: return f.viewCount > 0 && (pos < 0 || pos < f.viewCount - 1);
    case dbcmd::kUpdateRecord: return true;
    case dbcmd::kNewRecord:
    case dbcmd::kAddNewRecord:
    case dbcmd::kAddAsNewRecord:
    case dbcmd::kDuplicateRecord: return room;
    case dbcmd::kDeleteRecord:
    case dbcmd::kDeleteCurrentRecord:
    case dbcmd::kDeleteAllDuplicates: return f.viewCount > 0 && !bulk;
    case dbcmd::kClearAllFields: return !bulk;
    case dbcmd::kUndo: return db_.undoRecord().kind != UndoKind::kNone;
    case dbcmd::kFindOne:
    case dbcmd::kFindAll:
    case dbcmd::kSearchAllFields:
    case dbcmd::kQuery:
    case dbcmd::kShowAllRecords:
    case dbcmd::kSearchOption:
    case dbcmd::kSortCriteria:
    case dbcmd::kSaveAs:
    case dbcmd::kReturnAddressInfo:
    case dbcmd::kPreferences:
    case dbcmd::kDataEntryOptions:
    case dbcmd::kSelectCategories:
    case dbcmd::kCreateUserCategories:
    case dbcmd::kCreateUserFields:
    case dbcmd::kSort: return true;
    // They change the records of the view: there must be some.
    case dbcmd::kSetCategories:
    case dbcmd::kResetCategories:
    case dbcmd::kInvertCategories: return f.viewCount > 0;
    case dbcmd::kFastFill: return FastFillMode() == 0 && (ShowsEntryRecord() || fastFillDone_);
    // Browse commands form one run of ids, the first id plus the field number, as Checked also
    // assumes.
    default: return id >= dbcmd::kBrowseFieldFirst && id < dbcmd::kBrowseFieldFirst + kFormFields;
  }
}

bool DatabaseDocument::Checked(int id) const {
  const int filters = mdb().file().header.Filters();
  auto active = [filters](int kind) {
    // The filter setting holds one filter kind in each decimal digit. For 31 the loop sees 1, then
    // 3, so kinds 1 and 3 are active; the guard ends it after five digits.
    for (int d = filters, guard = 0; d > 0 && guard < 5; d /= 10, ++guard)
      if (d % 10 == kind) return true;
    return false;
  };
  switch (id) {
    case dbcmd::kFindAll: return active(1);
    case dbcmd::kSearchAllFields: return active(2);
    case dbcmd::kQuery: return active(3);
    case dbcmd::kShowAllRecords: return filters == 0;
    default: return id == dbcmd::kBrowseFieldFirst + BrowseField();
  }
}

int DatabaseDocument::BrowseField() const {
  const int field = mdb().file().header.I16(kBrowseFieldAt);
  // A stored number outside the form's fields falls back to the last name, so callers can use the
  // result as an index.
  return field >= 0 && field < kFormFields ? field : kLastName;
}

void DatabaseDocument::SetBrowseField(int field) {
  if (field < 0 || field >= kFormFields) return;
  // Both header values are written together so that the position belongs to the chosen field.
  db_.header().SetI16(kBrowseFieldAt, static_cast<std::int16_t>(field));
  db_.header().SetI16(kBrowsePositionAt, static_cast<std::int16_t>(FieldPosition(field, 0)));
}

std::string DatabaseDocument::RowText(int position) {
  DbRecord record;
  std::int64_t offset = -1;
  // The row is read into a local record, so the texts of the form stay untouched; a row that
  // cannot be read gives an empty text.
  if (mdb().file().RecordAtViewPosition(position, record, offset) != 0) return {};
  const int field = BrowseField();
  return field == kDate ? DateForDisplay(record.Field(kDate), International()) : record.FieldText(field);
}

OpenDatabases& OpenDatabases::Instance() {
  static OpenDatabases table;
  return table;
}

bool OpenDatabases::Register(DatabaseDocument* doc) {
  // The whole table is searched before a free slot is taken. With slot 0 free and the document in
  // slot 1, a single pass would list it twice.
  for (DatabaseDocument*& slot : slots_)
    if (slot == doc) return true;
  for (DatabaseDocument*& slot : slots_) {
    if (!slot) {
      slot = doc;
      return true;
    }
  }
  // A full table leaves the document unlisted.
  return false;
}

void OpenDatabases::Unregister(DatabaseDocument* doc) {
  for (DatabaseDocument*& slot : slots_)
    if (slot == doc) slot = nullptr;
  // The active pointer is cleared too, since the destructor calls this and the pointer would
  // otherwise outlive the document.
  if (active_ == doc) active_ = nullptr;
}

std::vector<DatabaseDocument*> OpenDatabases::all() const {
  std::vector<DatabaseDocument*> result;
  // Slots may be empty between used ones, so gaps are skipped; the result follows slot order, not
  // the order of opening.
  for (DatabaseDocument* slot : slots_)
    if (slot) result.push_back(slot);
  return result;
}

}  // namespace kartello::db
