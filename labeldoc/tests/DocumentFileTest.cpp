/*
 * Checks the saved document format byte by byte, and how saving and opening behave with damaged
 * files, failed writes, a full disk and older versions. Tests build a document through the
 * fixture, save it, then patch the bytes at places read from the header and open the result in a
 * second document. A document keeps holding the file it saved, so a test copies the bytes to
 * another name or calls CloseDocumentFile before it reopens them. Messages are collected instead
 * of shown and compared as text. The last test covers the separate file of default preferences.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <functional>

#include "engine/LittleEndian.h"
#include "labeldoc/DocumentFile.h"
#include "labeldoc/testing/PlaceFrame.h"
#include "objects/BarcodeFrames.h"
#include "objects/PackedDib.h"
#include "objects/PictureFrame.h"
#include "platform/testing/RecordingMessages.h"
#include "platform/testing/TempFolder.h"
#include "printing/testing/SampleStocks.h"
#include "platform/testing/TestFileSystem.h"

namespace kartello {
namespace {

using testing::RecordingMessages;
using testing::TempFolder;
using testing::TestFileSystem;

// The offset of the first difference, or -1 when the two are equal.
long FirstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  // With both ends given, the search stops at the shorter input. If 10 bytes are a prefix of 12,
  // ia is at its end but ib is not, and the result is 10.
  auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return ia == a.end() && ib == b.end() ? -1 : static_cast<long>(ia - a.begin());
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A story of one paragraph "Hi\r" with a run area, stored as the story's
// table of paragraph records plus the paragraph's bytes in the swap file.
void AddStory(CLabelsDoc& doc, std::uint16_t& storyId, std::uint16_t textLength = 3) {
  // Layout: an 8-byte head, 14 bytes of runs, 3 of text and 5 spare, 30 in all. The 0xEE filling
  // makes spare bytes recognisable should they reach a saved file.
  std::vector<std::uint8_t> para(8 + 14 + 3 + 5, 0xEE);  // 5 spare bytes beyond the used part
  le::PutI32(&para[0], 0);
  // Taken from the caller unchecked, so a test can claim more text than the block holds.
  le::PutU16(&para[4], textLength);
  le::PutU16(&para[6], 14);
  std::fill(para.begin() + 8, para.begin() + 22, 0);
  le::PutU16(&para[8], 0);
  le::PutU16(&para[10], 2);
  le::PutU16(&para[18], 0x020);  // style bold
  le::PutI16(&para[20], 1);
  // Text follows the runs: 8 + 14 = 22.
  para[22] = 'H';
  para[23] = 'i';
  para[24] = '\r';
  FileManager& files = doc.fileManager();
  std::int32_t offset = files.Allocate(static_cast<std::int32_t>(para.size()));
  // A fatal assertion needs a void function, which is why the story's id comes back through a
  // reference. On failure it leaves only this helper; the calling test runs on with its storyId
  // unchanged.
  ASSERT_EQ(files.WriteAt(offset, static_cast<std::int32_t>(para.size()), para.data()), 0);
  HandleRecord p;
  p.id = 1;
  p.size = static_cast<std::int32_t>(para.size());
  p.offset = offset;
  p.flags = kEntryStored | 0x20;
  MemBlock* story = NewBlock(0);
  // The block starts with size 0 and must have room for one 20-byte encoded record before
  // EncodeHandleRecord writes into it.
  SetBlockSize(story, 20);
  EncodeHandleRecord(p, story->data);
  int index = doc.stories().AddEntry(-1, story, false);
  storyId = doc.stories().at(index).id;
}

class DocumentFile : public ::testing::Test {
 protected:
  // If this assertion fails, the test body is not run, so tests may rely on an open document.
  void SetUp() override { ASSERT_EQ(doc.NewDocument(testing::Avery5160("Avery 5160"), dir.path()), 0); }
  FrameObject* Place(int kind, int x, int y, int w = 30, int h = 12) {
    return testing::PlaceFrame(doc, kind, x, y, w, h);
  }
  // Members are destroyed in reverse order: doc goes first, while the folder with its files and
  // the message recorder still exist.
  TempFolder dir;
  RecordingMessages messages;
  CLabelsDoc doc;
};

TEST_F(DocumentFile, AFreshDocumentHasTheDocumentedLayout) {
  std::string path = dir.File("fresh.lbl");
  ASSERT_TRUE(SaveDocument(doc, path));
  auto b = ReadBytes(path);
  // With the variable unset, getenv returns null and no extra file is written.
  if (const char* seeds = std::getenv("KARTELLO_WRITE_SEEDS")) WriteBytes(std::string(seeds) + "/fresh.lbl", b);
  ASSERT_EQ(b.size(), 2864u);  // 2000 + 48 + 576 + (4 + 44) + (4 + 188)
  le::Reader r(b);
  // Header, from the table.
  EXPECT_EQ(r.I32(0), 0);
  EXPECT_EQ(r.Text(4, 5, nullptr).substr(0, 4), "dlKQ");
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 12), "2_KQ");
  EXPECT_EQ(std::string(b.begin() + 12, b.begin() + 16), "dlKQ");
  EXPECT_EQ(r.I32(16), 9);
  EXPECT_EQ(r.I32(20), 2864);
  EXPECT_EQ(r.I32(24), 2000);
  // The places follow from the lengths: 2048 + 576 = 2624, 2624 + 48 = 2672 and 2672 + 192 = 2864.
  // An empty block still has a place, the end of what comes before it, which is why 2864 repeats
  // below.
  EXPECT_EQ(r.I32(28), 2048);
  EXPECT_EQ(r.I32(32), 576);
  EXPECT_EQ(r.I32(36), 2624);
  EXPECT_EQ(r.I32(40), 48);
  EXPECT_EQ(r.I32(44), 2672);
  EXPECT_EQ(r.I32(52), 2672);
  EXPECT_EQ(r.I32(56), 192);
  EXPECT_EQ(r.I32(60), 2864);
  EXPECT_EQ(r.I32(68), 2864);
  EXPECT_EQ(r.I32(72), 0);
  EXPECT_EQ(r.I32(76), 2864);
  EXPECT_EQ(r.I32(80), 0);
  EXPECT_EQ(r.I32(84), 2864);
  EXPECT_EQ(r.I32(92), 2864);  // no preview: its place is the end of F
  EXPECT_EQ(r.I32(96), 0);
  EXPECT_EQ(std::string(b.begin() + 100, b.begin() + 104), " BID");
  EXPECT_EQ(r.I32(104), 1);
  EXPECT_EQ(r.I32(108), 0);
  EXPECT_EQ(r.I32(112), 0);
  // Fixed part.
  EXPECT_EQ(r.I32(120), 9);        // DocPrefs version
  EXPECT_EQ(r.I32(120 + 28), 1);   // horizontal unit: the label type's
  EXPECT_EQ(r.I16(268), 189);      // page width
  EXPECT_EQ(r.I16(268 + 154), 36); // top sheet margin
  EXPECT_EQ(r.Text(444, 64), "Avery 5160");
  EXPECT_DOUBLE_EQ(r.F64(444 + 128), 2.625);
  // The label type takes 208 bytes from 444, so 652 is the first byte after it. The rest of the
  // fixed part, up to block A at 2000, must be zero.
  for (int i = 652; i < 2000; ++i) ASSERT_EQ(b[static_cast<std::size_t>(i)], 0) << i;
  // Block A: print settings of a new document.
  EXPECT_EQ(r.I32(2000 + 12), 2);
  EXPECT_DOUBLE_EQ(r.F64(2000 + 16), 25.0);
  EXPECT_EQ(r.I32(2000 + 24), 1);
  // Block C: the default font, id 0.
  EXPECT_EQ(r.I32(2624), 1);
  // The count takes 4 bytes, so the first font entry starts at 2624 + 4 = 2628.
  EXPECT_EQ(r.I32(2628), 0);
  EXPECT_EQ(r.I32(2632), 4);          // TrueType
  EXPECT_EQ(b[2636], 1);              // character set
  EXPECT_EQ(b[2637], 34);             // pitch and family
  EXPECT_EQ(r.Text(2638, 32), "Arial");
  // Block D: the one page.
  EXPECT_EQ(r.I32(2672), 188);
  // The page record starts at 2676, after the 4-byte length: 4 + 188 gives the block's 192 bytes.
  EXPECT_EQ(r.I32(2676 + 4), 1);      // page id
  EXPECT_EQ(r.I16(2676 + 182), 1);    // page number
  // A successful save clears the modified flag.
  EXPECT_FALSE(doc.modified());
}

TEST_F(DocumentFile, SaveOpenSaveGivesIdenticalBytes) {
  doc.InsertPages(CLabelsDoc::InsertWhere::End, 0, 2);
  // Kinds 8 to 10 are left out; the hostile-file test uses 8 as a kind that must be refused.
  for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 15}) Place(kind, 2 * kind, kind, 20, 10);
  // Kind parts with contents: a picture with its file bytes and a small bitmap, a counter.
  auto* picture = static_cast<PictureFrame*>(Place(kPictureFrame, 30, 60, 40, 20));
  const std::uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9, 200, 100, 50, 1, 2, 3};
  ASSERT_TRUE(picture->SetBitmap(PackDib24(3, 2, rgb)));
  picture->SetImportedFile({'%', '!', 'P', 'S', '\n'});
  auto* counter = static_cast<CounterFrame*>(Place(kCounterFrame, 80, 60));
  CounterSpec spec = counter->counter();
  spec.preamble = "No. ";
  spec.repeat = 4;
  counter->SetCounter(spec);
  FrameObject* a = Place(kRectangleFrame, 100, 20);
  FrameObject* b = Place(kEllipseFrame, 140, 30);
  // The group's box spans both members exactly: 140 + 30 - 100 = 70 wide and 30 + 12 - 20 = 22
  // high. The members refer to it by its frame id.
  FrameObject* group = Place(kGroupFrame, 100, 20, 70, 22);
  a->AppendLink(group->frameId());
  b->AppendLink(group->frameId());
  Place(kRectangleFrame, -80, 10);  // on the pasteboard
  std::uint16_t storyId = 0;
  AddStory(doc, storyId);
  std::uint16_t t1 = Place(kTextFrame, 10, 40)->frameId();
  std::uint16_t t2 = Place(kTextFrame, 60, 40)->frameId();
  doc.FindFrame(t1)->storyId = storyId;
  doc.LinkTextFrame(t2, t1);
  CLabelsDoc::FontEntry font;
  font.id = 3;
  std::memcpy(font.record.data() + 8, "Arial", 5);
  doc.fonts().push_back(font);
  doc.GoToPage(2);
  Place(kLineFrame, 5, 5);
  // The counts below compare the current pages, so doc has to be back on the page that an opened
  // document shows.
  doc.GoToPage(1);

  std::string first = dir.File("first.lbl"), second = dir.File("second.lbl"), copy = dir.File("copy.lbl");
  ASSERT_TRUE(SaveDocument(doc, first));
  WriteBytes(copy, ReadBytes(first));  // the saved file stays held by its document
  CLabelsDoc opened;
  ASSERT_TRUE(OpenDocument(opened, copy)) << ::testing::PrintToString(messages.Texts());
  EXPECT_EQ(opened.state(), CLabelsDoc::kOpened);
  EXPECT_EQ(opened.PageCount(), 3);
  EXPECT_EQ(opened.frames().count(), doc.frames().count());
  // The frame placed at x = -80 is in doc's display list after GoToPage, but the newly opened
  // document still counts it apart, on its pasteboard. Hence the sum on one side only.
  EXPECT_EQ(opened.pasteboard().frames.count() + opened.currPage().displayList.count(),
            doc.currPage().displayList.count());
  EXPECT_EQ(opened.fonts(), doc.fonts());
  // One past the stored id 3, although there are just two fonts; a number taken from the count
  // could collide with an existing id.
  EXPECT_EQ(opened.nextFontId(), 4);
  // Asked of the second frame, so a length of 2 also needs its link back to t1.
  EXPECT_EQ(opened.Chain(t2).size(), 2u);
  ASSERT_TRUE(SaveDocument(opened, second));
  // Equality of the whole files covers what the checks above do not name, including the order of
  // entries and their ids.
  EXPECT_EQ(FirstDifference(ReadBytes(first), ReadBytes(second)), -1);
  // KARTELLO_WRITE_SEEDS=folder keeps this document as a seed for the reader's fuzz target.
  if (const char* seeds = std::getenv("KARTELLO_WRITE_SEEDS")) WriteBytes(std::string(seeds) + "/every-kind.lbl", ReadBytes(first));
  // The paragraph was stored with its used bytes only.
  auto bytes = ReadBytes(first);
  // Counts over the whole file, so nothing else placed in this document may contain the byte 0xEE,
  // or the check fails for an unrelated reason.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0xEE), 0);
  EXPECT_TRUE(messages.shown.empty()) << messages.Texts()[0];
  // And again from the same document: the same layout both times.
  ASSERT_TRUE(SaveDocument(doc, first));
  EXPECT_EQ(FirstDifference(ReadBytes(first), ReadBytes(second)), -1);
}

TEST_F(DocumentFile, APreviewPictureOfTheFirstPageEndsTheFile) {
  doc.InsertPages(CLabelsDoc::InsertWhere::End, 0, 1);
  Place(kRectangleFrame, 1, 1);
  // Page 2 is left showing, so the save has to switch to page 1 for the picture and then back
  // again.
  doc.GoToPage(2);
  int calls = 0, shownPage = 0;
  // 3 x 2 pixels: the top row red, green, blue; the bottom row grey, orange, nearly black.
  PreviewRenderer renderer = [&](int* w, int* h, std::vector<std::uint8_t>* rgb) {
    ++calls;
    shownPage = doc.CurrentPageNumber();
    *w = 3;
    *h = 2;
    *rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9, 200, 100, 50, 1, 2, 3};
    return true;
  };
  std::string path = dir.File("preview.lbl");
  // Passing a renderer is not enough: the preference must be on too, and the next save shows that
  // the preference alone is not enough either.
  ASSERT_TRUE(SaveDocument(doc, path, renderer));  // the flag is off
  EXPECT_EQ(calls, 0);
  doc.prefs()[DocPrefs::kWritePreview] = 1;
  ASSERT_TRUE(SaveDocument(doc, path));  // no renderer: no picture
  auto bytes = ReadBytes(path);
  EXPECT_EQ(le::GetI32(&bytes[92]), le::GetI32(&bytes[84]));
  EXPECT_EQ(le::GetI32(&bytes[96]), 0);

  ASSERT_TRUE(SaveDocument(doc, path, renderer));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(shownPage, 1);                   // the first page is drawn
  EXPECT_EQ(doc.CurrentPageNumber(), 2);     // and the view goes back
  bytes = ReadBytes(path);
  const std::size_t at = static_cast<std::size_t>(le::GetI32(&bytes[92]));
  EXPECT_EQ(static_cast<std::int32_t>(at), le::GetI32(&bytes[84]));  // right after F
  // The header's length includes the 4-byte field in front of the picture: 4 + 40 + 24 = 68. That
  // field itself, read below as m, leaves its own size out and holds 64.
  EXPECT_EQ(le::GetI32(&bytes[96]), 4 + 40 + 2 * 12);
  EXPECT_EQ(le::GetI32(&bytes[20]), static_cast<std::int32_t>(at) + 4 + 40 + 24);
  ASSERT_EQ(bytes.size(), at + 4 + 40 + 24);
  le::Reader dib(std::span<const std::uint8_t>(bytes).subspan(at));
  EXPECT_EQ(dib.I32(0), 40 + 24);  // m
  EXPECT_EQ(dib.I32(4), 40);       // header size
  EXPECT_EQ(dib.I32(8), 3);        // width
  EXPECT_EQ(dib.I32(12), 2);       // height
  EXPECT_EQ(dib.U16(16), 1);       // planes
  EXPECT_EQ(dib.U16(18), 24);      // bits per pixel
  EXPECT_EQ(dib.I32(20), 0);       // no compression
  EXPECT_EQ(dib.I32(24), 24);      // image size: 2 rows of 9 bytes padded to 12
  EXPECT_EQ(dib.I32(36), 0);       // no colour table
  // The bottom row first, blue-green-red, padded with zeros.
  const std::vector<std::uint8_t> rows(bytes.begin() + static_cast<long>(at) + 44, bytes.end());
  // The last input pixel row, 9 9 9, 200 100 50, 1 2 3, comes first and turns into 9 9 9, 50 100
  // 200, 3 2 1. Those 9 bytes get 3 zeros to reach a multiple of 4, as rows of a Windows bitmap
  // must.
  EXPECT_EQ(rows, (std::vector<std::uint8_t>{9, 9, 9, 50, 100, 200, 3, 2, 1, 0, 0, 0,
                                             0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0}));

  if (const char* seeds = std::getenv("KARTELLO_WRITE_SEEDS")) WriteBytes(std::string(seeds) + "/preview.lbl", bytes);
  // Opening skips the picture; saving without a renderer drops it.
  doc.CloseDocumentFile();
  WriteBytes(dir.File("copy.lbl"), bytes);
  CLabelsDoc opened;
  ASSERT_TRUE(OpenDocument(opened, dir.File("copy.lbl")));
  // The preference is stored in the document, independent of whether a picture follows.
  EXPECT_EQ(opened.prefs()[DocPrefs::kWritePreview], 1);
  ASSERT_TRUE(SaveDocument(opened, dir.File("again.lbl")));
  auto again = ReadBytes(dir.File("again.lbl"));
  EXPECT_EQ(le::GetI32(&again[96]), 0);
  // The old picture began at this offset, so without it the new file ends exactly there.
  EXPECT_EQ(again.size(), at);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DocumentFile, DamagedKindPartsAndPreviewPlacesAreRefused) {
  Place(kQuickAddressFrame, 1, 1);
  Place(kPictureFrame, 1, 40);
  doc.prefs()[DocPrefs::kWritePreview] = 1;
  std::string path = dir.File("kinds.lbl");
  ASSERT_TRUE(SaveDocument(doc, path, [](int* w, int* h, std::vector<std::uint8_t>* rgb) {
    *w = *h = 1;
    *rgb = {1, 2, 3};
    return true;
  }));
  doc.CloseDocumentFile();
  const auto good = ReadBytes(path);
  const std::size_t array = static_cast<std::size_t>(le::GetI32(&good[68]));
  // Walks the two frame entries, one for each frame placed above, and returns the place of the
  // record whose entry has this kind at byte 25. The place is at byte 12 of the entry; 0 means no
  // such entry.
  auto recordOf = [&](int kind) {
    for (std::size_t at = array; at < array + 2 * kFrameEntrySize; at += kFrameEntrySize)
      if (good[at + 25] == kind) return static_cast<std::size_t>(le::GetI32(&good[at + 12]));
    return std::size_t{0};
  };
  // The fields belonging to a kind begin 124 bytes into its record. The value damaged in the
  // address frame lies a further 356 bytes on.
  const std::size_t address = recordOf(kQuickAddressFrame) + 124 + 356, picture = recordOf(kPictureFrame) + 124;
  // Had the lookup failed with 0, address would be exactly 124 + 356 = 480 and the damage would
  // land in the fixed part of the file.
  ASSERT_GT(address, 124u + 356);
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
  } cases[] = {
      {"QuickAddress value 7", [&](auto& b) { le::PutI32(&b[address + 8], 7); }},
      {"picture type 9", [&](auto& b) { b[picture] = 9; }},
      {"picture claims a bitmap", [&](auto& b) { le::PutI32(&b[picture + 844 + 12], 1); }},
      {"preview past the end", [&](auto& b) { le::PutI32(&b[96], le::GetI32(&b[96]) + 1); }},
      {"preview shorter than its length", [&](auto& b) { le::PutI32(&b[96], 3); }},
  };
  // A 1 x 1 picture needs 4 + 40 + 4 = 48 bytes, its 3-byte row being padded to 4. One more runs
  // past the end of the file, and a length of 3 cannot hold even the 4-byte field in front.
  for (const auto& c : cases) {
    auto bytes = good;
    c.damage(bytes);
    WriteBytes(dir.File("hostile.lbl"), bytes);
    messages.Clear();
    CLabelsDoc victim;
    EXPECT_FALSE(OpenDocument(victim, dir.File("hostile.lbl"))) << c.what;
    EXPECT_EQ(messages.Texts().empty() ? "" : messages.Texts().back(), "Error read document.   ") << c.what;
  }
  // Counterpart to the refusals: the same bytes undamaged must open, so the cases above fail
  // because of their damage and not because of the document.
  CLabelsDoc fine;
  WriteBytes(dir.File("fine.lbl"), good);
  EXPECT_TRUE(OpenDocument(fine, dir.File("fine.lbl")));
}

TEST_F(DocumentFile, TheOpenFileIsHeldAgainstASecondOpener) {
  std::string path = dir.File("held.lbl");
  ASSERT_TRUE(SaveDocument(doc, path));
  CLabelsDoc other;
  // doc still holds the file from its save. The 32 in the message is the Windows code for a
  // sharing violation.
  EXPECT_FALSE(OpenDocument(other, path));
  EXPECT_EQ(messages.Texts().back(), "I/O File error. [32]  ");
}

TEST_F(DocumentFile, AFailedWriteKeepsTheDocumentModifiedAndMarksTheFileDamaged) {
  std::string path = dir.File("damaged.lbl");
  Place(kRectangleFrame, 1, 1);
  {
    // The scope limits the simulated failure to this save; reading and reopening the file below
    // need ordinary file access.
    TestFileSystem fs;
    fs.shortWriteNumber = 6;  // somewhere in the middle of the save
    EXPECT_FALSE(SaveDocument(doc, path));
  }
  EXPECT_TRUE(doc.modified());
  EXPECT_EQ(messages.Texts().back(), "Error write document.   ");
  auto bytes = ReadBytes(path);
  // The first four bytes are the damage mark: 0 in a good file, 1 after a save that did not
  // finish.
  EXPECT_EQ(le::GetI32(bytes.data()), 1);
  doc.CloseDocumentFile();
  messages.Clear();
  CLabelsDoc reopened;
  EXPECT_TRUE(OpenDocument(reopened, path));  // it warns, then loads
  // The warning is the first message. The text is matched exactly, spelling and trailing spaces
  // included.
  EXPECT_EQ(messages.Texts().front(), "Document is damaged.\nLoading faled.     ");
}

TEST_F(DocumentFile, AParagraphBlockItCannotReadFailsTheSaveAndKeepsItsText) {
  std::string path = dir.File("paragraph.lbl");
  std::uint16_t storyId = 0;
  AddStory(doc, storyId, 200);  // says 200 bytes of text in a 30-byte block
  EXPECT_FALSE(SaveDocument(doc, path));
  EXPECT_TRUE(doc.modified());
  EXPECT_EQ(messages.Texts().back(), "Error write document.   ");
  auto bytes = ReadBytes(path);
  EXPECT_EQ(le::GetI32(bytes.data()), 1);  // marked damaged
  const std::string text(bytes.begin(), bytes.end());
  // Looks through the whole file, since the test is about the text being kept and not about where.
  // The string is built from a range, so zero bytes do not cut it short.
  EXPECT_NE(text.find("Hi\r"), std::string::npos);
}

TEST_F(DocumentFile, ASaveWithoutRoomFailsBeforeWriting) {
  TestFileSystem fs;
  fs.freeSpace = 5000;  // less than the swap file + 10000
  EXPECT_FALSE(SaveDocument(doc, dir.File("full.lbl")));
  EXPECT_EQ(messages.Texts().back(), "Disk is full   ");
  // The file is created before the room is checked, so it exists but is empty; file_size would
  // throw if it were missing.
  EXPECT_EQ(std::filesystem::file_size(dir.File("full.lbl")), 0u);
}

TEST_F(DocumentFile, OldVersionsConvertTheirLabelTypeFromPoints) {
  std::string path = dir.File("v9.lbl");
  ASSERT_TRUE(SaveDocument(doc, path));
  doc.CloseDocumentFile();
  auto v9 = ReadBytes(path);
  // Build a version 7 file: the 124-byte label type where the 208-byte one was.
  std::vector<std::uint8_t> v7 = v9;
  le::PutI32(&v7[16], 7);
  // Clears 444 to 651, the 208 bytes of the newer label type, so none of its values can be
  // mistaken for part of the older and shorter one.
  std::fill(v7.begin() + 444, v7.begin() + 652, 0);
  std::memcpy(&v7[444], "Old stock", 9);
  double points[6] = {144, 72, 36, 18, 9, 4.5};
  // Six doubles from 508 to 555 put the next field at 444 + 112 = 556, where the number across is
  // written. The sizes are in points, 72 to the inch: 144 becomes 2.0 inches and 4.5 becomes
  // 0.0625.
  for (int i = 0; i < 6; ++i) le::PutF64(&v7[444 + 64 + 8 * static_cast<std::size_t>(i)], points[i]);
  le::PutI16(&v7[444 + 112], 2);
  le::PutI16(&v7[444 + 114], 5);
  WriteBytes(dir.File("v7.lbl"), v7);
  CLabelsDoc old;
  ASSERT_TRUE(OpenDocument(old, dir.File("v7.lbl")));
  EXPECT_EQ(old.labelType().Name(), "Old stock");
  EXPECT_DOUBLE_EQ(old.labelType().width, 2.0);
  EXPECT_DOUBLE_EQ(old.labelType().horizontal, 4.5 / 72);
  EXPECT_EQ(old.labelType().across, 2);
  EXPECT_EQ(old.labelType().down, 5);
  // Neither the category nor the units were written into the version 7 bytes, which are zero
  // there, so both values come from the conversion.
  EXPECT_EQ(old.labelType().category, 8);
  EXPECT_EQ(old.labelType().units, 1);
  ASSERT_TRUE(SaveDocument(old, dir.File("v7-saved.lbl")));
  auto saved = ReadBytes(dir.File("v7-saved.lbl"));
  // An older document is saved in the current version, with the width at its newer place, 128
  // bytes into the label type.
  EXPECT_EQ(le::GetI32(&saved[16]), 9);
  EXPECT_DOUBLE_EQ(le::GetF64(&saved[444 + 128]), 2.0);
}

TEST_F(DocumentFile, HostileFilesAreRefusedWithTheirMessage) {
  FrameObject* t1 = Place(kTextFrame, 1, 1);
  FrameObject* t2 = Place(kTextFrame, 40, 1);
  doc.LinkTextFrame(t2->frameId(), t1->frameId());
  std::string path = dir.File("good.lbl");
  ASSERT_TRUE(SaveDocument(doc, path));
  doc.CloseDocumentFile();
  const auto good = ReadBytes(path);
  // Header field 68 gives the place of the frame entries. An entry is 56 bytes, with the id at 4,
  // the record's place at 12, the kind at 25, and the previous and next frame of a text chain at
  // 26 and 28.
  const std::int32_t frames = le::GetI32(&good[68]);
  // Several numbers are chosen to upset 32-bit sums. 0x40000000 entries of 56 bytes are 14 times
  // 2^32, which wraps to 0, and 0x7FFFFFF0 plus the 48 bytes of block C exceeds the largest signed
  // value. A reader must therefore check counts and places without overflowing.
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const char* message;
  } cases[] = {
      {"truncated header", [](auto& b) { b.resize(60); }, "File is not the application data file.\nCan't read this file.   "},
      {"wrong signature", [](auto& b) { b[5] = 'X'; }, "File is not the application data file.\nCan't read this file.   "},
      {"version 5", [](auto& b) { le::PutI32(&b[16], 5); }, "Previous version document.\nCan't read this file.   "},
      {"ends before its length", [](auto& b) { b.resize(b.size() - 10); }, "Error read document.   "},
      {"block beyond the end", [](auto& b) { le::PutI32(&b[36], 0x7FFFFFF0); }, "Error read document.   "},
      {"huge frame count", [](auto& b) { le::PutI32(&b[108], 0x40000000); }, "Error read document.   "},
      {"unknown kind", [&](auto& b) { b[static_cast<std::size_t>(frames) + 25] = 8; }, "Error read document.   "},
      {"duplicate id", [&](auto& b) { le::PutU16(&b[static_cast<std::size_t>(frames) + 56 + 4], le::GetU16(&b[static_cast<std::size_t>(frames) + 4])); },
       "Error read document.   "},
      {"cyclic chain",
       [&](auto& b) {
         // Together with the link made at the start, the two writes close a ring: following next
         // or previous from either frame would never reach an end.
         std::size_t first = static_cast<std::size_t>(frames), second = first + 56;
         le::PutU16(&b[first + 26], le::GetU16(&b[second + 4]));  // first's previous is second
         le::PutU16(&b[second + 28], le::GetU16(&b[first + 4]));  // second's next is first
       },
       "Error read document.   "},
      {"stored form outside the file", [&](auto& b) { le::PutI32(&b[static_cast<std::size_t>(frames) + 12], 0x7FFFFF00); },
       "Error read document.   "},
      {"bad colour name", [&](auto& b) { std::fill(b.begin() + 2048 + 4, b.begin() + 2048 + 36, 'x'); }, "Error read document.   "},
  };
  // Each case damages a new copy, so no damage carries over to the next one.
  for (const auto& c : cases) {
    auto bytes = good;
    c.damage(bytes);
    std::string hostile = dir.File("hostile.lbl");
    WriteBytes(hostile, bytes);
    messages.Clear();
    CLabelsDoc victim;
    EXPECT_FALSE(OpenDocument(victim, hostile)) << c.what;
    // With no message at all, the empty text is compared and the case fails with its name, where
    // back() on an empty list would be undefined.
    EXPECT_EQ(messages.Texts().empty() ? "" : messages.Texts().back(), c.message) << c.what;
  }
}

TEST_F(DocumentFile, AFrameRecordNamingAnotherIdTakesItsEntrysId) {
  std::uint16_t first = Place(kRectangleFrame, 1, 1)->frameId();
  std::uint16_t second = Place(kRectangleFrame, -90, 1)->frameId();  // on the pasteboard
  std::string path = dir.File("ids.lbl");
  ASSERT_TRUE(SaveDocument(doc, path));
  doc.CloseDocumentFile();
  auto bytes = ReadBytes(path);
  // Make the pasteboard frame's own record claim the page frame's id.
  std::size_t array = static_cast<std::size_t>(le::GetI32(&bytes[68]));
  // Entries are matched by their own id at byte 4. Only the id inside the record, at byte 68, is
  // changed, so entry and record disagree while the entries stay free of duplicates.
  for (std::size_t at = array; at < array + 2 * kFrameEntrySize; at += kFrameEntrySize) {
    if (le::GetU16(&bytes[at + 4]) != second) continue;
    std::size_t record = static_cast<std::size_t>(le::GetI32(&bytes[at + 12]));
    le::PutU16(&bytes[record + 68], first);
  }
  WriteBytes(path, bytes);
  CLabelsDoc opened;
  ASSERT_TRUE(OpenDocument(opened, path));
  for (int visit = 0; visit < 3; ++visit) opened.GoToPage(1);
  // The page frame and the pasteboard frame; repeated visits must not add either again.
  ASSERT_EQ(opened.currPage().displayList.count(), 2);
  // Looking a frame up by its own id must lead back to the same object. If both frames had kept
  // the id first, one of the two lookups would return the other frame.
  for (FrameObject* f : opened.currPage().displayList.frames()) EXPECT_EQ(opened.FindFrame(f->frameId())->data, f);
  EXPECT_TRUE(messages.shown.empty());
}

TEST(DefaultPrefsFile, AMissingOrMalformedFileIsWrittenAnew) {
  TempFolder dir;
  std::string path = dir.File(kDefaultPrefsFileName);
  // Reading has a side effect: with no file in the folder it returns the defaults and also writes
  // them, which the size check below depends on.
  EXPECT_EQ(ReadDefaultPrefs(dir.path()), DefaultDocPrefs());
  auto bytes = ReadBytes(path);
  ASSERT_EQ(bytes.size(), 244u);
  EXPECT_EQ(le::GetI32(bytes.data()), 9);
  EXPECT_EQ(le::GetI32(&bytes[4 + 76]), 100);  // pasteboard width
  EXPECT_EQ(le::GetI32(&bytes[152 + 0]), 1);
  EXPECT_EQ(le::GetI32(&bytes[152 + 52]), 0);
  // These are the last four bytes of the file: 152 + 88 + 4 = 244.
  EXPECT_EQ(le::GetI32(&bytes[152 + 88]), 1);

  DocPrefs changed = DefaultDocPrefs();
  changed[DocPrefs::kTabsWidth] = 36;
  ASSERT_EQ(WriteDefaultPrefs(dir.path(), changed), 0);
  EXPECT_EQ(ReadDefaultPrefs(dir.path())[DocPrefs::kTabsWidth], 36);
  // bytes still has the defaults read before the change, now cut from 244 to 200. The read must
  // return the full defaults and bring the file back to its proper length.
  bytes.resize(200);
  WriteBytes(path, bytes);  // wrong length: repaired with the defaults
  EXPECT_EQ(ReadDefaultPrefs(dir.path()), DefaultDocPrefs());
  EXPECT_EQ(std::filesystem::file_size(path), 244u);
}

}  // namespace
}  // namespace kartello
