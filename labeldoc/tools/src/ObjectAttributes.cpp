/*
 * Reads and writes frame attributes as doubles under one field number, so callers can treat box
 * values, colours, flags, line ends and picture settings alike. Summarize finds which fields a
 * selection has in common. ApplyEdit moves the selection for a changed origin and hands the other
 * touched fields to WriteField, which brings values into range and marks the frame modified.
 * DecodeAttributeMenuId and FieldOf lead from a menu id to the same field numbers. Lengths are
 * kept in points; the unit functions and ParseNumber convert typed values.
 */
#include "labeltools/ObjectAttributes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "labeltools/ToolGeometry.h"
#include "objects/PictureFrame.h"

namespace kartello::labeltools {

// --- units ---------------------------------------------------------------------

double PointsPerUnit(Unit unit) {
  switch (unit) {
    case Unit::Inches: return 72.0;
    case Unit::Centimeters: return 28.3168;  // the program's own value, not 72 / 2.54
    case Unit::Picas: return 12.0;
    case Unit::Points: break;
  }
  return 1.0;
}

// The low four bits hold the unit and the high bits are ignored: 0x23 is unit 3, while 0x20 has no
// valid unit and becomes points.
Unit UnitFromStored(int stored) {
  const int low = stored & 0x0F;
  return low >= 1 && low <= 4 ? static_cast<Unit>(low) : Unit::Points;
}

double ToPoints(double value, Unit unit) { return value * PointsPerUnit(unit); }
double FromPoints(double points, Unit unit) { return points / PointsPerUnit(unit); }

// Unreadable text gives no value, but a number out of range is clamped: " 12,5 " with limits 0 and
// 10 gives 10. A lone comma is a decimal comma, so "1,234" is 1.234, while "1,234.5" is refused.
std::optional<double> ParseNumber(std::string_view text, double low, double high) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  std::string s(text);
  // from_chars accepts a leading minus but not a plus.
  if (!s.empty() && s.front() == '+') s.erase(0, 1);
  // A decimal comma reads as a point; from_chars never looks at the locale.
  if (std::count(s.begin(), s.end(), ',') == 1 && s.find('.') == std::string::npos)
    std::replace(s.begin(), s.end(), ',', '.');
  if (s.empty()) return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
  // The end check refuses trailing text such as "12pt", and also "1e3", because the fixed format
  // stops at the e. The last check is needed because from_chars reads "inf" and "nan" as numbers.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return std::clamp(v, low, high);
}

// --- fields ----------------------------------------------------------------------

namespace {

// The bits follow the enum order from kSideLeft, which is 1, so the four side fields must stay
// adjacent.
int SideBit(FrameField field) { return 1 << (field - kSideLeft); }

// A range test, so the picture fields must stay together in the enum between these two.
bool IsPictureField(FrameField field) { return field >= kOffsetAcross && field <= kPrintout; }

double ReadPicture(const PictureRecord& r, FrameField field) {
  switch (field) {
    case kOffsetAcross: return r.offsetX;
    case kOffsetDown: return r.offsetY;
    case kPictureAngle: return r.angle;
    case kScaleAcross: return r.scaleX;
    case kScaleDown: return r.scaleY;
    case kScaleWithBox: return r.scaleWithBox != 0;
    case kDisplay: return r.display != 0;
    case kPrintout: return r.printout != 0;
    default: return 0;
  }
}

void WritePicture(PictureRecord& r, FrameField field, double value) {
  // Offsets and the angle are rounded to whole numbers within plus or minus the limit; the scales
  // below keep their fraction and stop at 0.
  auto whole = [value](double limit) { return std::clamp(std::round(value), -limit, limit); };
  const auto flag = static_cast<std::uint8_t>(value != 0);
  switch (field) {
    case kOffsetAcross: r.offsetX = static_cast<std::int32_t>(whole(kMaxPictureOffset)); break;
    case kOffsetDown: r.offsetY = static_cast<std::int32_t>(whole(kMaxPictureOffset)); break;
    case kPictureAngle: r.angle = static_cast<std::int16_t>(whole(kMaxPictureAngle)); break;
    case kScaleAcross: r.scaleX = static_cast<float>(std::clamp(value, 0.0, kMaxScalePercent)); break;
    case kScaleDown: r.scaleY = static_cast<float>(std::clamp(value, 0.0, kMaxScalePercent)); break;
    case kScaleWithBox: r.scaleWithBox = flag; break;
    case kDisplay: r.display = flag; break;
    case kPrintout: r.printout = flag; break;
    default: break;
  }
}

// Moves one coordinate of one end of a line; the other end stays.
void WriteLineEnd(FrameObject& f, FrameField field, double value) {
  FrameBox b = f.box();
  draw::Point first = LineFirst(b), second = LineSecond(b);
  // Clamped before the cast, since converting a double beyond the 32-bit range is undefined.
  const auto v = static_cast<std::int32_t>(std::clamp(std::round(value), -1e9, 1e9));
  switch (field) {
    case kFirstEndAcross: first.x = v; break;
    case kFirstEndDown: first.y = v; break;
    case kSecondEndAcross: second.x = v; break;
    default: second.y = v; break;
  }
  SetLineEnds(b, first, second);
  f.SetBox(b);
}

}  // namespace

// Flags read as 0 or 1. A picture field on a frame that is no picture reads as 0, so Summarize
// finds it common to frames that all lack it.
double ReadField(const FrameObject& f, FrameField field) {
  const FrameBox& b = f.box();
  switch (field) {
    case kOriginAcross: return b.x;
    case kOriginDown: return b.y;
    case kHeight: return b.height;
    case kWidth: return b.width;
    case kAngle: return b.angle;
    case kLineColor: return f.lineColor;
    case kLineShade: return f.lineShade;
    case kFillColor: return f.fillColor;
    case kFillShade: return f.fillShade;
    case kBackgroundColor: return f.backgroundColor;
    case kLinePattern: return f.linePattern;
    case kFillPattern: return f.fillPattern;
    case kLineWidth: return b.lineWidth;
    case kLineStyle: return b.lineStyle;
    case kSides: return b.sides;
    case kPrintable: return f.printable;
    case kLocked: return f.locked;
    case kVisible: return f.visible;
    case kDialogUnits: return static_cast<int>(UnitFromStored(f.dialogUnits));
    case kRunaroundType: return f.runaroundType;
    case kRunaroundMargin: return f.runaroundMargin;
    case kTextInset: return f.textInset;
    case kNoRunaround: return f.noRunaround;
    case kSideLeft: case kSideBottom: case kSideRight: case kSideTop:
      // The value 255 stands for all four sides, besides 15, which has the four bits set.
      return b.sides == 255 || (b.sides & SideBit(field)) != 0;
    case kFirstEndAcross: return LineFirst(b).x;
    case kFirstEndDown: return LineFirst(b).y;
    case kSecondEndAcross: return LineSecond(b).x;
    case kSecondEndDown: return LineSecond(b).y;
    // On a line the sides byte holds the two caps instead, the first in the high four bits: 0x52
    // means caps 5 and 2. The kind is not checked when reading.
    case kFirstCap: return b.sides >> 4;
    case kSecondCap: return b.sides & 0x0F;
    case kFieldCount: break;
    default:
      if (const auto* p = dynamic_cast<const PictureFrame*>(&f)) return ReadPicture(p->picture(), field);
      break;
  }
  return 0;
}

namespace {

// Rounds, then clamps: 2.5 becomes 3, 300 becomes 255 and -4 becomes 0.
std::uint8_t Byte(double v, int high = 255) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, long(high))); }
std::int16_t Short(double v, int low, int high) {
  return static_cast<std::int16_t>(std::clamp(std::lround(v), long(low), long(high)));
}

}  // namespace

// Cases that end in break reach MarkModified at the bottom, while those that return leave the
// frame untouched and unmarked. Box fields without their own setter value change the copy b and
// store it with SetBox.
void WriteField(FrameObject& f, FrameField field, double value) {
  FrameBox b = f.box();
  switch (field) {
    case kOriginAcross: f.SetBoxValue(0, value); break;
    case kOriginDown: f.SetBoxValue(1, value); break;
    case kWidth: f.SetBoxValue(2, value); break;
    case kHeight: f.SetBoxValue(3, value); break;
    case kAngle: f.SetBoxValue(4, value); break;
    case kLineColor: f.lineColor = Byte(value, 15); break;
    case kLineShade: f.lineShade = Byte(value, 100); break;
    case kFillColor: f.fillColor = Byte(value, 15); break;
    case kFillShade: f.fillShade = Byte(value, 100); break;
    // 255 is the clear background and passes unchanged; other values are held to the 16 colours,
    // so 40 becomes 15.
    case kBackgroundColor: f.backgroundColor = value >= 255 ? 255 : Byte(value, 15); break;
    case kLinePattern: f.linePattern = Byte(value, 27); break;
    case kFillPattern: f.fillPattern = Byte(value, 27); break;
    case kLineWidth: b.lineWidth = Short(value, 0, 100); f.SetBox(b); break;
    case kLineStyle: b.lineStyle = Short(value, 1, 9); f.SetBox(b); break;
    case kSides: b.sides = Byte(value); f.SetBox(b); break;
    case kPrintable: f.printable = value != 0; break;
    case kLocked: f.locked = value != 0; break;
    case kVisible: f.visible = value != 0; break;
    case kDialogUnits:
      // Keeps the high four bits: a stored 0x52 set to unit 3 becomes 0x53.
      f.dialogUnits = static_cast<std::uint8_t>((f.dialogUnits & 0xF0) | static_cast<int>(UnitFromStored(Byte(value))));
      break;
    case kRunaroundType:
      f.runaroundType = Byte(value, 2);
      // A picture flowed around its actual shape shows through a clear
      // background, filled with the horizontal hatch (not the hollow pattern).
      if (f.runaroundType == 2 && (f.kind() == kPictureFrame || f.kind() == kFieldPictureFrame)) {
        f.backgroundColor = 255;
        f.fillPattern = 2;
      }
      break;
    case kRunaroundMargin: f.runaroundMargin = Short(value, 0, 1000); break;
    case kTextInset: f.textInset = Short(value, 0, 1000); break;
    case kNoRunaround: f.noRunaround = value != 0; break;
    case kSideLeft: case kSideBottom: case kSideRight: case kSideTop: {
      // 255 is first written out as the four side bits so that one can be cleared: taking the left
      // side from 255 gives 14. Without this step the result would be 254. Putting the side back
      // gives 15, which reads the same as 255.
      const int all = b.sides == 255 ? 15 : b.sides;
      b.sides = static_cast<std::uint8_t>(value != 0 ? all | SideBit(field) : all & ~SideBit(field));
      f.SetBox(b);
      break;
    }
    case kFirstEndAcross: case kFirstEndDown: case kSecondEndAcross: case kSecondEndDown:
      if (f.kind() != kLineFrame || f.locked) return;  // locked frames do not move
      WriteLineEnd(f, field, value);
      break;
    case kFirstCap: case kSecondCap: {
      if (f.kind() != kLineFrame) return;
      const int cap = std::clamp<int>(std::lround(value), 0, 6);
      // Replaces one cap and keeps the other: on 0x52 a first cap of 3 gives 0x32 and a second cap
      // of 3 gives 0x53.
      b.sides = static_cast<std::uint8_t>(field == kFirstCap ? (cap << 4) | (b.sides & 0x0F) : (b.sides & 0xF0) | cap);
      f.SetBox(b);
      break;
    }
    case kFieldCount: return;
    default: {
      auto* p = dynamic_cast<PictureFrame*>(&f);
      if (!p || !IsPictureField(field)) return;
      // The record is changed as a copy and handed back through SetPicture.
      PictureRecord r = p->picture();
      WritePicture(r, field, value);
      p->SetPicture(r);
      break;
    }
  }
  f.MarkModified();
}

bool HasSides(int kind) {
  return kind == kRectangleFrame || kind == kTextFrame || kind == kPictureFrame || kind == kFieldPictureFrame;
}

SelectionSummary Summarize(const std::vector<FrameObject*>& frames) {
  SelectionSummary s;
  if (frames.empty()) return s;
  const FrameObject& first = *frames.front();
  // The first frame is the reference. Each field starts as common and loses its bit as soon as one
  // frame reads differently, by exact comparison.
  for (int i = 0; i < kFieldCount; ++i) s.values[i] = ReadField(first, static_cast<FrameField>(i));
  s.common.set();
  s.kind = first.kind();
  s.allHaveSides = true;
  for (const FrameObject* f : frames) {
    for (int i = 0; i < kFieldCount; ++i)
      if (ReadField(*f, static_cast<FrameField>(i)) != s.values[i]) s.common.reset(i);
    // Differing kinds are reported as 0.
    if (f->kind() != s.kind) s.kind = 0;
    if (!HasSides(f->kind())) s.allHaveSides = false;
  }
  return s;
}

void ApplyEdit(const std::vector<FrameObject*>& frames, const FieldEdit& edit) {
  if (frames.empty()) return;
  // A copy, because end points may be turned into an origin below.
  FieldEdit e = edit;
  const bool endPoints = frames.size() == 1;
  if (!endPoints) {
    // Several lines: the first end point is the origin the selection moves by.
    for (auto [end, origin] : {std::pair{kFirstEndAcross, kOriginAcross}, {kFirstEndDown, kOriginDown}})
      if (e.touched[end]) e.Set(origin, e.values[end]);
    // With several frames, writing an end point to each would pull the lines to one shared point.
    for (FrameField end : {kFirstEndAcross, kFirstEndDown, kSecondEndAcross, kSecondEndDown}) e.touched.reset(end);
  }
  const FrameBox& origin = frames.front()->box();
  // The offset comes from the first frame and applies to all: if it stands at 40 and the edit says
  // 50, a second frame at 100 goes to 110. It is worked out before the loop because the first
  // frame moves too.
  const std::int32_t dx = e.touched[kOriginAcross] ? std::lround(e.values[kOriginAcross]) - origin.x : 0;
  const std::int32_t dy = e.touched[kOriginDown] ? std::lround(e.values[kOriginDown]) - origin.y : 0;
  for (FrameObject* f : frames) {
    // The move comes before the other fields, so an end point edited together with the origin of a
    // single line is placed absolutely, not shifted afterwards.
    if (dx != 0 || dy != 0) f->MoveBy(dx, dy);
    for (int i = 0; i < kFieldCount; ++i) {
      // The move has already dealt with the origin; writing it to each frame would stack them on
      // one spot. The remaining fields go in enum order, so where one write also sets another
      // field, as runaround type 2 does on pictures, the later write wins.
      if (i == kOriginAcross || i == kOriginDown || !e.touched[i]) continue;
      WriteField(*f, static_cast<FrameField>(i), e.values[i]);
    }
  }
}

// Copies only touched line values, and these replace fill values already set in the same edit.
void MirrorLineToFill(FieldEdit& edit) {
  for (auto [line, fill] : {std::pair{kLineColor, kFillColor}, {kLineShade, kFillShade}, {kLinePattern, kFillPattern}})
    if (edit.touched[line]) edit.Set(fill, edit.values[line]);
}

// --- attribute menus ----------------------------------------------------------------

std::optional<MenuCommand> DecodeAttributeMenuId(int id) {
  using A = MenuAttribute;
  auto in = [id](int first, int last) { return id >= first && id <= last; };
  if (in(33405, 33420)) return MenuCommand{A::LineColor, id - 33405};
  // Eleven entries in steps of ten percent: 33424 is the fourth and gives 30.
  if (in(33421, 33431)) return MenuCommand{A::LineShade, (id - 33421) * 10};
  // The third member marks an entry for values outside the fixed list, so its 0 is not a shade to
  // apply.
  if (id == kOtherLineShadeId) return MenuCommand{A::LineShade, 0, true};
  if (in(33105, 33120)) return MenuCommand{A::FillColor, id - 33105};
  if (in(32933, 32943)) return MenuCommand{A::FillShade, (id - 32933) * 10};
  if (id == kOtherFillShadeId) return MenuCommand{A::FillShade, 0, true};
  if (in(35100, 35127)) return MenuCommand{A::FillPattern, id - 35100};
  if (in(33122, 33137)) return MenuCommand{A::Background, id - 33122};
  // The width entries index this table by id - 32945: "4 pt" is 6 points.
  static constexpr int kWidths[] = {1, 2, 4, 6, 8, 12};
  // For example 32947 has index 2 and gives a width of 4.
  if (in(32945, 32950)) return MenuCommand{A::LineWidth, kWidths[id - 32945]};
  if (id == kOtherWidthId) return MenuCommand{A::LineWidth, 0, true};
  // Line styles start at 1, hence the subtraction of 33320 and not of the first id.
  if (in(33321, 33329)) return MenuCommand{A::LineStyle, id - 33320};
  return std::nullopt;
}

FrameField FieldOf(MenuAttribute attribute) {
  switch (attribute) {
    case MenuAttribute::LineColor: return kLineColor;
    case MenuAttribute::LineShade: return kLineShade;
    case MenuAttribute::FillColor: return kFillColor;
    case MenuAttribute::FillShade: return kFillShade;
    case MenuAttribute::FillPattern: return kFillPattern;
    case MenuAttribute::Background: return kBackgroundColor;
    case MenuAttribute::LineWidth: return kLineWidth;
    case MenuAttribute::LineStyle: return kLineStyle;
  }
  return kLineColor;
}

bool MenuEntryChecked(const MenuCommand& entry, std::optional<int> current) {
  if (!current) return false;
  if (!entry.other) return *current == entry.value;
  if (entry.attribute == MenuAttribute::LineWidth) {
    for (int w : {1, 2, 6, 8, 12})
      if (*current == w) return false;
    // The "other" entry is checked when the width matches none of the listed ones, such as 3.
    return true;
  }
  // Fixed shades are multiples of ten, so 35 checks the "other" entry and 30 does not.
  return *current % 10 != 0;
}

bool LineStyleAllowed(int kind, int style) {
  // Styles below 7 suit every kind; from 7 up they are refused for the four kinds named below.
  if (style < 7) return true;
  return kind != kPlainFrame && kind != kRoundRectFrame && kind != kEllipseFrame && kind != kCurveFrame;
}

}  // namespace kartello::labeltools
