#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "objects/FrameBox.h"

namespace kartello {

inline constexpr std::int16_t kNoPageNumber = static_cast<std::int16_t>(0x8300);

// The document's preferences: 37 int32 values, 148 bytes, in this order.
struct DocPrefs {
  static constexpr int kCount = 37;
  static constexpr std::size_t kSize = 148;
  enum Field {
    kVersion = 0,
    kScrollSpeed = 1,
    kAutoSaveInterval = 2,
    kAutoSave = 3,
    kSmallCapsSize = 4,
    kSuperscriptSize = 5,
    kSubscriptSize = 6,
    kHorizontalUnit = 7,
    kVerticalUnit = 8,
    kReservedColor = 10,
    kGuideColor = 11,         // 0x00BBGGRR
    kJustification = 12,
    kTextWrap = 13,
    kLineBreaking = 14,
    kPictureIntoDocument = 15,
    kQuotePair = 16,
    kSmartQuotes = 17,
    kGuidesInBack = 18,
    kPasteboardWidth = 19,    // percent of the page width, each side
    kPasteboardHeight = 20,   // percent of the page height, above and below
    kTabsWidth = 21,
    kSavePageScale = 22,
    kWritePreview = 25,
  };

  std::array<std::int32_t, kCount> values{};
  std::int32_t& operator[](Field f) { return values[f]; }
  std::int32_t operator[](Field f) const { return values[f]; }
  bool operator==(const DocPrefs&) const = default;
};

// The preferences of a freshly made preference file.
DocPrefs DefaultDocPrefs();
std::vector<std::uint8_t> EncodeDocPrefs(const DocPrefs& prefs);
bool DecodeDocPrefs(std::span<const std::uint8_t> bytes, DocPrefs& prefs);

// Page geometry and numbering, stored as 176 bytes:
//   off size field                        off size field
//     0   2  page width, points             48  16  slot 0 rectangle (4 x int32)
//     2   2  page height                    64  16  slot 1 rectangle
//     4  16  nonprinting margins l,t,r,b    80  64  label type name
//    20   2  first page number             144   2  label columns
//    22   2  pages of a new document       146   2  label rows
//    24   1  reserved                      148   2  vertical gap, points
//    25   1  facing pages                  150   2  horizontal gap
//    26   1  reload-after-insert           152   2  left sheet margin
//    27   1  reserved                      154   2  top sheet margin
//    28   6  reserved                      156  20  reserved
//    34   2  measure unit
//    36   2  canvas width
//    38   2  canvas height
//    40   4  first page origin x
//    44   4  first page origin y
struct DocLayout {
  static constexpr std::size_t kSize = 176;

  std::int16_t pageWidth = 0;
  std::int16_t pageHeight = 0;
  std::int32_t margins[4] = {5, 5, 5, 5};
  std::int16_t firstPageNumber = 1;
  std::int16_t startPageCount = 1;
  std::uint8_t reserved24 = 0;
  std::uint8_t facingPages = 0;
  std::uint8_t reloadAfterInsert = 0;
  std::uint8_t reserved27 = 0;
  std::array<std::uint8_t, 6> reserved28{};
  std::int16_t measureUnit = 0;
  std::int16_t canvasWidth = 0;
  std::int16_t canvasHeight = 0;
  std::int32_t originX = 0;
  std::int32_t originY = 0;
  Rect slotRects[2];
  std::array<char, 64> labelName{};
  std::int16_t columns = 0;
  std::int16_t rows = 0;
  std::int16_t verticalGap = 0;
  std::int16_t horizontalGap = 0;
  std::int16_t leftMargin = 0;
  std::int16_t topMargin = 0;
  std::array<std::uint8_t, 20> reserved156{};

  bool operator==(const DocLayout&) const = default;
};

std::vector<std::uint8_t> EncodeDocLayout(const DocLayout& layout);
bool DecodeDocLayout(std::span<const std::uint8_t> bytes, DocLayout& layout);

// A zoom: device = points x numerator / denominator, truncated.
struct Zoom {
  std::int16_t kind = 0;
  std::int16_t numerator = 1;
  std::int16_t denominator = 1;
  bool operator==(const Zoom&) const = default;
};

// A guide: orientation 0 empty, 1 vertical at x = position, 2 horizontal at y.
struct Guide {
  std::int16_t position = 0;
  std::uint8_t orientation = 0;
  std::uint8_t spare = 0;
  bool operator==(const Guide&) const = default;
};

inline constexpr int kGuidesPerPage = 40;

// One page, stored as 188 bytes:
//   off size field                  off size field
//     0   1  0                        18 160  40 guides: int16 position,
//     1   1  (not set at creation)              byte orientation, byte spare
//     2   2  page type               178   1  1 at creation
//     4   4  page id                 179   1  padding
//     8   2  zoom kind               180   2  frames on the page when last left
//    10   2  zoom numerator          182   2  page number (0x8300 = none)
//    12   2  zoom denominator        184   1  1 at creation
//    14   4  two view values         185   1  0
//                                    186   2  padding
struct PageRecord {
  static constexpr std::size_t kSize = 188;

  std::uint8_t byte0 = 0;
  std::uint8_t byte1 = 0;
  std::int16_t pageType = 0;
  std::int32_t pageId = -1;
  Zoom zoom;
  std::int16_t view[2] = {0, 0};
  std::array<Guide, kGuidesPerPage> guides{};
  std::uint8_t byte178 = 1;
  std::uint8_t pad179 = 0;
  std::int16_t frameCount = 0;
  std::int16_t pageNumber = kNoPageNumber;
  std::uint8_t byte184 = 1;
  std::uint8_t byte185 = 0;
  std::uint8_t pad186[2] = {0, 0};

  bool operator==(const PageRecord&) const = default;
};

void EncodePageRecord(const PageRecord& page, std::uint8_t* out);
PageRecord DecodePageRecord(const std::uint8_t* bytes);

}  // namespace kartello
