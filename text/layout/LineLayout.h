#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/draw/DrawContext.h"
#include "platform/draw/Mapping.h"
#include "storage/FontTable.h"
#include "storage/ParagraphBlock.h"
#include "storage/StyleSheet.h"

// Lines of a story inside the text areas of the frames of its chain, and
// their drawing. Lengths are points in the frame's own unrotated system.
namespace kartello::text {

struct LayoutPrefs {
  bool textWrap = true;
  bool hyphenation = false;
  int smallCaps = 85;    // percent
  int superscript = 70;  // percent
  int subscript = 70;    // percent
  int tabsWidth = 20;    // points
  bool forceJustify = false;
  bool operator==(const LayoutPrefs&) const = default;
};

struct LPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const LPoint&) const = default;
};

struct LRect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const LRect&) const = default;
};

// The outline of an object with runaround, already enlarged by its margin
// and turned into the text frame's coordinates: a closed polygon.
using Obstacle = std::vector<LPoint>;

// One frame of a chain as layout sees it.
struct LayoutFrame {
  LRect area;                      // the text area: frame box minus the inset
  std::vector<Obstacle> obstacles; // runaround outlines of other objects
  bool operator==(const LayoutFrame&) const = default;
};

inline constexpr int kMaxLineTabs = 16;

struct LineTab {
  std::int16_t stop = 0;     // stop position, points from the text area's left
  std::int16_t width = 0;    // width the tab takes on the line
  std::uint8_t absolute = 0; // the stop came from the tab block (else from "Tabs Width")
  std::uint8_t leader = ' ';
};

struct LineRecord {
  std::int32_t paragraph = 0;
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  std::uint16_t start = 0;
  std::int16_t count = 0;
  std::int16_t ascent = 0;
  std::int16_t descent = 0;
  std::int16_t width = 0;
  std::int16_t spaces = 0;
  std::uint8_t hyphenated = 0;
  std::uint8_t special = 0;
  std::array<LineTab, kMaxLineTabs> tabs{};
  std::array<std::uint16_t, kMaxLineTabs> tabOffsets{};  // paragraph offsets
  int tabCount = 0;
  // Alignment of the line's paragraph (5 for justification but the last line).
  std::int16_t alignment = kAlignLeft;
  bool lastOfParagraph = false;
};

struct TextPosition {
  int paragraph = 0;
  int offset = 0;
  bool operator==(const TextPosition&) const = default;
};

struct FrameLines {
  std::vector<LineRecord> lines;
  TextPosition start;
  TextPosition next;     // where the chain's next frame continues
  bool overflow = false; // text left over and no next frame
};

struct HitResult {
  int line = -1;  // -1: below every line
  int paragraph = 0;
  int offset = 0;
};

// A frame's turn: its lines are drawn turned by degrees (counter-clockwise)
// about centre, in points.
struct TextRotation {
  double degrees = 0.0;
  LPoint centre;
};

// Drawing colours: the document's colour table turns (colour, shade) into RGB.
using ColorResolver = std::function<draw::Color(int color, int shade)>;

class LineLayout {
 public:
  LineLayout(const std::vector<Paragraph>& paragraphs, const StyleTable& styles, const FontTable& fonts,
             const LayoutPrefs& prefs);

  // Lays out one frame from `from` to the bottom of its text area.
  FrameLines LayoutFrame(const text::LayoutFrame& frame, TextPosition from);
  // After an edit at (paragraph, offset) of a laid-out frame that changed
  // the paragraph's length by delta: rebuilds the edited line and those
  // after it until they start where the stored ones did; says whether the
  // lines after the edited paragraph moved (then the rest of the frame has
  // been laid out again and the chain's following frames need it too).
  bool Relayout(FrameLines& lines, const text::LayoutFrame& frame, TextPosition edit, int delta);
  // Lays out a chain, each frame continuing where the one before stopped.
  std::vector<FrameLines> LayoutChain(const std::vector<text::LayoutFrame>& frames);

  // One line of paragraph p from offset s in the column [columnLeft,
  // columnRight) at y; false when no line fits above the area's bottom.
  bool BuildLine(const text::LayoutFrame& frame, int p, int s, std::int32_t columnLeft,
                 std::int32_t columnRight, std::int32_t y, LineRecord* out);

  // Character boundaries of a line: count + 1 x positions, with alignment
  // offsets, tabs and justification extras; boundary k is where character
  // k is drawn (after its kerning). The same at every drawing scale: the
  // drawing places each run at these positions.
  std::vector<std::int32_t> Boundaries(const LineRecord& line, draw::Scale scale = {}) const;

  HitResult HitTest(const FrameLines& frame, const text::LayoutFrame& area, LPoint point,
                    draw::Scale scale = {}) const;
  // The caret's baseline point; false when the position is not in the frame.
  bool CaretPoint(const FrameLines& frame, const text::LayoutFrame& area, TextPosition pos, LPoint* out,
                  draw::Scale scale = {}) const;

  // Draws lines [first, last] (all with -1) through dc, whose scale maps
  // points to device units; clipped to the text area. The overflow mark
  // is drawn when the frame overflows and markOverflow is set, never for a
  // turned frame.
  void DrawLines(draw::DrawContext& dc, const FrameLines& frame, const text::LayoutFrame& area, int first,
                 int last, bool markOverflow, const ColorResolver& colors = {},
                 const TextRotation& rotation = {}) const;

  // The free horizontal span for a band (exposed for tests).
  bool FreeSpan(const text::LayoutFrame& frame, std::int32_t left, std::int32_t right, std::int32_t y,
                std::int32_t h, std::int32_t* spanLeft, std::int32_t* spanRight) const;

 private:
  struct CharStyle {
    int font = 0, size = 12, face = 0, color = 15, shade = 100, vertical = 0, smallCaps = 0;
    int kerning = 0, tracking = 0, shift = 0;
  };
  CharStyle StyleAt(int p, std::size_t offset) const;
  const draw::FontMetrics& Metrics(const CharStyle& cs) const;
  int MeasureSize(const CharStyle& cs) const;
  int CharWidth(const CharStyle& cs, unsigned char c) const;
  int Extra(const CharStyle& cs) const;  // kerning plus tracking, before the character
  int KernBefore(const CharStyle& cs, bool lineStart, char c) const;
  static bool SmallCaps(const CharStyle& cs) { return cs.smallCaps != 0; }
  draw::FontSpec Spec(const CharStyle& cs, int height) const;
  bool JustifyLine(const LineRecord& line) const;

  const std::vector<Paragraph>& paragraphs_;
  const StyleTable& styles_;
  const FontTable& fonts_;
  LayoutPrefs prefs_;
  mutable std::map<std::tuple<int, int, int>, draw::FontMetrics> metrics_;
};

}  // namespace kartello::text
