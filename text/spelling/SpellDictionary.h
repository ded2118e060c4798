#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "spelling/WordCode.h"

// The word list of the spelling checker in memory: 781 buckets of coded words
// in code order, read from and written to the ".dic" layout:
//
//   781 × { int32 L (0 = empty bucket); L bytes: uint16 count, count packed words }
//
// in bucket order (0,0) (0,1) … (25,29), then the short-word bucket.
namespace kartello::text::spelling {

inline constexpr std::size_t kMaxSuggestions = 30;
inline constexpr std::size_t kMaxSuggestionLength = 255;
inline constexpr std::size_t kMaxBucketWords = 0xFFFF;  // the block's uint16 count
// Returned when a file is not a dictionary of this layout.
inline constexpr int kDictionaryDamaged = 13;

enum class AddResult { Added, AlreadyThere, Uncodable, BucketFull };

class SpellDictionary {
 public:
  // Replaces the contents with the file image; on failure (kDictionaryDamaged)
  // the dictionary is left empty. A file of no bytes is an empty dictionary.
  int Decode(const std::uint8_t* data, std::size_t size);
  std::vector<std::uint8_t> Encode() const;

  // Whether the word is in the dictionary. With suggestions, fills it with
  // entries near the word (at most kMaxSuggestions), starting at the entry
  // sharing the longest prefix with it.
  bool Check(std::string_view word, std::vector<std::string>* suggestions = nullptr) const;
  AddResult Add(std::string_view word);
  // False when the word is not in the dictionary.
  bool Remove(std::string_view word);

  bool changed() const { return changed_; }
  void MarkSaved() { changed_ = false; }
  std::size_t WordCount() const;

 private:
  using Bucket = std::vector<Codes>;
  std::array<Bucket, kBucketCount> buckets_;
  bool changed_ = false;
};

}  // namespace kartello::text::spelling
