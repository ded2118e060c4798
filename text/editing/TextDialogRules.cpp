/*
 * Translates between what the text dialogs show and what character runs, paragraph formats and tab
 * blocks store. For characters, CharInfoOf gives the opening state, SetStyleBox keeps the boxes
 * consistent, and CharInfoChanges compares the states before and after to yield a mask of changed
 * groups. Measurements are converted between units and whole points, with limits that fit the
 * 16-bit fields. TabRuler works on its own copy of stops and markers, which reaches a paragraph
 * only through Block and ApplyMarkers.
 */
#include "editing/TextDialogRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "printing/LabelType.h"

namespace kartello::text {

namespace {

// The largest value a 16-bit stop position can hold.
constexpr int kMaxStopPosition = 32767;

}  // namespace

bool ParseTypedNumber(std::string_view typed, double* out) {
  while (!typed.empty() && typed.front() == ' ') typed.remove_prefix(1);
  while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
  bool negative = false;
  if (!typed.empty() && (typed.front() == '-' || typed.front() == '+')) {
    negative = typed.front() == '-';
    typed.remove_prefix(1);
  }
  double whole = 0, fraction = 0, scale = 1;
  bool point = false, digits = false;
  for (char c : typed) {
    if (c >= '0' && c <= '9') {
      digits = true;
      // The scale shrinks within the product, so "0,35" adds 3 * 0.1 and then 5 * 0.01.
      if (point) fraction += (c - '0') * (scale /= 10);
      else whole = whole * 10 + (c - '0');
    } else if ((c == '.' || c == ',') && !point) {
      point = true;
    } else {
      return false;
    }
  }
  // A lone sign or point is refused, while ".5" and "5." pass. A digit run long enough to overflow
  // to infinity is refused too, and *out stays untouched.
  if (!digits || !std::isfinite(whole)) return false;
  *out = negative ? -(whole + fraction) : whole + fraction;
  return true;
}

std::string FormatDialogNumber(double value) {
  if (!std::isfinite(value)) value = 0;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", std::round(value * 100) / 100);
  std::string s = buffer;
  // printf follows the C locale, which this program never changes; be sure.
  std::replace(s.begin(), s.end(), ',', '.');
  // The zeros stop at the point, so "20.00" becomes "20." and then "20", keeping the zero of the
  // whole part.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // A small negative such as -0.001 prints as "-0.00" and is trimmed to "-0".
  return s == "-0" ? "0" : s;
}

int ClampFontSize(double typed) {
  if (!std::isfinite(typed)) return kMinFontSize;
  // Clamped before rounding, so a huge number cannot overflow the conversion: 11.5 gives 12 and
  // 1e30 gives 400.
  return static_cast<int>(std::lround(std::clamp(typed, static_cast<double>(kMinFontSize), static_cast<double>(kMaxFontSize))));
}

StyleBoxes SetStyleBox(StyleBoxes boxes, int box, bool on) {
  if (box < 0 || box >= kStyleBoxCount) return boxes;
  boxes[static_cast<std::size_t>(box)] = on;
  // Clearing a box affects no other, so clearing the last style does not check "Plain".
  if (!on) return boxes;
  if (box == kBoxPlain) {
    boxes.fill(false);
    boxes[kBoxPlain] = true;
    return boxes;
  }
  boxes[kBoxPlain] = false;
  if (box == kBoxSubscript) boxes[kBoxSuperscript] = false;
  if (box == kBoxSuperscript) boxes[kBoxSubscript] = false;
  return boxes;
}

CharInfo CharInfoOf(const CurrentAttributes& c, int fontIndex) {
  CharInfo info;
  info.font = c.font == kMixedValue ? -1 : fontIndex;
  info.size = c.size;
  info.color = c.color;
  info.shade = c.shade;
  if (c.face != kMixedValue) {
    info.boxes[kBoxBold] = c.face & kFaceBold;
    info.boxes[kBoxItalic] = c.face & kFaceItalic;
    info.boxes[kBoxUnderlined] = c.face & kFaceUnderline;
    info.boxes[kBoxSubscript] = c.vertical == 1;
    info.boxes[kBoxSuperscript] = c.vertical == -1;
    // Any nonzero percentage shows as checked, but a mixed value does not.
    info.boxes[kBoxSmallCaps] = c.smallCaps != 0 && c.smallCaps != kMixedValue;
    info.boxes[kBoxPlain] = !info.boxes[kBoxBold] && !info.boxes[kBoxItalic] && !info.boxes[kBoxUnderlined] &&
                            !info.boxes[kBoxSubscript] && !info.boxes[kBoxSuperscript] && !info.boxes[kBoxSmallCaps];
  }
  return info;
}

std::uint16_t CharInfoChanges(const CharInfo& before, const CharInfo& after, int smallCaps, CharAttributes* values,
                              bool* fontChanged) {
  std::uint16_t mask = 0;
  auto group = [&](std::uint16_t bit, int was, int now) {
    // A field left mixed or emptied means no change, so the runs keep their different values.
    if (now == was || now == kMixedValue) return;
    values->Set(bit, static_cast<std::int16_t>(now));
    mask = static_cast<std::uint16_t>(mask | bit);
  };
  // The mixed marker bypasses the clamp, which would turn it into a real size. Comparison follows
  // clamping, so typing 500 over 400 changes nothing.
  group(kRunSize, before.size, after.size == kMixedValue ? kMixedValue : ClampFontSize(after.size));
  group(kRunColor, before.color, after.color);
  group(kRunShade, before.shade, after.shade == kMixedValue ? kMixedValue : std::clamp(after.shade, 0, 100));
  auto face = [](const StyleBoxes& b) {
    return (b[kBoxBold] ? kFaceBold : 0) | (b[kBoxItalic] ? kFaceItalic : 0) | (b[kBoxUnderlined] ? kFaceUnderline : 0);
  };
  auto vertical = [](const StyleBoxes& b) { return b[kBoxSuperscript] ? -1 : b[kBoxSubscript] ? 1 : 0; };
  const StyleBoxes& a = before.boxes;
  const StyleBoxes& b = after.boxes;
  // A group counts as changed when one of its boxes did ("Plain" belongs
  // to all three, since checking it clears them).
  const bool plain = a[kBoxPlain] != b[kBoxPlain] && b[kBoxPlain];
  // Bold, italic and underline share one stored value, so changing one of them writes the state of
  // all three.
  if (plain || a[kBoxBold] != b[kBoxBold] || a[kBoxItalic] != b[kBoxItalic] || a[kBoxUnderlined] != b[kBoxUnderlined])
    values->Set(kRunStyle, static_cast<std::int16_t>(face(b))), mask |= kRunStyle;
  if (plain || a[kBoxSubscript] != b[kBoxSubscript] || a[kBoxSuperscript] != b[kBoxSuperscript])
    values->Set(kRunVertical, static_cast<std::int16_t>(vertical(b))), mask |= kRunVertical;
  if (plain || a[kBoxSmallCaps] != b[kBoxSmallCaps])
    values->Set(kRunSmallCaps, static_cast<std::int16_t>(b[kBoxSmallCaps] ? smallCaps : 0)), mask |= kRunSmallCaps;
  *fontChanged = after.font >= 0 && after.font != before.font;
  return mask;
}

double PointsToUnit(int points, int unit) {
  return points / static_cast<double>(GetMeasureUnit(unit).pointsPerUnit);
}

std::int16_t UnitToPoints(double value, int unit) {
  if (!std::isfinite(value)) value = 0;
  // Two limits apply: at 72 points per unit, 2000 is held to 1000 units, giving 72000 points,
  // which the 16-bit cap turns into 32767. Negative values become 0.
  const double points = std::clamp(value, 0.0, kMaxParagraphValue) * GetMeasureUnit(unit).pointsPerUnit;
  return static_cast<std::int16_t>(std::min(std::lround(points), 32767L));
}

void WriteParagraphInfo(const ParagraphFormat& dialog, ParagraphFormat& paragraph) {
  const std::int16_t spacing = paragraph.lineSpacing, reserved = paragraph.reserved;
  // The whole format is copied and two fields are put back, so a field added to ParagraphFormat
  // comes from the dialog unless it is saved here as well.
  paragraph = dialog;
  paragraph.lineSpacing = spacing;
  paragraph.reserved = reserved;
}

int AlignmentChoice(int alignment) {
  // Both justified kinds share one list entry, which is why AlignmentOfChoice needs the earlier
  // alignment to tell them apart.
  if (alignment == kAlignJustifyButLast) return kAlignJustify;
  return alignment >= kAlignNone && alignment <= kAlignJustify ? alignment : kAlignLeft;
}

int AlignmentOfChoice(int choice, int before) {
  if (choice == kAlignJustify && before == kAlignJustifyButLast) return before;
  return std::clamp(choice, static_cast<int>(kAlignNone), static_cast<int>(kAlignJustify));
}

// The list order differs from the stored kinds: center is entry 1 but kind 2, right is entry 2 but
// kind 1.
int TabKindOfChoice(int choice) { return choice == kTabChoiceCenter ? 2 : choice == kTabChoiceRight ? 1 : 0; }
int TabChoiceOfKind(int kind) { return (kind & 7) == 2 ? kTabChoiceCenter : (kind & 7) == 1 ? kTabChoiceRight : kTabChoiceLeft; }

int TabPositionOfValue(double value, int unit) {
  const double points = value * GetMeasureUnit(unit).pointsPerUnit;
  if (!std::isfinite(points)) return 0;
  // Any value of -1 point or below comes out as -1; TabRuler::Add raises such a position to 1.
  return static_cast<int>(std::lround(std::clamp(points, -1.0, static_cast<double>(kMaxStopPosition))));
}

TabRuler::TabRuler(const TabBlock& tabs, const ParagraphFormat& format, int width) : width_(std::max(width, 0)) {
  // Unused slots are dropped, and of several stops at one position the first is kept.
  for (const TabStop& s : tabs.stops)
    if (s.used() && std::none_of(stops_.begin(), stops_.end(), [&](const TabStop& t) { return t.position == s.position; }))
      stops_.push_back(s);
  // Add inserts by binary search and depends on this order.
  std::sort(stops_.begin(), stops_.end(), [](const TabStop& a, const TabStop& b) { return a.position < b.position; });
  // The right marker is measured from the left edge: width 400 with a right indent of 30 puts it
  // at 370.
  markers_ = {format.leftIndent, format.firstLine, width_ - format.rightIndent};
}

bool TabRuler::Add(int position, int kind) {
  // Clamped before the comparison, so a position of 0 meets an existing stop at 1. That match
  // comes before the limit check, so a full ruler still accepts a new alignment for a stop it has.
  position = std::clamp(position, 1, kMaxStopPosition);
  for (TabStop& s : stops_)
    if (s.position == position) {
      s.kind = static_cast<std::uint8_t>(kind & 7);
      return true;
    }
  if (static_cast<int>(stops_.size()) >= kTabStops) return false;
  TabStop stop;
  stop.position = static_cast<std::int16_t>(position);
  stop.kind = static_cast<std::uint8_t>(kind & 7);
  stops_.insert(std::upper_bound(stops_.begin(), stops_.end(), stop,
                                 [](const TabStop& a, const TabStop& b) { return a.position < b.position; }),
                stop);
  return true;
}

bool TabRuler::Delete(int position) {
  auto it = std::find_if(stops_.begin(), stops_.end(), [&](const TabStop& s) { return s.position == position; });
  if (it == stops_.end()) return false;
  stops_.erase(it);
  return true;
}

void TabRuler::MoveMarker(Marker m, int position) {
  // The constructor keeps width_ at 0 or more, as std::clamp needs a lower bound not above the
  // upper one.
  position = std::clamp(position, 0, width_);
  // Dropping a marker where it was does not count as a move. Once set, the flag stays set even if
  // the marker is moved back.
  if (markers_[m] == position) return;
  markers_[m] = position;
  markersMoved_ = true;
}

TabBlock TabRuler::Block() const {
  TabBlock block;
  for (std::size_t i = 0; i < stops_.size() && i < block.stops.size(); ++i) block.stops[i] = stops_[i];
  return block;
}

void TabRuler::ApplyMarkers(ParagraphFormat& format) const {
  // Without a move the indents stay exactly as stored, even where they lie outside the ruler.
  // After a move of any marker, all three are written.
  if (!markersMoved_) return;
  format.leftIndent = static_cast<std::int16_t>(markers_[kLeftMargin]);
  format.firstLine = static_cast<std::int16_t>(markers_[kFirstLine]);
  // Turns the marker back into a distance from the right edge: 370 of 400 gives 30.
  format.rightIndent = static_cast<std::int16_t>(std::max(0, width_ - markers_[kRightMargin]));
}

}  // namespace kartello::text
