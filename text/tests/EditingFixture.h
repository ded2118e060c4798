#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/TextEditor.h"
#include "labeldoc/testing/PlaceFrame.h"
#include "platform/testing/RecordingMessages.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/draw/RecordingContext.h"
#include "printing/testing/SampleStocks.h"
#include "undo/Undo.h"

// A label with one text frame being edited, for the editing commands'
// tests: its story is filled paragraph by paragraph and read back whole.
namespace kartello::text {

class EditingFixture : public ::testing::Test {
 protected:
  static constexpr int kTextTool = 1;

  // The text frame's width; tests of line breaking choose their own.
  explicit EditingFixture(int frameWidth = 200) : frameWidth_(frameWidth) {}

  void SetUp() override {
    ASSERT_EQ(doc.NewDocument(kartello::testing::Avery5160(), dir.path()), 0);
    frame = kartello::testing::PlaceFrame(doc, kTextFrame, 5, 5, frameWidth_, 60);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(editor.Begin(frame->frameId()), 0);
  }
  // Types text (CR starts a paragraph) and takes the typing step away, so
  // that the command under test makes its own.
  void Fill(const std::string& s) {
    for (char c : s) editor.Key(KeyEvent{static_cast<unsigned char>(c), false, false, false});
    ClearUndo(doc);
  }
  // Empties the story (for the next case of a table).
  void Reset() {
    editor.SelectAll();
    editor.Key(KeyEvent{kKeyBackspace, false, false, false});
    ClearUndo(doc);
    messages.Clear();
  }
  // Writes the paragraphs straight into the story (faster than typing
  // long ones) and edits the frame again, the caret at the start.
  void SetStory(const std::vector<std::string>& paragraphs) {
    {
      Story s(text.store(), text.StoryOf(frame->frameId()), text.styles());
      ASSERT_EQ(s.Select(0), 0);
      ASSERT_EQ(s.InsertBytes(0, paragraphs.front()), 0);
      for (std::size_t i = 1; i < paragraphs.size(); ++i)
        ASSERT_EQ(s.InsertParagraphAfter(static_cast<int>(i) - 1, paragraphs[i]), 0);
    }
    ASSERT_EQ(editor.Begin(frame->frameId()), 0);
    ClearUndo(doc);
  }
  std::string Whole() {
    std::string t;
    EXPECT_EQ(text.store().WholeText(text.StoryOf(frame->frameId()), &t), 0);
    return t;
  }
  void UndoOrRedo() {
    UndoHooks h;
    h.exchangeTextPosition = [this](std::int32_t* p, std::uint16_t* o) {
      TextPosition now = editor.caret();
      restored = {*p, *o};
      *p = now.paragraph;
      *o = static_cast<std::uint16_t>(now.offset);
    };
    ASSERT_EQ(UndoCommand(doc, h), 0);
    editor.AfterUndo(restored);
  }
  CharAttributes AttributesOf(int p, int offset) {
    return AttributesAt(editor.chain().paragraphs[static_cast<std::size_t>(p)].runs, static_cast<std::size_t>(offset));
  }
  bool Shown(const std::string& text) {
    for (const std::string& t : messages.Texts())
      if (t.find(text) != std::string::npos) return true;
    return false;
  }

  kartello::testing::ScopedTestFonts fonts;
  kartello::testing::TempFolder dir;
  kartello::testing::RecordingMessages messages;
  CLabelsDoc doc;
  DocumentText text{doc};
  TextEditor editor{doc, text, kTextTool};
  FrameObject* frame = nullptr;
  TextPosition restored;

 private:
  int frameWidth_;
};

}  // namespace kartello::text
