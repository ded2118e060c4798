/*
 * Drives a small database through the editing commands of its window and checks the view, the
 * form, the counters and the undo texts after each step. The fixture gives each test the same
 * three records sorted by last name. Commands return 0 for success and act on the current record,
 * so the tests first go to a record, then edit, store or undo. Undo holds one step: a second call
 * redoes what the first took back. The last test reads the same records through the merge
 * interface.
 */
#include <gtest/gtest.h>

#include "database/Database.h"
#include "database/Merge.h"
#include "TestDatabases.h"

namespace kartello::db {
namespace {

using testing::Append;
using testing::Column;
using testing::MakeRecord;

class CommandsTest : public ::testing::Test, public testing::DbTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(db.Create(Path()), 0);
    Append(db, {MakeRecord({{kLastName, "Baker"}}), MakeRecord({{kLastName, "Cole"}}),
                MakeRecord({{kLastName, "Dunn"}})});
    ASSERT_EQ(db.SortBy(kLastName), 0);
  }
  std::vector<std::string> Names() { return Column(db, kLastName); }
  Database db;
};

TEST_F(CommandsTest, DeleteAsksAndUndoBringsTheRecordBackRedoDeletesAgain) {
  ASSERT_EQ(db.GotoRecord(1), 0);
  // One queued answer of 0 refuses the first prompt. The second DeleteRecord finds no queued
  // answer, which counts as consent, so that delete goes through.
  messages.answers = {0};
  EXPECT_NE(db.DeleteRecord(true), 0);
  EXPECT_EQ(messages.Texts().back(), "Delete Record ?");
  EXPECT_EQ(db.ViewCount(), 3);
  ASSERT_EQ(db.DeleteRecord(true), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Baker", "Dunn"}));
  EXPECT_EQ(db.Form().FieldText(kLastName), "Dunn");  // the next record is shown
  EXPECT_EQ(db.UndoMenuText(false), "Undo Delete Record");
  ASSERT_EQ(db.Undo(), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Baker", "Cole", "Dunn"}));
  EXPECT_EQ(db.Form().FieldText(kLastName), "Cole");
  EXPECT_EQ(db.CurrentPosition(), 1);
  // Undo takes the deleted count back to 0, so bringing the record back leaves no dead slot.
  EXPECT_EQ(db.file().deleted, 0);
  EXPECT_EQ(db.UndoMenuText(false), "Redo Delete Record");
  ASSERT_EQ(db.Undo(), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Baker", "Dunn"}));
  // Moving after a delete has been carried out gives up its undo, so the menu text falls back to
  // its neutral form.
  ASSERT_EQ(db.MoveBy(-1), 0);
  EXPECT_EQ(db.UndoMenuText(false), "Can't Undo");
  EXPECT_EQ(db.UndoMenuText(true), "Undo Text");
}

TEST_F(CommandsTest, DuplicateAndItsUndo) {
  ASSERT_EQ(db.GotoRecord(0), 0);
  ASSERT_EQ(db.DuplicateRecord(), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Baker", "Baker", "Cole", "Dunn"}));
  // The copy lands behind its original at position 0 and becomes the current record.
  EXPECT_EQ(db.CurrentPosition(), 1);
  ASSERT_EQ(db.Undo(), 0);
  EXPECT_EQ(db.ViewCount(), 3);
  ASSERT_EQ(db.Undo(), 0);
  EXPECT_EQ(db.ViewCount(), 4);
}

TEST_F(CommandsTest, NewRecordMakesABlankEntryRecordFirstAndStoringFillsIt) {
  // The header keeps a 64-byte default text for each field from offset 2016, so the one for kCity
  // starts at 2016 + 64 * kCity. NewRecord copies it into the form.
  db.header().SetText(2016 + 64 * kCity, 64, "Reno");
  ASSERT_EQ(db.NewRecord(), 0);
  EXPECT_EQ(db.ViewCount(), 4);
  EXPECT_EQ(db.CurrentPosition(), 0);
  EXPECT_EQ(db.entryPosition(), 0);
  // The default city is only in the form. The stored record is still blank, which is why it counts
  // in blanks and can be reused by the next NewRecord.
  EXPECT_TRUE(db.file().saved.Blank());
  EXPECT_EQ(db.Form().FieldText(kCity), "Reno");
  EXPECT_EQ(db.file().blanks, 1);
  // A second New Record reuses the blank entry record.
  ASSERT_EQ(db.NewRecord(), 0);
  EXPECT_EQ(db.ViewCount(), 4);
  db.Form().SetField(kLastName, "Abel");
  // An edit made directly on the form has to be flagged, because storing an unchanged form writes
  // nothing.
  db.MarkFormChanged();
  ASSERT_EQ(db.UpdateRecord(), 0);
  EXPECT_EQ(db.file().blanks, 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Abel", "Baker", "Cole", "Dunn"}));
  // Undo of an add deletes the current record.
  ASSERT_EQ(db.NewRecord(), 0);
  EXPECT_EQ(db.ViewCount(), 5);
  ASSERT_EQ(db.Undo(), 0);
  EXPECT_EQ(db.ViewCount(), 4);
}

TEST_F(CommandsTest, AddAsNewRecordAppendsTheFormAndUndoRemovesBoth) {
  ASSERT_EQ(db.GotoRecord(2), 0);
  db.Form().SetField(kLastName, "Evans");
  db.MarkFormChanged();
  ASSERT_EQ(db.AddAsNewRecord(), 0);
  // One undo step covers both the appended record and the blank one, so the view goes from 5
  // records to 3 and back to 5.
  EXPECT_EQ(db.undoRecord().kind, UndoKind::kAddTwo);
  // Dunn is unchanged, Evans appended, and a blank entry record shown first.
  EXPECT_EQ(Names(), (std::vector<std::string>{"", "Baker", "Cole", "Dunn", "Evans"}));
  EXPECT_EQ(db.CurrentPosition(), 0);
  ASSERT_EQ(db.Undo(), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Baker", "Cole", "Dunn"}));
  ASSERT_EQ(db.Undo(), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"", "Baker", "Cole", "Dunn", "Evans"}));
}

TEST_F(CommandsTest, ClearKeepsTheRecordUntilStoredAndUndoPutsItBack) {
  ASSERT_EQ(db.GotoRecord(0), 0);
  ASSERT_EQ(db.ClearAllFields(), 0);
  EXPECT_EQ(db.Form().FieldText(kLastName), "");
  // Clearing touches the form only. The record keeps its name until StoreForm.
  EXPECT_EQ(Names()[0], "Baker");
  ASSERT_EQ(db.Undo(), 0);
  EXPECT_EQ(db.Form().FieldText(kLastName), "Baker");
  EXPECT_TRUE(db.FormChanged());
  ASSERT_EQ(db.Undo(), 0);  // redo: cleared again
  EXPECT_EQ(db.Form().FieldText(kLastName), "");
  ASSERT_EQ(db.StoreForm(), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"", "Cole", "Dunn"}));
}

TEST_F(CommandsTest, ChangingTheSortFieldMovesTheRecordInTheView) {
  ASSERT_EQ(db.GotoRecord(0), 0);
  db.Form().SetField(kLastName, "Zorn");
  db.MarkFormChanged();
  ASSERT_EQ(db.StoreForm(), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Cole", "Dunn", "Zorn"}));
  // The current position follows the moved record from 0 to 2.
  EXPECT_EQ(db.CurrentPosition(), 2);
  // Unchanged forms store nothing.
  auto writes = db.file().recordWrites;
  ASSERT_EQ(db.StoreForm(), 0);
  EXPECT_EQ(db.file().recordWrites, writes);
  // The moved record's write may wait in the cache; reading it there keeps it pending.
  for (int pos = 0; pos < 3; ++pos) ASSERT_EQ(db.GotoRecord(pos), 0);
  ASSERT_EQ(db.Close(), 0);
  Database again;
  ASSERT_EQ(again.Open(Path()), 0);
  EXPECT_EQ(Column(again, kLastName), (std::vector<std::string>{"Cole", "Dunn", "Zorn"}));
}

TEST_F(CommandsTest, MergeReadsTheActiveDatabasesCurrentRecord) {
  ReturnAddress ra;
  ra.SetValue(kCity, "Home");
  DatabaseMerge merge(ra);
  EXPECT_EQ(merge.MergeFieldValue(kCity), "Home");
  merge.SetActiveDatabase(&db);
  EXPECT_EQ(merge.ActiveRecordCount(), 3);
  ASSERT_TRUE(merge.SelectRecord(2));
  EXPECT_EQ(merge.MergeFieldValue(kLastName), "Dunn");
  // An empty field and the field number 77 both give an empty text instead of an error.
  EXPECT_EQ(merge.MergeFieldValue(kCity), "");
  EXPECT_EQ(merge.MergeFieldValue(77), "");
  EXPECT_FALSE(merge.SelectRecord(3));
  // Return address mode wins over the active database: the record count drops to 0 and the city
  // comes from ra again.
  merge.SetReturnAddressMode(true);
  EXPECT_EQ(merge.ActiveRecordCount(), 0);
  EXPECT_EQ(merge.MergeFieldValue(kCity), "Home");
}

}  // namespace
}  // namespace kartello::db
