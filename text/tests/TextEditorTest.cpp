#include "EditingFixture.h"

// Widths follow from the fixed test font at 12 points: letters 6, space
// and "il.,:;'!|" 3, "mwMW@" 9; lines 15 high. Text frames have an inset
// of 3, so a frame 106 wide has a text area of 100 from x = 3.
namespace kartello::text {
namespace {

KeyEvent Char(int c) { return KeyEvent{c, false, false, false}; }
KeyEvent Virtual(int code, bool shift = false) { return KeyEvent{code, true, shift, false}; }

class TextEditorTest : public EditingFixture {
 protected:
  TextEditorTest() : EditingFixture(106) {}

  void Type(const std::string& s) {
    for (char c : s) editor.Key(Char(static_cast<unsigned char>(c)));
  }
  void Press(int key, int times = 1, bool shift = false) {
    for (int i = 0; i < times; ++i) editor.Key(Virtual(key, shift));
  }
  int FaceAt(int p, int offset) {
    CharAttributes a = AttributesOf(p, offset);
    return (a.mask & kRunStyle) ? a.Get(kRunStyle) : 0;
  }
  int SizeAt(int p, int offset) {
    CharAttributes a = AttributesOf(p, offset);
    return (a.mask & kRunSize) ? a.Get(kRunSize) : 12;
  }
};

TEST_F(TextEditorTest, ANewFrameGetsAStoryAndTypingFillsIt) {
  EXPECT_NE(text.StoryOf(frame->frameId()), 0);
  Type("ab");
  editor.Key(Char(kKeyEnter));
  Type("cd");
  EXPECT_EQ(Whole(), "ab\rcd");
  EXPECT_EQ(editor.caret(), (TextPosition{1, 2}));
  // Left crosses the paragraph end; Delete there joins the paragraphs.
  Press(kKeyLeft, 3);
  EXPECT_EQ(editor.caret(), (TextPosition{0, 2}));
  Press(kKeyDelete);
  EXPECT_EQ(Whole(), "abcd");
  // Backspace at the story's start does nothing.
  Press(kKeyHome);
  EXPECT_FALSE(editor.Key(Char(kKeyBackspace)));
  EXPECT_EQ(Whole(), "abcd");
  // A tab is a character; Shift+Right selects, typing replaces the selection.
  editor.Key(Char(kKeyTab));
  Press(kKeyRight, 2, true);
  EXPECT_EQ(editor.SelectedText(), "ab");
  Type("X");
  EXPECT_EQ(Whole(), "\tXcd");
  // Backspace at a paragraph's start joins it to the one before.
  Press(kKeyEnd);
  editor.Key(Char(kKeyEnter));
  Type("e");
  Press(kKeyHome);
  editor.Key(Char(kKeyBackspace));
  EXPECT_EQ(Whole(), "\tXcde");
  EXPECT_EQ(editor.caret(), (TextPosition{0, 4}));
}

TEST_F(TextEditorTest, ShiftEnterBreaksTheLineInsideTheParagraph) {
  ASSERT_EQ(editor.SetAlignment(kAlignCenter), 0);
  Type("ab");
  editor.Key(KeyEvent{kKeyEnter, false, true, false});
  Type("cd");
  EXPECT_EQ(Whole(), std::string("ab") + '\0' + "cd");
  const FrameLines& lines = editor.chain().lines[0];
  ASSERT_EQ(lines.lines.size(), 2u);
  LineLayout layout(editor.chain().paragraphs, text.styles(), text.fonts(), LayoutPrefsOf(doc.prefs()));
  for (const LineRecord& l : lines.lines) {
    EXPECT_EQ(l.paragraph, 0);
    EXPECT_EQ(l.alignment, kAlignCenter);
    EXPECT_EQ(layout.Boundaries(l)[0], 3 + (100 - 12) / 2) << "each line centred";
  }
}

TEST_F(TextEditorTest, SmartQuotesFollowTheQuoteStyle) {
  doc.prefs()[DocPrefs::kSmartQuotes] = 1;
  doc.prefs()[DocPrefs::kQuotePair] = 3;
  Type("\"a\" b'c 'd");
  const std::string t = Whole();
  ASSERT_EQ(t.size(), 10u);
  EXPECT_EQ(static_cast<unsigned char>(t[0]), 171);  // paragraph start: opening
  EXPECT_EQ(static_cast<unsigned char>(t[2]), 187);  // after a letter: closing
  EXPECT_EQ(static_cast<unsigned char>(t[5]), 180);  // apostrophe after a letter
  EXPECT_EQ(static_cast<unsigned char>(t[8]), 96);   // after a space
  doc.prefs()[DocPrefs::kSmartQuotes] = 0;
  Type("\"");
  EXPECT_EQ(Whole().back(), '"');
}

TEST_F(TextEditorTest, FieldsAreProtectedWithABeep) {
  Type("to ");
  ASSERT_EQ(editor.InsertDatabaseField(3), 0);
  const std::string withField = Whole();
  EXPECT_EQ(withField.substr(0, 4), "to [");
  messages.Clear();
  // Backspace right after the field, Delete right before it, typing inside it.
  EXPECT_FALSE(editor.Key(Char(kKeyBackspace)));
  Press(kKeyHome);
  Press(kKeyRight, 3);
  EXPECT_FALSE(editor.Key(Virtual(kKeyDelete)));
  Press(kKeyRight, 2);
  EXPECT_FALSE(editor.Key(Char('x')));
  EXPECT_EQ(Whole(), withField);
  EXPECT_EQ(messages.beeps.size(), 3u);
  EXPECT_NE(editor.InsertDatabaseField(3), 0);  // not inside a field either
  // Typing before it is fine, and the field moves along.
  Press(kKeyHome);
  Type("x");
  EXPECT_EQ(Whole(), "x" + withField);
}

TEST_F(TextEditorTest, ClicksSelectCaretWordLineAndParagraph) {
  Type("  one two:three four five six");  // wraps before "four" at 100 points
  const FrameLines& lines = editor.chain().lines[0];
  ASSERT_EQ(lines.lines.size(), 2u);
  const std::uint16_t id = frame->frameId();
  // x in the frame: the text area starts at 3; "  one " is 6 + 18 + 3.
  editor.Press(id, {3 + 27 + 7, 10}, 2, false);  // inside "two"
  EXPECT_EQ(editor.SelectedText(), "two:three");
  editor.Press(id, {3 + 27 + 7, 10}, 1, false);
  EXPECT_FALSE(editor.HasSelection());
  EXPECT_EQ(editor.caret(), (TextPosition{0, 7}));
  editor.Press(id, {3 + 5, 25}, 3, false);
  EXPECT_EQ(editor.SelectedText(), "four five six");
  editor.Press(id, {3 + 5, 25}, 4, false);
  EXPECT_EQ(editor.SelectedText(), "one two:three four five six");
  // A click below every line puts the caret after the frame's text.
  editor.Press(id, {3, 55}, 1, false);
  EXPECT_EQ(editor.caret(), (TextPosition{0, 29}));
  // A drag extends from the press.
  editor.Press(id, {3, 10}, 1, false);
  editor.DragTo(id, {27, 10});
  EXPECT_EQ(editor.SelectedText(), "  one");
  EXPECT_FALSE(editor.SelectionRects(id).empty());
}

TEST_F(TextEditorTest, UpAndDownKeepTheCaretsX) {
  Type("aaaa bbbb cccc dddd");  // "aaaa bbbb cccc " and "dddd"
  Type("\rii");
  ASSERT_EQ(editor.chain().lines[0].lines.size(), 3u);
  Press(kKeyHome);
  Press(kKeyUp);
  Press(kKeyUp);  // from "ii" at 0 to line 1 offset 0
  EXPECT_EQ(editor.caret(), (TextPosition{0, 0}));
  Press(kKeyRight, 3);  // x = 18 in "aaaa"
  Press(kKeyDown);      // "dddd": 18 is after three d
  EXPECT_EQ(editor.caret(), (TextPosition{0, 18}));
  Press(kKeyDown);      // "ii" is only 6 wide: its end
  EXPECT_EQ(editor.caret(), (TextPosition{1, 2}));
  Press(kKeyUp);        // back at x = 18, not at 6
  EXPECT_EQ(editor.caret(), (TextPosition{0, 18}));
  Press(kKeyDown);
  Press(kKeyDown);      // no line below: stays
  EXPECT_EQ(editor.caret(), (TextPosition{1, 2}));
}

TEST_F(TextEditorTest, FaceAndSizeCommandsOnMixedSelections) {
  Type("abcd");
  // "ab" bold, then Bold over "abcd" whose first character is bold: off everywhere.
  editor.Select({0, 0}, {0, 2});
  ASSERT_EQ(editor.ToggleFace(kFaceBold), 0);
  EXPECT_EQ(FaceAt(0, 1), kFaceBold);
  editor.Select({0, 0}, {0, 4});
  EXPECT_EQ(editor.Current().face, kMixedValue);
  ASSERT_EQ(editor.ToggleFace(kFaceBold), 0);
  EXPECT_EQ(FaceAt(0, 0), 0);
  EXPECT_EQ(FaceAt(0, 3), 0);
  editor.Select({0, 0}, {0, 2});
  ASSERT_EQ(editor.ToggleFace(kFaceBold), 0);
  editor.Select({0, 0}, {0, 4});
  ASSERT_EQ(editor.ToggleFace(kFaceItalic), 0);  // the first character has no italic: set, bold kept
  EXPECT_EQ(FaceAt(0, 0), kFaceBold | kFaceItalic);
  EXPECT_EQ(FaceAt(0, 3), kFaceItalic);
  editor.Select({0, 0}, {0, 2});
  ASSERT_EQ(editor.ToggleFace(kFaceBold), 0);
  EXPECT_EQ(FaceAt(0, 0), kFaceItalic);
  // Larger on mixed sizes sets 14 everywhere.
  editor.Select({0, 1}, {0, 3});
  ASSERT_EQ(editor.SetSize(20), 0);
  editor.SelectAll();
  EXPECT_EQ(editor.Current().size, kMixedValue);
  ASSERT_EQ(editor.Larger(), 0);
  for (int o = 0; o < 4; ++o) EXPECT_EQ(SizeAt(0, o), 14) << o;
  // With a caret the attribute waits for what is typed next.
  Press(kKeyEnd);
  ASSERT_EQ(editor.ToggleFace(kFaceUnderline), 0);
  Type("e");
  EXPECT_EQ(FaceAt(0, 4) & kFaceUnderline, kFaceUnderline);
  EXPECT_EQ(FaceAt(0, 3) & kFaceUnderline, 0);
}

TEST_F(TextEditorTest, UndoAndRedoOfEachStepKind) {
  Type("abc");
  ASSERT_EQ(CurrentUndoKind(doc), kUndoChangeText);
  EXPECT_EQ(UndoMenuText(doc), "Undo Change Text");
  UndoOrRedo();  // the typed run is one step
  EXPECT_EQ(Whole(), "");
  EXPECT_EQ(UndoMenuText(doc), "Redo Change Text");
  UndoOrRedo();
  EXPECT_EQ(Whole(), "abc");
  EXPECT_EQ(editor.caret(), (TextPosition{0, 3}));
  // An attribute change is a step of its own.
  editor.SelectAll();
  ASSERT_EQ(editor.ToggleFace(kFaceBold), 0);
  EXPECT_EQ(FaceAt(0, 0), kFaceBold);
  UndoOrRedo();
  EXPECT_EQ(FaceAt(0, 0), 0);
  UndoOrRedo();
  EXPECT_EQ(FaceAt(0, 0), kFaceBold);
  // So are a field insertion and a page number.
  Press(kKeyEnd);
  ASSERT_EQ(editor.InsertPageNumber(0), 0);
  EXPECT_EQ(Whole(), "abc1 ");
  UndoOrRedo();
  EXPECT_EQ(Whole(), "abc");
  // Typing after an undo starts a new step instead of redoing over it.
  Type("d");
  UndoOrRedo();
  EXPECT_EQ(Whole(), "abc");
  // The copies of undone steps are freed with their record.
  ClearUndo(doc);
  EXPECT_EQ(doc.stories().entries().size(), 1u);
}


// Typing, Backspace, Delete and Shift+Enter relay out from the changed line
// on: the chain is never laid out whole for them, and what they leave is
// what a fresh layout of the story gives, in both frames of a chain.
TEST_F(TextEditorTest, TypingRelaysOutFromTheChangedLineOnly) {
  FrameObject* second = kartello::testing::PlaceFrame(doc, kTextFrame, 5, 80, 106, 200);
  doc.LinkTextFrame(second->frameId(), frame->frameId());
  ASSERT_EQ(editor.Begin(frame->frameId()), 0);
  Type("one two three four five six seven");
  editor.Key(Char(kKeyEnter));
  const int whole = text.layoutRuns();
  auto freshLines = [&] {
    const DocumentText::ChainLayout& c = editor.chain();
    LineLayout layout(c.paragraphs, text.styles(), text.fonts(), LayoutPrefsOf(doc.prefs()));
    return layout.LayoutChain(c.areas);
  };
  auto expectFresh = [&](const char* step) {
    const std::vector<FrameLines> fresh = freshLines();
    const DocumentText::ChainLayout& c = editor.chain();
    ASSERT_EQ(c.lines.size(), fresh.size()) << step;
    for (std::size_t f = 0; f < fresh.size(); ++f) {
      ASSERT_EQ(c.lines[f].lines.size(), fresh[f].lines.size()) << step << " frame " << f;
      for (std::size_t i = 0; i < fresh[f].lines.size(); ++i) {
        const LineRecord& a = c.lines[f].lines[i];
        const LineRecord& b = fresh[f].lines[i];
        EXPECT_EQ(std::tie(a.paragraph, a.start, a.count, a.top, a.bottom, a.width),
                  std::tie(b.paragraph, b.start, b.count, b.top, b.bottom, b.width))
            << step << " frame " << f << " line " << i;
      }
      EXPECT_EQ(c.lines[f].next, fresh[f].next) << step;
      EXPECT_EQ(c.lines[f].overflow, fresh[f].overflow) << step;
    }
  };
  // Enough words to run from the first frame into the second.
  for (int i = 0; i < 12; ++i) {
    Type("word ");
    expectFresh("typing");
  }
  editor.Select({0, 4}, {0, 4});
  Type("xxxxxxxxxx ");
  expectFresh("a long word pushes lines into the next frame");
  Press(kKeyDelete, 6);
  expectFresh("Delete");
  editor.Key(Char(kKeyBackspace));
  editor.Key(Char(kKeyBackspace));
  expectFresh("Backspace");
  editor.Key(KeyEvent{kKeyEnter, false, true, false});
  expectFresh("Shift+Enter");
  editor.Select({1, 3}, {1, 20});
  Type("z");
  expectFresh("typing over a selection");
  // Painting after the edits hands out the kept layout.
  DocumentText::ChainLayout painted;
  ASSERT_EQ(text.LayoutChain(second->frameId(), &painted), 0);
  EXPECT_EQ(text.layoutRuns(), whole) << "no edit above laid the chain out whole";
  EXPECT_GT(text.relayoutRuns(), 60);
  // A new paragraph changes what follows: that is a whole layout.
  editor.Key(Char(kKeyEnter));
  EXPECT_EQ(text.layoutRuns(), whole + 1);
  expectFresh("Enter");
}

}  // namespace
}  // namespace kartello::text
