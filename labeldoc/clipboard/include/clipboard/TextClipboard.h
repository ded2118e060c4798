#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "clipboard/ClipboardStore.h"
#include "document/DocumentText.h"
#include "editing/TextEditor.h"

// The styled text of the clipboard: the clipboard story in the store.
namespace kartello::clipboard {

// Copy (Text tool): the selection's paragraphs become the clipboard story.
// *plain gets the story's whole text for other programs; *token names it.
int CopyText(ClipboardStore& store, const text::TextEditor& editor, text::DocumentText& text, std::string* plain,
             Token* token);
// Plain text from elsewhere replaces the clipboard story, split into
// paragraphs as text import splits a file.
int StorePlainText(ClipboardStore& store, std::string_view cp1252);
// The clipboard story's paragraphs, their fonts as ids of the document's table.
int StoredParagraphs(ClipboardStore& store, text::DocumentText& text, std::vector<text::Paragraph>* out);
// Paste (Text tool) of the clipboard story at the editor's caret.
int PasteStoredText(ClipboardStore& store, text::TextEditor& editor, text::DocumentText& text);

// Text for other programs: paragraphs end in a line feed, line breaks too.
std::string PlainTextForOthers(std::string_view storyText);

}  // namespace kartello::clipboard
