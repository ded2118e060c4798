/*
 * Keeps sixteen named colours looked up by index and computes shades of them. Lookups go through
 * Resolve, where a chosen separation replaces the table's values with black or white; ShadeColor
 * hands the result to ApplyShade, which changes the lightness on an HLS scale and converts back.
 * Encode and Decode carry values and names through a fixed-size record, while the separation stays
 * outside it.
 */
#include "render/ColorTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/LittleEndian.h"
#include "platform/ErrorCodes.h"

namespace kartello::render {

namespace {

using draw::Color;

// The hex digits read blue, green, red: Orange, 0x4080FF, is red 255, green 128, blue 64. An
// entry's position is its index, so reordering changes what an index resolves to.
const ColorTable::Entry kDefaults[ColorTable::kCount] = {
    {0xFFFFFF, "White"},     {0x00FFFF, "Yellow"},      {0x4080FF, "Orange"},
    {0x0000FF, "Red"},       {0x8000FF, "Magenta"},     {0xA00000, "Dark Blue"},
    {0xFF0000, "Blue"},      {0xFFB402, "Cyan"},        {0x00FF00, "Green"},
    {0x00A000, "Dark Green"}, {0x004080, "Brown"},      {0x0040B4, "Light Brown"},
    {0xC0C0C0, "Light Gray"}, {0x808080, "Gray"},       {0x505050, "Dark Gray"},
    {0x000000, "Black"},
};

// Record layout: 16 entries of 36 bytes.
//   +0  uint32   colour value (red low byte, green, blue)
//   +4  char[32] name, zero-terminated
constexpr std::size_t kEntrySize = 36;

bool InRange(int index) { return index >= 0 && index < ColorTable::kCount; }

// Keeps a byte free for the terminating zero, without which Decode refuses the whole record.
std::string CutName(const std::string& name) {
  std::string out = name.substr(0, std::min(name.size(), ColorTable::kNameSize - 1));
  out.resize(std::strlen(out.c_str()));  // stop at an embedded zero as the record would
  return out;
}

}  // namespace

ColorTable::ColorTable() { ResetAll(); }

const ColorTable::Entry& ColorTable::Default(int index) {
  return kDefaults[InRange(index) ? index : 0];
}

void ColorTable::ResetColor(int index) {
  if (InRange(index)) entries_[static_cast<std::size_t>(index)] = kDefaults[index];
}

void ColorTable::ResetAll() {
  for (int i = 0; i < kCount; ++i) ResetColor(i);
}

void ColorTable::Set(int index, std::uint32_t value, const std::string& name) {
  if (!InRange(index)) return;
  entries_[static_cast<std::size_t>(index)] = {value, CutName(name)};
}

void ColorTable::SetValue(int index, std::uint32_t value) {
  if (InRange(index)) entries_[static_cast<std::size_t>(index)].value = value;
}

Color ColorTable::Resolve(int index) const {
  // -1 means no separation. Otherwise the chosen index comes out black and other indexes white,
  // whatever the table holds for them.
  if (separation_ != -1) return index == separation_ ? draw::kBlack : draw::kWhite;
  if (!InRange(index)) return draw::kWhite;
  return Color::FromValue(entries_[static_cast<std::size_t>(index)].value);
}

std::vector<std::uint8_t> ColorTable::Encode() const {
  le::Writer w(kRecordSize);
  for (std::size_t i = 0; i < kCount; ++i) {
    w.U32(i * kEntrySize, entries_[i].value);
    w.Text(i * kEntrySize + 4, kNameSize, entries_[i].name);
  }
  return w.take();
}

int ColorTable::Decode(const std::uint8_t* data, std::size_t size) {
  if (!data || size != kRecordSize) return err::kInvalidParameter;
  le::Reader r(data, size);
  // Filled aside first, so a bad name in a late entry leaves the current table untouched.
  std::array<Entry, kCount> entries;
  for (std::size_t i = 0; i < kCount; ++i) {
    bool terminated = false;
    entries[i].value = r.U32(i * kEntrySize);
    entries[i].name = r.Text(i * kEntrySize + 4, kNameSize, &terminated);
    if (!terminated) return err::kInvalidParameter;
  }
  if (!r.ok()) return err::kInvalidParameter;
  entries_ = entries;
  return err::kOk;
}

bool operator==(const ColorTable& a, const ColorTable& b) {
  if (a.separation_ != b.separation_) return false;
  for (std::size_t i = 0; i < ColorTable::kCount; ++i) {
    if (a.entries_[i].value != b.entries_[i].value || a.entries_[i].name != b.entries_[i].name)
      return false;
  }
  return true;
}

// Hue, lightness and saturation on a 0..216 scale (72 hue units per third
// of the circle), integer arithmetic with rounding at each division.
namespace {
constexpr int kHlsMax = 216;
constexpr int kRgbMax = 255;

// One channel's level along the hue circle: it climbs from n1 to n2 over hues 0 to 36, stays at n2
// until 108, falls back by 144 and then rests at n1. With n1 0 and n2 216, hue 18 gives 108. The
// hue is wrapped by one turn at most, which covers the third of a turn FromHls adds or subtracts.
int HueToChannel(int n1, int n2, int hue) {
  if (hue < 0) hue += kHlsMax;
  if (hue > kHlsMax) hue -= kHlsMax;
  if (hue < kHlsMax / 6) return n1 + ((n2 - n1) * hue + kHlsMax / 12) / (kHlsMax / 6);
  if (hue < kHlsMax / 2) return n2;
  if (hue < kHlsMax * 2 / 3)
    return n1 + ((n2 - n1) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6);
  return n1;
}

std::uint8_t ToChannel(int value) {
  int v = (value * kRgbMax + kHlsMax / 2) / kHlsMax;
  return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}
}  // namespace

Hls ToHls(Color c) {
  const int r = c.r, g = c.g, b = c.b;
  const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
  Hls out;
  out.l = ((mx + mn) * kHlsMax + kRgbMax) / (2 * kRgbMax);
  if (mx == mn) return out;  // grey: no hue, no saturation
  const int delta = mx - mn;
  // Since mx is greater than mn here, neither divisor below can be 0.
  if (out.l <= kHlsMax / 2)
    out.s = (delta * kHlsMax + (mx + mn) / 2) / (mx + mn);
  else
    out.s = (delta * kHlsMax + (2 * kRgbMax - mx - mn) / 2) / (2 * kRgbMax - mx - mn);
  const int rd = ((mx - r) * (kHlsMax / 6) + delta / 2) / delta;
  const int gd = ((mx - g) * (kHlsMax / 6) + delta / 2) / delta;
  const int bd = ((mx - b) * (kHlsMax / 6) + delta / 2) / delta;
  // The strongest channel picks the base hue 0, 72 or 144 and the other two shift it; red wins
  // ties. (255, 0, 128) gives 18 - 36 = -18, which wraps to 198.
  if (r == mx) out.h = bd - gd;
  else if (g == mx) out.h = kHlsMax / 3 + rd - bd;
  else out.h = 2 * kHlsMax / 3 + gd - rd;
  if (out.h < 0) out.h += kHlsMax;
  if (out.h > kHlsMax) out.h -= kHlsMax;
  return out;
}

Color FromHls(Hls hls) {
  const int l = std::clamp(hls.l, 0, kHlsMax);
  const int s = std::clamp(hls.s, 0, kHlsMax);
  if (s == 0) {
    std::uint8_t grey = ToChannel(l);
    return {grey, grey, grey};
  }
  // m2 is the level of the strongest channel and m1 that of the weakest, evenly about l. Pure red
  // (h 0, l 108, s 216) gives 216 and 0, which scale to 255 and 0.
  const int m2 = l <= kHlsMax / 2 ? (l * (kHlsMax + s) + kHlsMax / 2) / kHlsMax
                                  : l + s - (l * s + kHlsMax / 2) / kHlsMax;
  const int m1 = 2 * l - m2;
  return {ToChannel(HueToChannel(m1, m2, hls.h + kHlsMax / 3)), ToChannel(HueToChannel(m1, m2, hls.h)),
          ToChannel(HueToChannel(m1, m2, hls.h - kHlsMax / 3))};
}

// Shade 50 takes the lightness halfway to 216: red goes from 108 to 162 and becomes (255, 128,
// 128). White is already at the top, so its shades go down instead, to black at 0. Shade 100
// returns early because the trip through the coarser HLS scale can round the colour.
Color ApplyShade(Color color, int shade) {
  shade = std::clamp(shade, 0, 100);
  if (shade == 100) return color;
  Hls hls = ToHls(color);
  double lightness;
  if (color == draw::kWhite)
    lightness = shade * hls.l * 0.01;  // a shade of white is a grey
  else
    lightness = (100 - shade) * (kHlsMax - hls.l) * 0.01 + hls.l;  // towards white
  hls.l = static_cast<int>(std::lround(lightness));
  return FromHls(hls);
}

Color ShadeColor(const ColorTable& table, int index, int shade) {
  return ApplyShade(table.Resolve(index), shade);
}

}  // namespace kartello::render
