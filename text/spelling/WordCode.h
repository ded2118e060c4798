#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Dictionary words as 5-bit codes: 'a'..'z' are 0..25, '.' 26, '-' 27, the
// apostrophe 28 and the space 29. Codes 30 and 31 never occur.
namespace kartello::text::spelling {

using Codes = std::vector<std::uint8_t>;

inline constexpr int kCodeCount = 30;
inline constexpr int kBucketCount = 26 * 30 + 1;
inline constexpr int kShortWordBucket = kBucketCount - 1;  // words of fewer than three characters
inline constexpr std::size_t kMaxStoredCodes = 255;        // the packed word's length byte

// The codes of a word (lower-cased; bytes 180 and 213 read as the apostrophe),
// or nothing when a byte has no code.
std::optional<Codes> CodeWord(std::string_view word);
// The characters of codes (each below kCodeCount).
std::string DecodeWord(const Codes& codes);

// Where a coded word lives and what of it is stored there: a word of three or
// more codes goes to the bucket of its first two without them. Nothing when
// the word cannot be kept (empty, no bucket for its first code, too long).
struct Placement {
  int bucket = 0;
  Codes stored;
};
std::optional<Placement> PlaceWord(const Codes& codes);
// The two characters a bucket's entries lack ("" for the short-word bucket).
std::string BucketPrefix(int bucket);

// Packed word: a length byte n, then the codes five bits each, code i at bits
// 5i..5i+4 of the little-endian bit string (⌈5n/8⌉ bytes).
void AppendPacked(const Codes& codes, std::vector<std::uint8_t>& out);
std::size_t PackedSize(std::size_t codeCount);
// Reads one packed word at data[pos..end); false when it runs past end or holds
// code 30 or 31. On success pos is just after it.
bool ReadPacked(const std::uint8_t* data, std::size_t end, std::size_t& pos, Codes& codes);

// Code order: code by code, a prefix first.
inline bool CodesLess(const Codes& a, const Codes& b) { return a < b; }
std::size_t CommonPrefix(const Codes& a, const Codes& b);

}  // namespace kartello::text::spelling
