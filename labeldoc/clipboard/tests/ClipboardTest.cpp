// The private clipboard: frames copied and pasted back through the store,
// tokens honoured only for the store's current content, styled text copied
// and pasted with the paragraph limits, plain text as paragraphs and as a
// new text frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clipboard/FrameClipboard.h"
#include "clipboard/TextClipboard.h"
#include "engine/Messages.h"
#include "labeldoc/testing/PlaceFrame.h"
#include "labeltools/Arrange.h"
#include "labeltools/Tools.h"
#include "objects/PackedDib.h"
#include "platform/testing/RecordingMessages.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/draw/RecordingContext.h"
#include "printing/testing/SampleStocks.h"
#include "undo/Undo.h"

namespace kartello::clipboard {
namespace {

// A view with a fixed zoom and size, no scrolling and no snapping, so where a frame lands depends
// only on the coordinates a test passes in.
class Host : public labeltools::ToolHost {
 public:
  Zoom zoom() const override { return {4, 1, 1}; }
  draw::Point scroll() const override { return {}; }
  draw::Point clientSize() const override { return {400, 300}; }
  void ScrollTo(int, int) override {}
  bool Autoscroll(draw::Point) override { return false; }
  draw::Point Snap(draw::Point p) const override { return p; }
  void SetZoom(const Zoom&) override {}
  void Redraw() override {}
};

// A frame's stored record without its identity, moved by (dx, dy).
std::vector<std::uint8_t> RecordOf(const FrameObject& f, std::int32_t dx = 0, std::int32_t dy = 0) {
  std::unique_ptr<FrameObject> copy = CreateFrame(f.kind());
  f.DuplicateInto(*copy);
  copy->ShiftOrigin(dx, dy);
  // A pasted frame is selected, has its own story and may sit in a new group. Setting these to
  // fixed values on the duplicate leaves content and position to compare, and f itself stays
  // untouched.
  copy->selected = 0;
  copy->storyIndex = -1;
  while (copy->InGroup()) copy->RemoveLastLink();
  std::vector<std::uint8_t> out;
  copy->WriteRecord(out);
  return out;
}

// Gives each test a new document and a store in one temporary folder, with tools and text working
// on that same document. The tests go through selection() because CopyFrames reads it and a paste
// replaces it with the new frames.
class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(doc.NewDocument(kartello::testing::Avery5160(), dir.path()), 0);
    ASSERT_EQ(store.Create(dir.path()), 0);
    tools.SetHost(&host);
  }
  FrameObject* Add(int kind, int x, int y, int w, int h) { return kartello::testing::PlaceFrame(doc, kind, x, y, w, h); }
  std::string Whole(std::uint16_t story) {
    std::string t;
    EXPECT_EQ(text.store().WholeText(story, &t), 0);
    return t;
  }
  labeltools::Selection& selection() { return tools.pointer().selection(); }

  kartello::testing::ScopedTestFonts fonts;
  kartello::testing::TempFolder dir;
  kartello::testing::RecordingMessages messages;
  // Declared before text and tools, which are built on doc, and after dir, so the document is
  // destroyed before its folder object.
  CLabelsDoc doc;
  text::DocumentText text{doc};
  Host host;
  labeltools::LabelTools tools{doc};
  // The fixed starting serial makes the tokens repeatable, which the token test needs to build an
  // equal one in a second store.
  ClipboardStore store{7};
};

TEST_F(ClipboardTest, ThreeFramesGoRoundTheStoreAndComeBackAtThePastePoint) {
  FrameObject* rect = Add(kRectangleFrame, 10, 20, 30, 15);
  FrameObject* ellipse = Add(kEllipseFrame, 50, 5, 20, 20);
  FrameObject* words = Add(kTextFrame, 15, 40, 60, 20);
  rect->lineColor = 3;
  ellipse->fillPattern = 5;
  std::uint16_t story = 0;
  ASSERT_EQ(text.GiveNewStory(*words, &story), 0);
  text::Story s(text.store(), story, text.styles());
  ASSERT_EQ(s.Select(0), 0);
  ASSERT_EQ(s.InsertBytes(0, "Hello"), 0);
  ASSERT_EQ(s.InsertParagraphAfter(0, "there"), 0);
  // Flushed before the copy, because CopyFrames is handed the document's text and not this Story
  // object.
  s.Flush();
  for (FrameObject* f : {rect, ellipse, words}) selection().Select(f);
  // Taken before the paste, which moves the selection to the copies. The corner comes from two
  // different frames, the rectangle with the smallest x (10) and the ellipse with the smallest y
  // (5), so one common shift has to keep the arrangement.
  const Rect bounds = selection().Bounds();
  Token token{};
  ASSERT_TRUE(CopyFrames(store, selection(), text, &token));
  EXPECT_EQ(token[0], kFrameToken);
  EXPECT_TRUE(store.Honours(token, kFrameToken));
  EXPECT_EQ(store.frames().count(), 3);

  const Rect page = doc.GetBoundPG(0);
  const draw::Point at{page.left + 100, page.top + 60};
  ASSERT_EQ(PasteFrames(store, tools, text, at), 3);
  const std::vector<FrameObject*>& list = doc.currPage().displayList.frames();
  ASSERT_EQ(list.size(), 6u);
  // The copies follow their sources in order, each stored record the
  // source's moved from the bounds' corner to the paste point.
  const std::vector<FrameObject*> sources = {rect, ellipse, words};
  // Entries 0 to 2 are the sources and 3 to 5 the copies. Frame ids must differ while the levelled
  // records match byte for byte once the source is shifted.
  for (std::size_t i = 0; i < 3; ++i) {
    FrameObject* pasted = list[3 + i];
    EXPECT_NE(pasted->frameId(), sources[i]->frameId());
    EXPECT_EQ(RecordOf(*pasted), RecordOf(*sources[i], at.x - bounds.left, at.y - bounds.top)) << i;
    EXPECT_TRUE(selection().Contains(pasted));
  }
  EXPECT_EQ(selection().count(), 3);
  // The text frame brought its text, in a story of its own.
  const std::uint16_t pastedStory = text.StoryOf(list[5]->frameId());
  ASSERT_NE(pastedStory, 0);
  EXPECT_NE(pastedStory, story);
  EXPECT_EQ(Whole(pastedStory), "Hello\rthere");
  // A second paste makes a second set.
  EXPECT_EQ(PasteFrames(store, tools, text, at), 3);
  // Three sources and two pasted sets of three: pasting does not use up the store's content.
  EXPECT_EQ(doc.currPage().displayList.count(), 9);
}

TEST_F(ClipboardTest, PastedGroupsAreNewGroupsOfThePastedFrames) {
  FrameObject* a = Add(kRectangleFrame, 10, 10, 20, 10);
  FrameObject* b = Add(kRectangleFrame, 40, 10, 20, 10);
  FrameObject* loose = Add(kRectangleFrame, 70, 10, 20, 10);
  selection().Select(a);
  selection().Select(b);
  ASSERT_TRUE(labeltools::Group(tools));
  // Kept so that the pasted members can be shown to link to a new group and not back to this one.
  const std::int32_t oldGroup = a->TopLevelGroup();
  // The loose frame names a group that is not copied: the copy leaves it.
  loose->AppendLink(999);
  selection().Select(loose);
  Token token{};
  ASSERT_TRUE(CopyFrames(store, selection(), text, &token));
  ASSERT_EQ(PasteFrames(store, tools, text, {0, 0}), 4);  // three frames and the group
  const std::vector<FrameObject*>& list = doc.currPage().displayList.frames();
  // The display list holds a, b and loose first, then their copies in the same order. The group
  // frame is looked up in groupList instead.
  FrameObject* pa = list[3];
  FrameObject* pb = list[4];
  FrameObject* pl = list[5];
  ASSERT_TRUE(pa->InGroup());
  EXPECT_NE(pa->TopLevelGroup(), oldGroup);
  EXPECT_EQ(pa->TopLevelGroup(), pb->TopLevelGroup());
  EXPECT_FALSE(pl->InGroup());
  // The source group and the pasted one. The loose frame's link to 999 creates no third group.
  EXPECT_EQ(doc.currPage().groupList.count(), 2);
  // The new group frame lies around its members.
  FrameObject* g = doc.currPage().groupList.at(1);
  // Members name their group by its frame id, so the new group frame must carry the id that both
  // pasted links hold.
  EXPECT_EQ(g->frameId(), pa->TopLevelGroup());
  EXPECT_EQ(g->Bounds(), pa->Bounds().Union(pb->Bounds()));
}

TEST_F(ClipboardTest, OnlyTheCurrentContentsOwnTokenIsHonoured) {
  FrameObject* a = Add(kRectangleFrame, 10, 10, 20, 10);
  selection().Select(a);
  Token first{};
  ASSERT_TRUE(CopyFrames(store, selection(), text, &first));
  Token second{};
  ASSERT_TRUE(CopyFrames(store, selection(), text, &second));
  // Another running copy whose serials happen to run alike makes the same
  // token for its own content.
  ClipboardStore other{7};
  // Sealed twice because the fixture's store also started at 7 and has been sealed by two copies.
  // The second tokens of both stores are therefore equal.
  other.Seal(kFrameToken);
  const Token foreign = other.Seal(kFrameToken);
  auto bytes = [](const Token& t) { return std::string(t.begin(), t.end()); };
  // Same serial as the current token but with the kind in byte 0 changed, so only the kind can
  // cause the refusal.
  Token asText = second;
  asText[0] = kTextToken;
  struct Case {
    const char* name;
    // In order: whether this process owns the clipboard, the text token, the frames token, whether
    // plain text is present, and whether a picture is present. The last may be left out and then
    // means no picture.
    ClipboardOffer offer;
    bool textTool;
    PasteSource expected;
  } cases[] = {
      {"own current token", {true, std::nullopt, bytes(second), false}, false, PasteSource::StoredFrames},
      {"not owned any more", {false, std::nullopt, bytes(second), false}, false, PasteSource::None},
      {"not owned, plain text beside", {false, std::nullopt, bytes(second), true}, false, PasteSource::PlainText},
      {"stale token", {true, std::nullopt, bytes(first), false}, false, PasteSource::None},
      {"short token", {true, std::nullopt, std::string("\x02\x01", 2), false}, false, PasteSource::None},
      {"frames token under text", {true, bytes(asText), std::nullopt, false}, true, PasteSource::None},
      {"frames with the Text tool", {true, std::nullopt, bytes(second), true}, true, PasteSource::PlainText},
      {"nothing", {true, std::nullopt, std::nullopt, false}, false, PasteSource::None},
      {"another program's picture", {false, std::nullopt, std::nullopt, false, true}, false, PasteSource::Picture},
      {"picture and text: the text", {false, std::nullopt, std::nullopt, true, true}, false, PasteSource::PlainText},
      {"picture with the Text tool", {false, std::nullopt, std::nullopt, false, true}, true, PasteSource::None},
      {"the picture of stale frames", {true, std::nullopt, bytes(first), false, true}, false, PasteSource::None},
  };
  // The table fixes the precedence: a current frames token wins with the pointer, then plain text,
  // then a picture. The Text tool takes neither frames nor a picture. While this process owns the
  // clipboard, a stale token also rules out the picture beside it.
  for (const Case& c : cases) EXPECT_EQ(ChoosePaste(c.offer, store, c.textTool), c.expected) << c.name;
  // The serial alone cannot tell the other program's token from ours, which
  // is why a token counts only while this process owns the clipboard; and
  // each program starts its serials somewhere else.
  ASSERT_EQ(foreign, second);
  // The tokens were just shown to be equal, so this refusal can only come from the ownership flag
  // being false.
  EXPECT_EQ(ChoosePaste({false, std::nullopt, bytes(foreign), false}, store, false), PasteSource::None);
  ClipboardStore third;  // started from a random serial
  third.Seal(kFrameToken);
  EXPECT_FALSE(third.Honours(second, kFrameToken));
}

TEST_F(ClipboardTest, PlainTextWithThePointerMakesATextFrameSizedByItsLines) {
  const Rect page = doc.GetBoundPG(0);
  const draw::Point at{page.left, page.top};
  FrameObject* f = PasteTextFrame(tools, text, "one\r\nlonger line\nx", at, {400, 300});
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->kind(), kTextFrame);
  EXPECT_EQ(f->box().x, at.x);
  // The longest line sets the width, 11 * 9 = 99, and the number of lines the height, 3 * 12 = 36.
  // Both are below the 400 by 300 limit, so nothing is cut.
  EXPECT_EQ(f->box().width, 11 * 9);  // "longer line" times the width of W
  EXPECT_EQ(f->box().height, 3 * 12);
  EXPECT_EQ(Whole(text.StoryOf(f->frameId())), "one\rlonger line\rx");
  EXPECT_TRUE(selection().Contains(f));
  // Limited to the visible area and to the 16-bit fields.
  FrameObject* wide = PasteTextFrame(tools, text, std::string(5000, 'a') + "\n" + "b", at, {200, 5});
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->box().width, 200);
  EXPECT_EQ(wide->box().height, 5);
  // Here 45000 is within the limit of 100000 but beyond a signed 16-bit field, so the width stops
  // at 32767.
  FrameObject* huge = PasteTextFrame(tools, text, std::string(5000, 'a'), at, {100000, 100000});
  ASSERT_NE(huge, nullptr);
  EXPECT_EQ(huge->box().width, 32767);
  // Empty text gives no frame at all, not an empty one.
  EXPECT_EQ(PasteTextFrame(tools, text, "", at, {400, 300}), nullptr);
}

// A bitmap from another program: a new picture frame of its size at the
// given point, or the new picture of the one selected picture frame.
TEST_F(ClipboardTest, APastedPictureMakesAPictureFrameOrReplacesTheSelectedOnesPicture) {
  const Rect page = doc.GetBoundPG(0);
  const draw::Point at{page.left + 5, page.top + 6};
  // Builds a bitmap of one even grey at three bytes a pixel. The size is widened before
  // multiplying, so the product is not computed in int.
  auto dib = [](int w, int h, std::uint8_t grey) {
    return PackDib24(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 3, grey));
  };
  PictureFrame* made = PastePicture(tools, dib(30, 20, 10), 30, 20, at, {400, 300});
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->kind(), kPictureFrame);
  EXPECT_EQ(made->box().x, at.x);
  EXPECT_EQ(made->box().y, at.y);
  EXPECT_EQ(made->box().width, 30);
  EXPECT_EQ(made->box().height, 20);
  // The source rectangle covers the whole bitmap, and the box has the same size, so the picture
  // starts out uncropped.
  EXPECT_EQ(made->picture().source, (std::array<std::int32_t, 4>{0, 0, 30, 20}));
  EXPECT_EQ(made->picture().scaleWithBox, 0);
  EXPECT_EQ(made->picture().hasFileReference, 0);
  EXPECT_TRUE(selection().Contains(made));
  EXPECT_TRUE(doc.modified());

  // Selected alone, the frame keeps its box and takes the new picture.
  FrameBox box = made->box();
  box.width = 80;
  made->SetBox(box);
  PictureRecord turned = made->picture();
  turned.angle = 90;
  turned.scaleX = 50;
  made->SetPicture(turned);
  // Getting the same pointer back shows that the selected frame was reused and no second one made.
  EXPECT_EQ(PastePicture(tools, dib(60, 40, 200), 60, 40, at, {400, 300}), made);
  EXPECT_EQ(made->box().width, 80);
  EXPECT_EQ(made->picture().source, (std::array<std::int32_t, 4>{0, 0, 60, 40}));
  EXPECT_EQ(made->picture().angle, 0);
  EXPECT_EQ(made->picture().scaleX, 100.0f);
  // The size is read back from the stored bitmap itself, since the picture record alone could
  // change while the old pixels stayed.
  DibInfo info;
  ASSERT_TRUE(CheckPackedDib(made->bitmap(), &info));
  EXPECT_EQ(info.width, 60);

  // A large one is held to the visible area; a bitmap that is not one makes nothing.
  selection().Clear();
  PictureFrame* large = PastePicture(tools, dib(500, 10, 0), 500, 10, at, {200, 100});
  ASSERT_NE(large, nullptr);
  EXPECT_NE(large, made);
  // A width of 500 is cut to 200; the height of 10 already fits into 100.
  EXPECT_EQ(large->box().width, 200);
  selection().Clear();
  const std::size_t frames = doc.currPage().displayList.count();
  // Three bytes cannot hold a bitmap header, so the paste must fail before it adds a frame; the
  // unchanged count confirms it.
  EXPECT_EQ(PastePicture(tools, {1, 2, 3}, 1, 1, at, {200, 100}), nullptr);
  EXPECT_EQ(doc.currPage().displayList.count(), frames);
}

// A carriage return with a newline counts as one line end, a line end at the very end adds no
// empty paragraph, and a paragraph longer than 64000 characters is split.
TEST(PlainTextParagraphs, LineEndsSplitAsTextImportDoes) {
  using P = std::vector<std::string>;
  EXPECT_EQ(PlainTextParagraphs("a\r\nb\nc\rd"), (P{"a", "b", "c", "d"}));
  EXPECT_EQ(PlainTextParagraphs("end\n"), (P{"end"}));
  EXPECT_EQ(PlainTextParagraphs(std::string(70000, 'x')).size(), 2u);  // 64000 + 6000
  // The zero byte is a line break inside a paragraph. It is appended separately because a string
  // built from a plain literal would stop at it.
  EXPECT_EQ(PlainTextForOthers(std::string("a\rb") + '\0' + "c"), "a\nb\nc");
}

// --- the text clipboard -------------------------------------------------------------------

class TextClipboardTest : public ClipboardTest {
 protected:
  // The base runs first, since placing the frame needs its document, and the editor can begin only
  // once the frame has an id.
  void SetUp() override {
    ClipboardTest::SetUp();
    frame = Add(kTextFrame, 5, 5, 106, 60);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(editor.Begin(frame->frameId()), 0);
  }
  std::uint16_t Story() { return text.StoryOf(frame->frameId()); }
  void SetText(const std::vector<std::string>& paragraphs) {
    std::vector<text::Paragraph> ps;
    for (const std::string& t : paragraphs) {
      text::Paragraph p;
      p.text = t + text::kParagraphEnd;
      ps.push_back(p);
    }
    // Fills the story in the store behind the editor's back, so the editor has to begin again or
    // it would go on working with the earlier paragraphs.
    ASSERT_EQ(FillStory(text.store(), Story(), ps), 0);
    ASSERT_EQ(editor.Begin(frame->frameId()), 0);
  }
  void Type(const std::string& s) {
    for (char c : s) editor.Key(text::KeyEvent{static_cast<unsigned char>(c), false, false, false});
  }
  // Copies [from, to) of the story through the store; returns the plain text.
  std::string Copy(text::TextPosition from, text::TextPosition to) {
    editor.Select(from, to);
    std::string plain;
    Token token{};
    EXPECT_EQ(CopyText(store, editor, text, &plain, &token), 0);
    EXPECT_TRUE(store.Honours(token, kTextToken));
    return plain;
  }
  int PasteAt(text::TextPosition at) {
    // An empty selection makes the paste a pure insertion; a test that wants text replaced selects
    // a range and calls PasteStoredText itself.
    editor.Select(at, at);
    return PasteStoredText(store, editor, text);
  }
  // One call undoes the last step and the next call redoes it. The hook swaps caret positions: it
  // takes out the one saved with the step and puts in the present one for the way back. The editor
  // gets the restored position only after the document has changed.
  void UndoOrRedo() {
    UndoHooks h;
    text::TextPosition restored;
    h.exchangeTextPosition = [&](std::int32_t* p, std::uint16_t* o) {
      restored = {*p, *o};
      *p = editor.caret().paragraph;
      *o = static_cast<std::uint16_t>(editor.caret().offset);
    };
    ASSERT_EQ(UndoCommand(doc, h), 0);
    editor.AfterUndo(restored);
  }
  // Counts over all messages recorded so far, so callers compare the count from before a paste
  // with the one after it.
  int Said505() {
    int n = 0;
    for (const auto& m : messages.shown)
      if (m.text.find("paste text because paragraph is too large") != std::string::npos) ++n;
    return n;
  }

  text::TextEditor editor{doc, text, labeltools::kTextTool};
  FrameObject* frame = nullptr;
};

TEST_F(TextClipboardTest, CopyKeepsRunsAndPasteSplitsAndJoinsParagraphs) {
  SetText({"xyz", "abcdef", "gh"});
  // Bold "cd".
  editor.Select({1, 2}, {1, 4});
  ASSERT_EQ(editor.ToggleFace(text::kFaceBold), 0);
  // "bcdef", "g": the first paragraph cut before the selection, the last after it.
  EXPECT_EQ(Copy({1, 1}, {2, 1}), "bcdef\ng");
  ASSERT_EQ(PasteAt({0, 2}), 0);
  std::string whole;
  ASSERT_EQ(text.store().WholeText(Story(), &whole), 0);
  // The receiving "xyz" is split at 2: "xy" joins the first pasted paragraph "bcdef", and the last
  // one, "g", joins the remaining "z". The caret ends behind the "g", at offset 1 of paragraph 1.
  EXPECT_EQ(whole, "xybcdef\rgz\rabcdef\rgh");
  EXPECT_EQ(editor.caret(), (text::TextPosition{1, 1}));
  // The pasted "cd" is bold, the pasted "b" is not.
  const text::Paragraph& p = editor.chain().paragraphs[0];
  // The mask is tested first because a run that does not set the style attribute has no style
  // value of its own to read.
  auto bold = [&](int offset) {
    const text::CharAttributes a = text::AttributesAt(p.runs, static_cast<std::size_t>(offset));
    return (a.mask & text::kRunStyle) && (a.Get(text::kRunStyle) & text::kFaceBold);
  };
  // In "xybcdef" the "b" is at offset 2, "c" and "d" at 3 and 4, and "e" at 5, so these four
  // checks test both edges of the bold run.
  EXPECT_FALSE(bold(2));
  EXPECT_TRUE(bold(3));
  EXPECT_TRUE(bold(4));
  EXPECT_FALSE(bold(5));
  // One paste is one undo step, and it redoes.
  UndoOrRedo();
  ASSERT_EQ(text.store().WholeText(Story(), &whole), 0);
  EXPECT_EQ(whole, "xyz\rabcdef\rgh");
  UndoOrRedo();
  ASSERT_EQ(text.store().WholeText(Story(), &whole), 0);
  EXPECT_EQ(whole, "xybcdef\rgz\rabcdef\rgh");
}

TEST_F(TextClipboardTest, CutIsOneStepAndPasteReplacesTheSelection) {
  SetText({"hello world"});
  // Offsets 5 to 11 take the space along with "world", which is why the later result has a space
  // after the "h".
  editor.Select({0, 5}, {0, 11});
  std::string plain;
  Token token{};
  ASSERT_EQ(CopyText(store, editor, text, &plain, &token), 0);
  ASSERT_EQ(editor.CutSelection(), 0);
  std::string whole;
  ASSERT_EQ(text.store().WholeText(Story(), &whole), 0);
  EXPECT_EQ(whole, "hello");
  // Paste over "ell".
  editor.Select({0, 1}, {0, 4});
  ASSERT_EQ(PasteStoredText(store, editor, text), 0);
  ASSERT_EQ(text.store().WholeText(Story(), &whole), 0);
  // "h" and "o" remain around the replaced "ell", and " world" goes between them. A single undo
  // then brings back "hello", so removing and inserting form one step.
  EXPECT_EQ(whole, "h worldo");
  UndoOrRedo();
  ASSERT_EQ(text.store().WholeText(Story(), &whole), 0);
  EXPECT_EQ(whole, "hello");
}

TEST_F(TextClipboardTest, PlainTextIsPastedAsParagraphs) {
  SetText({"xyz"});
  ASSERT_EQ(StorePlainText(store, "one\ntwo\r\nthree"), 0);
  ASSERT_EQ(PasteAt({0, 2}), 0);
  std::string whole;
  ASSERT_EQ(text.store().WholeText(Story(), &whole), 0);
  // "xy" takes "one", "two" stands alone and "three" takes the "z"; both kinds of line end have
  // become paragraph ends.
  EXPECT_EQ(whole, "xyone\rtwo\rthreez");
}

TEST_F(TextClipboardTest, PasteLimitsRefuseWithMessage505AndChangeNothing) {
  // Each pair sits on one limit and one past it. A single paragraph counts whole: 65000 + 500 =
  // 65500 passes, 501 does not. With several, the text before the caret plus the first is held to
  // 65498 (65000 + 498), and the last plus the text after the caret to 65500 (500 + 65000).
  struct Case {
    const char* name;
    std::size_t current;  // length of the receiving paragraph
    int caret;
    std::vector<std::string> pasted;
    bool accepted;
  } cases[] = {
      {"one paragraph up to 65500", 65000, 10, {std::string(500, 'p')}, true},
      {"one paragraph past 65500", 65000, 10, {std::string(501, 'p')}, false},
      {"several: caret + first up to 65498", 65000, 65000, {std::string(498, 'p'), "q"}, true},
      {"several: caret + first past 65498", 65000, 65000, {std::string(499, 'p'), "q"}, false},
      {"several: the last join up to 65500", 65000, 0, {"p", std::string(500, 'q')}, true},
      {"several: the last join past 65500", 65000, 0, {"p", std::string(501, 'q')}, false},
  };
  for (const Case& c : cases) {
    SetText({std::string(c.current, 'a'), "tail"});
    std::string pasted;
    // Joined with carriage returns, which StorePlainText splits again into the same paragraphs.
    for (std::size_t i = 0; i < c.pasted.size(); ++i) pasted += (i ? "\r" : "") + c.pasted[i];
    ASSERT_EQ(StorePlainText(store, pasted), 0) << c.name;
    const int before = Said505();
    std::string old, now;
    ASSERT_EQ(text.store().WholeText(Story(), &old), 0);
    const int code = PasteAt({0, c.caret});
    ASSERT_EQ(text.store().WholeText(Story(), &now), 0);
    if (c.accepted) {
      EXPECT_EQ(code, 0) << c.name;
      // Each separator in pasted becomes one paragraph end in the story, so the sizes simply add
      // up: in the first case 65005 + 500 = 65505.
      EXPECT_EQ(now.size(), old.size() + pasted.size()) << c.name;
      EXPECT_EQ(Said505(), before) << c.name;
    } else {
      EXPECT_EQ(code, text::kTextParagraphTooLarge) << c.name;
      // The whole story is compared, so a refusal that had already changed a part of the text
      // would show.
      EXPECT_EQ(now, old) << c.name;
      EXPECT_EQ(Said505(), before + 1) << c.name;
    }
  }
}

}  // namespace
}  // namespace kartello::clipboard
