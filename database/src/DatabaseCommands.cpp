/*
 * Carries out the record commands: storing the form, moving in the view, adding, duplicating,
 * deleting, clearing and undoing. Edits gather in file_.edit and reach the file through StoreForm,
 * which is why moving to another record stores first. Adding, duplicating, deleting and clearing
 * each leave one UndoRecord, which names records by file offset or keeps the old form. Undo flips
 * the undone mark of that record, so the same step serves in turn as undo and redo.
 */
#include <algorithm>

#include "database/Database.h"
#include "database/DbStrings.h"
#include "engine/Messages.h"

namespace kartello::db {

namespace {
constexpr int kCantUndoString = 521;  // shared with the label engine
}

int Database::StoreForm() {
  if (!formChanged_) return 0;
  if (header().BulkMailMode() != 0) {
    ShowDbMessage(kMsgBulkMailNoEdit);
    // The refused edit is given up here; otherwise each later move would try to store it and show
    // the message again.
    formChanged_ = false;
    return -1;
  }
  file_.edit.SetFlag(DbRecord::kChanged, true);
  formChanged_ = false;
  const std::int64_t before = file_.currentOffset;
  const int result = file_.StoreCurrent(/*position=*/true, /*copyToSaved=*/true);
  // A grown record may have moved: the undo record follows it.
  if (before >= 0 && file_.currentOffset != before) {
    // Both offsets are compared because a kAddTwo step names two records, and either may be the
    // one that moved.
    if (undo_.offset == before) undo_.offset = file_.currentOffset;
    if (undo_.formOffset == before) undo_.formOffset = file_.currentOffset;
  }
  return result;
}

// Deletes the record an undo step names, wherever the view has gone since;
// a record that left the view can no longer be undone.
int Database::DeleteRecordAt(std::int64_t offset) {
  CDBFile& f = file_;
  if (offset < 0) return -1;
  if (f.currentOffset != offset && f.SelectOffset(offset) != 0) return -1;
  return f.DeleteCurrent(true);
}

int Database::GotoRecord(int position) {
  if (position < 0 || position >= file_.viewCount) return -1;
  // Unlike MoveBy and SelectRow, this way of moving keeps the undo step.
  StoreForm();
  if (file_.SelectViewPosition(position) != 0) return -1;
  if (file_.saved.Blank()) entryPos_ = position;
  return 0;
}

int Database::MoveBy(int delta) {
  if (file_.viewCount <= 0) return -1;
  StoreForm();
  int from = file_.currentPos;
  if (from < 0 && file_.currentOffset >= 0) from = file_.ViewPositionOf(file_.saved, file_.currentOffset);
  // Without a current position the count starts at -1, so a delta of 1 reaches the first row. From
  // row 2 of 10, a delta of 20 gives 22, which is clamped to 9.
  int to = std::clamp((from < 0 ? -1 : from) + delta, 0, file_.viewCount - 1);
  undo_ = UndoRecord{};
  if (file_.SelectViewPosition(to) != 0) return -1;
  return 0;
}

int Database::SelectRow(int position) {
  if (position < 0 || position >= file_.viewCount) return -1;
  StoreForm();
  undo_ = UndoRecord{};
  if (file_.SelectViewPosition(position) != 0) return -1;
  if (file_.saved.Blank()) entryPos_ = position;
  return 0;
}

void Database::FillDefaults(DbRecord& record) {
  record.MakeBlank();
  for (int f = 0; f < 20; ++f) record.SetField(f, header().DefaultValue(f));
  // The record is flagged blank even when defaults have filled some fields, so it still counts as
  // an unused entry record.
  record.SetFlags(DbRecord::kBlank);
}

bool Database::CanAdd() {
  if (header().BulkMailMode() != 0) return false;
  // Deleted slots do not count towards the limit: 10 slots with 3 deleted are 7 records.
  if (file_.slots - file_.deleted >= kMaxRecords) {
    ShowDbMessage(kMsgTooManyRecords);
    return false;
  }
  return true;
}

// The common end of "New Record" and "Add As New Record": reuse a blank
// first record of the view as the entry record, or append one.
int Database::Add(std::int64_t formOffset) {
  CDBFile& f = file_;
  bool reused = false;
  if (f.viewCount > 0) {
    // In a descending view the candidate sits at the end: with 50 records, position 49 is examined
    // instead of 0.
    int first = header().Descending() ? f.viewCount - 1 : 0;
    if (f.SelectViewPosition(first) == 0 && f.saved.Blank()) reused = true;
  }
  if (!reused) {
    FillDefaults(f.edit);
    // The form is detached from the record shown before, so that AddCurrent starts without a
    // current offset or position.
    f.currentOffset = -1;
    f.currentPos = -1;
    if (f.AddCurrent(/*position=*/true, /*copyToSaved=*/true) != 0) return -1;
  }
  formChanged_ = false;
  entryPos_ = f.currentPos;
  undo_ = UndoRecord{};
  // A formOffset of -1 means that only the entry record was added. Any other offset names the
  // filled record that AddAsNewRecord stored just before, and undoing must then remove both.
  undo_.kind = formOffset >= 0 ? UndoKind::kAddTwo : UndoKind::kAdd;
  undo_.label = kUndoAdd;
  undo_.offset = f.currentOffset;
  undo_.formOffset = formOffset;
  return 0;
}

int Database::NewRecord() {
  StoreForm();
  if (!CanAdd()) return -1;
  FillDefaults(file_.edit);
  return Add(-1);
}

int Database::AddAsNewRecord() {
  if (!CanAdd()) return -1;
  CDBFile& f = file_;
  // The form shows the entry record itself when that record is stored, still blank, and at the
  // position noted in entryPos_.
  const bool showsEntry = f.currentOffset >= 0 && f.saved.Blank() && f.currentPos == entryPos_;
  if (showsEntry) {
    // The entry record becomes a real record.
    formChanged_ = true;
    if (StoreForm() != 0) return -1;
    return Add(-1);
  }
  // The form's contents go into a new record; the current one is left as it was.
  DbRecord form = f.edit;
  // The copy must count as a real record even if the form came from a blank or deleted one.
  form.SetFlag(DbRecord::kBlank | DbRecord::kDeleted, false);
  f.edit = form;
  f.currentOffset = -1;
  f.currentPos = -1;
  formChanged_ = false;
  if (f.AddCurrent(/*position=*/true, /*copyToSaved=*/true) != 0) return -1;
  // The offset of the filled record is passed by value, before Add moves on to the entry record.
  return Add(f.currentOffset);
}

int Database::DuplicateRecord() {
  StoreForm();
  CDBFile& f = file_;
  if (f.currentOffset < 0 || !CanAdd()) return -1;
  // StoreForm has already copied pending edits to saved, so the duplicate includes them.
  f.edit = f.saved;
  f.edit.SetFlag(DbRecord::kBlank, false);
  f.currentOffset = -1;
  f.currentPos = -1;
  if (f.AddCurrent(/*position=*/true, /*copyToSaved=*/true) != 0) return -1;
  undo_ = UndoRecord{};
  undo_.kind = UndoKind::kDuplicate;
  undo_.label = kUndoDuplicate;
  undo_.offset = f.currentOffset;
  return 0;
}

int Database::DeleteRecord(bool ask) {
  CDBFile& f = file_;
  if (f.viewCount < 1 || header().BulkMailMode() != 0) {
    Beep(1);
    return -1;
  }
  if (f.currentOffset < 0) return -1;
  if (ask && !AskDb(kMsgDeleteQuestion)) return -1;
  // The offset is taken before the deletion changes the current record. Undo needs only this
  // place, since BringBack restores the record from it.
  const std::int64_t gone = f.currentOffset;
  formChanged_ = false;
  if (f.DeleteCurrent(true) != 0) return -1;
  undo_ = UndoRecord{};
  undo_.kind = UndoKind::kDelete;
  undo_.label = kUndoDelete;
  undo_.offset = gone;
  return 0;
}

int Database::ClearAllFields() {
  if (header().BulkMailMode() != 0) return -1;
  UndoRecord u;
  u.kind = UndoKind::kClear;
  u.label = kUndoClear;
  u.offset = file_.currentOffset;
  // Clearing touches only the form in memory; the file changes at the next StoreForm. The form as
  // it was, unsaved edits included, is kept for Undo.
  u.kept = file_.edit;
  file_.edit.MakeBlank();
  file_.edit.SetFlag(DbRecord::kChanged, true);
  formChanged_ = true;
  undo_ = u;
  return 0;
}

int Database::Undo() {
  CDBFile& f = file_;
  // u refers to undo_ itself, so when StoreForm below moves a record, the corrected offsets are
  // seen here.
  UndoRecord& u = undo_;
  int result = 0;
  if (u.kind == UndoKind::kNone) return -1;
  if (u.kind != UndoKind::kClear) {
    // Bulk-mail order cannot take records in or out.
    if (header().BulkMailMode() != 0) {
      Beep(1);
      return -1;
    }
    StoreForm();
  }
  switch (u.kind) {
    case UndoKind::kNone:
      return -1;
    case UndoKind::kDelete:
      result = u.undone ? DeleteRecordAt(u.offset) : f.BringBack(u.offset);
      break;
    case UndoKind::kClear:
      if (u.undone) {
        // The kept form is copied first because ClearAllFields replaces undo_, and u with it. The
        // new step already starts as not undone, hence the early return past the flip below.
        DbRecord kept = u.kept;
        ClearAllFields();  // a new clear record
        undo_.kept = kept;
        return 0;
      }
      f.edit = u.kept;
      f.edit.SetFlag(DbRecord::kChanged, true);
      formChanged_ = true;
      break;
    case UndoKind::kDuplicate:
    case UndoKind::kAdd:
      result = u.undone ? f.BringBack(u.offset) : DeleteRecordAt(u.offset);
      break;
    case UndoKind::kAddTwo:
      if (!u.undone) {
        result = DeleteRecordAt(u.offset);
        if (result == 0) result = DeleteRecordAt(u.formOffset);
      } else {
        // Redo goes in the reverse order of undo: first the filled record, then the entry record.
        result = f.BringBack(u.formOffset);
        if (result == 0) result = f.BringBack(u.offset);
      }
      break;
  }
  if (u.kind != UndoKind::kClear) formChanged_ = false;
  // A failed step is forgotten, since a pair may be half done and repeating it would start from
  // the wrong state.
  if (result == 0) u.undone = !u.undone;
  else undo_ = UndoRecord{};
  return result;
}

std::string Database::UndoMenuText(bool fieldCanUndo) const {
  // The text field's own undo is offered only when no record step is waiting.
  if (undo_.kind == UndoKind::kNone)
    return fieldCanUndo ? std::string("Undo Text") : LoadString(kCantUndoString);
  return DbText(undo_.undone ? kRedoMenu : kUndoMenu) + DbText(undo_.label);
}

}  // namespace kartello::db
