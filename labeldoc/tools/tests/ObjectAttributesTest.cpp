// The selection summary, touched-only edits, units, typed numbers and the
// attribute menu ids.
#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <memory>
#include <vector>

#include "labeltools/ObjectAttributes.h"
#include "objects/PictureFrame.h"

namespace kartello::labeltools {
namespace {

// Each row is checked in both directions, so ToPoints and FromPoints have to stay inverses to
// within a few units in the last place. The centimetre row pins the factor at 28.3168; switching
// to 72 / 2.54, about 28.3465, would fail here.
TEST(ObjectAttributes, UnitConversionTable) {
  struct Case {
    Unit unit;
    double value, points;
  } cases[] = {
      {Unit::Points, 5, 5}, {Unit::Inches, 1, 72}, {Unit::Centimeters, 1, 28.3168},
      {Unit::Picas, 2, 24}, {Unit::Inches, 0.5, 36},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(ToPoints(c.value, c.unit), c.points) << static_cast<int>(c.unit);
    EXPECT_DOUBLE_EQ(FromPoints(c.points, c.unit), c.value) << static_cast<int>(c.unit);
  }
  EXPECT_EQ(UnitFromStored(3), Unit::Centimeters);
  // 0x13 is 19, but its low four bits are 3, so it reads as centimetres just like the plain 3
  // above.
  EXPECT_EQ(UnitFromStored(0x13), Unit::Centimeters);  // only the low 4 bits count
  // Stored values that name no unit, here 0 and 9, fall back to points instead of failing.
  EXPECT_EQ(UnitFromStored(0), Unit::Points);
  EXPECT_EQ(UnitFromStored(9), Unit::Points);
}

TEST(ObjectAttributes, TypedNumbersIgnoreTheLocaleAndAreClamped) {
  // A locale with a decimal comma must not change how "1.5" reads.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  // Two outcomes are kept apart: a readable number outside the range is clamped, while unreadable
  // text gives no value at all. So 370 in -360..360 becomes 360, not 10, and "12pt" is refused
  // because of what follows the digits. "1e400" overflows a double and is refused too, not clamped
  // to 100.
  struct Case {
    const char* text;
    double low, high;
    std::optional<double> expected;
  } cases[] = {
      {"1.5", 0, 100, 1.5}, {"1,5", 0, 100, 1.5}, {" 12 ", 0, 100, 12}, {"+7", 0, 100, 7},
      {"150", 0, 100, 100}, {"-3", 0, 100, 0},    {"370", -360, 360, 360},
      {"", 0, 100, std::nullopt}, {"abc", 0, 100, std::nullopt}, {"1.2.3", 0, 100, std::nullopt},
      {"12pt", 0, 100, std::nullopt}, {"1e400", 0, 100, std::nullopt}, {"nan", 0, 100, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseNumber(c.text, c.low, c.high), c.expected) << c.text;
  // The numeric locale belongs to the whole process, so it is put back for the tests that run
  // after this one. The EXPECT checks above do not return early, so this line is still reached
  // when a row fails.
  std::setlocale(LC_NUMERIC, "C");
}

TEST(ObjectAttributes, MenuIdDecodingTable) {
  using A = MenuAttribute;
  // For patterns, colours and line styles the value is the distance from a base id: 35127 - 35100
  // = 27, 33420 - 33405 = 15, 33329 - 33320 = 9. Line widths do not follow the id that way, since
  // 32947 gives 4 and 32948 gives 6. Entries with other set carry the value 0, which is not a real
  // setting.
  struct Case {
    int id;
    A attribute;
    int value;
    bool other;
  } cases[] = {
      {32948, A::LineWidth, 6, false},   {32947, A::LineWidth, 4, false}, {32945, A::LineWidth, 1, false},
      {32950, A::LineWidth, 12, false},  {32951, A::LineWidth, 0, true},  {35127, A::FillPattern, 27, false},
      {35100, A::FillPattern, 0, false}, {33405, A::LineColor, 0, false}, {33420, A::LineColor, 15, false},
      {33431, A::LineShade, 100, false}, {33432, A::LineShade, 0, true},  {33105, A::FillColor, 0, false},
      {32935, A::FillShade, 20, false},  {32944, A::FillShade, 0, true},  {33137, A::Background, 15, false},
      {33321, A::LineStyle, 1, false},   {33329, A::LineStyle, 9, false},
  };
  for (const Case& c : cases) {
    const auto m = DecodeAttributeMenuId(c.id);
    // This has to be an ASSERT: the lines below dereference the optional, which would be undefined
    // for an id that does not decode.
    ASSERT_TRUE(m) << c.id;
    EXPECT_EQ(m->attribute, c.attribute) << c.id;
    EXPECT_EQ(m->value, c.value) << c.id;
    EXPECT_EQ(m->other, c.other) << c.id;
  }
  // Several of these sit right beside a valid id, to catch ranges that are one too wide: 33320 and
  // 33330 enclose the line styles 33321 to 33329, and 35128 follows the last pattern tested,
  // 35127.
  for (int id : {33320, 33330, 35128, 33121, 33138, 32952, 33089, 32906}) EXPECT_FALSE(DecodeAttributeMenuId(id)) << id;
}

TEST(ObjectAttributes, CheckMarksAndStyleEnabling) {
  const MenuCommand fourPt = *DecodeAttributeMenuId(32948);
  const MenuCommand otherWidth = *DecodeAttributeMenuId(32951);
  const MenuCommand otherShade = *DecodeAttributeMenuId(33432);
  EXPECT_TRUE(MenuEntryChecked(fourPt, 6));
  EXPECT_FALSE(MenuEntryChecked(fourPt, 4));
  EXPECT_TRUE(MenuEntryChecked(otherWidth, 4));
  EXPECT_FALSE(MenuEntryChecked(otherWidth, 6));
  // No value stands for a selection without a common one; the entry then stays unchecked.
  EXPECT_FALSE(MenuEntryChecked(fourPt, std::nullopt));
  // The "other" shade entry is marked for 35 but not for 30, so it depends on the current value
  // and not on the 0 it decoded to.
  EXPECT_TRUE(MenuEntryChecked(otherShade, 35));
  EXPECT_FALSE(MenuEntryChecked(otherShade, 30));
  EXPECT_TRUE(LineStyleAllowed(kRectangleFrame, 9));
  EXPECT_TRUE(LineStyleAllowed(kEllipseFrame, 6));
  for (int kind : {kPlainFrame, kRoundRectFrame, kEllipseFrame, kCurveFrame}) EXPECT_FALSE(LineStyleAllowed(kind, 7));
}

// Two rectangles that agree in y and height but differ in x (10 and 110), width (50 and 60) and
// printable (1 and 0), so a test has both common and mixed fields to look at.
struct TwoRects {
  TwoRects() {
    for (int i = 0; i < 2; ++i) {
      owned.push_back(CreateFrame(kRectangleFrame));
      FrameBox b;
      b.x = 10 + 100 * i;
      b.y = 20;
      b.width = static_cast<std::int16_t>(50 + 10 * i);
      b.height = 30;
      owned.back()->SetBox(b);
      frames.push_back(owned.back().get());
    }
    frames[1]->printable = 0;
  }
  std::vector<std::unique_ptr<FrameObject>> owned;
  // Plain pointers into owned. They stay valid while owned grows, because reallocation moves the
  // unique_ptrs and not the frames they hold.
  std::vector<FrameObject*> frames;
};

TEST(ObjectAttributes, SummaryShowsCommonValuesAndAppliesOnlyTouchedOnes) {
  TwoRects r;
  const SelectionSummary s = Summarize(r.frames);
  EXPECT_FALSE(s.common[kWidth]);
  EXPECT_FALSE(s.common[kPrintable]);
  EXPECT_FALSE(s.common[kOriginAcross]);
  EXPECT_TRUE(s.common[kHeight]);
  EXPECT_TRUE(s.common[kLineWidth]);
  EXPECT_EQ(s.kind, kRectangleFrame);
  EXPECT_TRUE(s.allHaveSides);

  FieldEdit edit;
  // Filling values does not mark anything as touched. Width 50 is now in the edit, yet the second
  // frame must still be 60 wide after ApplyEdit; only fields passed to Set are written.
  edit.values = s.values;  // what the dialog shows, the first frame's values
  edit.Set(kHeight, 44);
  edit.Set(kAngle, 370);
  ApplyEdit(r.frames, edit);
  EXPECT_EQ(r.frames[0]->box().width, 50);
  EXPECT_EQ(r.frames[1]->box().width, 60);
  EXPECT_EQ(r.frames[0]->box().height, 44);
  EXPECT_EQ(r.frames[1]->box().height, 44);
  // The frame angle wraps instead of being clamped: 370 - 360 = 10.
  EXPECT_FLOAT_EQ(r.frames[1]->box().angle, 10);
  EXPECT_EQ(r.frames[0]->printable, 1);  // left indeterminate: each keeps its own
  EXPECT_EQ(r.frames[1]->printable, 0);
  EXPECT_EQ(r.frames[1]->box().x, 110);
}

TEST(ObjectAttributes, SideFieldsSetOneBitEach) {
  TwoRects r;
  FieldEdit edit;
  edit.Set(kSideTop, 0);
  ApplyEdit(r.frames, edit);
  // The sides start at 255, but the edit leaves just the four side bits: 15 without the top bit 8
  // is 7. Setting the top again below gives 7 + 8 = 15, not 255.
  EXPECT_EQ(r.frames[0]->box().sides, 7);  // all four before: top taken away
  EXPECT_EQ(ReadField(*r.frames[0], kSideTop), 0);
  EXPECT_EQ(ReadField(*r.frames[0], kSideLeft), 1);
  edit = {};
  edit.Set(kSideTop, 1);
  ApplyEdit(r.frames, edit);
  EXPECT_EQ(r.frames[1]->box().sides, 15);
}

// A typed origin acts as a shift for all frames: 15 - 10 = 5, so the second frame goes from 110 to
// 115 and the gap between them is kept. The untouched y stays at 20.
TEST(ObjectAttributes, OriginEditMovesTheWholeSelection) {
  TwoRects r;
  FieldEdit edit;
  edit.Set(kOriginAcross, 15);
  ApplyEdit(r.frames, edit);
  EXPECT_EQ(r.frames[0]->box().x, 15);
  EXPECT_EQ(r.frames[1]->box().x, 115);
  EXPECT_EQ(r.frames[1]->box().y, 20);
}

TEST(ObjectAttributes, MixedKindsSummarizeAsKindZero) {
  TwoRects r;
  auto line = CreateFrame(kLineFrame);
  // The line is owned by the local variable, not by r.owned. That is fine because frames never
  // deletes what it points to.
  r.frames.push_back(line.get());
  const SelectionSummary s = Summarize(r.frames);
  EXPECT_EQ(s.kind, 0);
  EXPECT_FALSE(s.allHaveSides);
}


// Two pictures whose scales differ; the second has no "Scale With Box".
struct TwoPictures {
  TwoPictures() {
    for (int i = 0; i < 2; ++i) {
      auto p = std::make_unique<PictureFrame>();
      // The record is edited as a copy and takes effect through SetPicture.
      PictureRecord r = p->picture();
      r.scaleX = static_cast<float>(50 + 100 * i);
      r.scaleWithBox = static_cast<std::uint8_t>(i == 0);
      r.offsetX = 7;
      p->SetPicture(r);
      pictures.push_back(p.get());
      frames.push_back(p.get());
      // The move comes last because p is null afterwards, and both get() calls above need it.
      owned.push_back(std::move(p));
    }
  }
  std::vector<std::unique_ptr<FrameObject>> owned;
  std::vector<FrameObject*> frames;
  std::vector<PictureFrame*> pictures;
};

TEST(ObjectAttributes, PictureFieldsAreClampedAndOnlyTouchedOnesApply) {
  TwoPictures t;
  const SelectionSummary s = Summarize(t.frames);
  EXPECT_EQ(s.kind, kPictureFrame);
  EXPECT_FALSE(s.common[kScaleAcross]);
  EXPECT_FALSE(s.common[kScaleWithBox]);
  EXPECT_TRUE(s.common[kOffsetAcross]);
  EXPECT_EQ(s.values[kOffsetAcross], 7);
  // The fixture never sets the vertical scale, so this is the default of a new picture frame.
  EXPECT_EQ(s.values[kScaleDown], 100);

  // Scales are held in 0 to 1000 and keep fractions (12.5), whereas picture angles are rounded to
  // whole degrees (45.4 gives 45) and stop at 360 either way. Unlike the frame angle, 400 does not
  // wrap to 40.
  struct Case {
    FrameField field;
    double typed, stored;
  } cases[] = {
      {kScaleAcross, 1500, 1000}, {kScaleAcross, -5, 0},        {kScaleDown, 12.5, 12.5},
      {kPictureAngle, 400, 360},  {kPictureAngle, -400, -360}, {kPictureAngle, 45.4, 45},
      {kOffsetAcross, -12, -12},  {kOffsetDown, 3e9, kMaxPictureOffset},
      {kScaleWithBox, 1, 1},      {kDisplay, 0, 0},             {kPrintout, 0, 0},
  };
  for (const Case& c : cases) {
    // A fresh pair for every row, so that one row's edit cannot show up in the next.
    TwoPictures u;
    FieldEdit edit;
    edit.values = Summarize(u.frames).values;
    edit.Set(c.field, c.typed);
    ApplyEdit(u.frames, edit);
    for (FrameObject* f : u.frames) EXPECT_DOUBLE_EQ(ReadField(*f, c.field), c.stored) << c.field << " " << c.typed;
    // The mixed scale stays each frame's own unless it was the field typed.
    if (c.field != kScaleAcross) {
      EXPECT_FLOAT_EQ(u.pictures[0]->picture().scaleX, 50);
      EXPECT_FLOAT_EQ(u.pictures[1]->picture().scaleX, 150);
    }
  }

  // "Actual Shape of Object" gives pictures a clear background and the hatch.
  {
    TwoPictures u;
    TwoRects r2;
    // One selection of both kinds: the runaround type reaches the rectangle as well, but the
    // background and pattern that come with it change only on the picture.
    std::vector<FrameObject*> both = {u.frames[0], r2.frames[0]};
    FieldEdit runaround;
    runaround.Set(kRunaroundType, 2);
    ApplyEdit(both, runaround);
    EXPECT_EQ(u.frames[0]->backgroundColor, 255);
    EXPECT_EQ(u.frames[0]->fillPattern, 2);
    EXPECT_EQ(r2.frames[0]->backgroundColor, 0);
    EXPECT_EQ(r2.frames[0]->fillPattern, 0);
    EXPECT_EQ(r2.frames[0]->runaroundType, 2);
  }

  // Frames without a picture record read 0 and ignore the picture fields.
  TwoRects r;
  FieldEdit edit;
  edit.Set(kScaleAcross, 300);
  edit.Set(kDisplay, 1);
  ApplyEdit(r.frames, edit);
  EXPECT_EQ(ReadField(*r.frames[0], kScaleAcross), 0);
  EXPECT_EQ(ReadField(*r.frames[0], kDisplay), 0);
}

// Lines from (x, y) to (x + dx, y + dy).
struct Lines {
  // Each entry is x, y, dx, dy. The extents are signed and may be 0, as a line's box holds a
  // direction and not just a size. The caps share the sides byte: 0x12 means cap 1 at the first
  // end (high four bits) and cap 2 at the second (low four bits).
  explicit Lines(std::vector<std::array<int, 4>> ends) {
    for (auto [x, y, dx, dy] : ends) {
      owned.push_back(CreateFrame(kLineFrame));
      FrameBox b = owned.back()->box();
      b.x = x;
      b.y = y;
      b.width = static_cast<std::int16_t>(dx);
      b.height = static_cast<std::int16_t>(dy);
      b.sides = 0x12;
      owned.back()->SetBox(b);
      frames.push_back(owned.back().get());
    }
  }
  std::vector<std::unique_ptr<FrameObject>> owned;
  std::vector<FrameObject*> frames;
};

TEST(ObjectAttributes, LineEndPointsWithOneLineAndWithSeveral) {
  // With one line the typed ends are absolute positions, and an end left alone stays put. With
  // several, the first end works as an origin: typing 0, 30 over 10, 20 shifts both lines by -10,
  // +10, so the second goes from 100, 100 to 90, 110. A typed second end is then ignored.
  struct Case {
    const char* what;
    int lines;
    std::vector<std::pair<FrameField, double>> typed;
    std::array<int, 4> firstLineEnds;   // first end across, down; second end across, down
    std::array<int, 4> secondLineEnds;  // of the second line when there are two
  } cases[] = {
      {"one line takes all four", 1,
       {{kFirstEndAcross, 0}, {kFirstEndDown, 0}, {kSecondEndAcross, 30}, {kSecondEndDown, 40}},
       {0, 0, 30, 40}, {}},
      {"one line, left end only: the right end stays", 1, {{kFirstEndAcross, 5}}, {5, 20, 60, 20}, {}},
      {"one line, right end only", 1, {{kSecondEndDown, 50}}, {10, 20, 60, 50}, {}},
      {"several: the left end moves the selection", 2, {{kFirstEndAcross, 0}, {kFirstEndDown, 30}},
       {0, 30, 50, 30}, {90, 110, 90, 140}},
      {"several: the right end is not applied", 2, {{kSecondEndAcross, 0}}, {10, 20, 60, 20}, {100, 100, 100, 130}},
  };
  for (const Case& c : cases) {
    Lines l(c.lines == 1 ? std::vector<std::array<int, 4>>{{10, 20, 50, 0}}
                         : std::vector<std::array<int, 4>>{{10, 20, 50, 0}, {100, 100, 0, 30}});
    FieldEdit edit;
    edit.values = Summarize(l.frames).values;
    for (auto [field, value] : c.typed) edit.Set(field, value);
    ApplyEdit(l.frames, edit);
    auto ends = [](const FrameObject& f) {
      return std::array<int, 4>{int(ReadField(f, kFirstEndAcross)), int(ReadField(f, kFirstEndDown)),
                                int(ReadField(f, kSecondEndAcross)), int(ReadField(f, kSecondEndDown))};
    };
    EXPECT_EQ(ends(*l.frames[0]), c.firstLineEnds) << c.what;
    if (c.lines == 2) {
      EXPECT_EQ(ends(*l.frames[1]), c.secondLineEnds) << c.what;
    }
  }

  // The length and direction follow the new ends.
  Lines one({{0, 0, 10, 0}});
  FieldEdit edit;
  edit.Set(kSecondEndAcross, 0);
  edit.Set(kSecondEndDown, 20);
  ApplyEdit(one.frames, edit);
  EXPECT_FLOAT_EQ(one.frames[0]->box().lineLength, 20);
  // The new end lies straight below the first, and angles count counter-clockwise, so down the
  // page is -90 and not 90.
  EXPECT_FLOAT_EQ(one.frames[0]->box().angle, -90);
}

TEST(ObjectAttributes, LineCapsAndColoursMirroredToTheFill) {
  Lines l({{0, 0, 10, 0}, {0, 10, 10, 0}});
  EXPECT_EQ(ReadField(*l.frames[0], kFirstCap), 1);
  EXPECT_EQ(ReadField(*l.frames[0], kSecondCap), 2);
  FieldEdit edit;
  edit.Set(kSecondCap, 6);
  edit.Set(kLineColor, 4);
  edit.Set(kLineShade, 30);
  // Has to run after the line fields are set and before ApplyEdit, since it copies touched line
  // values into the edit's fill fields and does not change any frame itself.
  MirrorLineToFill(edit);
  EXPECT_TRUE(edit.touched[kFillColor]);
  EXPECT_TRUE(edit.touched[kFillShade]);
  EXPECT_FALSE(edit.touched[kFillPattern]);  // the pattern was not touched
  ApplyEdit(l.frames, edit);
  for (FrameObject* f : l.frames) {
    EXPECT_EQ(f->box().sides, 0x16);  // the first end's cap stays
    EXPECT_EQ(f->fillColor, 4);
    EXPECT_EQ(f->fillShade, 30);
  }
  // Starting from an empty edit shows that the second cap, the low 6 in 0x66, comes from the frame
  // and not from the earlier edit. The first cap is typed as 9 and held at 6.
  edit = {};
  edit.Set(kFirstCap, 9);  // held at the last cap shape
  ApplyEdit(l.frames, edit);
  EXPECT_EQ(l.frames[0]->box().sides, 0x66);
  // Caps belong to lines: a rectangle's sides stay.
  TwoRects r;
  ApplyEdit(r.frames, edit);
  EXPECT_EQ(r.frames[0]->box().sides, 255);
}

}  // namespace
}  // namespace kartello::labeltools
