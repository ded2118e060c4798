#include "editing/SpellCheckRun.h"

#include <fstream>

#include "EditingFixture.h"

namespace kartello::text {
namespace {

using spelling::DictionaryFile;

class SpellCheckRunTest : public EditingFixture {
 protected:
  void SetUp() override {
    EditingFixture::SetUp();
    path = dir.File("words.dic");
    std::ofstream(path).close();
    ASSERT_EQ(dictionary.Open(path), 0);
    for (const char* w : {"the", "label", "labels", "labelled", "is", "here", "don't", "a"})
      ASSERT_EQ(dictionary.words().Add(w), spelling::AddResult::Added);
    ASSERT_EQ(dictionary.Close(), 0);
    ASSERT_EQ(dictionary.Open(path), 0);
  }
  void TearDown() override { dictionary.Close(); }
  std::string Selected() { return editor.SelectedText(); }

  std::string path;
  DictionaryFile dictionary;
};

TEST_F(SpellCheckRunTest, AStoryCheckStopsAtEachSuspectWordAndReplacesIt) {
  Fill("Teh labell is here.\rDon't rd3 lable.");
  editor.Select({0, 0}, {0, 1});
  ASSERT_EQ(editor.ToggleFace(kFaceBold), 0);  // "T" is bold
  ClearUndo(doc);
  SpellCheckRun run(editor, dictionary, SpellMode::Story);
  ASSERT_TRUE(run.Start());
  EXPECT_EQ(run.suspect().word, "Teh");
  EXPECT_EQ(Selected(), "Teh");
  ASSERT_TRUE(run.Replace("The"));
  EXPECT_EQ(AttributesOf(0, 2).Get(kRunStyle), kFaceBold);  // the first character's look
  EXPECT_EQ(run.suspect().word, "labell");
  // Suggestions start at the entry sharing the longest beginning ("labell")
  // and keep to entries sharing as much.
  EXPECT_EQ(run.suspect().suggestions, (std::vector<std::string>{"labelled"}));
  ASSERT_TRUE(run.Replace("label"));
  // "Don't" and "is" are words, the trailing full stop is not part of "here"
  // and a word never starts with a digit ("rd" is checked, "3" is not).
  EXPECT_EQ(run.suspect().word, "rd");
  ASSERT_TRUE(run.Skip());
  EXPECT_EQ(run.suspect().word, "lable");
  EXPECT_EQ(run.suspect().at, (TextPosition{1, 10}));
  EXPECT_FALSE(run.Skip());
  EXPECT_EQ(run.replacements(), 2u);
  run.Finish();
  EXPECT_FALSE(editor.HasSelection());
  EXPECT_EQ(Whole(), "The label is here.\rDon't rd3 lable.");
  EXPECT_TRUE(messages.shown.empty());
  // Each replacement is one "Change Text" step.
  UndoOrRedo();
  EXPECT_EQ(Whole(), "The labell is here.\rDon't rd3 lable.");
}

TEST_F(SpellCheckRunTest, ParagraphAndWordRunsKeepToTheirRange) {
  Fill("Teh\rlabell here");
  editor.Select({1, 2}, {1, 2});
  SpellCheckRun paragraph(editor, dictionary, SpellMode::Paragraph);
  ASSERT_TRUE(paragraph.Start());
  EXPECT_EQ(paragraph.suspect().word, "labell");
  EXPECT_FALSE(paragraph.Skip());  // "Teh" lies in another paragraph
  paragraph.Finish();

  // "Word" shows the word at the caret even when it is known, with its neighbours.
  ASSERT_EQ(dictionary.Open(path), 0);
  editor.Select({1, 11}, {1, 11});  // at the end of "here"
  SpellCheckRun word(editor, dictionary, SpellMode::Word);
  ASSERT_TRUE(word.Start());
  EXPECT_EQ(word.suspect().word, "here");
  EXPECT_EQ(word.suspect().suggestions, (std::vector<std::string>{"here"}));
  EXPECT_FALSE(word.Skip());
  word.Finish();
}

TEST_F(SpellCheckRunTest, NothingSuspectSaysSpellCheckComplete) {
  Fill("The label is here.");
  SpellCheckRun run(editor, dictionary, SpellMode::Story);
  EXPECT_FALSE(run.Start());
  EXPECT_TRUE(Shown("Spell Check complete."));
  run.Finish();
}

TEST_F(SpellCheckRunTest, AddedWordsAreWrittenBackAndRemovedOnesGo) {
  Fill("Kartello labels");
  SpellCheckRun run(editor, dictionary, SpellMode::Story);
  ASSERT_TRUE(run.Start());
  EXPECT_EQ(run.suspect().word, "Kartello");
  EXPECT_TRUE(run.Add("Kartello"));
  EXPECT_EQ(run.suspect().suggestions.back(), "kartello");
  messages.Clear();
  EXPECT_FALSE(run.Add("kartello"));   // already there
  EXPECT_FALSE(run.Add("caf\xE9"));    // cannot be coded
  EXPECT_TRUE(run.Remove("labels"));
  EXPECT_FALSE(run.Remove("labels"));  // no longer there
  EXPECT_EQ(messages.beeps.size(), 3u);
  run.Finish();

  ASSERT_EQ(dictionary.Open(path), 0);
  EXPECT_TRUE(dictionary.words().Check("Kartello"));
  EXPECT_FALSE(dictionary.words().Check("labels"));
}

TEST_F(SpellCheckRunTest, DatabaseFieldsAreNotChecked) {
  Fill("Teh ");
  ASSERT_EQ(editor.InsertDatabaseField(3), 0);
  SpellCheckRun run(editor, dictionary, SpellMode::Story);
  ASSERT_TRUE(run.Start());
  EXPECT_EQ(run.suspect().word, "Teh");
  EXPECT_FALSE(run.Skip());
  run.Finish();
}

TEST_F(SpellCheckRunTest, TheRememberedDictionaryOpensWithoutAsking) {
  dictionary.Close();
  int asked = 0;
  std::string answer = path;
  auto ask = [&] {
    ++asked;
    return answer;
  };
  std::string remembered;
  ASSERT_EQ(OpenDictionary(dictionary, remembered, ask), 0);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(remembered, path);
  dictionary.Close();
  ASSERT_EQ(OpenDictionary(dictionary, remembered, ask), 0);
  EXPECT_EQ(asked, 1);
  dictionary.Close();

  // Gone: asked again; cancelled: no check, the path stays remembered.
  remembered = dir.File("gone.dic");
  answer.clear();
  EXPECT_EQ(OpenDictionary(dictionary, remembered, ask), kSpellCancelled);
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(dictionary.isOpen());
  // A file that is not a dictionary does not open and says so.
  answer = dir.File("bad.dic");
  std::ofstream(answer) << "not a dictionary";
  messages.Clear();
  EXPECT_NE(OpenDictionary(dictionary, remembered, ask), 0);
  EXPECT_TRUE(Shown("Erorr open dictionary. "));
  EXPECT_FALSE(dictionary.isOpen());
}

}  // namespace
}  // namespace kartello::text
