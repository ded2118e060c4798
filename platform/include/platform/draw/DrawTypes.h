#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Value types shared by the drawing layer and the engine code that draws:
// device points and rectangles, colours, pens, brushes, fonts and bitmaps.
// All coordinates handed to a DrawContext are device units (pixels on a
// screen or image, printer dots), y downward.
namespace kartello::draw {

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// left/top inclusive, right/bottom exclusive: Rect{0, 0, 10, 5} covers
// 10 × 5 pixels.
struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  std::int32_t Width() const { return right - left; }
  std::int32_t Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  // left <= right and top <= bottom.
  Rect Normalized() const;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// An RGB colour. As a 32-bit colour value (the stored form) red is the low
// byte, then green, then blue; the high byte is not a colour.
struct Color {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  static constexpr Color FromValue(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16)};
  }
  constexpr std::uint32_t Value() const {
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
           (static_cast<std::uint32_t>(b) << 16);
  }
  friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kWhite{255, 255, 255};

enum class PenStyle { Solid, Null, Dash, Dot };

// A cosmetic pen: width in device units whatever the mapping.
struct Pen {
  Color color = kBlack;
  int width = 1;
  PenStyle style = PenStyle::Solid;
  friend bool operator==(const Pen&, const Pen&) = default;
};

// 8 × 8 monochrome pattern, rows top to bottom, most significant bit =
// leftmost pixel. A 0 bit is painted in the brush colour, a 1 bit in the
// brush's background colour.
struct Pattern8 {
  std::array<std::uint8_t, 8> rows{};
  bool Bit(int x, int y) const { return (rows[y & 7] >> (7 - (x & 7))) & 1; }
  friend bool operator==(const Pattern8&, const Pattern8&) = default;
};

enum class HatchStyle {
  Horizontal = 0,
  Vertical = 1,
  ForwardDiagonal = 2,   // top left to bottom right
  BackwardDiagonal = 3,  // bottom left to top right
  Cross = 4,
  DiagonalCross = 5,
};

// The 8 × 8 bitmap a hatch is drawn from, in Pattern8 convention (0 bits are
// the hatch lines). Hatches are drawn from these on every device so that
// their spacing is the same on screen, image, PDF and printer.
Pattern8 HatchPattern(HatchStyle style);

enum class BrushKind { Null, Solid, Hatch, Pattern };

// Hatch: lines in color; the rest is painted in background only while the
// context's background mode is Opaque. Pattern: 0 bits in color, 1 bits in
// background, whatever the background mode. Pattern cells are `cell` × `cell`
// device pixels (scaled copies for printing; 1 on screen).
struct Brush {
  BrushKind kind = BrushKind::Solid;
  Color color = kWhite;
  Color background = kWhite;
  HatchStyle hatch = HatchStyle::Horizontal;
  Pattern8 pattern{};
  int cell = 1;

  static Brush Null() { return Brush{BrushKind::Null}; }
  static Brush Solid(Color c) { return Brush{BrushKind::Solid, c}; }
  static Brush Hatched(HatchStyle h, Color c, Color bg = kWhite) {
    return Brush{BrushKind::Hatch, c, bg, h};
  }
  static Brush Patterned(const Pattern8& p, Color c, Color bg, int cell = 1) {
    return Brush{BrushKind::Pattern, c, bg, HatchStyle::Horizontal, p, cell};
  }
  friend bool operator==(const Brush&, const Brush&) = default;
};

enum class BackgroundMode { Transparent, Opaque };

// Binary raster operations on the pen/brush colour (source) and the pixel
// underneath (destination). Raster devices (screen, image) apply them; on
// PDF and printers only Copy exists and the others are drawn as their
// nearest equivalent (Mask as a transparent pattern, NotXor/Xor as Copy).
enum class RasterOp {
  Copy,    // source
  Mask,    // source AND destination
  Merge,   // source OR destination
  NotXor,  // NOT (source XOR destination): drawing twice restores
  Xor,     // source XOR destination
};

enum class FillRule { Alternate, Winding };

// Text alignment: one horizontal and one vertical value, optionally with
// UpdatePosition (text starts at the current position, which then moves to
// the end of the text).
enum TextAlign : unsigned {
  kAlignLeft = 0,
  kAlignRight = 2,
  kAlignCenter = 6,
  kAlignTop = 0,
  kAlignBottom = 8,
  kAlignBaseline = 24,
  kAlignUpdatePosition = 1,
};
inline constexpr unsigned kAlignHorizontalMask = 6;
inline constexpr unsigned kAlignVerticalMask = 24;

// A font to select. height is the character height in device units (not the
// cell height); angle is counter-clockwise degrees of the baseline.
// face is Windows-1252.
struct FontSpec {
  std::string face = "Arial";
  int height = 12;
  int weight = 400;  // 700 = bold
  bool italic = false;
  bool underline = false;
  double angle = 0.0;
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// Metrics of a font at a height, device units. Advances are per
// Windows-1252 byte; kerning is off, so a text's width is the sum of its
// advances.
struct FontMetrics {
  int ascent = 0;
  int descent = 0;
  int externalLeading = 0;
  int averageWidth = 0;
  std::array<int, 256> advance{};

  int Height() const { return ascent + descent; }
  int Advance(unsigned char byte) const { return advance[byte]; }
  long TextWidth(std::string_view cp1252) const;
};

// A 32-bit RGB image in memory, rows top to bottom; each pixel a colour value
// (Color::Value). Sizes are limited (see ClampBitmapSize): a bitmap never
// holds more than kMaxBitmapPixels.
inline constexpr int kMaxBitmapSide = 16384;
inline constexpr long kMaxBitmapPixels = 16L * 1024 * 1024;

struct BitmapSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const BitmapSize&, const BitmapSize&) = default;
};

// The size of an off-screen bitmap for a device box: negative or zero sides
// become 0, each side is at most kMaxBitmapSide, and when the area would
// still exceed kMaxBitmapPixels both sides shrink by the same factor. A
// caller drawing into the bitmap scales by the returned size over the
// wanted one.
BitmapSize ClampBitmapSize(long width, long height);

class Bitmap {
 public:
  Bitmap() = default;
  // White bitmap of the clamped size.
  Bitmap(long width, long height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool IsEmpty() const { return width_ == 0 || height_ == 0; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Outside the bitmap: At gives white and Set does nothing.
  Color At(int x, int y) const {
    return Contains(x, y) ? Color::FromValue(pixels_[Index(x, y)]) : kWhite;
  }
  void Set(int x, int y, Color c) {
    if (Contains(x, y)) pixels_[Index(x, y)] = c.Value();
  }
  void Fill(Color c);
  const std::vector<std::uint32_t>& Pixels() const { return pixels_; }
  std::vector<std::uint32_t>& Pixels() { return pixels_; }

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

// How DrawBitmap combines the bitmap with what lies underneath.
enum class BitmapMode {
  Copy,              // opaque
  WhiteTransparent,  // white pixels leave the destination as it is
  NotXor,            // drag feedback: drawing twice restores
};

}  // namespace kartello::draw
