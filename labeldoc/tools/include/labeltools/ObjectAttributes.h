#pragma once

#include <array>
#include <bitset>
#include <optional>
#include <string_view>
#include <vector>

#include "objects/FrameObject.h"

// What the object dialogs and the Graphics attribute menus read from and
// write to the selected frames: the selection summary (common values and
// which of them agree), edits that apply only the touched values, the
// measurement units, typed numbers and the attribute menu ids.
namespace kartello::labeltools {

// --- units ---------------------------------------------------------------------
// The "Units :" lists, numbered as a frame's dialog-units attribute keeps them.
enum class Unit : int { Points = 1, Inches = 2, Centimeters = 3, Picas = 4 };
double PointsPerUnit(Unit unit);
// An out-of-range stored value counts as points.
Unit UnitFromStored(int stored);
double ToPoints(double value, Unit unit);
double FromPoints(double points, Unit unit);

// A typed number read the same way in every locale ("1.5", "1,5", " 12 "),
// held within [low, high]; nothing for text that is not a number.
std::optional<double> ParseNumber(std::string_view text, double low, double high);

// --- selection summary --------------------------------------------------------------
enum FrameField : int {
  kOriginAcross, kOriginDown, kHeight, kWidth, kAngle,
  kLineColor, kLineShade, kFillColor, kFillShade, kBackgroundColor,
  kLinePattern, kFillPattern, kLineWidth, kLineStyle, kSides,
  kPrintable, kLocked, kVisible, kDialogUnits,
  kRunaroundType, kRunaroundMargin, kTextInset, kNoRunaround,
  // One side each (the sides bits 1 left, 2 bottom, 4 right, 8 top; 255 all).
  kSideLeft, kSideBottom, kSideRight, kSideTop,
  // Pictures (the picture record): offsets in points, angle in degrees,
  // scales in percent, flags 0/1. Other kinds read 0 and ignore writes.
  kOffsetAcross, kOffsetDown, kPictureAngle, kScaleAcross, kScaleDown,
  kScaleWithBox, kDisplay, kPrintout,
  // Lines: the two end points (the first end is the left one) and the cap
  // of each end. Writing one coordinate keeps the other end where it is.
  kFirstEndAcross, kFirstEndDown, kSecondEndAcross, kSecondEndDown,
  kFirstCap, kSecondCap,
  kFieldCount
};
using FieldValues = std::array<double, kFieldCount>;
using FieldSet = std::bitset<kFieldCount>;

double ReadField(const FrameObject& f, FrameField field);
// Sets one value through the frame's setters (box values through SetBoxValue).
void WriteField(FrameObject& f, FrameField field, double value);

struct SelectionSummary {
  FieldValues values{};  // the first frame's values
  FieldSet common;       // the values every frame shares
  int kind = 0;          // the kind all frames share, 0 when they differ
  bool allHaveSides = false;  // every frame draws sides (Visibility enabled)
};
SelectionSummary Summarize(const std::vector<FrameObject*>& frames);

// What a dialog hands back: values and which of them the user touched.
struct FieldEdit {
  FieldValues values{};
  FieldSet touched;
  void Set(FrameField field, double value) { values[field] = value; touched.set(field); }
};
// Applies the touched values to every frame; untouched ones stay as each frame
// has them. Origins are moves of the whole selection: the distance from the
// first frame's origin to the new value moves every frame. With several
// frames a line's first end point moves the selection the same way and its
// second end point is not applied; a single line takes both end points.
void ApplyEdit(const std::vector<FrameObject*>& frames, const FieldEdit& edit);

// A line is filled the way it is stroked: a touched line colour, shade or
// pattern is given to the fill as well.
void MirrorLineToFill(FieldEdit& edit);

// The ranges the dialogs hold typed values in.
inline constexpr double kMaxScalePercent = 1000, kMaxPictureAngle = 360, kMaxPictureOffset = 1000000;
inline constexpr int kLineWidthCount = 6;
// The "Width :" list of "Line Information".
inline constexpr int kLineDialogWidths[kLineWidthCount] = {1, 2, 4, 8, 12, 20};

bool HasSides(int kind);

// --- attribute menus ----------------------------------------------------------------
enum class MenuAttribute { LineColor, LineShade, FillColor, FillShade, FillPattern, Background, LineWidth, LineStyle };
struct MenuCommand {
  MenuAttribute attribute;
  int value = 0;       // the value the entry sets
  bool other = false;  // "Other..." / "Other Width...": asks for the value
};
std::optional<MenuCommand> DecodeAttributeMenuId(int id);
FrameField FieldOf(MenuAttribute attribute);
// The entry's check mark against the current value (nothing when mixed).
bool MenuEntryChecked(const MenuCommand& entry, std::optional<int> current);
// Broken-line styles 7 to 9 are refused by plain frames, rounded
// rectangles, ellipses and curves.
bool LineStyleAllowed(int kind, int style);

inline constexpr int kOtherLineShadeId = 33432, kOtherFillShadeId = 32944, kOtherWidthId = 32951;

}  // namespace kartello::labeltools
