/*
 * Tests a range against a paragraph's database field runs, and swaps a stretch of one paragraph
 * inside a single ChangeStory call.
 */
#include "editing/TextReplace.h"

namespace kartello::text {

bool TouchesDatabaseField(const Paragraph& p, std::size_t from, std::size_t to) {
  for (const CharRun& r : p.runs)
    if (r.IsDatabaseField() && r.start < to && r.end > from) return true;
  return false;
}

int ReplaceText(TextEditor& editor, TextPosition at, std::size_t length, std::string_view with) {
  return editor.ChangeStory([&](Story& s, TextPosition& anchor, TextPosition& caret) {
    if (int code = s.Select(at.paragraph)) return code;
    if (int code = s.Replace(static_cast<std::size_t>(at.offset), length, with)) return code;
    // Reached only when both calls returned 0, so a failure leaves anchor and caret untouched.
    caret = anchor = {at.paragraph, at.offset + static_cast<int>(with.size())};
    return 0;
  });
}

}  // namespace kartello::text
