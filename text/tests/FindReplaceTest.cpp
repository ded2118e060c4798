/*
 * Runs FindReplace on a story held by the editing fixture and checks the editor's selection, the
 * story's text, the undo state and the recorded messages. A search goes forward from the selection
 * and does not wrap, so the caret is put at the story's start before searching. A find leaves its
 * match selected; Replace acts on that selection and then looks for the next match, while Replace
 * All goes through the story in one call. Filling the story leaves nothing to undo, so a step
 * found afterwards comes from the command under test.
 */
#include "editing/FindReplace.h"

#include "EditingFixture.h"

namespace kartello::text {
namespace {

using FindReplaceTest = EditingFixture;

TEST_F(FindReplaceTest, FindNextSelectsEachMatchToTheStorysEndWithoutWrapping) {
  struct Case {
    const char* story;
    const char* what;
    // The first flag asks for whole words, so "an" passes over "and" and "banana"; the second
    // ignores case, so "Ab" also finds "aB".
    find::SearchOptions options;
    std::vector<TextPosition> found;  // the selections' starts, in order
  } cases[] = {
      {"xaB\rAb", "Ab", {false, true}, {{0, 1}, {1, 0}}},
      {"xaB\rAb", "Ab", {}, {{1, 0}}},
      {"and an\ran", "an", {true, false}, {{0, 4}, {1, 0}}},
      {"banana", "an", {true, false}, {}},
      {"one two", "e t", {}, {{0, 2}}},
      {"ab\rcd", "b\rc", {}, {}},  // never across a paragraph end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    Reset();
    Fill(c.story);
    editor.Select({0, 0}, {0, 0});
    FindReplace find(editor);
    find.what = c.what;
    find.options = c.options;
    messages.Clear();
    for (const TextPosition& at : c.found) {
      ASSERT_TRUE(find.FindNext());
      EXPECT_EQ(editor.selectionStart(), at);
      EXPECT_EQ(editor.selectionEnd(), (TextPosition{at.paragraph, at.offset + static_cast<int>(std::string(c.what).size())}));
      EXPECT_TRUE(find.SelectionIsMatch());
    }
    // Then nothing more: a beep, and no wrap-around to the start.
    EXPECT_FALSE(find.FindNext());
    EXPECT_EQ(messages.beeps.size(), 1u);
  }
}

TEST_F(FindReplaceTest, ReplaceActsOnTheSelectedMatchKeepingItsFirstCharactersLook) {
  Fill("ab ab ab");
  // Only the "a" at offset 3 turns bold and its "b" stays plain, so a replacement that is bold
  // throughout must have taken its look from the first character.
  editor.Select({0, 3}, {0, 4});
  ASSERT_EQ(editor.ToggleFace(kFaceBold), 0);  // the second "ab" starts bold
  ClearUndo(doc);
  editor.Select({0, 0}, {0, 0});
  FindReplace find(editor);
  find.what = "ab";
  find.with = "xyz";
  // Without a selected match, Replace only finds.
  EXPECT_FALSE(find.CanReplace());
  ASSERT_TRUE(find.Replace());
  EXPECT_EQ(Whole(), "ab ab ab");
  EXPECT_EQ(editor.selectionStart(), (TextPosition{0, 0}));
  // Now it replaces and goes on to the next match.
  ASSERT_TRUE(find.Replace());
  EXPECT_EQ(Whole(), "xyz ab ab");
  EXPECT_EQ(editor.selectionStart(), (TextPosition{0, 4}));
  ASSERT_TRUE(find.Replace());
  EXPECT_EQ(Whole(), "xyz xyz ab");
  for (int offset : {4, 5, 6}) EXPECT_EQ(AttributesOf(0, offset).Get(kRunStyle), kFaceBold) << offset;
  // The space behind the word stays plain: bold does not spread past the inserted text.
  EXPECT_FALSE(AttributesOf(0, 7).mask & kRunStyle);
  // Each replacement is one "Change Text" step.
  UndoOrRedo();
  EXPECT_EQ(Whole(), "xyz ab ab");
  // The last match replaced, nothing follows: a beep.
  messages.Clear();
  editor.Select({0, 7}, {0, 9});
  // The result tells whether another match was found, not whether text changed: the replacement
  // itself goes through.
  EXPECT_FALSE(find.Replace());
  EXPECT_EQ(Whole(), "xyz ab xyz");
  EXPECT_EQ(messages.beeps.size(), 1u);
}

TEST_F(FindReplaceTest, ReplaceAllIsOneStepAndSaysHowMany) {
  struct Case {
    const char* story;
    const char* what;
    const char* with;
    find::SearchOptions options;
    const char* after;
    std::size_t count;
  } cases[] = {
      {"a a a", "a", "aa", {}, "aa aa aa", 3},  // a longer text holding the searched one
      {"an and\rAn", "an", "the", {true, true}, "the and\rthe", 2},
      {"a b", "a", "", {}, " b", 1},
      {"none", "z", "y", {}, "none", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    Reset();
    Fill(c.story);
    editor.Select({0, 0}, {0, 0});
    FindReplace find(editor);
    find.what = c.what;
    find.with = c.with;
    find.options = c.options;
    messages.Clear();
    // The search has to resume behind the inserted text: with "a" becoming "aa", looking at the
    // new text again would match it without end.
    EXPECT_EQ(find.ReplaceAll(), c.count);
    EXPECT_EQ(Whole(), c.after);
    if (c.count == 0) {
      EXPECT_EQ(messages.beeps.size(), 1u);
      EXPECT_FALSE(CanUndo(doc));  // nothing changed, nothing to undo
      continue;
    }
    EXPECT_TRUE(Shown(std::to_string(c.count) + " instances changed !"));
    UndoOrRedo();
    EXPECT_EQ(Whole(), c.story);
  }
}

TEST_F(FindReplaceTest, AReplacementMakingTheParagraphTooLargeIsRefusedWith505) {
  SetStory({std::string(64990, 'b') + "a", "a"});
  FindReplace find(editor);
  find.what = "a";
  // The closing CR counts: 64990 + 1 + 1 = 64992 bytes, 64991 without the match, and ten more make
  // 65001.
  find.with = std::string(10, 'c');  // 64991 + 10 passes 65000
  ASSERT_TRUE(find.FindNext());
  EXPECT_FALSE(find.Replace());
  EXPECT_TRUE(Shown("Can't paste text because paragraph is too large."));
  EXPECT_EQ(editor.selectionStart(), (TextPosition{0, 64990}));  // the match stays selected
  EXPECT_EQ(editor.chain().paragraphs[0].text.size(), 64992u);
  // Replace All stops there too, keeping what it replaced before.
  find.with = std::string(9, 'c');  // exactly 65000 fits
  editor.Select({0, 0}, {0, 0});
  messages.Clear();
  // One match ends the long paragraph, the other is the whole second paragraph.
  EXPECT_EQ(find.ReplaceAll(), 2u);
  EXPECT_EQ(editor.chain().paragraphs[0].text.size(), 65000u);
  EXPECT_FALSE(Shown("too large"));
}

TEST_F(FindReplaceTest, DatabaseFieldsAreLeftAlone) {
  Fill("x ");
  ASSERT_EQ(editor.InsertDatabaseField(3), 0);
  const std::string withField = Whole();
  // The field's shown text must really hold the searched bracket, or a count of zero would prove
  // nothing.
  ASSERT_NE(withField.find('['), std::string::npos);
  ClearUndo(doc);
  editor.Select({0, 0}, {0, 0});
  FindReplace find(editor);
  find.what = "[";
  find.with = "(";
  messages.Clear();
  EXPECT_EQ(find.ReplaceAll(), 0u);
  EXPECT_EQ(Whole(), withField);
  EXPECT_EQ(messages.beeps.size(), 1u);
}

}  // namespace
}  // namespace kartello::text
