/*
 * Checks the arithmetic and checkbox rules behind the text dialogs without opening a window:
 * reading and showing numbers, holding sizes in range, converting units, and editing styles and
 * tab stops. Several tests run a table of cases through one function. The character and ruler
 * tests follow a dialog visit instead: state is loaded from the text's attributes, changed as a
 * user would change it, and only the differences are written back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "editing/TextDialogRules.h"
#include "printing/LabelType.h"

namespace kartello::text {
namespace {

// Either "." or "," serves as the decimal mark, but at most one of them, and spaces around the
// number are ignored. Exponents, hex and units are refused, although strtod would accept "1e3" and
// "0x10".
TEST(TextDialogRules, TypedNumbersReadTheSameInEveryLocale) {
  struct Case {
    const char* typed;
    bool ok;
    double value;
  } cases[] = {
      {"12", true, 12},       {" 12.5 ", true, 12.5}, {"12,5", true, 12.5}, {"-0.25", true, -0.25},
      {"+3", true, 3},        {".5", true, 0.5},      {"7.", true, 7},      {"", false, 0},
      {"  ", false, 0},       {"1.2.3", false, 0},    {"1,2.3", false, 0},  {"12pt", false, 0},
      {"1e3", false, 0},      {"-", false, 0},        {".", false, 0},      {"0x10", false, 0},
  };
  // A locale with a decimal comma changes nothing (when the machine has one).
  const char* was = std::setlocale(LC_NUMERIC, nullptr);
  // Copied into a string because the next setlocale call may overwrite the buffer that the
  // returned pointer refers to.
  const std::string saved = was ? was : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  for (const Case& c : cases) {
    double v = -99;
    EXPECT_EQ(ParseTypedNumber(c.typed, &v), c.ok) << c.typed;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.typed;
    }
  }
  EXPECT_EQ(FormatDialogNumber(0.5), "0.5");
  EXPECT_EQ(FormatDialogNumber(12), "12");
  // 25 / 72 is 0.3472, so this pins rounding to two decimals.
  EXPECT_EQ(FormatDialogNumber(25.0 / 72.0), "0.35");
  EXPECT_EQ(FormatDialogNumber(-0.001), "0");
  // The locale belongs to the whole process. Left on a decimal comma, it would make the std::stod
  // in a later test stop at the point.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(TextDialogRules, SizesAreHeldBetween6And400WholePoints) {
  // Halves round up. 1e300 and NaN do not fit an int, so they have to be held before the
  // conversion, which would otherwise be undefined.
  const std::pair<double, int> cases[] = {{0, 6}, {5.4, 6}, {6, 6}, {12.4, 12}, {12.5, 13}, {400, 400}, {401, 400},
                                          {-20, 6}, {1e300, 400}, {NAN, 6}};
  for (auto [typed, held] : cases) EXPECT_EQ(ClampFontSize(typed), held) << typed;
}

// Plain stands alone: checking it clears the rest, and checking another box clears it. Subscript
// and superscript replace each other but leave Bold as it is.
TEST(TextDialogRules, StyleBoxesExcludeEachOtherAsTheDialogSays) {
  auto boxes = [](std::initializer_list<int> on) {
    StyleBoxes b{};
    for (int i : on) b[static_cast<std::size_t>(i)] = true;
    return b;
  };
  struct Case {
    StyleBoxes before;
    int box;
    bool on;
    StyleBoxes after;
  } cases[] = {
      {boxes({kBoxBold, kBoxItalic, kBoxSubscript}), kBoxPlain, true, boxes({kBoxPlain})},
      {boxes({kBoxPlain}), kBoxBold, true, boxes({kBoxBold})},
      {boxes({kBoxPlain}), kBoxSmallCaps, true, boxes({kBoxSmallCaps})},
      {boxes({kBoxSubscript, kBoxBold}), kBoxSuperscript, true, boxes({kBoxSuperscript, kBoxBold})},
      {boxes({kBoxSuperscript}), kBoxSubscript, true, boxes({kBoxSubscript})},
      {boxes({kBoxBold, kBoxItalic}), kBoxBold, false, boxes({kBoxItalic})},
      {boxes({kBoxBold}), kBoxBold, false, boxes({})},  // unchecking leaves nothing checked
  };
  for (const Case& c : cases) EXPECT_EQ(SetStyleBox(c.before, c.box, c.on), c.after) << "box " << c.box;
}

// Only what the user changed is applied; mixed fields stay untouched.
TEST(TextDialogRules, CharacterInfoAppliesOnlyTheChangedGroups) {
  CurrentAttributes mixed;
  mixed.size = kMixedValue;
  mixed.face = kMixedValue;
  mixed.color = 3;
  mixed.shade = 100;
  const CharInfo before = CharInfoOf(mixed, 2);
  // The mixed marker survives into the dialog state, so a size the user never typed compares equal
  // afterwards and is not applied.
  EXPECT_EQ(before.size, kMixedValue);
  EXPECT_EQ(before.boxes, StyleBoxes{});  // a mixed face checks nothing
  struct Case {
    const char* what;
    void (*change)(CharInfo&);
    std::uint16_t mask;
    bool font;
  } cases[] = {
      {"nothing", [](CharInfo&) {}, 0, false},
      {"size typed", [](CharInfo& i) { i.size = 500; }, kRunSize, false},
      {"colour", [](CharInfo& i) { i.color = 5; }, kRunColor, false},
      {"same colour again", [](CharInfo& i) { i.color = 3; }, 0, false},
      {"shade", [](CharInfo& i) { i.shade = 40; }, kRunShade, false},
      {"font", [](CharInfo& i) { i.font = 7; }, 0, true},
      {"bold", [](CharInfo& i) { i.boxes = SetStyleBox(i.boxes, kBoxBold, true); }, kRunStyle, false},
      {"subscript", [](CharInfo& i) { i.boxes = SetStyleBox(i.boxes, kBoxSubscript, true); }, kRunVertical, false},
      {"small caps", [](CharInfo& i) { i.boxes = SetStyleBox(i.boxes, kBoxSmallCaps, true); }, kRunSmallCaps, false},
      {"plain", [](CharInfo& i) { i.boxes = SetStyleBox(i.boxes, kBoxPlain, true); },
       kRunStyle | kRunVertical | kRunSmallCaps, false},
  };
  for (const Case& c : cases) {
    CharInfo after = before;
    c.change(after);
    CharAttributes values;
    bool font = false;
    // The result is the mask of groups to apply. A font change is reported through the bool alone,
    // and 85 is the value small caps gets when switched on.
    EXPECT_EQ(CharInfoChanges(before, after, 85, &values, &font), c.mask) << c.what;
    EXPECT_EQ(font, c.font) << c.what;
    if (c.mask & kRunSize) {
      EXPECT_EQ(values.Get(kRunSize), 400) << "a typed size is held at 400";
    }
    if (c.mask & kRunStyle) {
      // Plain has to write a zero rather than skip the group: the opening face was mixed, so part
      // of the text may be bold.
      EXPECT_EQ(values.Get(kRunStyle), std::string(c.what) == "bold" ? kFaceBold : 0);
    }
    if (c.mask & kRunVertical) {
      EXPECT_EQ(values.Get(kRunVertical), std::string(c.what) == "subscript" ? 1 : 0);
    }
    if (c.mask & kRunSmallCaps) {
      EXPECT_EQ(values.Get(kRunSmallCaps), std::string(c.what) == "small caps" ? 85 : 0);
    }
  }
  // Opening on bold superscript text, then unchecking Bold: only the face changes.
  CurrentAttributes bold;
  bold.face = kFaceBold;
  bold.vertical = -1;
  CharInfo b = CharInfoOf(bold, 0);
  EXPECT_TRUE(b.boxes[kBoxBold] && b.boxes[kBoxSuperscript] && !b.boxes[kBoxPlain]);
  CharInfo a = b;
  // Superscript (-1) is checked before and after, so the vertical group stays out of the mask.
  a.boxes = SetStyleBox(a.boxes, kBoxBold, false);
  CharAttributes values;
  bool font = false;
  EXPECT_EQ(CharInfoChanges(b, a, 85, &values, &font), kRunStyle);
  EXPECT_EQ(values.Get(kRunStyle), 0);
}

TEST(TextDialogRules, ParagraphValuesConvertBetweenUnitsAndWholePoints) {
  struct Case {
    double typed;
    int unit;
    int points;
  } cases[] = {
      {36, kUnitPoints, 36},       {0.5, kUnitInches, 36},       {1, kUnitCentimeters, 28},
      {2.5, kUnitPicas, 30},       {0.35, kUnitInches, 25},      {-4, kUnitPoints, 0},
      {1000, kUnitPoints, 1000},   {1001, kUnitPoints, 1000},    {1000, kUnitInches, 32767},
      {12.5, kUnitPoints, 13},     {NAN, kUnitInches, 0},
  };
  // Results are rounded to whole points: 0.35 inches is 25.2, so 25. The limit of 1000 is on the
  // typed number, not on the points: 1001 points gives 1000, while 1000 inches is 72000 points and
  // stops at 32767.
  for (const Case& c : cases) EXPECT_EQ(UnitToPoints(c.typed, c.unit), c.points) << c.typed << " unit " << c.unit;
  EXPECT_DOUBLE_EQ(PointsToUnit(36, kUnitInches), 0.5);
  EXPECT_NEAR(PointsToUnit(28, kUnitCentimeters), 0.98884, 1e-4);
  // What is shown reads back as the same points in every unit.
  for (int unit = 0; unit < kMeasureUnitCount; ++unit)
    for (int points : {0, 1, 7, 25, 36, 100, 999})
      EXPECT_EQ(UnitToPoints(std::stod(FormatDialogNumber(PointsToUnit(points, unit))), unit), points)
          << points << " unit " << unit;
}

TEST(TextDialogRules, ParagraphInfoWritesItsFieldsOnly) {
  ParagraphFormat dialog;
  dialog.leftIndent = 5, dialog.firstLine = 9, dialog.rightIndent = 7, dialog.leading = 20;
  dialog.spaceBefore = 3, dialog.spaceAfter = 4, dialog.keepWithNext = 1, dialog.keepTogether = 1;
  dialog.alignment = kAlignCenter;
  dialog.lineSpacing = 3;  // the first paragraph's, not a field of the dialog
  ParagraphFormat other;
  other.lineSpacing = 4;
  WriteParagraphInfo(dialog, other);
  EXPECT_EQ(other.lineSpacing, 4);
  // With the one excluded field made equal, comparing whole formats shows that the others were
  // copied.
  other.lineSpacing = dialog.lineSpacing;
  EXPECT_EQ(other, dialog);
}

TEST(TextDialogRules, AlignmentEntries) {
  for (int a = kAlignNone; a <= kAlignJustify; ++a) EXPECT_EQ(AlignmentChoice(a), a);
  // This alignment has no entry of its own and shows as Justify. The paragraph's old alignment is
  // passed in on the way back, so leaving Justify chosen keeps the variant.
  EXPECT_EQ(AlignmentChoice(kAlignJustifyButLast), kAlignJustify);
  EXPECT_EQ(AlignmentChoice(99), kAlignLeft);
  EXPECT_EQ(AlignmentOfChoice(kAlignJustify, kAlignJustifyButLast), kAlignJustifyButLast);
  EXPECT_EQ(AlignmentOfChoice(kAlignCenter, kAlignJustifyButLast), kAlignCenter);
  EXPECT_EQ(AlignmentOfChoice(kAlignJustify, kAlignLeft), kAlignJustify);
  for (int choice : {kTabChoiceLeft, kTabChoiceCenter, kTabChoiceRight})
    EXPECT_EQ(TabChoiceOfKind(TabKindOfChoice(choice)), choice);
  // The round trip above would also pass with these two swapped, so the stored numbers are pinned
  // here.
  EXPECT_EQ(TabKindOfChoice(kTabChoiceRight), 1);
  EXPECT_EQ(TabKindOfChoice(kTabChoiceCenter), 2);
}

TEST(TextDialogRules, TabRulerKeepsSixteenSortedStopsAndItsMarkers) {
  TabBlock block;
  block.stops[3] = TabStop{90, '.', 1};
  block.stops[7] = TabStop{30, ' ', 0};
  block.stops[9] = TabStop{90, ' ', 2};  // a second stop at 90 is dropped
  ParagraphFormat f;
  f.leftIndent = 10;
  f.firstLine = 20;
  f.rightIndent = 15;
  TabRuler ruler(block, f, 200);
  ASSERT_EQ(ruler.stops().size(), 2u);
  EXPECT_EQ(ruler.stops()[0].position, 30);
  EXPECT_EQ(ruler.stops()[1].leader, '.');
  // Markers are measured from the left edge: the width of 200 less the right indent of 15.
  EXPECT_EQ(ruler.marker(TabRuler::kRightMargin), 185);
  // A stop at a set position changes its alignment; positions are held above 0.
  EXPECT_TRUE(ruler.Add(30, 2));
  EXPECT_EQ(ruler.stops()[0].kind, 2);
  EXPECT_TRUE(ruler.Add(-5, 0));
  EXPECT_EQ(ruler.stops()[0].position, 1);
  EXPECT_TRUE(ruler.Add(99999, 0));
  EXPECT_EQ(ruler.stops().back().position, 32767);
  // Four stops are set by now (1, 30, 90 and 32767), so this adds twelve, from 100 to 155.
  for (int p = 100; ruler.stops().size() < 16; p += 5) EXPECT_TRUE(ruler.Add(p, 0));
  EXPECT_FALSE(ruler.Add(7, 0)) << "a seventeenth stop";
  EXPECT_TRUE(ruler.Delete(30));
  EXPECT_FALSE(ruler.Delete(31));
  for (std::size_t i = 1; i < ruler.stops().size(); ++i) EXPECT_LT(ruler.stops()[i - 1].position, ruler.stops()[i].position);
  TabBlock out = ruler.Block();
  EXPECT_EQ(out.stops[0].position, 1);
  // Fifteen stops remain after the deletion and fill slots 0 to 14.
  EXPECT_FALSE(out.stops[15].used());
  // The indents change only when a marker moved.
  ParagraphFormat g = f;
  ruler.ApplyMarkers(g);
  EXPECT_EQ(g, f);
  ruler.MoveMarker(TabRuler::kRightMargin, 500);  // held at the area's width
  ruler.MoveMarker(TabRuler::kFirstLine, 0);
  // The right marker was stopped at 200, so the indent becomes 200 - 200 = 0. The left marker
  // never moved and keeps its 10.
  ruler.ApplyMarkers(g);
  EXPECT_EQ(g.rightIndent, 0);
  EXPECT_EQ(g.firstLine, 0);
  EXPECT_EQ(g.leftIndent, 10);
  ruler.ClearAll();
  EXPECT_FALSE(ruler.Block().stops[0].used());
}

}  // namespace
}  // namespace kartello::text
