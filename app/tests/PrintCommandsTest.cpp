/*
 * Runs the label window's setup, print and preview commands inside a complete application and
 * checks the documents, messages and PDF files that result. The fixture starts the application on
 * temporary folders with one label document, and OpenNames adds a database whose records the print
 * and preview tests merge. Hooks on the PrintCommands object take the place of the setup, print
 * and preview dialogs: each works the dialog's controls and returns whether it was accepted. Other
 * modal dialogs are answered by a zero timer queued before the command runs. Printed PDFs are read
 * back with pdfinfo and pdftotext, so both tools must be installed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include "TestApplication.h"
#include "CLabelsView.h"
#include "CRuler.h"
#include "KartelloApp.h"
#include "LabelDocWindow.h"
#include "MainWindow.h"
#include "PrintCommands.h"
#include "dbwin/DbEngine.h"
#include "barcodeframes/BarcodeContent.h"
#include "barcodeframes/FrameData.h"
#include "database/Fields.h"
#include "database/ReturnAddress.h"
#include "dbwin/CChFrameDB.h"
#include "dbwin/CFilteredEdit.h"
#include "dbwin/FieldGrid.h"
#include "labeldoc/testing/PlaceFrame.h"
#include "print/LabelPrintDialog.h"
#include "print/PrintPreviewDialog.h"
#include "print/PrintProgressWindow.h"
#include "printing/qt/LabelSheetPreview.h"
#include "labeltools/CommandTable.h"
#include "platform/testing/RecordingMessages.h"
#include "platform/testing/TempFolder.h"
#include "printing/qt/AppPrinter.h"
#include "printing/qt/LabelTypeDialog.h"
#include "printing/testing/SampleStocks.h"

namespace kartello::app {
namespace {

namespace lcmd = labeltools::cmd;

// Each test gets a new application, so hooks set on `commands` do not carry over to the next one.
// `window` and `commands` are borrowed from the application and must not be used after
// app.reset().
class PrintCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TheApp();
    // Both places are set before the application is built. QSettings::setPath affects only
    // settings objects created after it, so a later call would miss those made at start-up.
    setenv("KARTELLO_DATA_DIR", data.path().c_str(), 1);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(settingsDir.path()));
    app = std::make_unique<KartelloApp>(QStringList{"kartello"});
    ASSERT_TRUE(app->Start());
    ASSERT_TRUE(app->CreateLabelDocument(testing::Avery5160("Avery 5160")));
    window = app->ActiveLabelWindow();
    ASSERT_NE(window, nullptr);
    commands = app->mainWindow()->printCommands();
  }
  void TearDown() override {
    // TearDown also runs when an assertion stopped SetUp, so the window may still be null.
    // Clearing the modified mark leaves close() no unsaved work to ask about.
    if (window) window->document().SetModified(false);
    app->mainWindow()->close();
    app.reset();
    unsetenv("KARTELLO_DATA_DIR");
  }

  // A database of `count` records named Name01, Name02, ... opened in its
  // window (the active database); the label window is active again after.
  void OpenNames(int count) {
    const std::string path = data.File("Names.dbl");
    db::Database d;
    ASSERT_EQ(d.Create(path), 0);
    for (int i = 1; i <= count; ++i) {
      char name[16];
      // Two digits keep the names in the same order as text and as numbers, up to Name99.
      std::snprintf(name, sizeof name, "Name%02d", i);
      d.file().edit.MakeBlank();
      d.file().edit.SetField(db::kLastName, name);
      d.file().edit.SetFlags(0);
      d.file().currentOffset = -1;
      ASSERT_EQ(d.file().AddCurrent(false, true), 0);
    }
    // Closed before the application opens the same file, so that the records are complete on disk
    // and only one engine object holds it.
    ASSERT_EQ(d.Close(), 0);
    // Remembered before OpenFile, which brings the database window to the front; the print
    // commands are then run from the label window again.
    QMdiSubWindow* label = app->mainWindow()->documentArea()->activeSubWindow();
    ASSERT_TRUE(app->OpenFile(QString::fromStdString(path)));
    ASSERT_NE(app->ActiveDatabaseWindow(), nullptr);
    app->mainWindow()->documentArea()->setActiveSubWindow(label);
    ASSERT_EQ(app->ActiveLabelWindow(), window);
  }
  // A field frame showing the last name on the label.
  void PlaceLastName() {
    // The frame starts 20 points from the label's left and top edges; the positions expected in
    // the PDF count on these offsets.
    FrameObject* field = testing::PlaceFrame(window->document(), kFieldFrame, 20, 20, 120, 20);
    field->recordField = db::kLastName;
  }
  // Finds the action by its key among the main window's own actions, so a test goes the way the
  // keyboard does. Returns null when no action has Ctrl+P.
  QAction* PrintKey() {
    for (QAction* a : app->mainWindow()->actions())
      if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_P)) return a;
    return nullptr;
  }

  testing::TempFolder data, settingsDir;
  testing::RecordingMessages messages;
  std::unique_ptr<KartelloApp> app;
  LabelDocWindow* window = nullptr;
  PrintCommands* commands = nullptr;
};

TEST_F(PrintCommandsTest, LabelSetupAppliesTheTypeAndCancelChangesNothing) {
  CLabelsDoc& doc = window->document();
  const DocLayout before = doc.layout();
  commands->runLabelTypeDialog = [](qt::LabelTypeDialog& dialog) {
    dialog.lengthField(qt::LabelTypeDialog::kWidth)->setValue(2.0);
    dialog.lengthField(qt::LabelTypeDialog::kWidth)->stepBy(0);  // stores the typed value
    // The width field already holds the new value, so an unchanged layout shows that a refused
    // dialog is discarded as a whole.
    return false;                                                 // Cancel
  };
  app->mainWindow()->RunCommand(lcmd::kLabelSetup);
  EXPECT_EQ(doc.layout(), before);
  EXPECT_FALSE(doc.modified());

  commands->runLabelTypeDialog = [](qt::LabelTypeDialog& dialog) {
    dialog.unitsCombo()->setCurrentIndex(kUnitPoints);
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice. The
    // units are changed before the width is typed, so that 103.68 is read as points.
    emit dialog.unitsCombo()->activated(kUnitPoints);
    dialog.lengthField(qt::LabelTypeDialog::kWidth)->setValue(103.68);  // 1.44 inches
    dialog.lengthField(qt::LabelTypeDialog::kWidth)->stepBy(0);
    dialog.accept();
    return true;
  };
  app->mainWindow()->RunCommand(lcmd::kLabelSetup);
  // 103.68 points are cut to whole points, not rounded to 104. The height keeps the stock's 72
  // points, one inch.
  EXPECT_EQ(doc.layout().pageWidth, 103);
  EXPECT_EQ(doc.layout().pageHeight, 72);
  EXPECT_EQ(doc.labelType().units, kUnitPoints);
  EXPECT_EQ(window->view()->horizontalRuler()->unit(), kUnitPoints);
  EXPECT_EQ(doc.GetBoundPG(0).right - doc.GetBoundPG(0).left, 103);
  EXPECT_TRUE(doc.modified());
  EXPECT_EQ(app->mainWindow()->labelTypePane()->toolTip(), "Avery 5160");
}

TEST_F(PrintCommandsTest, PrintCommandsAreEnabledAsTheirModesNeed) {
  MainWindow* w = app->mainWindow();
  w->UpdateCommands();
  EXPECT_FALSE(w->command(lcmd::kLabelFromDatabase)->isEnabled());  // no database is open
  EXPECT_FALSE(w->command(lcmd::kBulkMailLabels)->isEnabled());
  for (int id : {lcmd::kSheetOfActiveLabels, lcmd::kReturnAddressLabels, lcmd::kPrintPreview, lcmd::kLabelSetup})
    EXPECT_TRUE(w->command(id)->isEnabled()) << id;
  // Qt shows the part after the tab as the menu's shortcut text. The key itself belongs to a
  // separate action, the one PrintKey finds.
  EXPECT_EQ(w->command(lcmd::kLabelFromDatabase)->text(), "Label From Database...\tCtrl+P");
}

TEST_F(PrintCommandsTest, PageSetupsChoiceIsKeptAcrossRuns) {
  // PDF output lets the page layout be set and read without a real printer.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::Legal));
  printer.setPageOrientation(QPageLayout::Landscape);
  qt::StorePrinterSettings(printer);
  // A new printer object, so Legal and landscape can only have come from the stored settings.
  QPrinter again(QPrinter::HighResolution);
  again.setOutputFormat(QPrinter::PdfFormat);
  qt::LoadPrinterSettings(again);
  EXPECT_EQ(again.pageLayout().pageSize().id(), QPageSize::Legal);
  EXPECT_EQ(again.pageLayout().orientation(), QPageLayout::Landscape);
  // Without a printer the paper keeps the no-printer printable area.
  const PrinterGeometry paper = qt::PaperOf(again);
  // Legal paper is 612 x 1008 points, and landscape swaps the sides. Margins of 31 on the left and
  // 30 on the right leave a printable width of 947.
  EXPECT_DOUBLE_EQ(paper.paperWidth, 1008);
  EXPECT_DOUBLE_EQ(paper.paperHeight, 612);
  EXPECT_DOUBLE_EQ(paper.printableLeft, 31);
  EXPECT_DOUBLE_EQ(paper.printableLeft + paper.printableWidth, 1008 - 30);
}

// Returns what the command writes to its standard output. If the tool is not installed the shell
// still starts but prints nothing, so callers get an empty string and fail on their page or
// position checks.
std::string ReadCommand(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// The page (1-based) and top-left corner, in points, of a word in a PDF.
struct WordPlace {
  // Page 0 and the negative coordinates mean that the word was not found.
  int page = 0;
  double x = -1, y = -1;
};
// With -bbox, pdftotext writes a line for each page start and one for each word with its box.
// Counting the page lines on the way gives the word's page. The closing tag in the search text
// makes it match to the word's end, and the first match is returned.
WordPlace FindWord(const std::string& pdf, const std::string& word) {
  std::istringstream lines(ReadCommand("pdftotext -bbox \"" + pdf + "\" - 2>/dev/null"));
  std::string line;
  WordPlace place;
  int page = 0;
  while (std::getline(lines, line)) {
    if (line.find("<page ") != std::string::npos) ++page;
    if (line.find(">" + word + "</word>") == std::string::npos) continue;
    // The leading space in the format skips the line's indentation.
    std::sscanf(line.c_str(), " <word xMin=\"%lf\" yMin=\"%lf\"", &place.x, &place.y);
    place.page = page;
    return place;
  }
  return place;
}

// The Preview tool's merge preview shows the active database's current
// record in the label window, and the field's name otherwise.
TEST_F(PrintCommandsTest, MergePreviewShowsTheActiveRecord) {
  OpenNames(3);
  FrameObject* field = testing::PlaceFrame(window->document(), kFieldFrame, 20, 20, 120, 20);
  field->recordField = db::kLastName;
  // A reference, so the later checks see the merge state as it is at that moment.
  const barcodeframes::MergeState& merge = window->barcodes().merge;
  EXPECT_EQ(barcodeframes::FieldDataString(*field, merge), "[LastName]");
  field->mergePreview = 1;
  EXPECT_EQ(barcodeframes::FieldDataString(*field, merge), "Name01");
  // Rows count from 0, so row 2 is the third record. The field follows the database without being
  // told of the change.
  ASSERT_EQ(db::OpenDatabases::Instance().active()->db().SelectRow(2), 0);
  EXPECT_EQ(barcodeframes::FieldDataString(*field, merge), "Name03");
}

// "Return Address Info..." works from a label window too, without any
// database open: what is typed there is what return-address labels merge.
TEST_F(PrintCommandsTest, ReturnAddressInfoFromTheLabelWindowSetsTheMergedValues) {
  labeltools::CommandTable& table = window->view()->commands();
  ASSERT_TRUE(table.State(lcmd::kReturnAddressInfo).enabled);
  QString title;
  // Execute blocks while the dialog is open, so its answer is queued first. If no dialog appears,
  // the title stays empty and the check after Execute fails.
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    title = d->windowTitle();
    auto* grid = d->findChild<FieldGrid*>();
    if (grid) grid->edit(db::kLastName)->setText("Sender");
    d->accept();
  });
  EXPECT_TRUE(table.Execute(lcmd::kReturnAddressInfo));
  EXPECT_EQ(title, "Return Address Info");
  EXPECT_EQ(KartelloApp::returnAddresses().Value(db::kLastName), "Sender");
  FrameObject* field = testing::PlaceFrame(window->document(), kFieldFrame, 20, 20, 120, 20);
  field->recordField = db::kLastName;
  field->mergePreview = 1;
  // With no database open, the merge preview takes its value from the return address.
  EXPECT_EQ(barcodeframes::FieldDataString(*field, window->barcodes().merge), "Sender");
}

TEST_F(PrintCommandsTest, CtrlPPrintsRecordsFromTheChosenFirstLabelIntoAPdf) {
  OpenNames(45);
  PlaceLastName();
  const QString pdf = QString::fromStdString(data.File("names.pdf"));
  // Starts as a mode the command should not choose, so finding kDatabase later shows that the hook
  // ran and read the dialog.
  PrintMode mode = PrintMode::kSheet;
  QString shownDatabase, allCaption;
  commands->runPrintDialog = [&](LabelPrintDialog& dialog) {
    mode = dialog.choice().mode;
    shownDatabase = dialog.databaseName()->text();
    for (QRadioButton* b : dialog.findChildren<QRadioButton*>())
      if (b->objectName() == "printAll") allCaption = b->text();
    // "Skip cards": the fifth label, column 2 of row 2.
    dialog.runFirstLabel = [](FirstLabelDialog& first) {
      qt::LabelSheetPreview* sheet = first.preview();
      // A fixed size gives the labels real rectangles to click in. Column 1 of row 1, counted from
      // 0, on a sheet three labels wide is index 4, the fifth label.
      sheet->resize(300, 380);
      QTest::mouseClick(sheet, Qt::LeftButton, {}, sheet->labelRect(1, 1).center());
      return true;
    };
    dialog.skipCardsButton()->click();
    dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog.printer()->setPageSize(QPageSize(QPageSize::Letter));  // the stock's paper: no tiles
    dialog.printer()->setOutputFileName(pdf);
    return true;
  };
  ASSERT_NE(PrintKey(), nullptr);
  PrintKey()->trigger();
  EXPECT_EQ(mode, PrintMode::kDatabase);
  EXPECT_EQ(shownDatabase, "Names.dbl");
  EXPECT_EQ(allCaption, "All Records");
  // The streamed text is evaluated only when the check fails, so index 0 is not read from an empty
  // list.
  EXPECT_TRUE(messages.shown.empty()) << messages.Texts()[0];

  // 26 records fill the first sheet from its fifth label, 19 the second.
  const std::string info = ReadCommand("pdfinfo \"" + pdf.toStdString() + "\" 2>/dev/null");
  int pages = 0;
  // The offset of 6 steps over "Pages:", and atoi skips the spaces before the number. Without that
  // line the count stays 0.
  if (const std::size_t at = info.find("Pages:"); at != std::string::npos) pages = std::atoi(info.c_str() + at + 6);
  EXPECT_EQ(pages, 2);
  const WordPlace first = FindWord(pdf.toStdString(), "Name01");
  EXPECT_EQ(first.page, 1);
  EXPECT_NEAR(first.x, 13 + 198 + 20, 3);  // column 2: left 13 + 198 points, the frame 20 in
  EXPECT_NEAR(first.y, 36 + 72 + 20, 6);   // row 2
  // Four labels are skipped, so Name26 has index 4 + 25 = 29, the last of the 30: row 9 and column
  // 2 from 0. That puts it near x 13 + 396 + 20 = 429 and y 36 + 648 + 20 = 704.
  const WordPlace last = FindWord(pdf.toStdString(), "Name26");
  EXPECT_EQ(last.page, 1);
  EXPECT_NEAR(last.x, 13 + 2 * 198 + 20, 3);
  EXPECT_NEAR(last.y, 36 + 9 * 72 + 20, 6);
  // The skipped labels count for the first sheet only; the second starts at its top-left label,
  // near x 33 and y 56.
  const WordPlace second = FindWord(pdf.toStdString(), "Name27");
  EXPECT_EQ(second.page, 2);
  EXPECT_NEAR(second.x, 13 + 20, 3);
  EXPECT_NEAR(second.y, 36 + 20, 6);
  // The database shows the record it showed before.
  EXPECT_EQ(db::OpenDatabases::Instance().active()->db().CurrentPosition(), 0);
  // A PDF chosen in the dialog is for that print only.
  EXPECT_TRUE(qt::ApplicationPrinter().outputFileName().isEmpty());
}

TEST_F(PrintCommandsTest, BulkMailLabelsPrintNothingWhenTheBulkMailSortIsCancelledOrRefused) {
  OpenNames(45);
  bool printed = false;
  // The comma expression notes the call and then returns false, so a print dialog opened by
  // mistake would be cancelled rather than print.
  commands->runPrintDialog = [&](LabelPrintDialog&) { return printed = true, false; };
  MainWindow* w = app->mainWindow();
  w->UpdateCommands();
  ASSERT_TRUE(w->command(lcmd::kBulkMailLabels)->isEnabled());
  // Queues the answer to the next modal dialog, so it must be called before the command that opens
  // it. The inner lambda copies `accept` because it runs after this one has returned.
  auto answer = [](bool accept) {
    QTimer::singleShot(0, [accept] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      if (accept) dialog->accept(); else dialog->reject();
    });
  };
  answer(false);
  w->RunCommand(lcmd::kBulkMailLabels);
  EXPECT_FALSE(printed);
  // Cancelling is the user's own choice, so no message appears; the refusal further down does show
  // one.
  EXPECT_TRUE(messages.shown.empty());
  // 45 records are too few for a bulk mailing: refused with its message.
  answer(true);
  w->RunCommand(lcmd::kBulkMailLabels);
  EXPECT_FALSE(printed);
  EXPECT_FALSE(messages.shown.empty());
}

TEST_F(PrintCommandsTest, CancelInTheProgressWindowAbortsAndSaysSo) {
  OpenNames(45);
  PlaceLastName();
  const QString pdf = QString::fromStdString(data.File("cancelled.pdf"));
  commands->runPrintDialog = [&](LabelPrintDialog& dialog) {
    dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog.printer()->setOutputFileName(pdf);
    return true;
  };
  QString pageLine;
  commands->onProgress = [&](PrintProgressWindow& progress) {
    // The handler runs later, while sheets are printed, so it refers to the progress window and
    // the test's string, not to locals of this hook. The page line is read before the click, while
    // it still names the sheet being printed.
    progress.onSheet = [&progress, &pageLine](int) {
      pageLine = progress.pageLine()->text();
      progress.cancelButton()->click();
    };
  };
  app->mainWindow()->RunCommand(lcmd::kLabelFromDatabase);
  EXPECT_EQ(pageLine, "Now printing page: 1 of 2");
  // Exactly one message is expected, and the three trailing spaces are part of its text.
  EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Printing canceled by user.   "}));
  // The main window must be usable again after an aborted print as well.
  EXPECT_TRUE(app->mainWindow()->isEnabled());
}

TEST_F(PrintCommandsTest, PreviewStepsThroughFortyFiveRecordsOnThirtyLabelSheets) {
  OpenNames(45);
  PlaceLastName();
  std::vector<QString> seen;
  // Writes the dialog's state as one string, the range followed by an arrow for each enabled
  // button: "1-30 >" is the first sheet with only Next available.
  auto state = [&seen](PrintPreviewDialog& d) {
    seen.push_back(QString("%1-%2 %3%4")
                       .arg(d.rangeFirst()->text(), d.rangeSecond()->text())
                       .arg(d.previousButton()->isEnabled() ? "<" : "")
                       .arg(d.nextButton()->isEnabled() ? ">" : ""));
  };
  bool drew = false;
  commands->runPreview = [&](PrintPreviewDialog& d) {
    state(d);
    d.nextButton()->click();
    state(d);
    d.oneLabelBox()->setChecked(true);
    state(d);
    d.oneLabelBox()->setChecked(false);
    // The state is recorded only after this click, so the last entry covers both unticking the box
    // and going back.
    d.previousButton()->click();
    state(d);
    // isVisibleTo tells whether the group would show with its dialog, even when the dialog itself
    // is not on the screen.
    EXPECT_FALSE(d.pagesGroup()->isVisibleTo(&d));  // one design page
    const QImage picture = d.Render(QSize(400, 500));
    // The middle of the 400 x 500 image lies on the paper and the corner pixel outside it; equal
    // colours would mean that no sheet was drawn.
    drew = picture.pixelColor(200, 250) != picture.pixelColor(2, 2);  // the paper over the background
    return false;
  };
  // Cleared after the field was placed, so a modified document afterwards could only be the
  // preview's doing.
  window->document().SetModified(false);
  app->mainWindow()->RunCommand(lcmd::kPrintPreview);
  EXPECT_EQ(seen, (std::vector<QString>{"1-30 >", "31-45 <", "1-15 >", "1-30 >"}));
  EXPECT_TRUE(drew);
  EXPECT_FALSE(window->document().modified());
  EXPECT_EQ(window->document().CurrentPageNumber(), 1);
}

}  // namespace
}  // namespace kartello::app
