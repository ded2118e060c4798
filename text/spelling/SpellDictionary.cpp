/*
 * Keeps the word list in buckets and moves it between memory and the file image. Check, Add and
 * Remove share one path: CodeWord turns the text into codes, PlaceWord picks the bucket and the
 * part to store, and that bucket alone is searched. Add inserts in code order, which is also the
 * order Encode writes. Add and Remove set changed_ only when a bucket really changed, and Decode
 * clears it.
 */
#include "spelling/SpellDictionary.h"

#include <algorithm>

#include "engine/LittleEndian.h"

namespace kartello::text::spelling {

namespace {

// Reads one bucket block; false when its count or words do not fill exactly
// its length.
bool DecodeBlock(const std::uint8_t* block, std::size_t length, std::vector<Codes>& words) {
  if (length < 2) return false;
  std::size_t count = le::GetU16(block);
  std::size_t pos = 2;
  // The cap by block length keeps a count of 65535 in a tiny block from reserving room for that
  // many words.
  words.reserve(std::min(count, length / 2));
  Codes codes;
  for (std::size_t i = 0; i < count; ++i) {
    if (!ReadPacked(block, length, pos, codes)) return false;
    words.push_back(codes);
  }
  return pos == length;
}

}  // namespace

int SpellDictionary::Decode(const std::uint8_t* data, std::size_t size) {
  for (Bucket& bucket : buckets_) bucket.clear();
  changed_ = false;
  if (size == 0) return 0;
  std::size_t pos = 0;
  for (Bucket& bucket : buckets_) {
    // pos never passes size, so the subtraction cannot wrap. Every break in this loop leads to the
    // clearing below.
    if (size - pos < 4) break;
    std::int32_t length = le::GetI32(data + pos);
    pos += 4;
    if (length < 0 || static_cast<std::size_t>(length) > size - pos) break;
    if (length > 0 && !DecodeBlock(data + pos, static_cast<std::size_t>(length), bucket)) break;
    pos += static_cast<std::size_t>(length);
    // Success needs the last bucket to end exactly at the end of the image, so left-over bytes
    // count as damage.
    if (&bucket == &buckets_.back() && pos == size) return 0;
  }
  for (Bucket& bucket : buckets_) bucket.clear();
  return kDictionaryDamaged;
}

std::vector<std::uint8_t> SpellDictionary::Encode() const {
  std::vector<std::uint8_t> out;
  for (const Bucket& bucket : buckets_) {
    std::size_t lengthAt = out.size();
    out.resize(lengthAt + 4, 0);
    if (bucket.empty()) continue;
    out.resize(out.size() + 2);
    // The cast loses nothing: Add stops at kMaxBucketWords and a decoded count is itself 16 bits
    // wide.
    le::PutU16(out.data() + lengthAt + 4, static_cast<std::uint16_t>(bucket.size()));
    for (const Codes& word : bucket) AppendPacked(word, out);
    // The length is known only after packing and leaves out its own four bytes: a bucket holding
    // just "d" gets 2 + 1 + 1 = 4.
    le::PutU32(out.data() + lengthAt, static_cast<std::uint32_t>(out.size() - lengthAt - 4));
  }
  return out;
}

bool SpellDictionary::Check(std::string_view word, std::vector<std::string>* suggestions) const {
  if (suggestions) suggestions->clear();
  std::optional<Codes> codes = CodeWord(word);
  std::optional<Placement> place = codes ? PlaceWord(*codes) : std::nullopt;
  if (!place) return false;
  const Bucket& bucket = buckets_[place->bucket];
  std::size_t longest = 0;
  std::size_t nearest = 0;
  bool found = false;
  for (std::size_t i = 0; i < bucket.size() && !found; ++i) {
    std::size_t common = CommonPrefix(bucket[i], place->stored);
    // Strictly greater, so nearest stays at the first of several entries sharing equally much.
    if (common > longest) {
      longest = common;
      nearest = i;
    }
    found = bucket[i] == place->stored;
  }
  if (!suggestions || longest == 0) return found;
  // Entries of the short-word bucket are whole words: they take no prefix.
  std::string prefix = BucketPrefix(place->bucket);
  // At most five shared codes are asked for, so a long word still gets neighbours that part from
  // it later on.
  std::size_t wanted = std::min<std::size_t>(longest, 5);
  for (std::size_t i = nearest; i < bucket.size() && suggestions->size() < kMaxSuggestions; ++i) {
    if (CommonPrefix(bucket[i], place->stored) < wanted) continue;
    if (prefix.size() + bucket[i].size() > kMaxSuggestionLength) continue;
    suggestions->push_back(prefix + DecodeWord(bucket[i]));
  }
  return found;
}

AddResult SpellDictionary::Add(std::string_view word) {
  std::optional<Codes> codes = CodeWord(word);
  std::optional<Placement> place = codes ? PlaceWord(*codes) : std::nullopt;
  if (!place) return AddResult::Uncodable;
  Bucket& bucket = buckets_[place->bucket];
  auto at = std::lower_bound(bucket.begin(), bucket.end(), place->stored, CodesLess);
  // lower_bound gives the first entry not less than the word, so a duplicate can only be here;
  // otherwise this is the insertion point that keeps the order.
  if (at != bucket.end() && *at == place->stored) return AddResult::AlreadyThere;
  if (bucket.size() >= kMaxBucketWords) return AddResult::BucketFull;
  bucket.insert(at, std::move(place->stored));
  changed_ = true;
  return AddResult::Added;
}

bool SpellDictionary::Remove(std::string_view word) {
  std::optional<Codes> codes = CodeWord(word);
  std::optional<Placement> place = codes ? PlaceWord(*codes) : std::nullopt;
  if (!place) return false;
  Bucket& bucket = buckets_[place->bucket];
  auto at = std::find(bucket.begin(), bucket.end(), place->stored);
  if (at == bucket.end()) return false;
  bucket.erase(at);
  changed_ = true;
  return true;
}

std::size_t SpellDictionary::WordCount() const {
  std::size_t count = 0;
  for (const Bucket& bucket : buckets_) count += bucket.size();
  return count;
}

}  // namespace kartello::text::spelling
