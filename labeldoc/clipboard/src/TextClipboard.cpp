/*
 * Moves styled text between an editor's selection, the private store and the plain text other
 * programs read. Copying and storing both gather paragraphs, reset the store, fill a new story and
 * seal it under a text token. Pasting reads that story back and maps its font ids to the receiving
 * document's. The integer results are 0 or the code of the first step that failed.
 */
#include "clipboard/TextClipboard.h"

#include "clipboard/FrameClipboard.h"

namespace kartello::clipboard {

int CopyText(ClipboardStore& store, const text::TextEditor& editor, text::DocumentText& text, std::string* plain,
             Token* token) {
  if (!store.usable()) return kSwapUnusable;
  std::vector<text::Paragraph> paragraphs;
  if (int code = editor.CopySelection(&paragraphs)) return code;
  // The selection is read before the reset, so a failed CopySelection leaves the earlier content
  // in place.
  store.Reset();
  store.fonts() = text.fonts();
  std::uint16_t story = 0;
  if (int code = store.stories().Create(&story)) return code;
  if (int code = FillStory(store.stories(), story, paragraphs)) return code;
  store.SetStory(story);
  std::string whole;
  if (int code = store.stories().WholeText(story, &whole)) return code;
  *plain = PlainTextForOthers(whole);
  *token = store.Seal(kTextToken);
  return 0;
}

int StorePlainText(ClipboardStore& store, std::string_view cp1252) {
  if (!store.usable()) return kSwapUnusable;
  std::vector<text::Paragraph> paragraphs;
  for (const std::string& t : PlainTextParagraphs(cp1252)) {
    text::Paragraph p;
    p.text = t + text::kParagraphEnd;
    paragraphs.push_back(std::move(p));
  }
  store.Reset();
  std::uint16_t story = 0;
  if (int code = store.stories().Create(&story)) return code;
  if (int code = FillStory(store.stories(), story, paragraphs)) return code;
  store.SetStory(story);
  store.Seal(kTextToken);  // whatever token was out names other content now
  return 0;
}

int StoredParagraphs(ClipboardStore& store, text::DocumentText& text, std::vector<text::Paragraph>* out) {
  out->clear();
  // Story 0 means the store holds no text; out is already empty by now.
  if (store.story() == 0) return text::kTextBadPosition;
  int count = 0;
  if (int code = store.stories().ParagraphCount(store.story(), &count)) return code;
  for (int i = 0; i < count; ++i) {
    text::Paragraph p;
    if (int code = store.stories().ReadParagraph(store.story(), i, &p)) return code;
    for (text::CharRun& r : p.runs)
      if (r.attrs.mask & text::kRunFont)
        r.attrs.Set(text::kRunFont, static_cast<std::int16_t>(MapFontId(store.fonts(), text.fonts(), r.attrs.Get(text::kRunFont))));
    out->push_back(std::move(p));
  }
  text.SaveFonts();
  return 0;
}

int PasteStoredText(ClipboardStore& store, text::TextEditor& editor, text::DocumentText& text) {
  std::vector<text::Paragraph> paragraphs;
  if (int code = StoredParagraphs(store, text, &paragraphs)) return code;
  return editor.Paste(paragraphs);
}

// Replaces one byte by one byte, so the length stays the same: an "a", paragraph end, "b", line
// break, "c" gives "a\nb\nc".
std::string PlainTextForOthers(std::string_view storyText) {
  std::string out(storyText);
  for (char& c : out)
    if (c == text::kParagraphEnd || c == text::kLineBreak) c = '\n';
  return out;
}

}  // namespace kartello::clipboard
