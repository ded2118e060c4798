#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A small reader for plain data XML: elements, attributes, comments,
// processing instructions and a DOCTYPE without an internal subset. Character
// data is skipped (the files read with it keep everything in attributes).
// Texts are UTF-8 with the five predefined entities and character references
// decoded.
namespace kartello::xml {

struct Element {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::vector<Element> children;
  int line = 0;

  // The attribute's value, or nullptr.
  const std::string* Attribute(std::string_view key) const;
};

// Nesting deeper than this is refused, so a hostile file cannot exhaust the stack.
inline constexpr int kMaxDepth = 64;

// Parses a whole document into root. Returns true, or false with a one-line
// problem ("line N: ...").
bool Parse(std::string_view text, Element& root, std::string& problem);

}  // namespace kartello::xml
