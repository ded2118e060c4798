/*
 * Turns words into 5-bit codes, chooses their bucket, and packs and unpacks the codes as bytes.
 * CodeWord comes first and PlaceWord takes its result; BucketPrefix undoes the bucket choice,
 * giving back the two characters that PlaceWord cut off. AppendPacked and ReadPacked must agree on
 * PackedSize and on the bit order.
 */
#include "spelling/WordCode.h"

#include <algorithm>

namespace kartello::text::spelling {

namespace {

int CodeOf(unsigned char c) {
  if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
  if (c == 180 || c == 213) c = '\'';
  if (c >= 'a' && c <= 'z') return c - 'a';
  switch (c) {
    case '.': return 26;
    case '-': return 27;
    case '\'': return 28;
    case ' ': return 29;
    default: return -1;
  }
}

// Indexed by code, so the order must match CodeOf.
constexpr char kCodeChars[kCodeCount + 1] = "abcdefghijklmnopqrstuvwxyz.-' ";

}  // namespace

std::optional<Codes> CodeWord(std::string_view word) {
  Codes codes;
  codes.reserve(word.size());
  for (char c : word) {
    int code = CodeOf(static_cast<unsigned char>(c));
    if (code < 0) return std::nullopt;
    codes.push_back(static_cast<std::uint8_t>(code));
  }
  return codes;
}

std::string DecodeWord(const Codes& codes) {
  std::string word;
  word.reserve(codes.size());
  for (std::uint8_t code : codes) word.push_back(kCodeChars[code]);
  return word;
}

std::optional<Placement> PlaceWord(const Codes& codes) {
  if (codes.empty()) return std::nullopt;
  if (codes.size() < 3) return Placement{kShortWordBucket, codes};
  // The first code must be a letter, while the second may be any of the thirty. With two codes cut
  // off, the longest word kept has 257.
  if (codes[0] >= 26 || codes.size() - 2 > kMaxStoredCodes) return std::nullopt;
  // "zoo" gives 25 * 30 + 14 = 764 and stores "o".
  return Placement{codes[0] * kCodeCount + codes[1], Codes(codes.begin() + 2, codes.end())};
}

std::string BucketPrefix(int bucket) {
  if (bucket == kShortWordBucket) return "";
  return DecodeWord({static_cast<std::uint8_t>(bucket / kCodeCount),
                     static_cast<std::uint8_t>(bucket % kCodeCount)});
}

std::size_t PackedSize(std::size_t codeCount) { return (5 * codeCount + 7) / 8; }

void AppendPacked(const Codes& codes, std::vector<std::uint8_t>& out) {
  out.push_back(static_cast<std::uint8_t>(codes.size()));
  std::size_t base = out.size();
  out.resize(base + PackedSize(codes.size()), 0);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    std::size_t bit = 5 * i;
    unsigned value = static_cast<unsigned>(codes[i]) << (bit % 8);
    out[base + bit / 8] |= static_cast<std::uint8_t>(value);
    // Code 13 at index 1 is 13 << 5 = 0x1A0: 0xA0 goes here and 0x01 into the next byte. Without
    // the test, a last code that fits its byte would touch memory past the end.
    if (value > 0xFF) out[base + bit / 8 + 1] |= static_cast<std::uint8_t>(value >> 8);
  }
}

bool ReadPacked(const std::uint8_t* data, std::size_t end, std::size_t& pos, Codes& codes) {
  if (pos >= end) return false;
  std::size_t n = data[pos];
  std::size_t bytes = PackedSize(n);
  // Checked before the codes are read; pos moves only on success, though codes may already be
  // overwritten on failure.
  if (end - pos - 1 < bytes) return false;
  const std::uint8_t* packed = data + pos + 1;
  codes.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t bit = 5 * i;
    unsigned value = packed[bit / 8];
    // The last packed byte has no successor to read.
    if (bit / 8 + 1 < bytes) value |= static_cast<unsigned>(packed[bit / 8 + 1]) << 8;
    std::uint8_t code = static_cast<std::uint8_t>((value >> (bit % 8)) & 31);
    if (code >= kCodeCount) return false;
    codes[i] = code;
  }
  pos += 1 + bytes;
  return true;
}

std::size_t CommonPrefix(const Codes& a, const Codes& b) {
  auto mismatch = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return static_cast<std::size_t>(mismatch.first - a.begin());
}

}  // namespace kartello::text::spelling
