#pragma once

#include <cstddef>
#include <string>

#include "editing/TextEditor.h"
#include "find/TextSearch.h"

// Find/replace in the story of the edited text frame: what the buttons of
// the "Find/Replace Text" dialog do. Searches run from the caret to the
// story's end; a match is shown by selecting it.
namespace kartello::text {

inline constexpr std::size_t kMaxFindText = 255;

class FindReplace {
 public:
  explicit FindReplace(TextEditor& editor) : editor_(editor) {}

  std::string what, with;  // Windows-1252, at most kMaxFindText bytes each
  find::SearchOptions options;

  // The selection is the text searched for (the last match), so Replace
  // acts on it without searching first.
  bool SelectionIsMatch() const;
  bool CanFind() const { return !what.empty(); }
  bool CanReplace() const;

  // Selects the next match after the caret; without one, a beep.
  bool FindNext();
  // Replaces the selected match (one "Change Text" step) and finds the next
  // one; without a selected match, finds one. Error 505 when the paragraph
  // would grow too large (the match stays selected).
  bool Replace();
  // Replaces every match from the caret as one "Change Text" step and says
  // how many in an information box; a beep when there was none.
  std::size_t ReplaceAll();

 private:
  bool ReplaceSelection();
  find::ParagraphText Paragraphs() const;

  TextEditor& editor_;
};

}  // namespace kartello::text
