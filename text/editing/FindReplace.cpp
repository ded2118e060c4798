/*
 * Carries out find and replace on the edited story by searching its paragraphs and editing through
 * the text editor. The editor's selection is the state shared between calls: FindNext leaves a
 * match selected, and Replace acts on it if it still qualifies, else it searches. ReplaceAll runs
 * one search twice, first to see whether anything may change and then inside ChangeStory to change
 * it. Text touching a database field is not replaced by either route.
 */
#include "editing/FindReplace.h"

#include "editing/TextReplace.h"
#include "engine/Messages.h"

namespace kartello::text {

namespace {

constexpr int kParagraphTooLargeToPaste = 5;  // message 505

std::size_t Offset(int offset) { return static_cast<std::size_t>(offset); }

}  // namespace

// The function returned reads the live chain through a pointer and hands out views, so a view must
// not be kept across a change to the paragraphs.
find::ParagraphText FindReplace::Paragraphs() const {
  const std::vector<Paragraph>* paragraphs = &editor_.chain().paragraphs;
  return [paragraphs](std::size_t i) { return std::string_view((*paragraphs)[i].text); };
}

bool FindReplace::SelectionIsMatch() const {
  if (!editor_.editing() || !editor_.HasSelection()) return false;
  const TextPosition a = editor_.selectionStart(), b = editor_.selectionEnd();
  // The selected text is compared afresh instead of remembering the last match, so equal text the
  // user selected by hand counts too.
  return a.paragraph == b.paragraph && find::SameText(editor_.SelectedText(), what, options);
}

bool FindReplace::CanReplace() const {
  return what.empty() ? editor_.editing() && editor_.HasSelection() : SelectionIsMatch();
}

bool FindReplace::FindNext() {
  if (!editor_.editing()) return false;
  // Starting at the selection's end keeps the match just shown from being found again.
  const TextPosition from = editor_.HasSelection() ? editor_.selectionEnd() : editor_.caret();
  const std::size_t count = editor_.chain().paragraphs.size();
  std::optional<find::Match> match =
      find::FindInStory(Paragraphs(), count, Offset(from.paragraph), Offset(from.offset), what, options);
  if (!match) {
    Beep(0);
    return false;
  }
  const int p = static_cast<int>(match->paragraph);
  editor_.Select({p, static_cast<int>(match->start)}, {p, static_cast<int>(match->end)});
  return true;
}

// Both refusals come before the edit, so the selection stays and Replace does not search on.
bool FindReplace::ReplaceSelection() {
  const TextPosition a = editor_.selectionStart(), b = editor_.selectionEnd();
  const Paragraph& p = editor_.chain().paragraphs[Offset(a.paragraph)];
  if (TouchesDatabaseField(p, Offset(a.offset), Offset(b.offset))) {
    Beep(0);
    return false;
  }
  if (!find::ReplacementFits(p.text.size() - 1, with.size())) {
    ShowNumbered(MessageKind::Error, kTextManagerGroup, kParagraphTooLargeToPaste, 0);
    return false;
  }
  return ReplaceText(editor_, a, Offset(b.offset - a.offset), with) == 0;
}

bool FindReplace::Replace() {
  if (!editor_.editing()) return false;
  if (!CanReplace()) return FindNext();
  if (!ReplaceSelection()) return false;
  // False here can follow a replacement that was made: it then means that no further match was
  // found.
  return what.empty() || FindNext();
}

std::size_t FindReplace::ReplaceAll() {
  if (!editor_.editing() || what.empty()) return 0;
  // A selected match is the first one replaced.
  const TextPosition from = SelectionIsMatch() ? editor_.selectionStart() : editor_.caret();
  const std::size_t paragraphs = editor_.chain().paragraphs.size();
  auto search = [&](const find::ParagraphText& text, const find::ReplaceMatch& replace) {
    return find::ReplaceAllIn(text, paragraphs, Offset(from.paragraph), Offset(from.offset), what, with.size(),
                              options, replace);
  };
  // A first look, changing nothing: without anything to replace there is no
  // undo step.
  bool any = false;
  find::ReplaceAllResult result = search(Paragraphs(), [&](const find::Match& m) {
    any = any || !TouchesDatabaseField(editor_.chain().paragraphs[m.paragraph], m.start, m.end);
    return false;
  });
  if (any) {
    editor_.ChangeStory([&](Story& s, TextPosition& anchor, TextPosition& caret) {
      int error = 0;
      // Select makes paragraph i current, which the callback below relies on when it uses
      // s.paragraph(). After an error the search gets empty text, and the error is returned to
      // ChangeStory.
      const find::ParagraphText text = [&](std::size_t i) {
        if (!error) error = s.Select(static_cast<int>(i));
        return error ? std::string_view() : std::string_view(s.paragraph().text);
      };
      result = search(text, [&](const find::Match& m) {
        if (TouchesDatabaseField(s.paragraph(), m.start, m.end)) return false;
        error = s.Replace(m.start, m.end - m.start, with);
        return error == 0;
      });
      if (result.count > 0) {
        const find::Match& last = result.last;
        // The caret goes behind the last replacement: a match at 10 replaced by 3 characters
        // leaves it at 13.
        caret = anchor = {static_cast<int>(last.paragraph), static_cast<int>(last.start + with.size())};
      }
      return error;
    });
  }
  // The error box and the count can both appear in one run; the beep is for a run that gave
  // neither.
  if (result.tooLarge) ShowNumbered(MessageKind::Error, kTextManagerGroup, kParagraphTooLargeToPaste, 0);
  if (result.count > 0) ShowMessage(MessageKind::Information, find::InstancesChangedText(result.count), 0);
  else if (!result.tooLarge) Beep(0);
  return result.count;
}

}  // namespace kartello::text
