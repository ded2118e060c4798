#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One paragraph of a story: its format override, tab block, character runs
// and text, and the codec of its stored block.
namespace kartello::text {

inline constexpr char kParagraphEnd = 13;  // CR ends every paragraph
inline constexpr char kLineBreak = 0;      // break inside a paragraph
inline constexpr char kTab = 9;

// Flags of a paragraph's table record (the low three bits are the swap bits).
inline constexpr std::uint8_t kParaChanged = 0x08;
inline constexpr std::uint8_t kParaHasRuns = 0x20;
inline constexpr std::uint8_t kParaHasOverride = 0x40;
inline constexpr std::uint8_t kParaHasTabs = 0x80;

// Result codes of the text engine.
inline constexpr int kTextBadBlock = 510;          // a stored block failed its checks
inline constexpr int kTextParagraphTooLarge = 504;  // would pass the paragraph limit
inline constexpr int kTextMemError = 511;          // runs could not be rewritten
inline constexpr int kTextBadPosition = 512;       // offset or index outside the text

// A paragraph that already holds more than this many characters takes no more.
inline constexpr std::size_t kParagraphLimit = 65500;

// Override mask bits.
inline constexpr std::uint16_t kFmtLeading = 0x001;
inline constexpr std::uint16_t kFmtAlignment = 0x002;
inline constexpr std::uint16_t kFmtKeepWithNext = 0x004;
inline constexpr std::uint16_t kFmtKeepTogether = 0x008;
inline constexpr std::uint16_t kFmtSpaceAfter = 0x010;
inline constexpr std::uint16_t kFmtSpaceBefore = 0x020;
inline constexpr std::uint16_t kFmtLeftIndent = 0x040;
inline constexpr std::uint16_t kFmtRightIndent = 0x080;
inline constexpr std::uint16_t kFmtFirstLine = 0x100;
inline constexpr std::uint16_t kFmtLeadingAdjust = 0x200;
inline constexpr std::uint16_t kFmtLineSpacing = 0x400;

enum Alignment : std::int16_t {
  kAlignNone = 0, kAlignLeft = 1, kAlignCenter = 2, kAlignRight = 3,
  kAlignJustify = 4, kAlignJustifyButLast = 5,
};

// 20 bytes:
//   0 left indent   2 right indent   4 first line   6 leading
//   8 line spacing (half lines)  10 space before  12 space after
//  14 keep with next (byte)  15 keep lines together (byte)
//  16 alignment  18 reserved
struct ParagraphFormat {
  std::int16_t leftIndent = 0;
  std::int16_t rightIndent = 0;
  std::int16_t firstLine = 0;
  std::int16_t leading = 0;
  std::int16_t lineSpacing = 0;
  std::int16_t spaceBefore = 0;
  std::int16_t spaceAfter = 0;
  std::uint8_t keepWithNext = 0;
  std::uint8_t keepTogether = 0;
  std::int16_t alignment = kAlignLeft;
  std::int16_t reserved = 0;
  bool operator==(const ParagraphFormat&) const = default;

  static constexpr std::size_t kSize = 20;
  void Encode(std::uint8_t* out) const;
  static ParagraphFormat Decode(const std::uint8_t* in);
};

// 22 bytes: uint16 mask, int16 leading adjustment, the ParagraphFormat's
// first 18 bytes (its reserved field has no room here).
struct ParagraphOverride {
  std::uint16_t mask = 0;
  std::int16_t leadingAdjust = 0;
  ParagraphFormat format;
  bool operator==(const ParagraphOverride&) const = default;
  static constexpr std::size_t kSize = 22;
};

// The style's format with the override's masked fields put in.
ParagraphFormat EffectiveFormat(const ParagraphFormat& style, const std::optional<ParagraphOverride>& o);
// The override that turns style into format: exactly the differing fields.
ParagraphOverride OverrideFor(const ParagraphFormat& style, const ParagraphFormat& format);

// 8 bytes: int16 position (<= 0 unused), byte leader, byte kind (low 3 bits:
// 0 left, 1 right, 2 center), 4 reserved.
struct TabStop {
  std::int16_t position = -1;
  std::uint8_t leader = ' ';
  std::uint8_t kind = 0;
  bool used() const { return position > 0; }
  int alignment() const { return kind & 7; }
  bool operator==(const TabStop&) const = default;
};

inline constexpr int kTabStops = 16;
// 130 bytes: int16 marker (1), 16 stops.
struct TabBlock {
  std::int16_t marker = 1;
  std::array<TabStop, kTabStops> stops{};
  bool operator==(const TabBlock&) const = default;
  static constexpr std::size_t kSize = 130;
  // The used stop with the smallest position greater than x, or nullptr.
  const TabStop* NextAfter(int x) const;
};

// Run mask bits; the value bits are stored in the order 0x200 down to 0x001.
inline constexpr std::uint16_t kRunShift = 0x001;
inline constexpr std::uint16_t kRunTracking = 0x002;
inline constexpr std::uint16_t kRunKerning = 0x004;
inline constexpr std::uint16_t kRunShade = 0x008;
inline constexpr std::uint16_t kRunColor = 0x010;
inline constexpr std::uint16_t kRunStyle = 0x020;
inline constexpr std::uint16_t kRunSize = 0x040;
inline constexpr std::uint16_t kRunFont = 0x080;
inline constexpr std::uint16_t kRunSmallCaps = 0x100;
inline constexpr std::uint16_t kRunVertical = 0x200;
inline constexpr std::uint16_t kRunValueBits = 0x3FF;
inline constexpr std::uint16_t kRunPageNumber = 0x400;
inline constexpr std::uint16_t kRunDatabaseField = 0x800;

// Face bits.
inline constexpr int kFaceBold = 1, kFaceItalic = 2, kFaceUnderline = 4;

// Attribute values by bit index (bit 1 << i); unset values per attribute.
inline constexpr std::array<std::int16_t, 10> kUnsetValue = {-100, -1000, -1000, -1, -1, -1, -1, -1, -1, -100};

// The twelve attributes of a character; unset where no run sets them.
struct CharAttributes {
  std::uint16_t mask = 0;
  std::array<std::int16_t, 10> values = kUnsetValue;  // index i = bit 1 << i
  std::int16_t pageStyle = 0;
  std::int16_t fieldId = 0;
  std::int16_t fieldLength = 0;

  std::int16_t Get(std::uint16_t bit) const;
  void Set(std::uint16_t bit, std::int16_t v);
  bool operator==(const CharAttributes&) const = default;
};

// Stored as 12 + 2k bytes:
//   0 start  2 end  4 field id  6 field length  8 page-number style  10 mask
//  12 the k values of the set value bits, 0x200 first.
struct CharRun {
  std::uint16_t start = 0;
  std::uint16_t end = 0;
  CharAttributes attrs;
  bool KerningOnly() const { return attrs.mask == kRunKerning; }
  bool IsDatabaseField() const { return attrs.mask & kRunDatabaseField; }
  std::size_t StoredSize() const;
  bool operator==(const CharRun&) const = default;
};

// One paragraph, decoded.
struct Paragraph {
  std::int32_t styleId = 0;
  std::optional<ParagraphOverride> override;
  std::optional<TabBlock> tabs;
  std::vector<CharRun> runs;
  std::string text = std::string(1, kParagraphEnd);
  // Size of the working block by the growth policy (bytes, never stored).
  std::int32_t capacity = 256;

  std::size_t RunAreaSize() const;
  std::size_t TextOffset() const;
  std::size_t UsedSize() const { return TextOffset() + text.size(); }
  std::uint8_t Flags() const;  // the paragraph bits for its record
};

// Layout of a stored block, in order:
//   header  8: int32 style id, uint16 text length n, uint16 run-area size
//   override 22 (flag 0x40), tab block 130 (flag 0x80),
//   run area (flag 0x20), text n (ends in CR).
std::vector<std::uint8_t> EncodeParagraph(const Paragraph& p);
// Checks every length, run and field against the block; kTextBadBlock with
// a reason in *why when something does not fit.
int DecodeParagraph(const std::uint8_t* block, std::size_t size, std::uint8_t flags, Paragraph* out,
                    std::string* why = nullptr);

// Run maintenance (the text has already been changed by the caller).
void RunsAfterInsert(std::vector<CharRun>& runs, std::size_t at, std::size_t count);
void RunsAfterDelete(std::vector<CharRun>& runs, std::size_t at, std::size_t count);
// Applies the values of the bits in mask (value bits, 0x400 with pageStyle,
// 0x800 with field id and length) to [from, to).
void ApplyToRuns(std::vector<CharRun>& runs, std::size_t from, std::size_t to, std::uint16_t mask,
                 const CharAttributes& values);
// The run covering offset; unset attributes without one.
CharAttributes AttributesAt(const std::vector<CharRun>& runs, std::size_t offset);
// The index of the run covering offset, or -1.
int RunIndexAt(const std::vector<CharRun>& runs, std::size_t offset);

// Growth policy of the working block: the new block size before b bytes
// go in / after b bytes came out.
std::int32_t CapacityBeforeInsert(std::int32_t capacity, std::size_t textOffset, std::size_t textLength,
                                  std::size_t b);
std::int32_t CapacityAfterDelete(std::int32_t capacity, std::size_t textOffset, std::size_t textLength,
                                 std::size_t b);
// Whether a paragraph of n characters may grow by b (kept within the limit
// and the 16-bit length).
bool MayGrow(std::size_t n, std::size_t b);

// Text edits with run maintenance and the growth policy; 0 or an error code.
int InsertText(Paragraph& p, std::size_t at, std::string_view bytes);
int DeleteText(Paragraph& p, std::size_t at, std::size_t count);
// Replaces [at, at + count) by bytes; the new text takes the attributes of
// the character at `at`.
int ReplaceKeepingFirst(Paragraph& p, std::size_t at, std::size_t count, std::string_view bytes);
// Applies attributes; kTextMemError when the run area would pass 65535 bytes.
int ApplyAttributes(Paragraph& p, std::size_t from, std::size_t to, std::uint16_t mask,
                    const CharAttributes& values);

}  // namespace kartello::text
