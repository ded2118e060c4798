#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editing/TextEditor.h"

// The rules of the "Character Info", "Paragraph Info" and "Tabs" dialogs
// that do not depend on the window system: reading typed numbers, ranges,
// unit conversions, the style boxes, and what OK applies.
namespace kartello::text {

// A number as typed into a dialog, read the same in every locale: spaces
// around it, an optional sign, digits with at most one '.' or ',' as the
// decimal point. False for anything else (also for an empty field).
bool ParseTypedNumber(std::string_view typed, double* out);
// A value shown in a dialog: at most two decimals, '.' as the point, no
// trailing zeros ("0.5", "12", "0.35").
std::string FormatDialogNumber(double value);

// --- Character Info -----------------------------------------------------------------

inline constexpr int kCharInfoSizes[] = {8, 10, 12, 14, 20, 24, 36, 48, 72};
inline constexpr int kMinFontSize = 6, kMaxFontSize = 400;
// A typed size in whole points, held between 6 and 400.
int ClampFontSize(double typed);

enum StyleBox { kBoxPlain, kBoxBold, kBoxItalic, kBoxUnderlined, kBoxSubscript, kBoxSuperscript, kBoxSmallCaps };
inline constexpr int kStyleBoxCount = 7;
using StyleBoxes = std::array<bool, kStyleBoxCount>;
// The boxes after the user sets one: "Plain" clears the others, any other
// clears "Plain", "Subscript" and "Superscript" exclude each other.
StyleBoxes SetStyleBox(StyleBoxes boxes, int box, bool on);

// What the dialog shows: kMixedValue where the selection holds several
// values (the field is then empty), font as an index of the installed
// font list (-1: none or mixed).
struct CharInfo {
  int font = -1;
  int size = kMixedValue, color = kMixedValue, shade = kMixedValue;
  StyleBoxes boxes{};
};
// The dialog's opening state for the current attributes; a mixed face
// checks no style box.
CharInfo CharInfoOf(const CurrentAttributes& c, int fontIndex);
// The changes OK applies: only the groups whose value the user changed
// (size, font, colour, shade, style, vertical position, small caps), as a
// run mask and values; the font group is left to the caller (it needs a
// font id), reported through *fontChanged. Small caps on stores smallCaps
// (the "Smallcaps" percent).
std::uint16_t CharInfoChanges(const CharInfo& before, const CharInfo& after, int smallCaps, CharAttributes* values,
                              bool* fontChanged);

// --- Paragraph Info -----------------------------------------------------------------

inline constexpr double kMaxParagraphValue = 1000.0;  // in the chosen unit
// Points shown in a unit of the measure-unit table (points ÷ points per unit).
double PointsToUnit(int points, int unit);
// A value typed in a unit, held between 0 and 1000 units, as whole points
// (rounded; never beyond what the 16-bit format fields hold).
std::int16_t UnitToPoints(double value, int unit);

// "Alignment :" lists "None", "Left", "Center", "Right", "Justified": the
// entry of an alignment, and the alignment an entry stores (justified but
// the last line stays what it was while "Justified" is kept).
int AlignmentChoice(int alignment);
// What OK of "Paragraph Info" writes into each selected paragraph: the
// dialog's fields, the rest of the paragraph's format stays.
void WriteParagraphInfo(const ParagraphFormat& dialog, ParagraphFormat& paragraph);
int AlignmentOfChoice(int choice, int before);

// --- Tabs ------------------------------------------------------------------------------

// "Alignment :" of the Tabs dialog lists left, center, right.
enum TabChoice { kTabChoiceLeft, kTabChoiceCenter, kTabChoiceRight };
int TabKindOfChoice(int choice);  // the TabStop kind: 0 left, 2 center, 1 right
int TabChoiceOfKind(int kind);
// A tab position typed in a unit, in whole points (rounded, within 32767).
int TabPositionOfValue(double value, int unit);

// The stops and margin markers of the Tabs dialog's ruler, in points from
// the text area's left. At most 16 stops, one per position, kept sorted.
class TabRuler {
 public:
  // width: the text area's width (where the right margin marker sits with
  // no right indent).
  TabRuler(const TabBlock& tabs, const ParagraphFormat& format, int width);

  const std::vector<TabStop>& stops() const { return stops_; }
  // Adds a stop (a stop at the same position takes the new alignment);
  // the position is held between 1 and 32767 points. False when 16 stops
  // are already set.
  bool Add(int position, int kind);
  bool Delete(int position);
  void ClearAll() { stops_.clear(); }

  enum Marker { kLeftMargin, kFirstLine, kRightMargin };
  int marker(Marker m) const { return markers_[m]; }
  // Moves a margin marker (held between 0 and the area's width).
  void MoveMarker(Marker m, int position);
  bool markersMoved() const { return markersMoved_; }

  // What OK writes: the paragraph's tab block, and its indents when the
  // markers moved.
  TabBlock Block() const;
  void ApplyMarkers(ParagraphFormat& format) const;

 private:
  std::vector<TabStop> stops_;
  std::array<int, 3> markers_{};
  int width_;
  bool markersMoved_ = false;
};

}  // namespace kartello::text
