#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/DrawTypes.h"

namespace kartello::render {

// The document's 16 named colours, referenced by index from the frames.
class ColorTable {
 public:
  static constexpr int kCount = 16;
  static constexpr std::size_t kRecordSize = 576;
  static constexpr std::size_t kNameSize = 32;  // with the terminating zero

  struct Entry {
    std::uint32_t value = 0;  // red in the low byte, then green, then blue
    std::string name;         // Windows-1252, at most 31 bytes
  };

  ColorTable();  // the defaults

  static const Entry& Default(int index);  // index 0..15
  void ResetColor(int index);              // out of range: nothing
  void ResetAll();

  const Entry& At(int index) const { return entries_[static_cast<std::size_t>(index)]; }
  // Out-of-range indexes are ignored; names are cut to 31 bytes.
  void Set(int index, std::uint32_t value, const std::string& name);
  void SetValue(int index, std::uint32_t value);

  // The colour of an index: 0..15 from the table, anything else white.
  // While a separation index is set, that index is black and all others
  // white.
  draw::Color Resolve(int index) const;
  int Separation() const { return separation_; }
  void SetSeparation(int index) { separation_ = index; }  // -1 = off

  // The stored record, 576 bytes:
  //   16 × { +0 uint32 colour value, +4 char[32] zero-terminated name }
  std::vector<std::uint8_t> Encode() const;
  // 0 on success; kInvalidParameter when the record is not 576 bytes or a
  // name lacks its terminating zero (the table is then left unchanged).
  int Decode(const std::uint8_t* data, std::size_t size);

  friend bool operator==(const ColorTable& a, const ColorTable& b);

 private:
  std::array<Entry, kCount> entries_;
  int separation_ = -1;  // not stored
};

// The table colour of index with a shade applied (percent: 100 unchanged,
// 0 white, or black for white itself). Shades above 100 count as 100 and
// below 0 as 0.
draw::Color ShadeColor(const ColorTable& table, int index, int shade);
// The shade rule on a plain colour.
draw::Color ApplyShade(draw::Color color, int shade);

// Hue, lightness, saturation on the 0..216 scale the shade rule uses.
struct Hls {
  int h = 0;
  int l = 0;
  int s = 0;
};
Hls ToHls(draw::Color c);
draw::Color FromHls(Hls hls);

}  // namespace kartello::render
