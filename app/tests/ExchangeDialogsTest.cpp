/*
 * Tests the import, export, report and bulk mail dialogs, first as objects whose controls are set
 * directly, then through the commands that show them. A fixture builds a database of generated
 * people whose values follow from their number, so any row can be predicted. The dialogs turn a
 * list of fields, which can be reordered and skipped, into the column map or field order the
 * database code works with. The last two tests check the menu of the running application and print
 * a report to PDF, which is read back as text.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QListWidget>
#include <QPdfWriter>
#include <QProcess>
#include <QSettings>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <memory>

#include "TestApplication.h"
#include "KartelloApp.h"
#include "MainWindow.h"
#include "dbwin/DbEngine.h"
#include "dbwin/ExchangeCommands.h"
#include "dbwin/ExchangeDialogs.h"
#include "platform/testing/RecordingMessages.h"
#include "platform/testing/TempFolder.h"
#pragma push_macro("slots")
#undef slots
#include "database/Report.h"
#pragma pop_macro("slots")

namespace kartello::app {
namespace {

class ExchangeDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override { TheApp(); }
  // Opens a database of n people in the temporary folder.
  void MakeDatabase(int n) {
    ASSERT_EQ(doc.New(folder.File("Clients.dbl")), 0);
    // Record i gets the last name "Name" plus 1000 + i, so up to 9000 records sort alike as text
    // and as numbers. First names alternate, starting with Bartholomew, and the zip codes repeat
    // after 50 records.
    for (int i = 0; i < n; ++i) {
      db::DbRecord r;
      r.SetField(db::kLastName, "Name" + std::to_string(1000 + i));
      r.SetField(db::kFirstName, i % 2 ? "Ann" : "Bartholomew");
      r.SetField(db::kZipCode, std::to_string(10000 + i % 50));
      r.SetField(db::kState, "TX");
      r.SetFlags(0);
      ASSERT_EQ(doc.db().AppendRecord(r), 0);
    }
    // The view is rebuilt once after all records have been appended.
    ASSERT_EQ(doc.db().RebuildView(true), 0);
  }
  // Presses a dialog's button once it is shown.
  static void Answer(std::function<void(QDialog*)> act) {
    // Queue this before the call that opens the dialog; it fires inside the dialog's event loop.
    // If no dialog is up by then, nothing happens.
    QTimer::singleShot(0, [act] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) act(d);
    });
  }
  testing::TempFolder folder;
  testing::RecordingMessages messages;
  db::DatabaseDocument doc;
};

TEST_F(ExchangeDialogsTest, ImportDialogPreviewsALineAndMapsDraggedAndSkippedFields) {
  ImportDialog dialog(nullptr, "people.txt", "Clients.dbl", "12/14/2026;Mr;Ann;Lee\r\nx;Ms;Bea;Zed\r\n");
  EXPECT_EQ(dialog.windowTitle(), "Import database");
  EXPECT_EQ(dialog.delimiter(), 4);  // semicolons counted
  EXPECT_EQ(dialog.preview()->item(2)->text(), "Ann");
  // Records count from one, so 2 previews the line of Bea Zed.
  dialog.recordBox()->setValue(2);
  EXPECT_EQ(dialog.preview()->item(3)->text(), "Zed");
  dialog.delimiterBox()->setCurrentIndex(1);
  // This delimiter does not occur in the line, so the line stays whole in the first item.
  EXPECT_EQ(dialog.preview()->item(0)->text(), "x;Ms;Bea;Zed");
  dialog.delimiterBox()->setCurrentIndex(4);
  // Last name dragged above first name: column 2 goes to the last name.
  QListWidgetItem* last = dialog.fields()->takeItem(3);
  // takeItem hands the item over to the caller, and inserting it gives it back to the list.
  dialog.fields()->insertItem(2, last);
  dialog.fields()->ToggleSkipped(0);  // the date is left out
  const db::ColumnMap map = dialog.columns();
  // A row's position is its column in the file. Skipping row 0 does not move the others up, so the
  // last name, now in row 2, reads column 2.
  EXPECT_EQ(map[db::kLastName], 2);
  EXPECT_EQ(map[db::kFirstName], 3);
  EXPECT_EQ(map[db::kDate], -1);
  // The sample has only four columns, yet later fields still keep their own row number.
  EXPECT_EQ(map[db::kCategories], 21);
}

TEST_F(ExchangeDialogsTest, ExportAndReportDialogsKeepTheStoredOrder) {
  db::FieldOrder order = db::DefaultFieldOrder();
  // A negative entry is a field left out. Toggling it below brings it back as 1, the same number
  // with the sign turned.
  order[0] = -1;
  std::swap(order[2], order[3]);
  ExportDialog exportDialog(nullptr, order, 5);
  EXPECT_EQ(exportDialog.windowTitle(), "Export database");
  EXPECT_EQ(exportDialog.order(), order);
  EXPECT_EQ(exportDialog.delimiterBox()->currentText(), "Double Quotes AND Comma");
  exportDialog.fields()->ToggleSkipped(0);
  EXPECT_EQ(exportDialog.order()[0], 1);
  ReportDialog report(nullptr, order);
  EXPECT_EQ(report.windowTitle(), "Report Database");
  EXPECT_EQ(report.maxLengthBox()->value(), 100);
  EXPECT_EQ(report.fields()->item(21)->text(), "Categories");
  report.layoutBox()->setCurrentIndex(1);
  report.maxLengthBox()->setValue(0);
  const db::ReportSettings s = report.settings();
  EXPECT_EQ(s.layout, db::ReportLayout::kRoster);
  EXPECT_EQ(s.maxLength, 0);
  // One of the 22 fields is skipped, which leaves 21. Unlike the import map, this list closes up:
  // the salutation moves to the front, followed by the last name because of the swap.
  ASSERT_EQ(s.fields.size(), 21u);
  EXPECT_EQ(s.fields[0], db::kSalutation);
  EXPECT_EQ(s.fields[1], db::kLastName);
}

TEST_F(ExchangeDialogsTest, BulkMailDialogSetsTheModeOrRefusesTooFewRecords) {
  // 300 records are too few for First Class but enough for the standard class tried further down.
  MakeDatabase(300);
  {
    BulkMailDialog dialog(nullptr, 0);
    EXPECT_EQ(dialog.windowTitle(), "Bulk Mail Sorting");
    EXPECT_TRUE(dialog.firstClass()->isChecked());
  }
  Answer([](QDialog* d) { d->accept(); });  // First Class: 300 < 500
  EXPECT_FALSE(RunBulkMail(nullptr, doc));
  EXPECT_EQ(doc.db().header().BulkMailMode(), 0);
  ASSERT_FALSE(messages.Texts().empty());
  EXPECT_EQ(messages.Texts().back(), "The number of records is less then 500.");
  Answer([](QDialog* d) { d->reject(); });
  // Cancelling also gives false, so the result alone does not tell it from a refusal.
  EXPECT_FALSE(RunBulkMail(nullptr, doc));
  Answer([](QDialog* d) {
    static_cast<BulkMailDialog*>(d)->standard()->setChecked(true);
    d->accept();
  });
  EXPECT_TRUE(RunBulkMail(nullptr, doc));
  EXPECT_EQ(doc.db().header().BulkMailMode(), 2);
  // Once a bulk mail mode is set, adding records by import or merge is disabled, while export
  // stays available.
  EXPECT_FALSE(ExchangeEnabled(doc, xcmd::kImportText));
  EXPECT_FALSE(ExchangeEnabled(doc, xcmd::kMergeDatabase));
  EXPECT_TRUE(ExchangeEnabled(doc, xcmd::kExportText));
}

TEST_F(ExchangeDialogsTest, TheDatabaseMenuCarriesTheCommandsForTheActiveDatabase) {
  testing::TempFolder settings;
  setenv("KARTELLO_DATA_DIR", folder.path().c_str(), 1);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(settings.path()));
  MakeDatabase(3);
  // The fixture's own document is closed before the application opens the same file.
  doc.Close();
  {
    // The inner block destroys the application while its data folder variable is still set.
    auto app = std::make_unique<KartelloApp>(QStringList{"kartello"});
    ASSERT_TRUE(app->Start());
    MainWindow* main = app->mainWindow();
    main->UpdateCommands();
    for (int id : ExchangeCommandIds()) EXPECT_FALSE(main->command(id)->isEnabled()) << id;
    ASSERT_TRUE(app->OpenFile(QString::fromStdString(folder.File("Clients.dbl"))));
    main->UpdateCommands();
    for (int id : ExchangeCommandIds()) EXPECT_TRUE(main->command(id)->isEnabled()) << id;
    EXPECT_EQ(main->command(xcmd::kImportText)->text(), "Database (Plane text)...");
    // The item shows the key; the one Ctrl+P of the main window runs it.
    EXPECT_EQ(main->command(xcmd::kQuickReport)->text(), "Quick Database Report...\tCtrl+P");
    app->CloseAll();
    QApplication::processEvents();
  }
  unsetenv("KARTELLO_DATA_DIR");
}

TEST_F(ExchangeDialogsTest, PrintedReportToPdfReadsBack) {
  MakeDatabase(120);
  const QString pdf = QString::fromStdString(folder.File("report.pdf"));
  {
    // The writer goes out of scope before the file is read back.
    QPdfWriter writer(pdf);
    writer.setResolution(300);
    db::ReportSettings s;
    s.fields = {db::kLastName, db::kFirstName, db::kZipCode};
    // The result is the number of pages. 120 lines of 9 points take at least 1080 points, more
    // than the height of an A4 page, about 842.
    ASSERT_EQ(PrintDatabaseReport(nullptr, doc, &writer, true, s), 2);  // 120 lines of 9 points: two pages
  }
  QProcess text;
  // This needs the pdftotext tool on the path. The layout option keeps the columns of a row on one
  // line, and the dash sends the text to standard output.
  text.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(text.waitForFinished(20000));
  const QString out = QString::fromUtf8(text.readAllStandardOutput());
  EXPECT_TRUE(out.contains("Clients.dbl")) << out.left(400).toStdString();
  EXPECT_TRUE(out.contains(QRegularExpression("Clients.dbl +Page +1\\n"))) << out.left(400).toStdString();
  EXPECT_TRUE(out.contains(QRegularExpression("Page +2\\n")));
  EXPECT_FALSE(out.contains(QRegularExpression("Page +3")));
  // Setting this variable to a file name keeps a copy of the report to look at; QFile::copy does
  // not overwrite an existing file.
  if (getenv("KARTELLO_KEEP_REPORT")) QFile::copy(pdf, getenv("KARTELLO_KEEP_REPORT"));
  EXPECT_TRUE(out.contains(QRegularExpression("Name1000 +Bartholomew +10000")));
  // The last record is number 119: odd, so Ann, and 119 % 50 = 19 gives the zip code 10019.
  // Finding it and the first record shows that the report runs from end to end.
  EXPECT_TRUE(out.contains(QRegularExpression("Name1119 +Ann +10019")));
}

}  // namespace
}  // namespace kartello::app
