// The print job on a recording printer: where labels land, what they
// show, copies, design pages, tiles, cancel and failures, and what the
// document looks like afterwards.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "database/Fields.h"
#include "document/DocumentText.h"
#include "labeldoc/CLabelsDoc.h"
#include "labeldoc/testing/PlaceFrame.h"
#include "objects/BarcodeFrames.h"
#include "objects/PackedDib.h"
#include "objects/PictureFiles.h"
#include "platform/testing/RecordingMessages.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/draw/RecordingContext.h"
#include "printing/testing/SampleStocks.h"
#include "printjob/PrintJob.h"
#include "printjob/testing/AddressLabel.h"
#include "printjob/testing/RecordingPrintDevice.h"
#include "objects/PackedDib.h"
#include "render/PictureCache.h"

namespace kartello {
namespace {

using testing::RecordingPrintDevice;

// Records "First<n> Last<n>" living at "<n> Main St", "Town<n> <10000+n>".
class NumberedRecords : public MergeSource {
 public:
  explicit NumberedRecords(int count) : count_(count) {}
  int ActiveRecordCount() override { return count_; }
  bool SelectRecord(int position) override {
    if (position < 0 || position >= count_ || position == refuse) return false;
    current_ = position + 1;
    selected.push_back(current_);
    return true;
  }
  std::string MergeFieldValue(int field) override {
    const std::string n = std::to_string(current_);
    switch (field) {
      case db::kFirstName: return "First" + n;
      case db::kLastName: return "Last" + n;
      case db::kAddress1: return n + " Main St";
      case db::kCity: return "Town" + n;
      case db::kZipCode: return std::to_string(10000 + current_);
      default: return "";
    }
  }
  std::vector<int> selected;
  int refuse = -1;  // a position that cannot be selected

 private:
  int count_;
  int current_ = 0;
};

class Progress : public PrintProgress {
 public:
  std::vector<std::string> said;
  int cancelAfter = -1;  // sheets done before Cancel is pressed
  void Begin(const std::string& name, int total) override { said.push_back("begin " + name + " " + std::to_string(total)); }
  void SheetStarting(int sheet, int total) override {
    said.push_back("page " + std::to_string(sheet) + " of " + std::to_string(total));
  }
  void SheetDone(int sheet, int) override { done = sheet; }
  bool Cancelled() override { return cancelAfter >= 0 && done >= cancelAfter; }
  void End() override { said.push_back("end"); }
  int done = 0;
};

class PrintJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(doc.NewDocument(testing::Avery5160(), dir.path()), 0);
    ASSERT_EQ(testing::MakeAddressLabel(doc, false), 0);
  }

  PrintPlan Plan(PrintMode mode, int records, int column = 0, int row = 0, int copies = 1) {
    PrintRequest r = PrintRequestFor(doc, mode);
    r.hasDatabase = records > 0;
    r.recordCount = records;
    r.startColumn = column;
    r.startRow = row;
    r.copies = copies;
    PrintPlan plan;
    EXPECT_EQ(MakePrintPlan(r, plan), PrintPlanProblem::kPlanOk);
    return plan;
  }

  // The log lines of a page that start with prefix.
  static std::vector<std::string> Lines(const std::vector<std::string>& page, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& l : page)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  // The texts drawn, quoted, one after the other.
  static std::string Texts(const std::vector<std::string>& page) {
    std::string out;
    for (const std::string& l : Lines(page, "TextAt")) out += l.substr(l.find('"'), l.rfind('"') - l.find('"') + 1) + " ";
    return out;
  }
  // The clip of every label (300 device units high); text areas clip too.
  static std::vector<std::string> LabelClips(const std::vector<std::string>& page) {
    std::vector<std::string> out;
    int l = 0, t = 0, r = 0, b = 0;
    for (const std::string& line : Lines(page, "ClipRect"))
      if (std::sscanf(line.c_str(), "ClipRect %d,%d,%d,%d", &l, &t, &r, &b) == 4 && b - t == 300) out.push_back(line);
    return out;
  }

  testing::ScopedTestFonts fonts;
  testing::TempFolder dir;
  testing::RecordingMessages messages;
  CLabelsDoc doc;
  RecordingPrintDevice device;
  Progress progress;
};

// 58 records from the second label: two sheets; the first label of the
// first sheet stays blank, record 30 opens the second sheet. Labels are
// clipped to their rectangle at the printer's resolution (300 dpi).
TEST_F(PrintJobTest, RecordsLandInTheirLabelsFromTheStartPosition) {
  NumberedRecords records(58);
  const PrintPlan plan = Plan(PrintMode::kDatabase, 58, 2, 1);
  ASSERT_EQ(RunPrintJob(doc, plan, PrintJobOptionsFor(doc), &records, device, progress), 0);
  ASSERT_EQ(device.pages.size(), 2u);
  EXPECT_TRUE(device.ended);
  EXPECT_FALSE(device.aborted);
  const auto clips1 = LabelClips(device.pages[0]), clips2 = LabelClips(device.pages[1]);
  ASSERT_EQ(clips1.size(), 29u);
  ASSERT_EQ(clips2.size(), 29u);
  // Column 2 of row 1: (211, 36) points, 189 x 72, at 300 / 72.
  EXPECT_EQ(clips1[0], "ClipRect 879,150,1667,450");
  EXPECT_EQ(clips2[0], "ClipRect 54,150,842,450");
  // The last label of the sheet, column 3 and row 10: (409, 684) points.
  EXPECT_EQ(clips1[28], "ClipRect 1704,2850,2492,3150");
  const std::string first = Texts(device.pages[0]), second = Texts(device.pages[1]);
  EXPECT_EQ(first.find("\"First1 Last1\""), 0u) << first;
  EXPECT_NE(first.find("\"Town29 10029\""), std::string::npos);
  EXPECT_EQ(first.find("\"First30 "), std::string::npos);
  EXPECT_EQ(second.find("\"First30 Last30\""), 0u);
  EXPECT_NE(second.find("\"Town58 10058\""), std::string::npos);
  EXPECT_EQ(records.selected.size(), 58u);
  EXPECT_EQ(progress.said, (std::vector<std::string>{"begin " + PrintJobOptionsFor(doc).documentName + " 2",
                                                     "page 1 of 2", "page 2 of 2", "end"}));
}

// The text of the first label sits inside it: the origin is translated to
// each label, not set to the page.
TEST_F(PrintJobTest, EachLabelIsDrawnRelativeToItsOwnCorner) {
  NumberedRecords records(4);
  ASSERT_EQ(RunPrintJob(doc, Plan(PrintMode::kDatabase, 4), PrintJobOptionsFor(doc), &records, device, progress), 0);
  ASSERT_EQ(device.pages.size(), 1u);
  const auto texts = Lines(device.pages[0], "TextAt");
  ASSERT_FALSE(texts.empty());
  int x = 0, y = 0;
  ASSERT_EQ(std::sscanf(texts[0].c_str(), "TextAt %d,%d", &x, &y), 2) << texts[0];
  // Label 1 is at (13, 36) points; its frame 9 points further in.
  EXPECT_GE(x, (13 + 9) * 300 / 72);
  EXPECT_LT(x, (13 + 9 + 20) * 300 / 72);
  EXPECT_GT(y, 36 * 300 / 72);
  EXPECT_LT(y, (36 + 72) * 300 / 72);
}

// Copies print whole passes; a sheet whose record cannot be selected ends
// there and the job goes on.
TEST_F(PrintJobTest, CopiesAndARefusedRecord) {
  NumberedRecords records(40);
  records.refuse = 4;  // record 5
  ASSERT_EQ(RunPrintJob(doc, Plan(PrintMode::kDatabase, 40, 0, 0, 2), PrintJobOptionsFor(doc), &records, device,
                        progress),
            0);
  ASSERT_EQ(device.pages.size(), 4u);
  EXPECT_EQ(LabelClips(device.pages[0]).size(), 4u);   // records 1 to 4
  EXPECT_EQ(LabelClips(device.pages[1]).size(), 10u);  // records 31 to 40
  EXPECT_EQ(LabelClips(device.pages[2]).size(), 4u);
  EXPECT_EQ(LabelClips(device.pages[3]).size(), 10u);
}

// Cancel before the next sheet and a failing page both abort the document.
TEST_F(PrintJobTest, CancelAndFailureAbortTheDocument) {
  NumberedRecords records(90);
  progress.cancelAfter = 1;
  EXPECT_EQ(RunPrintJob(doc, Plan(PrintMode::kDatabase, 90), PrintJobOptionsFor(doc), &records, device, progress),
            kPrintCanceled);
  EXPECT_TRUE(device.aborted);
  EXPECT_FALSE(device.ended);
  EXPECT_EQ(device.pages.size(), 1u);

  RecordingPrintDevice failing;
  failing.failPage = 1;
  Progress quiet;
  EXPECT_EQ(RunPrintJob(doc, Plan(PrintMode::kDatabase, 90), PrintJobOptionsFor(doc), &records, failing, quiet), 7);
  EXPECT_TRUE(failing.aborted);
  EXPECT_EQ(failing.pages.size(), 2u);

  RecordingPrintDevice refusing;
  refusing.beginCode = 5;
  EXPECT_EQ(RunPrintJob(doc, Plan(PrintMode::kDatabase, 90), PrintJobOptionsFor(doc), &records, refusing, quiet),
            kPrintStartFailed);
  EXPECT_TRUE(refusing.pages.empty());
}

// A grid larger than the paper is tiled; one that only exceeds the
// printable area is not.
TEST_F(PrintJobTest, SheetsAreTiledOnlyWhenLargerThanThePaper) {
  NumberedRecords records(30);
  device.geometry.paperWidth = 400;
  device.geometry.printableWidth = 380;
  device.geometry.printableLeft = 10;
  ASSERT_EQ(RunPrintJob(doc, Plan(PrintMode::kDatabase, 30), PrintJobOptionsFor(doc), &records, device, progress), 0);
  // 598 points across: two tiles, the second shifted by 380 - 25 points.
  ASSERT_EQ(device.pages.size(), 2u);
  EXPECT_EQ(LabelClips(device.pages[1])[0], "ClipRect -1425,150,-637,450");
}

// Counters count the labels of the job and are back to their design state
// afterwards; the stories are not written; the page is the one shown before.
TEST_F(PrintJobTest, CountersAdvanceAndEverythingIsRestored) {
  auto* counter = static_cast<CounterFrame*>(testing::PlaceFrame(doc, kCounterFrame, 120, 50, 60, 20));
  ASSERT_NE(counter, nullptr);
  doc.SetModified(false);
  text::DocumentText text(doc);
  const std::uint16_t story = text.StoryOf(doc.currPage().displayList.at(0)->frameId());
  const std::uint64_t version = text.store().Version(story);

  NumberedRecords records(3);
  ASSERT_EQ(RunPrintJob(doc, Plan(PrintMode::kDatabase, 3), PrintJobOptionsFor(doc), &records, device, progress), 0);
  std::string counts;
  for (const std::string& l : Lines(device.pages[0], "TextOut")) counts += l.substr(l.find('"')) + " ";
  EXPECT_EQ(counts, "\"1\" \"2\" \"3\" ");
  EXPECT_EQ(counter->counter().printedCount, 0);
  EXPECT_EQ(counter->counter().advance, 0);
  EXPECT_EQ(text.store().Version(story), version);
  EXPECT_FALSE(doc.modified());
  EXPECT_EQ(doc.CurrentPageNumber(), 1);
}

// Front and back with 45 records on 30-label sheets: page 1 and page 2
// with records 1-30, then with 31-45; the start position only on the first two.
TEST_F(PrintJobTest, DesignPagesCycleThroughTheSheets) {
  ASSERT_EQ(doc.InsertPages(CLabelsDoc::InsertWhere::End, 1, 1), 1);
  doc.GoToPage(2);
  ASSERT_NE(testing::PlaceFrame(doc, kRectangleFrame, 5, 5, 20, 20), nullptr);
  doc.GoToPage(1);
  NumberedRecords records(45);
  ASSERT_EQ(RunPrintJob(doc, Plan(PrintMode::kDatabase, 45, 2, 1), PrintJobOptionsFor(doc), &records, device, progress),
            0);
  ASSERT_EQ(device.pages.size(), 4u);
  EXPECT_EQ(LabelClips(device.pages[0]).size(), 29u);
  EXPECT_EQ(LabelClips(device.pages[1]).size(), 29u);
  EXPECT_EQ(LabelClips(device.pages[2]).size(), 16u);
  EXPECT_EQ(LabelClips(device.pages[3]).size(), 16u);
  EXPECT_NE(Texts(device.pages[0]).find("\"First1 "), std::string::npos);
  EXPECT_TRUE(Lines(device.pages[1], "TextAt").empty());  // the back has no text
  EXPECT_FALSE(Lines(device.pages[1], "FillPath").empty());
  EXPECT_NE(Texts(device.pages[2]).find("\"First45 "), std::string::npos);
  EXPECT_EQ(doc.CurrentPageNumber(), 1);
}

// Return-address and current-record labels select no record.
TEST_F(PrintJobTest, SheetModesSelectNoRecord) {
  NumberedRecords records(10);
  ASSERT_TRUE(records.SelectRecord(6));
  records.selected.clear();
  ASSERT_EQ(RunPrintJob(doc, Plan(PrintMode::kSheet, 10, 1, 10), PrintJobOptionsFor(doc), &records, device, progress),
            0);
  ASSERT_EQ(device.pages.size(), 1u);
  EXPECT_TRUE(records.selected.empty());
  const std::string label = "\"First7 Last7\" \"7 Main St\" \"Town7 10007\" ";
  EXPECT_EQ(Texts(device.pages[0]), label + label + label);  // the last row
}

// A picture on every label of a job: its printer-sized bitmap is made once
// for the whole job (turned, as placed) and let go when the job ends.
TEST_F(PrintJobTest, APictureIsScaledAndTurnedOncePerJob) {
  auto* picture = static_cast<PictureFrame*>(testing::PlaceFrame(doc, kPictureFrame, 100, 10, 50, 50));
  ASSERT_NE(picture, nullptr);
  PictureRecord p;
  p.source = {0, 0, 20, 20};
  p.angle = 45;
  picture->SetPicture(p);
  ASSERT_TRUE(picture->SetBitmap(PackDib24(20, 20, std::vector<std::uint8_t>(20 * 20 * 3, 90))));
  render::PictureCache& cache = render::PictureCache::Shared();
  cache.ResetCounters();
  NumberedRecords records(45);
  ASSERT_EQ(RunPrintJob(doc, Plan(PrintMode::kDatabase, 45), PrintJobOptionsFor(doc), &records, device, progress), 0);
  ASSERT_EQ(device.pages.size(), 2u);
  EXPECT_EQ(Lines(device.pages[0], "Bitmap").size(), 30u);
  EXPECT_EQ(Lines(device.pages[1], "Bitmap").size(), 15u);
  EXPECT_EQ(cache.stats().builds, 1);
  EXPECT_EQ(cache.stats().turns, 1);
  EXPECT_EQ(cache.stats().hits, 44);
  // Dropped after the job: the next drawing builds again.
  const long before = cache.stats().builds;
  RecordingPrintDevice again;
  ASSERT_EQ(RunPrintJob(doc, Plan(PrintMode::kDatabase, 1), PrintJobOptionsFor(doc), &records, again, progress), 0);
  EXPECT_EQ(cache.stats().builds, before + 1);
}

// An EPS picture goes to a PostScript printer as PostScript on every label
// (printing mode 3) and as its bitmap everywhere else.
TEST_F(PrintJobTest, EpsPicturesArePassedThroughOnPostScriptPrinters) {
  auto* frame = static_cast<PictureFrame*>(testing::PlaceFrame(doc, kPictureFrame, 100, 10, 40, 30));
  PictureRecord p = frame->picture();
  ASSERT_TRUE(SetImportedPicture(p, {PictureRecord::kEps, PictureTypeCode("EPSF")}, "/nowhere/logo.eps", 10, 10));
  frame->SetPicture(p);
  const std::string eps = "%!PS\n%%BoundingBox: 0 0 10 10\n0 0 10 10 rectfill\n";
  frame->SetImportedFile({eps.begin(), eps.end()});
  const std::uint8_t grey[] = {192, 192, 192};
  ASSERT_TRUE(frame->SetBitmap(PackDib24(1, 1, grey)));

  for (bool postScript : {true, false}) {
    RecordingPrintDevice printer;
    printer.postScript = postScript;
    ASSERT_EQ(RunPrintJob(doc, Plan(PrintMode::kSheet, 0), PrintJobOptionsFor(doc), nullptr, printer, progress), 0);
    ASSERT_EQ(printer.pages.size(), 1u);
    // 30 labels; prologue, clip, placement, begin, the file, end, epilogue.
    EXPECT_EQ(Lines(printer.pages[0], "PassThrough").size(), postScript ? 30u * 7 : 0u);
    EXPECT_EQ(Lines(printer.pages[0], "Bitmap").size(), postScript ? 0u : 30u);
  }
  EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace kartello
