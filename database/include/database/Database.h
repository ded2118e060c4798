#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "database/DBFile.h"
#include "database/Record.h"
#include "database/Recovery.h"

namespace kartello::db {

enum class UndoKind { kNone, kDelete, kClear, kDuplicate, kAdd, kAddTwo };

// The one-step undo of record commands.
struct UndoRecord {
  UndoKind kind = UndoKind::kNone;
  int label = 0;                  // string number of the action's name
  std::int64_t offset = -1;       // the record shown after the command
  std::int64_t formOffset = -1;   // add-two: the record appended from the form
  DbRecord kept;                  // clear: the record as it was
  bool undone = false;
};

enum class CategoryOp { kSet, kReset, kInvert };

// An open address database without its windows: the open and close
// sequences, the view, the record commands with undo, categories,
// duplicates and bulk-mail order. The edit record plays the form: callers
// change it (SetField, SetCategories) and call MarkFormChanged.
class Database {
 public:
  Database() = default;
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Each returns 0, or -1 after showing why (nothing stays open then).
  int Create(const std::string& path);
  // readOnly: nothing is written to the database or its index (the view is
  // built in a temporary index, blank records are kept, damage refuses).
  // adjustView, when given, changes the view settings of a read-only open
  // in memory before its view is built (so that it is built once).
  int Open(const std::string& path, bool readOnly = false,
           const std::function<void(DbHeader&)>& adjustView = {});
  int Close();
  bool IsOpen() const { return opened_; }
  int viewState() const { return viewState_; }

  CDBFile& file() { return file_; }
  DbHeader& header() { return file_.header; }
  int ViewCount() const { return file_.viewCount; }
  int CurrentPosition() const { return file_.currentPos; }

  // The view. A build the user cancels (never the one of an open) brings
  // the view before it back and returns kCancelled.
  static constexpr int kCancelled = -2;
  int BuildView(bool opening);
  int RebuildView(bool store);
  int SortBy(int field);
  int SetSort(int first, int second, int third, bool descending);
  // Turns bulk-mail mode 1 or 2 on (refused below 500 / 200 records) or off (0).
  int SetBulkMailMode(int mode);
  int SetCategorySelection(bool all, const std::array<bool, kCategoryCount>& chosen);
  int ApplyCategories(CategoryOp op, std::uint16_t bits);
  void SetCategoryNames(const std::array<std::string, kCategoryCount>& names);
  void SetUserNames(const std::array<std::string, kUserFieldCount>& names);
  // Applies this database's user field names to the field table (activation).
  void Activate();

  // The form.
  DbRecord& Form() { return file_.edit; }
  void MarkFormChanged() { formChanged_ = true; }
  bool FormChanged() const { return formChanged_; }
  void ClearFormChanged() { formChanged_ = false; }
  int StoreForm();
  int GotoRecord(int position);
  int MoveBy(int delta);
  int SelectRow(int position);
  int entryPosition() const { return entryPos_; }

  // Record commands.
  int UpdateRecord() { return StoreForm(); }
  int NewRecord();
  int AddAsNewRecord();
  int DuplicateRecord();
  int DeleteRecord(bool ask);
  int ClearAllFields();
  int DeleteAllDuplicates();
  int Undo();
  // Appends a record as an import does: one add, the form and undo untouched
  // by the user; the view is not repositioned.
  int AppendRecord(const DbRecord& record);
  const UndoRecord& undoRecord() const { return undo_; }
  void DiscardUndo() { undo_ = UndoRecord{}; }
  // "Undo Delete Record", "Redo Add Record", "Can't Undo", or "Undo Text"
  // when only the focused field can undo its typing.
  std::string UndoMenuText(bool fieldCanUndo) const;

  // What the last open repaired: the recovery report (when it ran) and the
  // backup of a converted Macintosh database (empty when none).
  bool recoveredAtOpen() const { return recovered_; }
  const RecoveryReport& recoveryReport() const { return recovery_; }
  const std::string& conversionBackup() const { return backup_; }

  // A field of the current record as last read or stored, for merging.
  std::string MergeValue(int field) const;

 private:
  int OpenSequence(const std::string& path, bool readOnly, const std::function<void(DbHeader&)>& adjustView);
  struct BulkEntry {
    std::int32_t offset;
    std::string key;  // the plain bulk-mail key, without its class
  };
  int BuildViewOnce(bool opening, bool cancellable);
  int BulkMailPasses(std::vector<BulkEntry>& entries, bool cancellable);
  int Add(std::int64_t formOffset);
  int DeleteRecordAt(std::int64_t offset);
  void FillDefaults(DbRecord& record);
  bool CanAdd();
  int RunDeleteDuplicates();
  void RefreshCurrent();

  // Header offsets that define the view (categories; sort, order, filters,
  // find and query texts), and their values at the last finished build.
  static constexpr std::pair<int, int> kViewSettings[] = {{58, 73}, {208, 2016}};
  DbHeader::Bytes builtView_{};
  CDBFile file_;
  bool opened_ = false;
  int viewState_ = 0;
  bool formChanged_ = false;
  int entryPos_ = -1;
  UndoRecord undo_;
  bool recovered_ = false;
  RecoveryReport recovery_;
  std::string backup_;
};

}  // namespace kartello::db
