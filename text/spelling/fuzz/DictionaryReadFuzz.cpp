// Feeds outside bytes to the ".dic" reader. A file it takes must come back
// byte for byte (padding bits aside, which the writer clears), and survive a
// check, an add and a remove.
#include <cstdint>
#include <vector>

#include "spelling/SpellDictionary.h"

using namespace kartello::text::spelling;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SpellDictionary dictionary;
  if (dictionary.Decode(data, size) != 0) return 0;
  std::vector<std::uint8_t> image = dictionary.Encode();
  SpellDictionary again;
  if (again.Decode(image.data(), image.size()) != 0 || again.Encode() != image) __builtin_trap();
  std::vector<std::string> suggestions;
  dictionary.Check("abc", &suggestions);
  if (suggestions.size() > kMaxSuggestions) __builtin_trap();
  dictionary.Add("abcd");
  dictionary.Remove("ab");
  return 0;
}
