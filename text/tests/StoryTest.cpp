/*
 * Exercises paragraph storage on a swap file in a temporary folder: editing, splitting, joining,
 * copying and deleting stories, refusing damaged records, and refreshing fields and page numbers.
 * A story is created through the store, which hands back an id, and is then edited through a Story
 * object that works on one selected paragraph at a time. Reading by id goes through the store, so
 * edits must have left the Story first, by Flush or by the end of its scope. The last two tests
 * work on bare paragraphs.
 */
#include <gtest/gtest.h>

#include "engine/LittleEndian.h"
#include "labeldoc/Tables.h"
#include "platform/testing/RecordingMessages.h"
#include "platform/testing/TempFolder.h"
#include "storage/Story.h"

namespace kartello::text {
namespace {

// Answers for fields and page numbers that a test can change between refreshes. The merge value
// ignores the field number, and only field 3 has a name of its own.
class Fields : public FieldSource {
 public:
  bool merged = false;
  std::string value;
  long page = 7;
  bool onPage = true;
  bool ShowingMergedData() const override { return merged; }
  std::string MergeValue(int) const override { return value; }
  std::string FieldName(int field) const override { return field == 3 ? "LastName" : "Field"; }
  bool PageNumber(long* n) const override {
    *n = page;
    return onPage;
  }
};

class StoryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(files.CreateSwapFile(dir.path()), 0); }

  std::string Text(std::uint16_t id) {
    std::string t;
    EXPECT_EQ(store.WholeText(id, &t), 0);
    return t;
  }

  // Order matters: the table is given the address of files, and the store is built from both, so
  // each is declared after what it uses. Destruction runs the other way, with the folder last.
  kartello::testing::TempFolder dir;
  FileManager files;
  BlockTable table{&files};
  StoryStore store{table.table(), files};
  StyleTable styles;
};

TEST_F(StoryTest, NewStoryHasOneEmptyParagraph) {
  std::uint16_t id = 0;
  ASSERT_EQ(store.Create(&id), 0);
  EXPECT_NE(id, 0);
  int n = 0;
  ASSERT_EQ(store.ParagraphCount(id, &n), 0);
  EXPECT_EQ(n, 1);
  Paragraph p;
  ASSERT_EQ(store.ReadParagraph(id, 0, &p), 0);
  EXPECT_EQ(p.text, "\r");
  // The paragraph's closing CR is left out of the whole text, so a lone "\r" reads as an empty
  // string.
  EXPECT_EQ(Text(id), "");
  // The story's live data is its table of 20-byte paragraph records.
  MemBlock* block = table.table().at(table.table().FindById(id)).data;
  ASSERT_EQ(block->size, 20);
  EXPECT_EQ(le::GetI32(block->data), 0);
  EXPECT_EQ(le::GetI32(block->data + 8), 9);  // header and CR
  EXPECT_EQ(block->data[16] & kEntryStored, kEntryStored);
}

TEST_F(StoryTest, EditingSplittingJoiningAndWholeText) {
  std::uint16_t id = 0;
  ASSERT_EQ(store.Create(&id), 0);
  {
    Story s(store, id, styles);
    ASSERT_EQ(s.InsertBytes(0, "abc"), 0);
    ParagraphOverride o;
    o.mask = kFmtAlignment;
    o.format.alignment = kAlignCenter;
    s.SetOverride(o);
    // Bold covers "bc", so the split at 2 cuts the run: "b" stays behind and "c" starts the next
    // paragraph, still bold.
    ASSERT_EQ(s.Apply(1, 3, kRunStyle, [] { CharAttributes a; a.Set(kRunStyle, kFaceBold); return a; }()), 0);
    ASSERT_EQ(s.Split(2), 0);  // "ab" | "c"
    EXPECT_EQ(s.ParagraphCount(), 2);
    ASSERT_EQ(s.Select(1), 0);
    EXPECT_EQ(s.paragraph().text, "c\r");
    EXPECT_EQ(s.Format().alignment, kAlignCenter);  // the override follows
    EXPECT_EQ(s.AttributesAt(0).Get(kRunStyle), kFaceBold);
  }
  // Read only after the Story's scope has ended, because the text comes from the store and has to
  // include the edits.
  EXPECT_EQ(Text(id), std::string("ab\rc"));
  {
    Story s(store, id, styles);
    ASSERT_EQ(s.Select(0), 0);
    EXPECT_EQ(s.AttributesAt(1).Get(kRunStyle), kFaceBold);
    EXPECT_EQ(s.AttributesAt(2).mask, 0);  // the new CR
    ASSERT_EQ(s.JoinWithNext(), 0);
    EXPECT_EQ(s.paragraph().text, "abc\r");
    EXPECT_EQ(s.AttributesAt(2).Get(kRunStyle), kFaceBold);
    EXPECT_EQ(s.ParagraphCount(), 1);
  }
  EXPECT_EQ(Text(id), "abc");
}

TEST_F(StoryTest, SplitAtEndAddsEmptyParagraph) {
  std::uint16_t id = 0;
  ASSERT_EQ(store.Create(&id), 0);
  Story s(store, id, styles);
  ASSERT_EQ(s.InsertBytes(0, "xy"), 0);
  ASSERT_EQ(s.Split(2), 0);
  ASSERT_EQ(s.Select(1), 0);
  EXPECT_EQ(s.paragraph().text, "\r");
  ASSERT_EQ(s.Select(0), 0);
  EXPECT_EQ(s.paragraph().text, "xy\r");
}

TEST_F(StoryTest, CopyAndDeleteReleaseSwapSpace) {
  std::uint16_t id = 0, copy = 0;
  ASSERT_EQ(store.Create(&id), 0);
  {
    Story s(store, id, styles);
    ASSERT_EQ(s.InsertBytes(0, "one"), 0);
    ASSERT_EQ(s.InsertParagraphAfter(0, "two"), 0);
  }
  ASSERT_EQ(store.Copy(id, &copy), 0);
  EXPECT_NE(copy, id);
  EXPECT_EQ(Text(copy), "one\rtwo");
  ASSERT_EQ(store.Delete(id), 0);
  EXPECT_EQ(Text(copy), "one\rtwo");
  EXPECT_EQ(table.table().FindById(id), -1);
  ASSERT_EQ(store.Delete(copy), 0);
  // Everything handed out came back as holes.
  std::int64_t holes = 0;
  // A piece of the file not given back would leave the sum below the file size; one given back
  // twice could push it above.
  for (const SwapHole& h : files.holes()) holes += h.length;
  EXPECT_EQ(holes, files.Size());
}

TEST_F(StoryTest, StoryTableSurvivesSwapOut) {
  std::uint16_t id = 0;
  ASSERT_EQ(store.Create(&id), 0);
  {
    Story s(store, id, styles);
    ASSERT_EQ(s.InsertBytes(0, "kept"), 0);
  }
  ASSERT_EQ(table.table().Unload(id), 0);
  EXPECT_EQ(Text(id), "kept");
}

TEST_F(StoryTest, DamagedParagraphIsRefused) {
  std::uint16_t id = 0;
  ASSERT_EQ(store.Create(&id), 0);
  MemBlock* block = table.table().at(table.table().FindById(id)).data;
  le::PutI32(block->data + 8, 4);  // length shorter than a header
  Paragraph p;
  EXPECT_EQ(store.ReadParagraph(id, 0, &p), kTextBadBlock);
  // Back to 8 header bytes plus one character, so the length is no longer a reason for the next
  // refusal.
  le::PutI32(block->data + 8, 9);
  std::uint8_t bad[9] = {0, 0, 0, 0, 1, 0, 0, 0, 'x'};  // no CR
  ASSERT_EQ(files.WriteAt(le::GetI32(block->data + 12), 9, bad), 0);
  EXPECT_EQ(store.ReadParagraph(id, 0, &p), kTextBadBlock);
}

TEST_F(StoryTest, GrowthPathsRespectTheLimit) {
  kartello::testing::RecordingMessages messages;
  std::uint16_t id = 0;
  ASSERT_EQ(store.Create(&id), 0);
  Story s(store, id, styles);
  // The closing CR counts too: 65535 characters and the CR would make 65536.
  ASSERT_EQ(s.InsertBytes(0, std::string(65535, 'x')), kTextParagraphTooLarge);
  ASSERT_EQ(s.InsertBytes(0, std::string(40000, 'x')), 0);
  ASSERT_EQ(s.InsertParagraphAfter(0, std::string(30000, 'y')), 0);
  // Drops whatever the refusal above reported, so that the single message counted below belongs to
  // the join.
  messages.Clear();
  // Joining would make 70000 characters: refused with the typing message.
  EXPECT_EQ(s.JoinWithNext(), kTextParagraphTooLarge);
  EXPECT_EQ(s.ParagraphCount(), 2);
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_NE(messages.Texts()[0].find("Paragraph is too large. Please make a new one."), std::string::npos);
  // A field whose refreshed value would pass the limit leaves the text as it was.
  ASSERT_EQ(s.Select(1), 0);
  Fields f;
  ASSERT_EQ(s.InsertDatabaseField(0, 3, f), 0);
  f.merged = true;
  f.value = std::string(36000, 'v');
  // The value would replace the 10 characters of "[LastName]" in front of 30000 others. 36000 +
  // 30000 is past the limit, so the old name has to stay.
  EXPECT_EQ(s.RefreshFields(0, f), kTextParagraphTooLarge);
  EXPECT_EQ(s.paragraph().text.substr(0, 10), "[LastName]");
}

TEST_F(StoryTest, ParagraphsForLayoutAreRefreshed) {
  std::uint16_t id = 0;
  ASSERT_EQ(store.Create(&id), 0);
  Fields f;
  {
    Story s(store, id, styles);
    ASSERT_EQ(s.InsertBytes(0, "Page "), 0);
    ASSERT_EQ(s.InsertPageNumber(5, kNumberArabic, f), 0);
    ASSERT_EQ(s.InsertParagraphAfter(0, "To "), 0);
    ASSERT_EQ(s.Select(1), 0);
    ASSERT_EQ(s.InsertDatabaseField(3, 3, f), 0);
  }
  Story s(store, id, styles);
  f.page = 12;
  f.merged = true;
  f.value = "Smith";
  std::vector<Paragraph> ps;
  ASSERT_EQ(s.Paragraphs(&ps, &f), 0);
  ASSERT_EQ(ps.size(), 2u);
  EXPECT_EQ(ps[0].text, "Page 12 \r");
  EXPECT_EQ(ps[1].text, "To Smith\r");
  // Laying out for display never writes: the story keeps what it held.
  ASSERT_EQ(s.Flush(), 0);
  EXPECT_EQ(Text(id), "Page 7 \rTo [LastName]");
  ASSERT_EQ(s.Select(0), 0);
  // Works on the selected paragraph alone, so the second one still shows the field name although
  // merged data is on.
  ASSERT_EQ(s.RefreshFields(0, f), 0);  // an edit refreshes for real
  ASSERT_EQ(s.Flush(), 0);
  EXPECT_EQ(Text(id), "Page 12 \rTo [LastName]");
}

TEST_F(StoryTest, APageNumberMarkOnAnotherCharacterDoesNotGrowTheText) {
  Fields f;
  // The mark left on a space after the number was deleted, and on a letter.
  for (std::size_t mark : {1u, 0u}) {
    Paragraph p;
    p.text = "a b\r";
    CharAttributes v;
    v.pageStyle = kNumberArabic;
    ApplyToRuns(p.runs, mark, mark + 1, kRunPageNumber, v);
    ASSERT_EQ(RefreshFields(p, 0, f), 0);
    const std::string once = p.text;
    EXPECT_NE(once.find('7'), std::string::npos) << once;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(RefreshFields(p, 0, f), 0);
    EXPECT_EQ(p.text, once) << mark;
    f.page = 12;
    // Going from one digit to two shows that the number is replaced whole: no 7 may remain beside
    // the 12.
    ASSERT_EQ(RefreshFields(p, 0, f), 0);
    EXPECT_NE(p.text.find("12"), std::string::npos) << p.text;
    EXPECT_EQ(p.text.find('7'), std::string::npos) << p.text;
    // Both rounds share f, and the next one looks for a 7 first.
    f.page = 7;
  }
}

TEST_F(StoryTest, FieldsRefreshKeepingAttributes) {
  Paragraph p;
  p.text = "Dear \r";
  Fields f;
  ASSERT_EQ(ApplyAttributes(p, 0, 5, kRunStyle, [] { CharAttributes a; a.Set(kRunStyle, kFaceBold); return a; }()), 0);
  // Offset 5 is the end of the bold run, so the field takes on bold besides its own attributes.
  ASSERT_EQ(InsertDatabaseField(p, 5, 3, f), 0);
  EXPECT_EQ(p.text, "Dear [LastName]\r");
  int k = RunIndexAt(p.runs, 5);
  ASSERT_GE(k, 0);
  EXPECT_EQ(p.runs[static_cast<std::size_t>(k)].attrs.fieldId, 3);
  EXPECT_EQ(p.runs[static_cast<std::size_t>(k)].attrs.fieldLength, 10);
  EXPECT_EQ(p.runs[static_cast<std::size_t>(k)].attrs.Get(kRunStyle), kFaceBold);
  // Offset 15 is the end of the field (5 + 10). The new text must stay outside the field's run, or
  // the refresh below would replace it along with the name.
  ASSERT_EQ(InsertText(p, 15, ", page "), 0);
  ASSERT_EQ(InsertPageNumber(p, 22, kNumberUpperRoman, f), 0);
  EXPECT_EQ(p.text, "Dear [LastName], page VII \r");

  f.merged = true;
  f.value = "Smith";
  f.page = 12;
  ASSERT_EQ(RefreshFields(p, 0, f), 0);
  EXPECT_EQ(p.text, "Dear Smith, page XII \r");
  EXPECT_EQ(AttributesAt(p.runs, 9).Get(kRunStyle), kFaceBold);
  // "Smith" is 5 characters shorter than "[LastName]", so the number moves from 22 to 17 and its
  // mark has to follow.
  EXPECT_EQ(AttributesAt(p.runs, 17).mask & kRunPageNumber, kRunPageNumber);
  f.value = "";
  f.onPage = false;
  // Neither the field nor the number may shrink to nothing: the space and the "-" keep their runs
  // alive, so the next refresh can still find the number and write III.
  ASSERT_EQ(RefreshFields(p, 0, f), 0);
  EXPECT_EQ(p.text, "Dear  , page - \r");  // an empty value is one space
  f.onPage = true;
  f.page = 3;
  ASSERT_EQ(RefreshFields(p, 0, f), 0);
  EXPECT_EQ(p.text, "Dear  , page III \r");
  // The stored form passes the checks.
  auto bytes = EncodeParagraph(p);
  Paragraph back;
  EXPECT_EQ(DecodeParagraph(bytes.data(), bytes.size(), p.Flags(), &back), 0);
}

}  // namespace
}  // namespace kartello::text
