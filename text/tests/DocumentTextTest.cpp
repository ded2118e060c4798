#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>

#include "document/DocumentText.h"
#include "labeldoc/DocumentFile.h"
#include "labeldoc/testing/PlaceFrame.h"
#include "objects/PackedDib.h"
#include "objects/PictureFrame.h"
#include "platform/testing/RecordingMessages.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/draw/RecordingContext.h"
#include "printing/testing/SampleStocks.h"
#include "render/FrameDraw.h"

// Widths follow from the fixed test font at 12 points: letters 6, space 3;
// lines are 15 high. Text frames have an inset of 3 and no border.
namespace kartello::text {
namespace {

using kartello::testing::RecordingContext;

class DocumentTextTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(doc.NewDocument(kartello::testing::Avery5160(), dir.path()), 0); }

  // A frame at page-relative (x, y) on the displayed page.
  FrameObject* Place(int kind, int x, int y, int w, int h) {
    return kartello::testing::PlaceFrame(doc, kind, x, y, w, h);
  }
  FrameObject* TextFrameWith(const std::string& words, int x, int y, int w, int h) {
    FrameObject* f = Place(kTextFrame, x, y, w, h);
    std::uint16_t story = 0;
    EXPECT_EQ(text.GiveNewStory(*f, &story), 0);
    Story s(text.store(), story, text.styles());
    EXPECT_EQ(s.Select(0), 0);
    EXPECT_EQ(s.InsertBytes(0, words), 0);
    EXPECT_EQ(s.Flush(), 0);
    return f;
  }
  std::vector<std::string> Lines(const DocumentText::ChainLayout& c, int frame) {
    std::vector<std::string> out;
    for (const LineRecord& l : c.lines[static_cast<std::size_t>(frame)].lines)
      out.push_back(c.paragraphs[static_cast<std::size_t>(l.paragraph)].text.substr(l.start, static_cast<std::size_t>(l.count)));
    return out;
  }

  kartello::testing::ScopedTestFonts fonts;
  kartello::testing::TempFolder dir;
  kartello::testing::RecordingMessages messages;
  CLabelsDoc doc;
  DocumentText text{doc};
};

TEST_F(DocumentTextTest, AStoryFlowsThroughItsChainAndOnlyTheLastFrameOverflows) {
  // Each frame's area is 94 × 34 points: two lines of 15.
  FrameObject* first = TextFrameWith("aaaa bbbb cccc dddd eeee ffff gggg hhhh nnnn jjjj kkkk", 5, 5, 100, 40);
  DocumentText::ChainLayout alone;
  ASSERT_EQ(text.LayoutChain(first->frameId(), &alone), 0);
  EXPECT_EQ(Lines(alone, 0), (std::vector<std::string>{"aaaa bbbb cccc ", "dddd eeee ffff "}));
  EXPECT_TRUE(alone.lines[0].overflow);

  FrameObject* second = Place(kTextFrame, 5, 50, 100, 40);
  doc.LinkTextFrame(second->frameId(), first->frameId());
  DocumentText::ChainLayout chain;
  ASSERT_EQ(text.LayoutChain(second->frameId(), &chain), 0);
  ASSERT_EQ(chain.ids, (std::vector<std::uint16_t>{first->frameId(), second->frameId()}));
  EXPECT_FALSE(chain.lines[0].overflow);
  EXPECT_EQ(Lines(chain, 1), (std::vector<std::string>{"gggg hhhh nnnn ", "jjjj kkkk\r"}));
  EXPECT_FALSE(chain.lines[1].overflow);
  // The second frame's text start is kept in its table entry.
  const FrameEntry* e = doc.FindFrame(second->frameId());
  EXPECT_EQ(e->textBlock, 0);
  EXPECT_EQ(e->textOffset, 30);
}

TEST_F(DocumentTextTest, RunaroundTakesTheWiderSideOfAnObstacleUnlessTheFrameIgnoresIt) {
  FrameObject* f = TextFrameWith("aa bb cc dd ee ff gg hh ii jj kk ll", 5, 5, 120, 40);
  // A rectangle over the text area's left part (frame x 20..40) with the default margin of 3.
  FrameObject* obstacle = Place(kRectangleFrame, 25, 0, 20, 60);
  DocumentText::ChainLayout c;
  ASSERT_EQ(text.LayoutChain(f->frameId(), &c), 0);
  ASSERT_FALSE(c.lines[0].lines.empty());
  const LineRecord& line = c.lines[0].lines[0];
  EXPECT_EQ(line.left, 43);  // right of the obstacle: 40 + 3 margin
  EXPECT_EQ(line.right, 117);

  struct Case {
    const char* name;
    std::uint8_t runaroundType;
    std::uint8_t ignore;
  };
  for (const Case& k : {Case{"obstacle without runaround", 0, 0}, Case{"text runaround unchecked", 1, 1}}) {
    obstacle->runaroundType = k.runaroundType;
    f->noRunaround = k.ignore;
    ASSERT_EQ(text.LayoutChain(f->frameId(), &c), 0);
    EXPECT_EQ(c.lines[0].lines[0].left, 3) << k.name;
    EXPECT_EQ(c.lines[0].lines[0].right, 117) << k.name;
  }
}

TEST_F(DocumentTextTest, RunaroundOutlines) {
  FrameObject* r = Place(kRectangleFrame, 0, 0, 20, 10);
  r->runaroundMargin = 2;
  const Rect page = doc.GetBoundPG(0);
  const Obstacle rect = RunaroundOutline(*r);
  ASSERT_EQ(rect.size(), 4u);
  EXPECT_EQ(rect[0], (LPoint{page.left - 2, page.top - 2}));
  EXPECT_EQ(rect[2], (LPoint{page.left + 22, page.top + 12}));

  FrameObject* e = Place(kEllipseFrame, 0, 0, 200, 100);
  e->runaroundType = 2;
  const Obstacle ellipse = RunaroundOutline(*e);
  EXPECT_GE(ellipse.size(), 8u);
  EXPECT_LE(ellipse.size(), 24u);  // at most 22 edges and the closing one
  for (const LPoint& p : ellipse) {
    EXPECT_GE(p.x, page.left - 3);
    EXPECT_LE(p.x, page.left + 203);
  }

  // A rectangle at the far edge of the coordinates grows without wrapping.
  FrameBox far = r->box();
  far.x = std::numeric_limits<std::int32_t>::max() - 5;
  r->SetBox(far);
  EXPECT_EQ(RunaroundOutline(*r)[2].x, std::numeric_limits<std::int32_t>::max());

  FrameObject* line = Place(kLineFrame, 0, 0, 0, 0);  // both ends meet
  line->runaroundType = 2;
  EXPECT_EQ(RunaroundOutline(*line).size(), 4u);
  line->runaroundType = 0;
  EXPECT_TRUE(RunaroundOutline(*line).empty());
}

TEST_F(DocumentTextTest, PictureRunaroundFollowsThePicturesPixels) {
  // A 10 x 10 picture, black only on rows 2..7 of columns 0..4, filling a 100-point box.
  auto* picture = static_cast<PictureFrame*>(Place(kPictureFrame, 0, 0, 100, 100));
  FrameBox box = picture->box();
  box.lineWidth = 0;
  picture->SetBox(box);
  picture->runaroundType = 2;
  picture->runaroundMargin = 0;
  PictureRecord record;
  record.source = {0, 0, 10, 10};
  record.scaleWithBox = 1;
  picture->SetPicture(record);
  std::vector<std::uint8_t> rgb(300, 255);
  for (int y = 2; y <= 7; ++y)
    for (int x = 0; x <= 4; ++x)
      for (int c = 0; c < 3; ++c) rgb[static_cast<std::size_t>(3 * (10 * y + x) + c)] = 0;
  ASSERT_TRUE(picture->SetBitmap(PackDib24(10, 10, rgb)));
  const Rect page = doc.GetBoundPG(0);
  const Obstacle traced = RunaroundOutline(*picture);
  ASSERT_EQ(traced.size(), 14u);  // 7 rows each side; the obstacle closes itself
  for (const LPoint& p : traced) {
    EXPECT_LE(p.x, page.left + 49);
    EXPECT_GE(p.y, page.top + 20);
    EXPECT_LE(p.y, page.top + 79);
  }
  // A text frame over the picture's blank right half is not narrowed by it;
  // one over the whole picture is.
  EXPECT_TRUE(LayoutAreaOf(*Place(kTextFrame, 60, 0, 40, 100), {picture}).obstacles.empty());
  EXPECT_EQ(LayoutAreaOf(*Place(kTextFrame, 0, 0, 100, 100), {picture}).obstacles.size(), 1u);
  // With a border line the box is the outline.
  box.lineWidth = 1;
  picture->SetBox(box);
  EXPECT_EQ(RunaroundOutline(*picture).size(), 4u);
}

TEST_F(DocumentTextTest, TextIsDrawnInsideTheFrameAsItsContent) {
  FrameObject* f = TextFrameWith("ab cd", 10, 20, 100, 40);
  RecordingContext dc;
  render::DrawOptions options;
  options.selection = false;
  options.content = text.Drawer();
  dc.SetScale(options.scale);
  render::DrawFrame(*f, dc, doc.colors(), options);
  const std::vector<std::string> out = dc.Calls("TextAt");
  ASSERT_EQ(out.size(), 1u);
  // Baseline: area top 3 + ascent 12, both relative to the frame origin.
  const Rect page = doc.GetBoundPG(0);
  EXPECT_EQ(out[0], "TextAt " + std::to_string(page.left + 10 + 3) + "," + std::to_string(page.top + 20 + 15) +
                        " \"ab cd\" 6,12,15,21");
}

TEST_F(DocumentTextTest, ChainsAndStoriesSurviveSavingAndOpening) {
  FrameObject* first = TextFrameWith("aaaa bbbb cccc dddd eeee ffff gggg hhhh", 5, 5, 100, 40);
  FrameObject* second = Place(kTextFrame, 5, 50, 100, 40);
  doc.LinkTextFrame(second->frameId(), first->frameId());
  const std::uint16_t secondId = second->frameId();
  DocumentText::ChainLayout before;
  ASSERT_EQ(text.LayoutChain(secondId, &before), 0);
  const std::string path = dir.path() + "/chain.lbl";
  ASSERT_TRUE(SaveDocument(doc, path));
  doc.CloseDocumentFile();  // a saved document keeps its file locked

  CLabelsDoc opened;
  ASSERT_TRUE(OpenDocument(opened, path)) << ::testing::PrintToString(messages.Texts());
  DocumentText reopened(opened);
  DocumentText::ChainLayout after;
  ASSERT_EQ(reopened.LayoutChain(secondId, &after), 0);
  EXPECT_EQ(after.ids, before.ids);
  EXPECT_EQ(after.paragraphs.size(), before.paragraphs.size());
  EXPECT_EQ(after.paragraphs[0].text, before.paragraphs[0].text);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Lines(after, i), Lines(before, i));
}

// Fields in a frame's text show the frame's page number and the field names
// the program gives, refreshed whenever the chain is laid out.
TEST_F(DocumentTextTest, LayoutRefreshesFieldsWithThePageAndTheProgramsFieldNames) {
  class AtInsertion : public FieldSource {
   public:
    bool ShowingMergedData() const override { return false; }
    std::string MergeValue(int) const override { return {}; }
    std::string FieldName(int) const override { return "x"; }
    bool PageNumber(long* n) const override {
      *n = 99;
      return true;
    }
  } inserted;
  FrameObject* f = TextFrameWith("to  page ", 5, 5, 150, 40);
  {
    Story s(text.store(), text.StoryOf(f->frameId()), text.styles());
    ASSERT_EQ(s.Select(0), 0);
    ASSERT_EQ(s.InsertDatabaseField(3, 8, inserted), 0);
    ASSERT_EQ(s.InsertPageNumber(s.paragraph().text.size() - 1, kNumberArabic, inserted), 0);
  }
  text.fieldName = [](int field) { return field == 8 ? std::string("City") : std::string("?"); };
  DocumentText::ChainLayout c;
  ASSERT_EQ(text.LayoutChain(f->frameId(), &c), 0);
  EXPECT_EQ(c.paragraphs[0].text, "to [City] page 1 \r");
}

// A paragraph block that fails its checks leaves its frame blank, and says
// so once, not on every paint.
TEST_F(DocumentTextTest, ADamagedParagraphIsReportedOnce) {
  FrameObject* f = TextFrameWith("ab cd", 10, 20, 100, 40);
  std::vector<ParagraphRecord> records;
  ASSERT_EQ(text.store().Records(text.StoryOf(f->frameId()), &records), 0);
  const std::uint8_t junk[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  ASSERT_EQ(text.store().files().WriteAt(records[0].position, 8, junk), 0);
  messages.Clear();
  render::DrawOptions options;
  options.selection = false;
  options.content = text.Drawer();
  for (int paint = 0; paint < 3; ++paint) {
    RecordingContext dc;
    dc.SetScale(options.scale);
    render::DrawFrame(*f, dc, doc.colors(), options);
    EXPECT_TRUE(dc.Calls("TextAt").empty());
  }
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].kind, MessageKind::Error);
  EXPECT_NE(messages.shown[0].text.find("TEXT MNG ERROR"), std::string::npos) << messages.shown[0].text;
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Painting a chain again and again lays it out once and writes nothing;
// only a change of its story, a box or a neighbour lays it out again.
TEST_F(DocumentTextTest, PaintingKeepsTheLayoutAndWritesNothing) {
  FrameObject* first = TextFrameWith("aaaa bbbb cccc dddd eeee ffff gggg hhhh page ", 5, 5, 100, 40);
  {
    class Fields : public FieldSource {
     public:
      bool ShowingMergedData() const override { return false; }
      std::string MergeValue(int) const override { return {}; }
      std::string FieldName(int) const override { return "x"; }
      bool PageNumber(long* n) const override { *n = 42; return true; }  // stale: the frame is on page 1
    } stale;
    Story s(text.store(), text.StoryOf(first->frameId()), text.styles());
    ASSERT_EQ(s.Select(0), 0);
    ASSERT_EQ(s.InsertPageNumber(s.paragraph().text.size() - 1, kNumberArabic, stale), 0);
  }
  FrameObject* second = Place(kTextFrame, 5, 50, 100, 40);
  doc.LinkTextFrame(second->frameId(), first->frameId());
  render::DrawOptions options;
  options.selection = false;
  options.content = text.Drawer();
  auto paintAll = [&] {
    for (FrameObject* f : {first, second}) {
      RecordingContext dc;
      dc.SetScale(options.scale);
      render::DrawFrame(*f, dc, doc.colors(), options);
    }
  };
  const std::uint16_t story = text.StoryOf(first->frameId());
  paintAll();
  EXPECT_EQ(text.layoutRuns(), 1);
  const std::string swap = FileBytes(doc.fileManager().path());
  const std::uint64_t version = text.store().Version(story);
  for (int i = 0; i < 50; ++i) paintAll();
  EXPECT_EQ(text.layoutRuns(), 1);
  EXPECT_EQ(text.store().Version(story), version);
  EXPECT_EQ(FileBytes(doc.fileManager().path()), swap);
  std::string whole;
  ASSERT_EQ(text.store().WholeText(story, &whole), 0);
  EXPECT_NE(whole.find("page 42 "), std::string::npos) << "the shown page number is not written back";
  // A change of the story, then of a box, then of a runaround neighbour.
  {
    Story s(text.store(), story, text.styles());
    ASSERT_EQ(s.Select(0), 0);
    ASSERT_EQ(s.InsertBytes(0, "x"), 0);
  }
  paintAll();
  paintAll();
  EXPECT_EQ(text.layoutRuns(), 2);
  FrameBox b = second->box();
  b.width = static_cast<std::int16_t>(b.width + 10);
  second->SetBox(b);
  paintAll();
  EXPECT_EQ(text.layoutRuns(), 3);
  FrameObject* square = Place(kRectangleFrame, 40, 5, 20, 20);
  square->runaroundType = 1;
  paintAll();
  paintAll();
  EXPECT_EQ(text.layoutRuns(), 4);
  // And a change of the text preferences.
  doc.prefs()[DocPrefs::kTabsWidth] = 30;
  paintAll();
  paintAll();
  EXPECT_EQ(text.layoutRuns(), 5);
}

TEST_F(DocumentTextTest, FontTableRoundTripsThroughTheDocument) {
  FontTable t = FontTable::ForNewDocument({});
  const std::int32_t serif = t.IdFor(FontRecord{kFontTrueType, 0, 18, "DejaVu Serif"});
  StoreFontTable(doc, t);
  ASSERT_EQ(doc.fonts().size(), 2u);
  EXPECT_GT(doc.nextFontId(), serif);
  const FontTable back = FontTableOf(doc);
  EXPECT_EQ(back.Resolve(serif).face, "DejaVu Serif");
  EXPECT_EQ(back.Resolve(0).face, "Arial");
}

}  // namespace
}  // namespace kartello::text
