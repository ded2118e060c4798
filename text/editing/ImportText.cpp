/*
 * Inserts the paragraphs of a plain text file into the edited story at the caret. ImportTextFile
 * fetches the bytes and ImportTextBytes does the rest, refusing empty content before ChangeStory
 * is entered.
 */
#include "editing/ImportText.h"

#include <vector>

#include "engine/Messages.h"
#include "find/TextImport.h"

namespace kartello::text {

namespace {

int Refuse(int code) {
  ShowMessage(MessageKind::Error, "Error import text", 0);
  return code;
}

}  // namespace

int ImportTextFile(TextEditor& editor, const std::string& path) {
  if (!editor.editing()) return kTextBadPosition;
  if (path.empty()) return Refuse(find::kNothingToImport);
  std::string bytes;
  if (int code = find::ReadImportFile(path, bytes)) return Refuse(code);
  return ImportTextBytes(editor, bytes);
}

int ImportTextBytes(TextEditor& editor, std::string_view file) {
  if (!editor.editing()) return kTextBadPosition;
  const std::vector<std::string> paragraphs = find::ImportParagraphs(file);
  if (paragraphs.empty()) return Refuse(find::kNothingToImport);
  return editor.ChangeStory([&](Story& s, TextPosition& anchor, TextPosition& caret) {
    const int at = caret.paragraph;
    if (int code = s.Select(at)) return code;
    if (int code = s.Split(static_cast<std::size_t>(caret.offset))) return code;
    // With the caret in paragraph 4, the split leaves its parts at 4 and 5. Three imported
    // paragraphs become 5, 6 and 7, which pushes the second part to 8, or after + 1.
    int after = at;
    for (const std::string& p : paragraphs) {
      if (int code = s.InsertParagraphAfter(after, p)) return code;
      ++after;
    }
    caret = anchor = {after + 1, 0};
    return 0;
  });
}

}  // namespace kartello::text
