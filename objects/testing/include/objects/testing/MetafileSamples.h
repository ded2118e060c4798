#pragma once

// Small Windows and enhanced metafiles written byte by byte for tests: a
// picture of solid rectangles, no outlines. Coordinates are the metafile's
// own units; rectangles are left, top, right, bottom; colours 0xRRGGBB.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace kartello::testing {

struct MetafileRect {
  std::int16_t left, top, right, bottom;
  std::uint32_t rgb;
};

namespace metafile_detail {

inline void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
// COLORREF: red in the low byte.
inline std::uint32_t ColorRef(std::uint32_t rgb) {
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

}  // namespace metafile_detail

// A placeable Windows metafile `width` x `height` units at `unitsPerInch`
// (the 22-byte placeable header, then the standard one and the records).
// With placeable false only the standard metafile is written; a text
// (even length) is written in black Arial at the top-left corner.
inline std::vector<std::uint8_t> SampleWmf(std::int16_t width, std::int16_t height, std::uint16_t unitsPerInch,
                                           const std::vector<MetafileRect>& rects, bool placeable = true,
                                           const std::string& text = {}) {
  using namespace metafile_detail;
  std::vector<std::uint8_t> records;
  std::uint32_t maxRecord = 3;
  auto record = [&](std::uint16_t function, std::vector<std::uint16_t> params) {
    const std::uint32_t words = 3 + static_cast<std::uint32_t>(params.size());
    maxRecord = std::max(maxRecord, words);
    Put32(records, words);
    Put16(records, function);
    for (std::uint16_t p : params) Put16(records, p);
  };
  record(0x020B, {0, 0});                                                       // SetWindowOrg y, x
  record(0x020C, {static_cast<std::uint16_t>(height), static_cast<std::uint16_t>(width)});  // SetWindowExt
  record(0x02FA, {5, 0, 0, 0, 0});                                              // CreatePenIndirect PS_NULL
  record(0x012D, {0});                                                          // SelectObject 0
  for (const MetafileRect& r : rects) {
    const std::uint32_t c = ColorRef(r.rgb);
    record(0x02FC, {0, static_cast<std::uint16_t>(c & 0xFFFF), static_cast<std::uint16_t>(c >> 16), 0});  // solid brush
    record(0x012D, {1});
    record(0x041B, {static_cast<std::uint16_t>(r.bottom), static_cast<std::uint16_t>(r.right),
                    static_cast<std::uint16_t>(r.top), static_cast<std::uint16_t>(r.left)});  // Rectangle
    record(0x01F0, {1});                                                        // DeleteObject 1
  }
  if (!text.empty()) {
    std::vector<std::uint16_t> font = {static_cast<std::uint16_t>(-height / 4), 0, 0, 0, 400, 0, 0, 0, 0};
    for (std::size_t i = 0; i < 6; i += 2) font.push_back(static_cast<std::uint16_t>("Arial\0"[i] | "Arial\0"[i + 1] << 8));
    record(0x02FB, font);          // CreateFontIndirect, into the free slot 1
    record(0x012D, {1});
    record(0x0209, {0, 0});        // SetTextColor black
    std::vector<std::uint16_t> out = {static_cast<std::uint16_t>(text.size())};
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
      out.push_back(static_cast<std::uint16_t>(static_cast<unsigned char>(text[i]) | static_cast<unsigned char>(text[i + 1]) << 8));
    out.push_back(0);  // y
    out.push_back(0);  // x
    record(0x0521, out);           // TextOut
  }
  record(0x0000, {});  // end of file

  std::vector<std::uint8_t> out;
  if (placeable) {
    Put32(out, 0x9AC6CDD7);
    Put16(out, 0);  // handle
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<std::uint16_t>(width));
    Put16(out, static_cast<std::uint16_t>(height));
    Put16(out, unitsPerInch);
    Put32(out, 0);
    std::uint16_t checksum = 0;
    for (std::size_t i = 0; i < 20; i += 2) checksum ^= static_cast<std::uint16_t>(out[i] | (out[i + 1] << 8));
    Put16(out, checksum);
  }
  Put16(out, 1);       // in memory
  Put16(out, 9);       // header words
  Put16(out, 0x0300);  // version
  Put32(out, static_cast<std::uint32_t>(9 + records.size() / 2));
  Put16(out, 2);  // objects
  Put32(out, maxRecord);
  Put16(out, 0);
  out.insert(out.end(), records.begin(), records.end());
  return out;
}

// An enhanced metafile `width` x `height` device pixels on a reference
// device of 100 pixels an inch, so 100 units are 72 points.
inline std::vector<std::uint8_t> SampleEmf(std::int32_t width, std::int32_t height,
                                           const std::vector<MetafileRect>& rects) {
  using namespace metafile_detail;
  std::vector<std::uint8_t> records;
  std::uint32_t count = 0;
  auto record = [&](std::uint32_t type, std::vector<std::uint32_t> params) {
    Put32(records, type);
    Put32(records, static_cast<std::uint32_t>(8 + 4 * params.size()));
    for (std::uint32_t p : params) Put32(records, p);
    ++count;
  };
  record(37, {0x80000008});  // SelectObject NULL_PEN
  for (const MetafileRect& r : rects) {
    record(39, {1, 0, ColorRef(r.rgb), 0});  // CreateBrushIndirect 1, solid
    record(37, {1});
    record(43, {static_cast<std::uint32_t>(r.left), static_cast<std::uint32_t>(r.top),
                static_cast<std::uint32_t>(r.right), static_cast<std::uint32_t>(r.bottom)});  // Rectangle
    record(37, {0x80000000});  // SelectObject WHITE_BRUSH
    record(40, {1});           // DeleteObject 1
  }
  record(14, {0, 16, 20});  // EOF

  std::vector<std::uint8_t> out;
  constexpr std::uint32_t kHeaderSize = 88;
  Put32(out, 1);
  Put32(out, kHeaderSize);
  for (std::int32_t v : {0, 0, width - 1, height - 1}) Put32(out, static_cast<std::uint32_t>(v));  // bounds, pixels
  for (std::int32_t v : {0, 0, width * 2540 / 100 - 1, height * 2540 / 100 - 1})
    Put32(out, static_cast<std::uint32_t>(v));  // frame, 1/100 mm
  Put32(out, 0x464D4520);  // " EMF"
  Put32(out, 0x10000);
  Put32(out, static_cast<std::uint32_t>(kHeaderSize + records.size()));
  Put32(out, count + 1);
  Put16(out, 2);  // handles
  Put16(out, 0);
  Put32(out, 0);  // description
  Put32(out, 0);
  Put32(out, 0);  // palette entries
  Put32(out, 1000);  // reference device, pixels
  Put32(out, 1000);
  Put32(out, 254);  // and millimetres
  Put32(out, 254);
  out.insert(out.end(), records.begin(), records.end());
  return out;
}

}  // namespace kartello::testing
