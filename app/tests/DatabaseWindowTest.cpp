/*
 * Exercises the database window with real key presses, menu actions and modal dialogs, and checks
 * the result in the widgets, in the document and, after reopening, in the file. Most tests start
 * from the same three clients, written to a temporary folder that is also set as the program's
 * data folder. Some tests open the window directly; others start the whole application and go
 * through its main window. Key presses need an active window, so those tests activate it first. A
 * dialog's answer must be queued before the command that opens it, because the command does not
 * return until the dialog closes. The open database list and the user field names are shared by
 * the whole process, so tests close or reset what they changed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <functional>

#include "TestApplication.h"
#include "dbwin/DbEngine.h"
#include "database/Fields.h"
#include "CommandIds.h"
#include "KartelloApp.h"
#include "MainWindow.h"
#include "PrintCommands.h"
#include "SplashWindow.h"
#include "dbwin/CChFrameDB.h"
#include "dbwin/CFilteredEdit.h"
#include "dbwin/CViewBrowser.h"
#include "dbwin/CViewDataEntry.h"
#include "labeltools/CommandTable.h"
#include "platform/testing/RecordingMessages.h"
#include "platform/testing/TempFolder.h"
#include "printing/testing/SampleStocks.h"

namespace kartello::app {
namespace {

// Fills in the next modal dialog when it shows and presses OK.
void AnswerDialog(const std::function<void(QDialog&)>& fill) {
  // Call this before the command that opens the dialog: the timer fires inside the dialog's own
  // event loop, while the command is still waiting. The function is captured by value because the
  // caller's temporary is gone by then.
  QTimer::singleShot(0, [fill] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    fill(*dialog);
    dialog->accept();
  });
}

// Looks a control up by type and object name. A missing one is reported with its name, so a
// failure in a long dialog test shows which control was meant.
template <class W>
W* Child(QDialog& dialog, const char* name) {
  W* w = dialog.findChild<W*>(name);
  EXPECT_NE(w, nullptr) << name;
  return w;
}

class DatabaseWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TheApp();
    setenv("KARTELLO_DATA_DIR", data.path().c_str(), 1);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(settingsDir.path()));
  }
  void TearDown() override { unsetenv("KARTELLO_DATA_DIR"); }
  // Writes three records in the file order Cole, Adams, Baker, which is deliberately neither
  // alphabetical nor grouped by city. Adams lives in Reno and the other two in Austin. The tests
  // rely on this to tell a sorted view from the file order. The database is closed again so that
  // the window opens it from the file.
  std::string MakeClients() {
    const std::string path = data.File("Clients.dbl");
    db::Database d;
    EXPECT_EQ(d.Create(path), 0);
    for (const char* name : {"Cole", "Adams", "Baker"}) {
      d.file().edit.MakeBlank();
      d.file().edit.SetField(db::kLastName, name);
      // One side is a std::string, so this compares the text and not the two pointers.
      d.file().edit.SetField(db::kCity, name == std::string("Adams") ? "Reno" : "Austin");
      d.file().edit.SetFlags(0);
      d.file().currentOffset = -1;
      EXPECT_EQ(d.file().AddCurrent(false, true), 0);
    }
    EXPECT_EQ(d.Close(), 0);
    return path;
  }
  // Shows a window with the keyboard in it.
  void Activate(QWidget* w) {
    w->show();
    w->activateWindow();
    // Keys sent to an inactive window may not move the focus as they do for a user, so the helper
    // waits until the window system reports it active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  }
  testing::TempFolder data, settingsDir;
  testing::RecordingMessages messages;
};

TEST_F(DatabaseWindowTest, TypedFieldsAreCheckedTabFollowsTheEntryOrderAndEnterStores) {
  const std::string path = data.File("New.dbl");
  CChFrameDB* w = CChFrameDB::CreateAt(path);
  ASSERT_NE(w, nullptr);
  Activate(w);
  CViewDataEntry* form = w->form();
  EXPECT_EQ(form->FocusedField(), db::kFirstName);  // the first field of the entry order
  QTest::keyClicks(form->field(db::kFirstName), "Ann");
  QTest::keyClick(form->field(db::kFirstName), Qt::Key_Tab);
  EXPECT_EQ(form->FocusedField(), db::kLastName);
  QTest::keyClicks(form->field(db::kLastName), "Smith");
  form->FocusField(db::kState);
  // The field filters as it is typed in: the digit is dropped and the letters are raised, so "c1a"
  // leaves "CA".
  QTest::keyClicks(form->field(db::kState), "c1a");
  EXPECT_EQ(form->field(db::kState)->text(), "CA");
  QTest::keyClick(form->field(db::kState), Qt::Key_Tab);
  EXPECT_EQ(form->FocusedField(), db::kZipCode);
  // Seven digits can be typed; the length is only checked when the field is left.
  QTest::keyClicks(form->field(db::kZipCode), "1234567");
  QTest::keyClick(form->field(db::kZipCode), Qt::Key_Tab);
  // Lets pending events run before the message and the focus are examined.
  QTest::qWait(20);
  ASSERT_EQ(messages.Texts(), (std::vector<std::string>{"Zip-code must be 5, 9 or 11 digits.   "}));
  EXPECT_EQ(form->FocusedField(), db::kZipCode);  // put back into the field
  // Selecting everything makes the next digits replace the refused ones. Nine digits are then
  // shown as five, a hyphen and four.
  form->field(db::kZipCode)->selectAll();
  QTest::keyClicks(form->field(db::kZipCode), "123456789");
  EXPECT_EQ(form->field(db::kZipCode)->text(), "12345-6789");
  EXPECT_EQ(w->document().counts().database, 1);
  QTest::keyClick(form->field(db::kZipCode), Qt::Key_Return);
  EXPECT_FALSE(w->document().FormChanged());
  w->close();
  QApplication::processEvents();

  // The file is opened afresh after the window has closed, so these values come from what Return
  // stored and not from the form.
  db::DatabaseDocument doc;
  ASSERT_EQ(doc.Open(path), 0);
  EXPECT_EQ(doc.FormText(db::kLastName), "Smith");
  EXPECT_EQ(doc.FormText(db::kState), "CA");
  EXPECT_EQ(doc.FormText(db::kZipCode), "12345-6789");
  EXPECT_EQ(doc.db().Form().FieldText(db::kDeliveryPoint), "99");
}

TEST_F(DatabaseWindowTest, KeysInTheFormMoveThroughTheViewAndTheListFollows) {
  CChFrameDB* w = CChFrameDB::OpenFile(MakeClients());
  ASSERT_NE(w, nullptr);
  Activate(w);
  QLineEdit* name = w->form()->field(db::kLastName);
  w->form()->FocusField(db::kLastName);
  // In last name order the rows are Adams 0, Baker 1 and Cole 2, so End lands on row 2 although
  // Cole is first in the file.
  QTest::keyClick(name, Qt::Key_End);  // the view is sorted by last name
  EXPECT_EQ(name->text(), QString("Cole"));
  EXPECT_EQ(w->browser()->list()->currentIndex().row(), 2);
  EXPECT_EQ(w->form()->FocusedField(), db::kLastName);
  QTest::keyClick(name, Qt::Key_Home);
  EXPECT_EQ(name->text(), QString("Adams"));
  QTest::keyClick(name, Qt::Key_Down);
  EXPECT_EQ(name->text(), QString("Baker"));
  // The label counts from one: Baker, in row 1, shows as 2.
  EXPECT_EQ(w->browser()->findChildren<QLabel*>().front()->text(), QString("2"));
  // An edit then a move stores the edit.
  w->form()->FocusField(db::kCity);
  // The record is still Baker, whose city was Austin. Page Down moves on to Cole, and the sort by
  // city below only comes out right if Waco was stored on the way.
  QTest::keyClicks(w->form()->field(db::kCity), "Waco");
  QTest::keyClick(w->form()->field(db::kCity), Qt::Key_PageDown);
  EXPECT_EQ(name->text(), QString("Cole"));
  w->SortBy(2 + db::kCity);  // Austin Cole, Reno Adams, Waco Baker
  // Two entries come before the fields in the sort box, so a field's index there is its number
  // plus 2.
  EXPECT_EQ(w->SortBoxIndex(), 2 + db::kCity);
  EXPECT_EQ(w->browser()->model()->data(w->browser()->model()->index(2), Qt::DisplayRole).toString(), QString("Baker"));
  // The search follows the sorted field: in city order "r" finds Reno, which is the record of
  // Adams.
  w->QuickFind("r");
  EXPECT_EQ(name->text(), QString("Adams"));
  // Fast fill as the name is typed: the rest in red, taken whole by Tab.
  w->SortBy(2 + db::kLastName);
  w->document().SetFastFillMode(1);
  // Fast fill needs a new record to complete from the stored ones. "Ba" matches Baker, so the hint
  // holds the remaining "ker" and the city is filled with the Waco stored earlier.
  ASSERT_TRUE(w->RunCommand(db::dbcmd::kNewRecord));
  w->form()->FocusField(db::kLastName);
  QTest::keyClicks(name, "Ba");
  EXPECT_EQ(w->form()->field(db::kLastName)->hint(), QString("ker"));
  EXPECT_EQ(w->form()->field(db::kCity)->text(), QString("Waco"));
  QTest::keyClick(name, Qt::Key_Tab);
  EXPECT_EQ(name->text(), QString("Baker"));
  w->close();
}

TEST_F(DatabaseWindowTest, TheMainWindowOpensDatabasesInTheirWindowsAndRoutesItsCommands) {
  const std::string path = MakeClients();
  auto app = std::make_unique<KartelloApp>(QStringList{"kartello"});
  ASSERT_TRUE(app->Start());
  MainWindow* main = app->mainWindow();
  // With no database open the record commands are disabled. After opening, Previous stays disabled
  // because the view stands at its first record.
  EXPECT_FALSE(main->command(db::dbcmd::kNextRecord)->isEnabled());
  ASSERT_TRUE(app->OpenFile(QString::fromStdString(path)));
  ASSERT_TRUE(app->OpenFile(QString::fromStdString(path)));  // brought forward, not opened twice
  ASSERT_EQ(app->OpenDocumentCount(), 1);
  EXPECT_EQ(app->recentFiles(), QStringList{QString::fromStdString(path)});  // it opened
  CChFrameDB* frame = app->ActiveDatabaseWindow();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(db::OpenDatabases::Instance().active(), &frame->document());
  main->UpdateCommands();
  EXPECT_TRUE(main->command(db::dbcmd::kNextRecord)->isEnabled());
  EXPECT_FALSE(main->command(db::dbcmd::kPreviousRecord)->isEnabled());
  EXPECT_TRUE(main->command(db::dbcmd::kShowAllRecords)->isChecked());
  main->command(db::dbcmd::kLastRecord)->trigger();
  // The current position counts from one, so the last of three records is 3.
  EXPECT_EQ(frame->document().counts().current, 3);
  auto* sort = main->findChild<QComboBox*>("SortBox");
  auto* find = main->findChild<QComboBox*>("FindBox");
  EXPECT_TRUE(sort->isEnabled());
  EXPECT_EQ(sort->count(), 22);
  EXPECT_EQ(find->currentText(), "Show All Records");
  // Emits the signal a user's choice would send. Setting the index from code would not emit
  // activated, and the sort would not run.
  sort->activated(2 + db::kCity);
  EXPECT_EQ(sort->currentIndex(), 2 + db::kCity);
  // With ten documents open no other database can be made or opened.
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(app->CreateLabelDocument(testing::Avery5160()));
  // One database and nine label documents make the ten.
  EXPECT_FALSE(main->command(cmd::kNewDatabase)->isEnabled());
  EXPECT_FALSE(main->command(cmd::kOpenDatabase)->isEnabled());
  app->CloseAll();
  QApplication::processEvents();
  // The list of open databases belongs to the process and outlives the application object, so an
  // entry left here would reach the next test.
  EXPECT_EQ(db::OpenDatabases::Instance().active(), nullptr);
  EXPECT_EQ(db::OpenDatabases::Instance().all().size(), 0u);
}

TEST_F(DatabaseWindowTest, TheEditMenuCutsCopiesPastesAndClearsInTheFocusedField) {
  const std::string path = MakeClients();
  auto app = std::make_unique<KartelloApp>(QStringList{"kartello"});
  ASSERT_TRUE(app->Start());
  MainWindow* main = app->mainWindow();
  ASSERT_TRUE(app->OpenFile(QString::fromStdString(path)));
  QApplication::processEvents();  // the start-up splash shows itself; close it
  for (SplashWindow* splash : main->findChildren<SplashWindow*>()) splash->close();
  // The Edit commands act on the field that has the focus, so the main window must be active
  // before the field is focused.
  Activate(main);
  CViewDataEntry* form = app->ActiveDatabaseWindow()->form();
  form->FocusField(db::kZipCode);
  ASSERT_EQ(form->FocusedField(), db::kZipCode);
  CFilteredEdit* zip = form->field(db::kZipCode);
  QTest::keyClicks(zip, "123456789");
  ASSERT_EQ(zip->text(), "12345-6789");
  // Items are enabled by the field's state; a disabled item does nothing.
  auto run = [main](int id) {
    // The enabled state is read before triggering, because the command itself can change it. The
    // action is triggered in either case; QAction ignores this while disabled.
    main->UpdateCommands();
    const bool enabled = main->command(id)->isEnabled();
    main->command(id)->trigger();
    return enabled;
  };
  main->UpdateCommands();
  EXPECT_FALSE(main->command(labeltools::cmd::kCopy)->isEnabled());  // nothing selected
  EXPECT_TRUE(run(labeltools::cmd::kSelectAll));
  EXPECT_TRUE(run(labeltools::cmd::kCut));
  EXPECT_EQ(zip->text(), "");
  // The clipboard gets the text as displayed, with the hyphen, and pasting it back gives the same
  // field text.
  EXPECT_EQ(QApplication::clipboard()->text(), "12345-6789");
  EXPECT_TRUE(run(labeltools::cmd::kPaste));
  EXPECT_EQ(zip->text(), "12345-6789");
  EXPECT_TRUE(run(labeltools::cmd::kSelectAll));
  EXPECT_TRUE(run(labeltools::cmd::kCopy));
  EXPECT_TRUE(run(labeltools::cmd::kClear));
  EXPECT_EQ(zip->text(), "");
  EXPECT_FALSE(run(labeltools::cmd::kClear));  // nothing left to clear
  app->CloseAll();
  QApplication::processEvents();
}

TEST_F(DatabaseWindowTest, CategoryNameAndSortDialogsChangeTheDatabaseAndTheWindowFollows) {
  const std::string path = MakeClients();
  auto app = std::make_unique<KartelloApp>(QStringList{"kartello"});
  ASSERT_TRUE(app->Start());
  MainWindow* main = app->mainWindow();
  ASSERT_TRUE(app->OpenFile(QString::fromStdString(path)));
  CChFrameDB* frame = app->ActiveDatabaseWindow();
  db::DatabaseDocument& doc = frame->document();
  auto run = [main](int id) {
    main->UpdateCommands();
    // The assertion leaves only this lambda, so a disabled command is reported with its id and not
    // triggered, while the test goes on.
    ASSERT_TRUE(main->command(id)->isEnabled()) << id;
    main->command(id)->trigger();
  };
  auto* sortBox = main->findChild<QComboBox*>("SortBox");

  // The answer is queued first, since run() only returns once the dialog has closed.
  AnswerDialog([](QDialog& d) { Child<QLineEdit>(d, "UserFieldName1")->setText("Birthday"); });
  run(db::dbcmd::kCreateUserFields);
  EXPECT_EQ(sortBox->itemText(2 + db::kUserField1), "Birthday");  // the toolbar's lists follow
  EXPECT_EQ(sortBox->itemText(2 + db::kUserField2), "UserField2");
  AnswerDialog([](QDialog& d) { Child<QLineEdit>(d, "CategoryName2")->setText("Friends"); });
  run(db::dbcmd::kCreateUserCategories);
  EXPECT_EQ(frame->form()->category(2)->text(), "Friends");

  // Category 2 for every record of the view, then only category 2 is viewed.
  AnswerDialog([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Set Categories...");
    Child<QCheckBox>(d, "Category2")->setChecked(true);
  });
  run(db::dbcmd::kSetCategories);
  // The form is expected to show the new category at once, without moving to another record.
  EXPECT_TRUE(frame->form()->category(2)->isChecked());
  AnswerDialog([](QDialog& d) {
    auto* all = Child<QCheckBox>(d, "ViewAllCategories");
    EXPECT_TRUE(all->isChecked());
    // The single categories are disabled as long as all are viewed, so that box is cleared before
    // one of them is chosen.
    EXPECT_FALSE(Child<QCheckBox>(d, "Category2")->isEnabled());
    all->setChecked(false);
    Child<QCheckBox>(d, "Category3")->setChecked(true);
  });
  run(db::dbcmd::kSelectCategories);
  // Every record is in category 2 and none in 3, so the view is empty. Set Categories then has no
  // records to work on and is disabled.
  EXPECT_EQ(doc.counts().view, 0);
  EXPECT_FALSE(main->command(db::dbcmd::kSetCategories)->isEnabled());
  AnswerDialog([](QDialog& d) {
    // The dialog opens with the previous choice, so category 3 has to be cleared as well as 2
    // checked.
    Child<QCheckBox>(d, "Category3")->setChecked(false);
    Child<QCheckBox>(d, "Category2")->setChecked(true);
  });
  run(db::dbcmd::kSelectCategories);
  EXPECT_EQ(doc.counts().view, 3);

  // Sort...: the city, descending (equal cities in reverse file order).
  AnswerDialog([](QDialog& d) {
    EXPECT_EQ(Child<QComboBox>(d, "SortField1")->currentText(), "LastName");
    // This list has one entry ahead of the fields, where the toolbar's sort box has two, hence 1
    // here and 2 there.
    Child<QComboBox>(d, "SortField1")->setCurrentIndex(1 + db::kCity);
    Child<QComboBox>(d, "SortField2")->setCurrentIndex(0);
    Child<QRadioButton>(d, "Descending")->setChecked(true);
  });
  run(db::dbcmd::kSort);
  // Descending puts Reno before Austin, so Adams comes first. Cole and Baker share Austin, and
  // Baker, the later one in the file, comes ahead of Cole.
  EXPECT_EQ(doc.RowText(0), "Adams");
  EXPECT_EQ(doc.RowText(1), "Baker");
  EXPECT_EQ(sortBox->currentIndex(), 2 + db::kCity);

  // Find One keeps its date in the convention of the moment.
  run(db::dbcmd::kFindOne);
  // Find One is not modal: run() has returned while the dialog stays open, so it is looked up
  // among the frame's children by its title.
  QDialog* findOne = nullptr;
  for (QDialog* d : frame->findChildren<QDialog*>())
    if (d->windowTitle() == "Find One") findOne = d;
  ASSERT_NE(findOne, nullptr);
  CFilteredEdit* date = findOne->findChild<CFilteredEdit*>("Date");
  ASSERT_NE(date, nullptr);
  date->setText("12/25/1998");
  AnswerDialog([](QDialog& d) {
    for (QRadioButton* b : d.findChildren<QRadioButton*>())
      if (b->text() == "International") b->setChecked(true);
  });
  run(db::dbcmd::kDataEntryOptions);
  ASSERT_TRUE(doc.International());
  // The open dialog follows the change at once: 12/25/1998 is rewritten with the day first.
  EXPECT_EQ(date->text(), "25/12/1998");
  findOne->close();

  // Ctrl+P runs the command of the active window's kind.
  int reports = 0;
  // Takes the place of the report command and only counts its runs. It is declared after the
  // application, so it is destroyed before the main window, its parent, could delete it.
  QAction report(main);
  QObject::connect(&report, &QAction::triggered, [&reports] { ++reports; });
  main->RegisterCommand(kQuickDatabaseReport, &report);
  QApplication::processEvents();
  for (SplashWindow* splash : main->findChildren<SplashWindow*>()) splash->close();
  // The splash is closed first so that it cannot hold the activation and the key reaches the main
  // window.
  Activate(main);
  QTest::keyClick(main, Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(reports, 1);
  app->CloseAll();
  QApplication::processEvents();
  // Puts back the default names; otherwise "Birthday" would still be there in later tests of the
  // same process.
  db::SetUserFieldNames(nullptr);  // the field table is the program's
}

}  // namespace
}  // namespace kartello::app
