#pragma once

#include <string>

#include "spelling/SpellDictionary.h"

namespace kartello::text::spelling {

// The dictionary shipped beside the programs; the user's copy of it in the
// data folder (EnsureUserCopy) is the one checked and added to.
inline constexpr char kShippedDictionaryName[] = "AmericanEnglish.dic";

// Out of memory while reading the word list.
inline constexpr int kDictionaryOutOfMemory = -108;

// An open ".dic" file with its words in memory. The file stays open (read and
// write, held exclusively) until Close, which writes the words back when they
// changed.
class DictionaryFile {
 public:
  DictionaryFile() = default;
  ~DictionaryFile();
  DictionaryFile(const DictionaryFile&) = delete;
  DictionaryFile& operator=(const DictionaryFile&) = delete;

  // A file code of ErrorCodes.h, kDictionaryDamaged or kDictionaryOutOfMemory;
  // on failure nothing stays open.
  int Open(const std::string& path);
  // Writes back when changed: the whole new image from the start, then the
  // file is cut at its end. Returns the first failure; the file is closed
  // and the words forgotten either way.
  int Close();

  bool isOpen() const { return handle_ >= 0; }
  SpellDictionary& words() { return words_; }

 private:
  int handle_ = -1;
  SpellDictionary words_;
};

}  // namespace kartello::text::spelling
