#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "storage/ParagraphBlock.h"

namespace kartello::text {

// The character format of a style: every attribute set.
struct BaseCharFormat {
  std::int16_t font = 0;
  std::int16_t size = 12;
  std::int16_t face = 0;
  std::int16_t color = 15;  // Black
  std::int16_t shade = 100;
  std::int16_t vertical = 0;
  std::int16_t smallCaps = 0;
};

struct StyleSheet {
  std::string name = "Normal";
  std::int32_t id = 0;
  BaseCharFormat chars;
  ParagraphFormat format;
  TabBlock tabs;  // every stop unused in "Normal"
  int tabCount = 0;
};

// A document's styles; built when the document is created, never stored.
class StyleTable {
 public:
  StyleTable() : styles_{StyleSheet{}} {}
  // Falls back to the style with id 0.
  const StyleSheet& Find(std::int32_t id) const {
    for (const StyleSheet& s : styles_)
      if (s.id == id) return s;
    for (const StyleSheet& s : styles_)
      if (s.id == 0) return s;
    return styles_.front();
  }
  std::vector<StyleSheet>& styles() { return styles_; }

 private:
  std::vector<StyleSheet> styles_;
};

}  // namespace kartello::text
