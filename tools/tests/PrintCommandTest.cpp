// kartello-batch print --plan on a real document and database.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "database/Database.h"
#include "labeldoc/DocumentFile.h"
#include "objects/PackedDib.h"
#include "platform/testing/RecordingMessages.h"
#include "printing/testing/SampleStocks.h"
#include "labeldoc/testing/PlaceFrame.h"
#include "printjob/testing/AddressLabel.h"

namespace {

namespace fs = std::filesystem;
using namespace kartello::db;

// Holds the result of one run. The status keeps its -1 if the command could not be started.
struct Output {
  int status = -1;
  std::string text;  // standard output and error
};

// Runs kartello-batch through the shell and waits for it to end. Callers put their own quotes
// around paths in args. Standard error is joined to standard output, so a test can look for a
// message without caring which stream carried it.
Output Batch(const std::string& args) {
  const std::string command = std::string("\"") + KARTELLO_BATCH + "\" " + args + " 2>&1";
  Output out;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) out.text += buffer;
  // The output is read to its end before this wait, so the child cannot block on a full pipe while
  // the test waits for it.
  const int status = pclose(pipe);
  // pclose gives a wait status, not an exit code, so it is unpacked here. An end by signal becomes
  // -1, which no test expects and which therefore shows as a failure.
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

// Gives each test a fresh folder, an empty Avery 5160 document made by the command itself, and a
// closed database of 58 people. Tests that need fields or barcodes on the label build a further
// document with AddressDocument.
class PrintCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder per test: CTest runs them side by side.
    work_ = fs::path(KARTELLO_TEST_OUTPUT) / "print-plan" /
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clears what an earlier run left. Old outputs would upset the checks that no file was
    // written, and mkfifo fails on a name that already exists.
    fs::remove_all(work_);
    fs::create_directories(work_);
    // The environment is inherited by the commands that Batch starts, so this has to be set before
    // the first of them runs. The 1 replaces any value that is already set.
    setenv("KARTELLO_DATA_DIR", (work_ / "data").c_str(), 1);
    lbl_ = (work_ / "address.lbl").string();
    // A fatal failure in SetUp keeps the test body from running, so the bodies can rely on both
    // files being there.
    ASSERT_EQ(Batch("new --stock \"Avery 5160\" \"" + lbl_ + "\"").status, 0);
    dbl_ = (work_ / "people.dbl").string();
    Database db;
    ASSERT_EQ(db.Create(dbl_), 0);
    // The record number goes into each field, so a word found in the output tells which record it
    // came from: record 30 holds Person1030, First30, Town30 and 10030.
    for (int i = 1; i <= 58; ++i) {
      DbRecord r;
      r.SetField(kLastName, "Person" + std::to_string(1000 + i));
      r.SetField(kFirstName, "First" + std::to_string(i));
      r.SetField(kAddress1, std::to_string(i) + " Main St");
      r.SetField(kCity, "Town" + std::to_string(i));
      r.SetField(kZipCode, std::to_string(10000 + i));
      ASSERT_EQ(db.AppendRecord(r), 0);
    }
    // Closed before any test notes the file's time or hands the path to a command, so that later
    // changes can only come from outside this object.
    ASSERT_EQ(db.Close(), 0);
  }

  // An address label of five fields (and a Code 128 of the last name).
  std::string AddressDocument(const char* name, bool withBarcode) {
    // Declared before the document, so it outlives it when the function returns.
    kartello::testing::RecordingMessages quiet;
    kartello::CLabelsDoc doc;
    const std::string path = (work_ / name).string();
    // EXPECT is used here because the ASSERT macros return without a value and do not compile in a
    // function that returns a string. The path is returned even after a failure.
    EXPECT_EQ(doc.NewDocument(kartello::testing::Avery5160(), work_.string()), 0);
    EXPECT_EQ(kartello::testing::MakeAddressLabel(doc, withBarcode), 0);
    EXPECT_TRUE(kartello::SaveDocument(doc, path));
    return path;
  }

  fs::path work_;
  std::string lbl_, dbl_;
};

// Label 1 of the 30 is skipped by a start at column 2, row 1, so the first sheet takes 29 records
// (1-29) and the second takes the other 29 (30-58), starting again at 1,1.
TEST_F(PrintCommand, PlansRecordsFromAStartPositionWithoutTouchingTheDatabase) {
  const auto before = fs::last_write_time(dbl_);
  const auto size = fs::file_size(dbl_);
  Output out = Batch("print \"" + lbl_ + "\" --database \"" + dbl_ + "\" --start 2,1 --plan");
  ASSERT_EQ(out.status, 0) << out.text;
  EXPECT_NE(out.text.find("mode: database\n"), std::string::npos) << out.text;
  EXPECT_NE(out.text.find("records: 58\n"), std::string::npos) << out.text;
  EXPECT_NE(out.text.find("sheets per copy: 2\n"), std::string::npos) << out.text;
  EXPECT_NE(out.text.find("sheet: copy 1 sheet 1 page 1 start 2,1 records 1-29\n"
                          "sheet: copy 1 sheet 2 page 1 start 1,1 records 30-58\n"),
            std::string::npos)
      << out.text;
  // Planning opens the database for reading, so neither its time nor its size may change.
  EXPECT_EQ(fs::last_write_time(dbl_), before);
  EXPECT_EQ(fs::file_size(dbl_), size);

  // A range given backwards is put in order: from 5 to 3 plans records 3-5. Each copy is listed
  // with its own sheet line.
  out = Batch("print \"" + lbl_ + "\" --database \"" + dbl_ + "\" --from 5 --to 3 --copies 2 --plan");
  ASSERT_EQ(out.status, 0) << out.text;
  EXPECT_NE(out.text.find("sheet: copy 1 sheet 1 page 1 start 1,1 records 3-5\n"
                          "sheet: copy 2 sheet 1 page 1 start 1,1 records 3-5\n"),
            std::string::npos)
      << out.text;
}

// Uses 500 records, since bulk mode turns down the fixture's 58 with a message that names 500.
// With 30 labels a sheet, 16 sheets hold 480 records and sheet 17 holds the last 20, 481-500.
TEST_F(PrintCommand, BulkMailOrderIsBuiltInTheReadOnlyView) {
  const std::string bulk = (work_ / "bulk.dbl").string();
  {
    Database db;
    ASSERT_EQ(db.Create(bulk), 0);
    for (int i = 0; i < 500; ++i) {
      DbRecord r;
      r.SetField(kLastName, "Person" + std::to_string(i));
      // Gives 40 different ZIP codes from 10000 to 10273 in steps of 7, then starts over: the 41st
      // record is back at 10000. The file is therefore not in ZIP order, and the mode has
      // something to sort.
      r.SetField(kZipCode, std::to_string(10000 + i % 40 * 7));
      r.SetField(kState, "TX");
      ASSERT_EQ(db.AppendRecord(r), 0);
    }
    ASSERT_EQ(db.Close(), 0);
  }
  // Taken after the database is closed, so the test's own writing does not count as a change.
  const auto before = fs::last_write_time(bulk);
  Output out = Batch("print \"" + lbl_ + "\" --database \"" + bulk + "\" --mode bulk --plan");
  ASSERT_EQ(out.status, 0) << out.text;
  EXPECT_NE(out.text.find("records: 500\n"), std::string::npos) << out.text;
  EXPECT_NE(out.text.find("sheet: copy 1 sheet 17 page 1 start 1,1 records 481-500\n"), std::string::npos)
      << out.text;
  // Sorting must leave the file as it was: the order exists for the run and is not written back.
  EXPECT_EQ(fs::last_write_time(bulk), before);
}

// Return address labels count labels, not records. A start at column 1, row 3 skips two rows of
// three, which leaves 30 - 6 = 24 labels. Sheet mode with a database merges one current record
// into a single sheet, although the database holds 58.
TEST_F(PrintCommand, SheetsWithoutRecordStepping) {
  Output out = Batch("print \"" + lbl_ + "\" --mode return --start 1,3 --plan");
  ASSERT_EQ(out.status, 0) << out.text;
  EXPECT_NE(out.text.find("merge: return address\n"), std::string::npos) << out.text;
  EXPECT_NE(out.text.find("sheet: copy 1 sheet 1 page 1 start 1,3 labels 1-24\n"), std::string::npos) << out.text;

  out = Batch("print \"" + lbl_ + "\" --database \"" + dbl_ + "\" --mode sheet --plan");
  ASSERT_EQ(out.status, 0) << out.text;
  EXPECT_NE(out.text.find("merge: current record 1\n"), std::string::npos) << out.text;
  EXPECT_NE(out.text.find("sheets per copy: 1\n"), std::string::npos) << out.text;
}

// Status 1 stands for a command line that is not accepted, and 2 for a document, database or
// choice of records that cannot be used. Each message must also name the option, limit or file
// concerned.
TEST_F(PrintCommand, RefusalsAndTheirExitStatus) {
  struct Case {
    std::string args;
    int status;
    const char* says;
  };
  // The values lie just past a limit where there is one: column 4 on a sheet of three columns, and
  // record 59 in a database of 58.
  const Case cases[] = {
      {"print \"" + lbl_ + "\"", 1, "-o OUT.pdf or --printer QUEUE"},
      {"print \"" + lbl_ + "\" -o out.pdf --printer q", 1, "-o OUT.pdf or --printer QUEUE"},
      {"print \"" + lbl_ + "\" -o out.txt", 1, "ending in .pdf"},
      {"print \"" + lbl_ + "\" --mode database --plan", 1, "needs --database"},
      {"print \"" + lbl_ + "\" --start 4,1 --plan", 1, "outside the sheet"},
      {"print \"" + lbl_ + "\" --start 2 --plan", 1, "COLUMN,ROW"},
      {"print \"" + lbl_ + "\" --paper a3 --plan", 1, "letter, a4 or legal"},
      {"print \"" + lbl_ + "\" --database \"" + dbl_ + "\" --from 59 --plan", 2, "no records to print"},
      {"print \"" + lbl_ + "\" --database \"" + dbl_ + "\" --mode bulk --plan", 2, "500"},
      {"print \"" + (work_ / "missing.lbl").string() + "\" --plan", 2, "missing.lbl"},
      {"print \"" + lbl_ + "\" --database \"" + (work_ / "missing.dbl").string() + "\" --plan", 2, "missing.dbl"},
  };
  for (const Case& c : cases) {
    // Adds the arguments to any failure message, as the loop runs through the same two checks for
    // each case.
    SCOPED_TRACE(c.args);
    Output out = Batch(c.args);
    EXPECT_EQ(out.status, c.status) << out.text;
    EXPECT_NE(out.text.find(c.says), std::string::npos) << out.text;
  }
  // The relative name is looked up in the test's current folder, which the commands inherit, so
  // this is where a refused run would have left its file.
  EXPECT_FALSE(fs::exists("out.pdf"));
  Output help = Batch("print --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.text.find("(-o OUT.pdf | --printer QUEUE)"), std::string::npos) << help.text;
}

// Where a word lies on a page of a PDF, from pdftotext -bbox (points).
struct WordBox {
  int page = 0;  // 1-based; 0 when not found
  double left = 0, top = 0;
};
// Walks the tags of the pdftotext output in order, counting page tags, and returns the first word
// element whose whole text equals the word. Page stays 0 if there is none, so Inside fails for any
// real page.
WordBox FindWord(const std::string& bbox, const std::string& word) {
  WordBox box;
  int page = 0;
  std::size_t at = 0;
  // The end of the opening tag is part of the pattern, so First1 does not match First10 or a
  // longer word that ends in First1.
  const std::string tail = "\">" + word + "</word>";
  for (std::size_t next; (next = bbox.find('<', at)) != std::string::npos; at = next + 1) {
    if (bbox.compare(next, 6, "<page ") == 0) ++page;
    if (bbox.compare(next, 6, "<word ") != 0) continue;
    const std::size_t end = bbox.find("</word>", next);
    if (end == std::string::npos) break;
    // The 7 is the length of the closing tag, so the compared stretch ends exactly where the
    // element ends. For First1 the pattern has 2 + 6 + 7 = 15 characters and the comparison starts
    // 8 before the closing tag.
    if (bbox.compare(end + 7 - tail.size(), tail.size(), tail) != 0) continue;
    // Reads the two numbers from the start of the tag, which relies on xMin and yMin being its
    // first attributes, in that order.
    std::sscanf(bbox.c_str() + next, "<word xMin=\"%lf\" yMin=\"%lf\"", &box.left, &box.top);
    box.page = page;
    return box;
  }
  return box;
}

// Checks where a word begins, not where it ends. The left and top edges belong to the label and
// the right and bottom edges do not, so a point on a shared edge belongs to one label.
bool Inside(const WordBox& w, int page, double left, double top) {
  return w.page == page && w.left >= left && w.left < left + 189 && w.top >= top && w.top < top + 72;
}

// 58 records from the second label of a Letter sheet of 3 x 10: two
// pages; record 1 in the second label of the first, record 30 in the first
// label of the second; the database is only read.
// The sanitizer build's kartello-batch has no Qt: it prints plans only.
#ifdef KARTELLO_BATCH_PRINTS
#define SKIP_WITHOUT_PRINTING() (void)0
#else
// GTEST_SKIP returns from the function it stands in, so this has to be used directly in a test
// body, before any work that needs printing.
#define SKIP_WITHOUT_PRINTING() GTEST_SKIP() << "kartello-batch was built without printing"
#endif

// Checks the printed file with outside tools: pdfinfo for the page count and size, pdftotext for
// the place of single words. The words chosen are from the first and last labels used on both
// pages.
TEST_F(PrintCommand, PrintsRecordsIntoAPdfFromTheStartPosition) {
  SKIP_WITHOUT_PRINTING();
  const std::string lbl = AddressDocument("fields.lbl", false);
  const std::string pdf = (work_ / "labels.pdf").string();
  const auto before = fs::last_write_time(dbl_);
  Output out = Batch("print \"" + lbl + "\" --database \"" + dbl_ + "\" --start 2,1 -o \"" + pdf + "\"");
  ASSERT_EQ(out.status, 0) << out.text;
  EXPECT_NE(out.text.find("sheets: 2\nlabels: 58\n"), std::string::npos) << out.text;
  EXPECT_EQ(fs::last_write_time(dbl_), before);
  // Only the text is filled in here; the exit status of pdfinfo is not looked at, and a failed run
  // shows as a missing page count.
  Output pages = {};
  {
    std::FILE* pipe = popen(("pdfinfo \"" + pdf + "\"").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) pages.text += line;
    pclose(pipe);
  }
  int pageCount = 0;
  const std::size_t at = pages.text.find("Pages:");
  ASSERT_NE(at, std::string::npos) << pages.text;
  // A space in a scanf format matches any run of blanks, so the padding pdfinfo puts before the
  // number does not matter.
  EXPECT_EQ(std::sscanf(pages.text.c_str() + at, "Pages: %d", &pageCount), 1);
  EXPECT_EQ(pageCount, 2);
  // US Letter in points: 8.5 x 11 inches at 72 points an inch.
  EXPECT_NE(pages.text.find("612 x 792 pts"), std::string::npos) << pages.text;
  std::string bbox;
  {
    std::FILE* pipe = popen(("pdftotext -bbox \"" + pdf + "\" -").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) bbox.append(buffer, n);
    pclose(pipe);
  }
  // Labels are 189 x 72 points; column 1 at 13, column 2 at 211, row 1 at 36.
  EXPECT_TRUE(Inside(FindWord(bbox, "First1"), 1, 211, 36));
  EXPECT_TRUE(Inside(FindWord(bbox, "Person1001"), 1, 211, 36));
  // Record 29 falls on the 30th label because the first is skipped. That is column 3, row 10: left
  // 13 + 2 x 198 = 409, top 36 + 9 x 72 = 684.
  EXPECT_TRUE(Inside(FindWord(bbox, "Town29"), 1, 409, 684));
  EXPECT_TRUE(Inside(FindWord(bbox, "First30"), 2, 13, 36));
  EXPECT_TRUE(Inside(FindWord(bbox, "10058"), 2, 211, 684));  // the 29th label of the second sheet
  // There is no record 59, so nothing may be printed after the last one.
  EXPECT_EQ(FindWord(bbox, "First59").page, 0);
}

// A ZIP field frame merged from a domestic database prints the ZIP's digits
// only, as the database's ZIP field accepts them.
TEST_F(PrintCommand, AZipFieldFromADomesticDatabasePrintsItsDigitsOnly) {
  SKIP_WITHOUT_PRINTING();
  const std::string dbl = (work_ / "zips.dbl").string();
  {
    Database db;
    ASSERT_EQ(db.Create(dbl), 0);
    // The test depends on a new database being domestic, so that is made sure of before the record
    // is added.
    ASSERT_FALSE(db.file().header.International());
    DbRecord r;
    r.SetField(kZipCode, "12345-6789");
    ASSERT_EQ(db.AppendRecord(r), 0);
    ASSERT_EQ(db.Close(), 0);
  }
  const std::string lbl = (work_ / "zip.lbl").string();
  {
    kartello::testing::RecordingMessages quiet;
    kartello::CLabelsDoc doc;
    ASSERT_EQ(doc.NewDocument(kartello::testing::Avery5160(), work_.string()), 0);
    kartello::FrameObject* field = kartello::testing::PlaceFrame(doc, kartello::kFieldFrame, 20, 20, 120, 20);
    ASSERT_NE(field, nullptr);
    // Ties the frame to the ZIP field. It has to be set before saving, as the command sees nothing
    // but the saved file.
    field->recordField = kZipCode;
    ASSERT_TRUE(kartello::SaveDocument(doc, lbl));
  }
  const std::string pdf = (work_ / "zip.pdf").string();
  Output out = Batch("print \"" + lbl + "\" --database \"" + dbl + "\" -o \"" + pdf + "\"");
  ASSERT_EQ(out.status, 0) << out.text;
  std::string text;
  {
    std::FILE* pipe = popen(("pdftotext \"" + pdf + "\" -").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    pclose(pipe);
  }
  EXPECT_NE(text.find("123456789"), std::string::npos) << text;
  // Both checks are needed: the digits must be there joined together, and the hyphenated form must
  // not appear as well.
  EXPECT_EQ(text.find("12345-6789"), std::string::npos) << text;
}

// A database picture frame prints the picture each record's Picture field
// names; a missing file and a FIFO (never opened: it would hang) print
// "Picture Not Found." instead.
TEST_F(PrintCommand, DatabasePictureFramesPrintEachRecordsPicture) {
  SKIP_WITHOUT_PRINTING();
  // 8 x 8 BMP files of one colour.
  auto bmp = [&](const char* name, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> rgb;
    // 64 pixels of three bytes. As all are alike, the order of the rows makes no difference to the
    // picture.
    for (int i = 0; i < 64; ++i) rgb.insert(rgb.end(), {r, g, b});
    const std::vector<std::uint8_t> dib = kartello::PackDib24(8, 8, rgb);
    // A BMP file is a 14-byte file header followed by the DIB. The pixels start at 54, after that
    // header and the 40-byte info header, as a 24-bit picture has no palette here.
    const std::uint32_t size = static_cast<std::uint32_t>(14 + dib.size()), offset = 14 + 40;
    std::string file = "BM";
    // Writes the rest of the file header after BM: file size, reserved zero and pixel offset, each
    // as four bytes with the lowest first. The offset 54 becomes 36 00 00 00 in hex.
    for (std::uint32_t v : {size, 0u, offset})
      for (int i = 0; i < 4; ++i) file += static_cast<char>((v >> (8 * i)) & 0xFF);
    file.append(dib.begin(), dib.end());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement.
    std::ofstream((work_ / name).string(), std::ios::binary) << file;
    return (work_ / name).string();
  };
  bmp("red.bmp", 255, 0, 0);
  bmp("blue.bmp", 0, 0, 255);
  const std::string fifo = (work_ / "pipe.bmp").string();
  // No process writes to this FIFO, so opening it for reading would wait without end.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string dbl = (work_ / "pictures.dbl").string();
  {
    Database db;
    ASSERT_EQ(db.Create(dbl), 0);
    int n = 0;
    // Bare names (the field is short), found in the current folder.
    for (const std::string picture : {"red.bmp", "blue.bmp", "gone.bmp", "pipe.bmp"}) {
      DbRecord r;
      r.SetField(kLastName, "Person" + std::to_string(++n));
      // Checked because a name the field did not take would make the later colour checks
      // meaningless.
      ASSERT_TRUE(r.SetField(kPicture, picture));
      ASSERT_EQ(db.AppendRecord(r), 0);
    }
    ASSERT_EQ(db.Close(), 0);
  }
  const std::string lbl = (work_ / "picture.lbl").string();
  {
    kartello::testing::RecordingMessages quiet;
    kartello::CLabelsDoc doc;
    ASSERT_EQ(doc.NewDocument(kartello::testing::Avery5160(), work_.string()), 0);
    // A 40 x 40 frame at 20,20 has its middle at 40,40 within the label, the point that the pixel
    // check below samples.
    ASSERT_NE(kartello::testing::PlaceFrame(doc, kartello::kFieldPictureFrame, 20, 20, 40, 40), nullptr);
    ASSERT_TRUE(kartello::SaveDocument(doc, lbl));
  }
  const std::string pdf = (work_ / "pictures.pdf").string();
  const fs::path before = fs::current_path();
  // The command inherits the current folder, which is how the bare picture names in the records
  // are found.
  fs::current_path(work_);
  Output out = Batch("print \"" + lbl + "\" --database \"" + dbl + "\" -o \"" + pdf + "\"");
  // Restored before the status is asserted, so a failure cannot leave the test program in another
  // folder.
  fs::current_path(before);
  ASSERT_EQ(out.status, 0) << out.text;

  // The middle of each label's picture, one pixel at 72 dpi.
  auto pixel = [&](int label) {
    // Labels count from 0 across the rows. Label 1 gives x = 13 + 198 + 40 = 251 and y = 36 + 40 =
    // 76. At 72 dpi one point is one pixel, so no scaling is needed.
    const int x = 13 + 198 * (label % 3) + 40, y = 36 + 72 * (label / 3) + 40;
    const std::string ppm = (work_ / ("pixel" + std::to_string(label))).string();
    const std::string render = "pdftoppm -r 72 -singlefile -x " + std::to_string(x) + " -y " + std::to_string(y) +
                               " -W 1 -H 1 \"" + pdf + "\" \"" + ppm + "\"";
    EXPECT_EQ(std::system(render.c_str()), 0) << render;
    std::ifstream in(ppm + ".ppm", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Also covers a picture that was not written, which reads as no bytes. The question mark
    // equals none of the expected levels.
    if (bytes.size() < 3) return std::string("?");
    // Each channel as high (1) or low (0): the PDF's colours come out a shade off.
    std::string levels;
    // The file ends with the pixel's red, green and blue bytes, so they are taken from the end
    // without reading the header.
    for (std::size_t i = bytes.size() - 3; i < bytes.size(); ++i) levels += static_cast<unsigned char>(bytes[i]) > 200 ? '1' : '0';
    return levels;
  };
  EXPECT_EQ(pixel(0), "100");  // red
  EXPECT_EQ(pixel(1), "001");  // blue
  EXPECT_EQ(pixel(2), "111");  // not found: nothing drawn there

  std::string text;
  std::FILE* pipe = popen(("pdftotext \"" + pdf + "\" -").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
  pclose(pipe);
  std::size_t found = 0;
  for (std::size_t at = text.find("Picture Not Found."); at != std::string::npos; at = text.find("Picture Not Found.", at + 1))
    ++found;
  // One for gone.bmp and one for pipe.bmp. The fourth label's pixel is not sampled, so this count
  // is what covers the FIFO.
  EXPECT_EQ(found, 2u) << text;
}

// The Code 128 of every label decodes from the PDF drawn at 600 dpi.
TEST_F(PrintCommand, BarcodesInThePdfDecode) {
  SKIP_WITHOUT_PRINTING();
  const std::string lbl = AddressDocument("bars.lbl", true);
  const std::string pdf = (work_ / "bars.pdf").string();
  Output out = Batch("print \"" + lbl + "\" --database \"" + dbl_ + "\" --from 1 --to 6 -o \"" + pdf + "\"");
  ASSERT_EQ(out.status, 0) << out.text;
  // One label at a time: crop each to its rectangle so that zbarimg reads every symbol.
  for (int i = 0; i < 6; ++i) {
    // Points become pixels at 600 dpi. Multiplying before dividing keeps the integer loss under
    // one pixel: label 1 starts at 211 x 600 / 72 = 1758. A label measures 1575 x 600 pixels.
    const int x = (13 + 198 * (i % 3)) * 600 / 72, y = (36 + 72 * (i / 3)) * 600 / 72;
    const std::string png = (work_ / ("label" + std::to_string(i))).string();
    const std::string render = "pdftoppm -r 600 -png -singlefile -x " + std::to_string(x) + " -y " + std::to_string(y) +
                               " -W " + std::to_string(189 * 600 / 72) + " -H " + std::to_string(72 * 600 / 72) +
                               " \"" + pdf + "\" \"" + png + "\"";
    ASSERT_EQ(std::system(render.c_str()), 0) << render;
    std::string decoded;
    std::FILE* pipe = popen(("zbarimg -q \"" + png + ".png\" 2>/dev/null").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) decoded += line;
    pclose(pipe);
    // The whole output is compared, so a symbol that is missing, misread or read along with a
    // neighbour's fails.
    EXPECT_EQ(decoded, "CODE-128:Person" + std::to_string(1001 + i) + "\n") << i;
  }
}

// Nothing to print, a document or database that cannot be read, a queue
// that does not exist, an output that cannot be written: a clear message,
// the exit status, and no file.
TEST_F(PrintCommand, FailuresWriteNothing) {
  SKIP_WITHOUT_PRINTING();
  const std::string pdf = (work_ / "none.pdf").string();
  // A folder with a name that ends in .pdf gets past the check of the ending and fails when the
  // output has to be written.
  fs::create_directories(work_ / "folder.pdf");
  std::FILE* junk = std::fopen((work_ / "junk.lbl").c_str(), "wb");
  ASSERT_NE(junk, nullptr);
  std::fputs("not a label document", junk);
  std::fclose(junk);
  struct Case {
    std::string args;
    int status;
    const char* says;
  };
  // Status 2 again means that the input cannot be used, while 3 means that the queue or the output
  // file failed.
  const Case cases[] = {
      {"print \"" + lbl_ + "\" --database \"" + dbl_ + "\" --from 59 -o \"" + pdf + "\"", 2, "no records to print"},
      {"print \"" + (work_ / "junk.lbl").string() + "\" -o \"" + pdf + "\"", 2, "junk.lbl"},
      {"print \"" + lbl_ + "\" --database \"" + (work_ / "junk.lbl").string() + "\" -o \"" + pdf + "\"", 2, "junk.lbl"},
      {"print \"" + lbl_ + "\" --printer NoSuchQueue", 3, "NoSuchQueue: there is no such print queue"},
      {"print \"" + lbl_ + "\" -o \"" + (work_ / "missing" / "out.pdf").string() + "\"", 3, "nothing was written"},
      {"print \"" + lbl_ + "\" -o \"" + (work_ / "folder.pdf").string() + "\"", 3, "nothing was written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Output out = Batch(c.args);
    EXPECT_EQ(out.status, c.status) << out.text;
    EXPECT_NE(out.text.find(c.says), std::string::npos) << out.text;
  }
  EXPECT_FALSE(fs::exists(pdf));
  // The missing parent folder must not be created on the way to the failure.
  EXPECT_FALSE(fs::exists(work_ / "missing"));
  EXPECT_TRUE(fs::is_directory(work_ / "folder.pdf"));
}

// Ctrl+C during a long job leaves no file at all, not even a partial one.
TEST_F(PrintCommand, InterruptLeavesNoOutput) {
  SKIP_WITHOUT_PRINTING();
  const std::string lbl = AddressDocument("long.lbl", false);
  // The output gets a folder of its own, so a partial file shows up whatever its name is.
  const fs::path out = work_ / "out";
  fs::create_directories(out);
  const std::string pdf = (out / "long.pdf").string();
  // The shell starts the job in the background, interrupts it after two seconds and passes on its
  // status through wait. 2000 copies of two sheets are meant to keep it busy that long. A shell
  // without job control starts background commands with SIGINT ignored, so the program must set
  // its own handler for the signal to work.
  const std::string command = "\"" + std::string(KARTELLO_BATCH) + "\" print \"" + lbl + "\" --database \"" + dbl_ +
                              "\" --copies 2000 -o \"" + pdf + "\" & pid=$!; sleep 2; kill -INT $pid; wait $pid";
  const int status = std::system(("sh -c '" + command + "' >/dev/null 2>&1").c_str());
  // A job that finished before the signal would give 0, so this also shows that the interrupt
  // arrived in time.
  EXPECT_EQ(WEXITSTATUS(status), 3);
  // The message is built only on failure, when the folder has an entry for the iterator to point
  // to.
  EXPECT_TRUE(fs::is_empty(out)) << fs::directory_iterator(out)->path();
}

// A private CUPS scheduler with a cups-pdf queue (CupsQueue.sh): 36 records
// make two pages, the first page's 30 barcodes decode from the queue's PDF,
// and a queue that does not exist is refused with exit status 3.
TEST_F(PrintCommand, PrintsThroughAPrivateCupsQueue) {
  SKIP_WITHOUT_PRINTING();
  const std::string lbl = AddressDocument("cups.lbl", true);
  Output out;
  {
    const std::string command = std::string("sh \"") + KARTELLO_CUPS_SCRIPT + "\" \"" + KARTELLO_BATCH + "\" \"" + lbl +
                                "\" \"" + dbl_ + "\" PrintsThroughAPrivate 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) out.text += line;
    pclose(pipe);
  }
  // The script can report that it cannot run here. Searching backwards from position 0 matches
  // only at the very start of the output.
  if (out.text.rfind("skip:", 0) == 0) GTEST_SKIP() << out.text;
  EXPECT_NE(out.text.find("missing queue: 3\n"), std::string::npos) << out.text;
  EXPECT_NE(out.text.find("pages: 2\n"), std::string::npos) << out.text;
  std::string codes;
  // Builds the expected line in record order, with a space after each code including the last, so
  // the newline follows a space.
  for (int i = 1; i <= 30; ++i) codes += "CODE-128:Person" + std::to_string(1000 + i) + " ";
  EXPECT_NE(out.text.find("codes: " + codes + "\n"), std::string::npos) << out.text;
}

}  // namespace
