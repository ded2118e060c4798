#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editing/TextEditor.h"
#include "spelling/DictionaryFile.h"

// The spelling check of the edited story ("Word", "Paragraph" or "Story"):
// walks its words, passes over those in the dictionary and stops at each
// suspect word, which the user skips, replaces, adds or removes.
namespace kartello::text {

enum class SpellMode { Word, Paragraph, Story };

// Opens the dictionary: the remembered file when it still exists, else the
// one ask() names (empty: the user cancelled), which is then remembered.
// A file that does not open shows "Erorr open dictionary. " with its code.
// Returns 0 or the failure (kSpellCancelled when nothing was chosen).
inline constexpr int kSpellCancelled = -1;
int OpenDictionary(spelling::DictionaryFile& dictionary, std::string& rememberedPath,
                   const std::function<std::string()>& ask);

struct SuspectWord {
  TextPosition at;
  std::string word;  // as it stands in the text (Windows-1252)
  std::vector<std::string> suggestions;
};

class SpellCheckRun {
 public:
  // The dictionary is open; Finish closes it.
  SpellCheckRun(TextEditor& editor, spelling::DictionaryFile& dictionary, SpellMode mode);

  // Finds the first suspect word and selects it; when there is none, says
  // "Spell Check complete." and returns false.
  bool Start();
  const SuspectWord& suspect() const { return suspect_; }
  std::size_t replacements() const { return replacements_; }

  // Go on after the suspect word; false when no suspect word is left.
  bool Skip();
  // Replaces the suspect word by with (keeping its first character's
  // attributes, one "Change Text" step) and goes on after it.
  bool Replace(std::string_view with);
  // The dictionary gains or loses a word; a beep when it cannot. An added
  // word joins the suggestions, a removed one leaves them.
  bool Add(std::string_view word);
  bool Remove(std::string_view word);
  // Closes the dictionary (writing it back when it changed) and clears the
  // selection.
  void Finish();

 private:
  bool FirstSuspect();
  bool NextFrom(TextPosition from);

  TextEditor& editor_;
  spelling::DictionaryFile& dictionary_;
  SpellMode mode_;
  int lastParagraph_ = 0;
  bool finished_ = false;
  SuspectWord suspect_;
  std::size_t replacements_ = 0;
};

}  // namespace kartello::text
