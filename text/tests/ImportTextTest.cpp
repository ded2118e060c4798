/*
 * Imports files written to the temporary folder into the edited story and checks the resulting
 * paragraphs, caret, undo step and messages. The import splits the caret's paragraph, puts the
 * file's lines between the two halves and leaves the caret at the start of the second half.
 */
#include "editing/ImportText.h"

#include <fstream>

#include "EditingFixture.h"

namespace kartello::text {
namespace {

class ImportTextTest : public EditingFixture {
 protected:
  // The stream is a temporary, so the file is flushed and closed before the path is returned;
  // binary mode keeps CR and LF bytes as given.
  std::string File(const std::string& name, const std::string& bytes) {
    const std::string path = dir.File(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::vector<std::size_t> Lengths() {
    std::vector<std::size_t> out;
    // Each text ends in a CR, which is not counted.
    for (const Paragraph& p : editor.chain().paragraphs) out.push_back(p.text.size() - 1);
    return out;
  }
};

TEST_F(ImportTextTest, TheFileGoesBetweenTheTwoPartsOfTheCaretsParagraphAsOneStep) {
  struct Case {
    const char* name;
    // Only CR ends a line and LF becomes a space, so in CR LF text the second line starts with a
    // space and the last LF makes a paragraph of its own.
    std::string file;
    const char* after;
  } cases[] = {
      {"two CR-terminated lines", "one\rtwo\r", "xy\rone\rtwo\rz"},
      {"text after the last CR", "one\rtwo", "xy\rone\rtwo\rz"},
      {"CR LF lines", "one\r\ntwo\r\n", "xy\rone\r two\r \rz"},
      {"LF alone is a space", "one\ntwo", "xy\rone two\rz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Fill("xyz");
    editor.Select({0, 2}, {0, 2});
    ASSERT_EQ(ImportTextFile(editor, File("import.txt", c.file)), 0);
    EXPECT_EQ(Whole(), c.after);
    const int last = static_cast<int>(editor.chain().paragraphs.size()) - 1;
    EXPECT_EQ(editor.caret(), (TextPosition{last, 0}));  // before "z"
    EXPECT_TRUE(messages.shown.empty());
    UndoOrRedo();
    EXPECT_EQ(Whole(), "xyz");
  }
}

TEST_F(ImportTextTest, LongRunsWithoutCrAreCutAt65000Bytes) {
  struct Case {
    std::size_t bytes;
    // A run above 65000 is cut into pieces of 64000: 140000 leaves 76000, then 12000. The zeros
    // are the two halves of the empty paragraph.
    std::vector<std::size_t> lengths;  // the story's paragraphs afterwards
  } cases[] = {
      {70000, {0, 64000, 6000, 0}},
      {140000, {0, 64000, 64000, 12000, 0}},
      {65000, {0, 65000, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    Reset();
    ASSERT_EQ(ImportTextFile(editor, File("long.txt", std::string(c.bytes, 'w'))), 0);
    EXPECT_EQ(Lengths(), c.lengths);
  }
}

TEST_F(ImportTextTest, NothingToReadSaysSoAndChangesNothing) {
  Fill("xyz");
  const std::string cases[] = {"", File("empty.txt", ""), dir.File("missing.txt")};
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    messages.Clear();
    EXPECT_NE(ImportTextFile(editor, path), 0);
    EXPECT_EQ(messages.Texts().size(), 1u);
    EXPECT_TRUE(Shown("Error import text"));
    EXPECT_EQ(Whole(), "xyz");
    EXPECT_FALSE(CanUndo(doc));
  }
}

}  // namespace
}  // namespace kartello::text
