/*
 * Drives a DatabaseDocument through its public calls against small database files built on disk,
 * checking what a form would show and what ends up stored. Most scenarios write a file with
 * MakeDatabase, open it, edit or navigate, then inspect the form texts, the counts and the stored
 * column values. Edits sit in the form until navigation, a record command, SaveAs or Close stores
 * them, so several tests reopen the file to see what was written. The clock is process-wide state
 * that the fixture swaps for the length of a test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "database/DatabaseDocument.h"
#include "database/DbStrings.h"
#include "platform/testing/TestFileSystem.h"
#include "TestDatabases.h"

namespace kartello::db {
namespace {

using testing::Column;
using testing::MakeRecord;

// Installs itself as the clock when constructed and puts back the service it replaced when
// destroyed. Instances must therefore be destroyed in reverse order of creation, or an already
// destroyed clock could be reinstated.
class FixedClock : public ClockService {
 public:
  FixedClock() : previous_(SetClockService(this)) {}
  ~FixedClock() override { SetClockService(previous_); }
  CalendarDate Today() override { return {2026, 12, 14}; }
  std::int64_t Milliseconds() override { return 0; }

 private:
  ClockService* previous_;
};

// The clock is a member, so it is installed after both base classes are constructed and removed
// before they are destroyed. Path(), folder and messages come from the bases.
class DocumentTest : public ::testing::Test, public testing::DbTest {
 protected:
  void MakeClients() {
    MakeDatabase(Path(), {MakeRecord({{kLastName, "Adams"}}), MakeRecord({{kLastName, "Baker"}}),
                          MakeRecord({{kLastName, "Cole"}})});
  }
  FixedClock clock;
};

// With no records even index 0 is out of range, so moving and going to a record both return
// nonzero. Adding a record is the one command checked here that stays enabled.
TEST_F(DocumentTest, AnEmptyViewCountsNothingAndDoesNotMove) {
  MakeDatabase(Path(), {});
  DatabaseDocument doc;
  ASSERT_EQ(doc.Open(Path()), 0);
  EXPECT_EQ(doc.counts().current, 0);
  EXPECT_EQ(doc.counts().view, 0);
  EXPECT_EQ(doc.counts().database, 0);
  for (int f = 0; f < kFormFields; ++f) EXPECT_EQ(doc.FormText(f), "");
  EXPECT_NE(doc.MoveBy(1), 0);
  EXPECT_NE(doc.GotoRecord(0), 0);
  for (int id : {dbcmd::kFirstRecord, dbcmd::kPreviousRecord, dbcmd::kNextRecord, dbcmd::kLastRecord,
                 dbcmd::kDeleteRecord, dbcmd::kUndo})
    EXPECT_FALSE(doc.Enabled(id)) << id;
  EXPECT_TRUE(doc.Enabled(dbcmd::kNewRecord));
}

TEST_F(DocumentTest, NavigationClampsAndEnablesTheBarsButtons) {
  MakeClients();
  DatabaseDocument doc;
  ASSERT_EQ(doc.Open(Path()), 0);
  EXPECT_EQ(doc.FormText(kLastName), "Adams");
  EXPECT_FALSE(doc.Enabled(dbcmd::kPreviousRecord));
  EXPECT_TRUE(doc.Enabled(dbcmd::kNextRecord));
  // From record 1 a step of 10 would land on 11; it is clamped to 3 and still returns 0, so a
  // clamped move counts as success.
  EXPECT_EQ(doc.MoveBy(10), 0);  // PageDown past the end stops at the last
  EXPECT_EQ(doc.FormText(kLastName), "Cole");
  EXPECT_EQ(doc.counts().current, 3);
  EXPECT_FALSE(doc.Enabled(dbcmd::kLastRecord));
  EXPECT_EQ(doc.MoveBy(-10), 0);
  EXPECT_EQ(doc.counts().current, 1);
  // Indexes start at 0 while counts().current starts at 1, so three records accept 0 to 2 and
  // index 3 is refused instead of clamped.
  EXPECT_NE(doc.GotoRecord(3), 0);  // outside the view: ignored
  EXPECT_EQ(doc.counts().current, 1);
  EXPECT_EQ(doc.SelectRow(1), 0);
  EXPECT_EQ(doc.FormText(kLastName), "Baker");
  EXPECT_EQ(doc.RowText(2), "Cole");
  EXPECT_EQ(doc.counts().current, 2);  // drawing a row does not move the record
}

TEST_F(DocumentTest, EditsAreStoredOnNavigationAndOnCloseAndTheRecordIsShownAgain) {
  MakeClients();
  {
    // The inner scope destroys the first document before the file is opened again, so the later
    // checks read stored data and not leftover form state.
    DatabaseDocument doc;
    ASSERT_EQ(doc.Open(Path()), 0);
    doc.EditField(kCity, "Boston");
    EXPECT_TRUE(doc.FormChanged());
    // Moving stores the pending city in Adams before Baker is shown, which is why the form is
    // unchanged afterwards although nothing was saved explicitly.
    ASSERT_EQ(doc.MoveBy(1), 0);
    EXPECT_FALSE(doc.FormChanged());
    doc.EditField(kDate, "1/5/1998");  // shown as typed, never verified by leaving the field
    doc.EditField(kState, "MA");
    ASSERT_EQ(doc.Close(), 0);
  }
  DatabaseDocument doc;
  ASSERT_EQ(doc.Open(Path()), 0);
  EXPECT_EQ(doc.FormText(kLastName), "Baker");  // the record of the last close
  EXPECT_EQ(doc.FormText(kState), "MA");
  EXPECT_EQ(doc.FormText(kDate), "01/05/1998");
  // The typed "1/5/1998" exists in three forms: as typed, stored as year, month and day in
  // "19980105", and shown again with padded groups as "01/05/1998".
  EXPECT_EQ(doc.db().Form().FieldText(kDate), "19980105");
  EXPECT_EQ(Column(doc.db(), kCity), (std::vector<std::string>{"Boston", "", ""}));
}

TEST_F(DocumentTest, ShowingARecordIsNotAnEditAndCategoriesAreFormFields) {
  MakeClients();
  DatabaseDocument doc;
  ASSERT_EQ(doc.Open(Path()), 0);
  doc.ShowRecord();
  EXPECT_FALSE(doc.FormChanged());
  // Categories are numbered from 1 here: number 3 sets bit 2, which gives the value 4 checked
  // below.
  doc.SetCategory(3, true);
  EXPECT_TRUE(doc.FormChanged());
  ASSERT_EQ(doc.RunRecordCommand(dbcmd::kUpdateRecord), 0);
  EXPECT_EQ(doc.db().Form().Categories(), 4);
  EXPECT_FALSE(doc.FormChanged());
}

TEST_F(DocumentTest, NewDatabaseShowsAnEntryRecordAndNewRecordsAreCounted) {
  DatabaseDocument doc;
  ASSERT_EQ(doc.New(Path("New.dbl")), 0);
  EXPECT_EQ(doc.counts().view, 1);
  EXPECT_EQ(doc.FocusField(), kFirstName);
  doc.EditField(kLastName, "Zeta");
  doc.EditField(kZipCode, "12345-6789");
  // Asking for another record first stores the one being entered, so the database then holds Zeta
  // and a fresh blank record, two in total.
  ASSERT_EQ(doc.RunRecordCommand(dbcmd::kNewRecord), 0);
  EXPECT_EQ(doc.counts().database, 2);
  EXPECT_EQ(doc.FormText(kLastName), "");
  EXPECT_TRUE(doc.Enabled(dbcmd::kUndo));
  ASSERT_EQ(doc.Close(), 0);
  DatabaseDocument again;
  ASSERT_EQ(again.Open(Path("New.dbl")), 0);
  EXPECT_EQ(again.counts().database, 1);  // the blank entry record does not survive
  EXPECT_EQ(again.FormText(kZipCode), "12345-6789");
}

TEST_F(DocumentTest, SaveAsRefusesOpenFilesAndGoesOnWithTheCopy) {
  MakeClients();
  MakeDatabase(Path("Other.dbl"), {});
  DatabaseDocument doc;
  ASSERT_EQ(doc.Open(Path()), 0);
  doc.EditField(kCity, "Reno");
  // The document's own path is refused even though the list of open files is empty.
  EXPECT_NE(doc.SaveAs(Path(), {}), 0);
  // The "/./" makes the spelling differ from the listed path, so the refusal depends on comparing
  // the files meant and not the raw strings.
  EXPECT_NE(doc.SaveAs(folder.path() + "/./Other.dbl", {Path("Other.dbl")}), 0);
  EXPECT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(doc.path(), Path());
  ASSERT_EQ(doc.SaveAs(Path("Copy.dbl"), {Path("Other.dbl")}), 0);
  EXPECT_EQ(doc.path(), Path("Copy.dbl"));
  EXPECT_EQ(doc.counts().view, 3);
  // The city typed before the two refused attempts is still pending and reaches the copy, so a
  // refusal must not discard edits.
  EXPECT_EQ(Column(doc.db(), kCity), (std::vector<std::string>{"Reno", "", ""}));
  ASSERT_EQ(doc.Close(), 0);
  EXPECT_TRUE(std::filesystem::exists(Path()));
}

TEST_F(DocumentTest, FastFillShowsTheFirstRecordBeginningWithTheTypedKeys) {
  MakeDatabase(Path(), {MakeRecord({{kLastName, "Smithers"}, {kFirstName, "Bob"}}),
                        MakeRecord({{kLastName, "Smith"}, {kFirstName, "John"}, {kCity, "Reno"}}),
                        MakeRecord({{kLastName, "Smith"}, {kFirstName, "Ann"}, {kCity, "Waco"}})});
  DatabaseDocument doc;
  ASSERT_EQ(doc.Open(Path()), 0);
  EXPECT_FALSE(doc.Enabled(dbcmd::kFastFill));  // only while the entry record is shown
  ASSERT_EQ(doc.RunRecordCommand(dbcmd::kNewRecord), 0);
  ASSERT_TRUE(doc.ShowsEntryRecord());
  EXPECT_TRUE(doc.Enabled(dbcmd::kFastFill));
  // Key matching ignores case: "smi" finds a Smith. Smithers is stored earlier yet is not chosen,
  // so file order alone does not decide the match.
  doc.EditField(kLastName, "smi");
  EXPECT_FALSE(doc.fastFillDone());  // on command only
  ASSERT_TRUE(doc.FastFill());
  EXPECT_EQ(doc.FormText(kLastName), "smi");
  // The hint is the rest of the matched key, "Smith" less the three typed letters. FormText keeps
  // the typed part, so the two must be read together.
  EXPECT_EQ(doc.Hint(kLastName), "th");
  EXPECT_EQ(doc.FormText(kCity), "Reno");
  // The form now displays a stored record, and showing a match must not mark it as edited.
  EXPECT_FALSE(doc.FormChanged());
  // Both typed keys take part in the next lookup: "smi" with "a" passes over John and finds Ann,
  // leaving "nn" as the hint.
  doc.EditField(kFirstName, "a");  // back to the entry record, then the lookup again
  EXPECT_TRUE(doc.ShowsEntryRecord());
  ASSERT_TRUE(doc.FastFill());
  EXPECT_EQ(doc.FormText(kCity), "Waco");
  EXPECT_EQ(doc.Hint(kFirstName), "nn");
  doc.CompleteKeyField(kLastName);  // "smi" is not exactly the beginning of "Smith"
  EXPECT_EQ(doc.FormText(kLastName), "smi");
  // Completion compares case although the lookup does not, so the key is retyped with a capital
  // before it can become "Smith".
  doc.EditField(kLastName, "Smi");
  ASSERT_TRUE(doc.FastFill());
  doc.CompleteKeyField(kLastName);
  EXPECT_EQ(doc.FormText(kLastName), "Smith");
  // Add As New copies the match into the entry record.
  ASSERT_EQ(doc.RunRecordCommand(dbcmd::kAddAsNewRecord), 0);
  // Three clients and the entry record made four; filling that entry record adds none, and the new
  // blank one makes five.
  EXPECT_EQ(doc.counts().database, 5);  // the copy and a new entry record
  EXPECT_EQ(Column(doc.db(), kCity), (std::vector<std::string>{"", "Reno", "Waco", "Waco", ""}));

  // Automatically: every key change looks up; no match shows the typed texts again.
  doc.SetFastFillMode(1);
  ASSERT_EQ(doc.RunRecordCommand(dbcmd::kNewRecord), 0);
  EXPECT_TRUE(doc.ShowsEntryRecord());
  EXPECT_EQ(doc.FastFillMode(), 1);
  doc.EditField(kLastName, "Smithe");
  EXPECT_TRUE(doc.fastFillDone());
  EXPECT_EQ(doc.FormText(kFirstName), "Bob");
  // "Smithe" still matched Smithers, but "Smithx" matches nothing, so Bob's first name must vanish
  // and the entry record return with its typed key, which counts as an edit.
  doc.EditField(kLastName, "Smithx");
  EXPECT_FALSE(doc.fastFillDone());
  EXPECT_TRUE(doc.ShowsEntryRecord());
  EXPECT_EQ(doc.FormText(kLastName), "Smithx");
  EXPECT_EQ(doc.FormText(kFirstName), "");
  EXPECT_TRUE(doc.FormChanged());
}

TEST_F(DocumentTest, AReadOnlyFolderIsALockedDrive) {
  MakeClients();
  // Set up after MakeClients, because the database file has to be written before its folder
  // becomes read-only.
  kartello::testing::TestFileSystem fs;
  fs.readOnlyFolders = {folder.path()};
  DatabaseDocument doc;
  EXPECT_NE(doc.Open(Path()), 0);
  ASSERT_FALSE(messages.shown.empty());
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // lets the message continue after the fixed text.
  EXPECT_EQ(messages.shown.back().text.rfind(DbText(kMsgDriveLocked), 0), 0u);
  EXPECT_FALSE(doc.db().IsOpen());
  // A failed open must leave no trace: the database stays closed and the list of open databases
  // stays empty.
  EXPECT_TRUE(OpenDatabases::Instance().all().empty());
}

}  // namespace
}  // namespace kartello::db
