/*
 * Checks the words of the edited story against an open dictionary and stops, with the word
 * selected, at each one to be decided on. Start sets the range for the mode and finds the first
 * stop; Skip and Replace then resume through NextFrom, which works from the position held in
 * suspect_. Add and Remove change the dictionary and the current suggestions without moving on.
 * Once finished_ is set, NextFrom finds nothing more, and Finish closes the dictionary.
 */
#include "editing/SpellCheckRun.h"

#include <algorithm>

#include "editing/TextReplace.h"
#include "engine/Messages.h"
#include "platform/FileSystem.h"
#include "spelling/WordScanner.h"

namespace kartello::text {

namespace {

constexpr int kSpellCheckComplete = 3;  // message 503

// Only A to Z are changed, so accented Windows-1252 letters keep their case.
std::string Lower(std::string_view word) {
  std::string out(word);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

int OpenDictionary(spelling::DictionaryFile& dictionary, std::string& rememberedPath,
                   const std::function<std::string()>& ask) {
  bool folder = false;
  std::string path = rememberedPath;
  // A folder at the remembered path counts as no dictionary, and the user is asked.
  if (path.empty() || !Files().Exists(path, &folder) || folder) {
    path = ask ? ask() : std::string();
    if (path.empty()) return kSpellCancelled;
  }
  if (int code = dictionary.Open(path)) {
    ShowMessage(MessageKind::Error, "Erorr open dictionary. ", code);
    return code;
  }
  // Remembered only after a successful open, so a bad choice does not displace the earlier path.
  rememberedPath = path;
  return 0;
}

SpellCheckRun::SpellCheckRun(TextEditor& editor, spelling::DictionaryFile& dictionary, SpellMode mode)
    : editor_(editor), dictionary_(dictionary), mode_(mode) {}

bool SpellCheckRun::Start() {
  if (!editor_.editing() || !dictionary_.isOpen()) return false;
  // False has two meanings: the check could not begin, or it found nothing. Only the second shows
  // the message.
  if (FirstSuspect()) return true;
  ShowNumbered(MessageKind::Information, kTextManagerGroup, kSpellCheckComplete, 0);
  return false;
}

bool SpellCheckRun::FirstSuspect() {
  const TextPosition caret = editor_.caret();
  switch (mode_) {
    case SpellMode::Story:
      lastParagraph_ = static_cast<int>(editor_.chain().paragraphs.size()) - 1;
      return NextFrom({0, 0});
    case SpellMode::Paragraph:
      lastParagraph_ = caret.paragraph;
      return NextFrom({caret.paragraph, 0});
    case SpellMode::Word:
      break;
  }
  // The word at the caret (or the next one in its paragraph) is shown even
  // when it is in the dictionary, with the entries near it.
  lastParagraph_ = caret.paragraph;
  // Set before the search, so that Skip or Replace ends the run after this single word.
  finished_ = true;
  const std::string& text = editor_.chain().paragraphs[static_cast<std::size_t>(caret.paragraph)].text;
  std::size_t from = 0;
  while (std::optional<spelling::TextWord> w = spelling::NextWord(text, from)) {
    from = w->start + w->runLength;
    // A word that ends right at the caret is still taken: with a run from 4 to 9, caret 9 selects
    // it and caret 10 passes on to the next.
    if (from < static_cast<std::size_t>(caret.offset)) continue;
    if (w->runLength >= spelling::kTooLongWord) return false;
    suspect_.at = {caret.paragraph, static_cast<int>(w->start)};
    suspect_.word = text.substr(w->start, w->length);
    dictionary_.words().Check(suspect_.word, &suspect_.suggestions);
    editor_.Select(suspect_.at, {caret.paragraph, suspect_.at.offset + static_cast<int>(w->length)});
    return true;
  }
  return false;
}

bool SpellCheckRun::NextFrom(TextPosition from) {
  if (finished_) return false;
  const std::vector<Paragraph>& paragraphs = editor_.chain().paragraphs;
  // The range was fixed at the start; the bound keeps the index valid if the story has fewer
  // paragraphs now.
  const int last = std::min(lastParagraph_, static_cast<int>(paragraphs.size()) - 1);
  for (int p = from.paragraph; p <= last; ++p) {
    const Paragraph& para = paragraphs[static_cast<std::size_t>(p)];
    std::size_t offset = p == from.paragraph ? static_cast<std::size_t>(from.offset) : 0;
    while (std::optional<spelling::TextWord> w = spelling::NextWord(para.text, offset)) {
      // Advanced before the tests below, so each continue reaches the next word and not the same
      // one again.
      offset = w->start + w->runLength;
      if (w->runLength >= spelling::kTooLongWord) break;  // ends this paragraph's check
      // A database field's text is the record's, not the user's.
      if (TouchesDatabaseField(para, w->start, w->start + w->length)) continue;
      std::string word = para.text.substr(w->start, w->length);
      std::vector<std::string> suggestions;
      if (dictionary_.words().Check(word, &suggestions)) continue;
      suspect_ = {{p, static_cast<int>(w->start)}, std::move(word), std::move(suggestions)};
      editor_.Select(suspect_.at, {p, suspect_.at.offset + static_cast<int>(w->length)});
      return true;
    }
  }
  finished_ = true;
  return false;
}

bool SpellCheckRun::Skip() {
  return NextFrom({suspect_.at.paragraph, suspect_.at.offset + static_cast<int>(suspect_.word.size())});
}

bool SpellCheckRun::Replace(std::string_view with) {
  if (ReplaceText(editor_, suspect_.at, suspect_.word.size(), with) == 0) ++replacements_;
  // The replacement itself is not checked: after a suspect at offset 10 gives way to 7 characters,
  // the search resumes at 17.
  return NextFrom({suspect_.at.paragraph, suspect_.at.offset + static_cast<int>(with.size())});
}

bool SpellCheckRun::Add(std::string_view word) {
  if (dictionary_.words().Add(word) != spelling::AddResult::Added) {
    Beep(0);
    return false;
  }
  // Kept in lower case because Remove looks for that form. A full list is not extended, though the
  // dictionary has gained the word.
  if (suspect_.suggestions.size() < spelling::kMaxSuggestions) suspect_.suggestions.push_back(Lower(word));
  return true;
}

bool SpellCheckRun::Remove(std::string_view word) {
  if (!dictionary_.words().Remove(word)) {
    Beep(0);
    return false;
  }
  std::vector<std::string>& s = suspect_.suggestions;
  s.erase(std::remove(s.begin(), s.end(), Lower(word)), s.end());
  return true;
}

void SpellCheckRun::Finish() {
  dictionary_.Close();  // a failed write-back is not reported
  // Selecting from the caret to itself leaves the caret in place with nothing selected.
  const TextPosition caret = editor_.caret();
  if (editor_.editing()) editor_.Select(caret, caret);
}

}  // namespace kartello::text
