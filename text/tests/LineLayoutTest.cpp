/*
 * Lays out short paragraphs in a font with fixed metrics and compares the line records, character
 * positions, caret points and recorded drawing calls with numbers worked out by hand. The fixture
 * holds the paragraphs, styles, fonts and preferences; a test fills these, runs a LineLayout over
 * them and reads the lines back through the same paragraphs. Line records hold offsets, not text,
 * so they fit only the paragraphs they were laid out from. The fixture's helpers build a new
 * LineLayout for each call, while tests that edit, hit-test or draw keep one of their own. A
 * separate table checks how a box is reduced to its text area.
 */
#include <gtest/gtest.h>

#include <random>

#include "hyphenation/Hyphenation.h"
#include "layout/LineLayout.h"
#include "platform/testing/draw/RecordingContext.h"

// Every width below follows from the fixed test font at 12 points:
// letters 6, space and "il.,:;'!|" 3, "mwMW@" 9; lines are 12 + 3 = 15 high.
namespace kartello::text {
namespace {

// Adds the closing CR, so Para("ab") holds three characters and the last line of a paragraph ends
// in "\r" in the expected texts. Left alignment writes no override at all, so such a paragraph is
// laid out with the format of its style alone.
Paragraph Para(const std::string& text, std::int16_t alignment = kAlignLeft) {
  Paragraph p;
  p.text = text + "\r";
  if (alignment != kAlignLeft) {
    ParagraphOverride o;
    o.mask = kFmtAlignment;
    o.format.alignment = alignment;
    p.override = o;
  }
  return p;
}

// The argument may join several mask bits, and the callback must set only fields whose bits are in
// the mask. Starting from the override already there makes calls add up: a second call keeps the
// bits and values of the first.
void SetFormat(Paragraph& p, std::uint16_t bit, const std::function<void(ParagraphFormat&)>& set) {
  ParagraphOverride o = p.override.value_or(ParagraphOverride{});
  o.mask |= bit;
  set(o.format);
  p.override = o;
}

// Takes the four edges, not a size: Area(10, 0, 70, 100) is 60 wide. The obstacle list starts out
// empty.
LayoutFrame Area(int left, int top, int right, int bottom) { return LayoutFrame{LRect{left, top, right, bottom}, {}}; }

// Cuts the line out of its paragraph by offset and count, so trailing spaces and the CR show up in
// the result if the line holds them.
std::string LineText(const std::vector<Paragraph>& ps, const LineRecord& l) {
  return ps[static_cast<std::size_t>(l.paragraph)].text.substr(l.start, static_cast<std::size_t>(l.count));
}

// GoogleTest makes a new fixture object for each test, so changed preferences do not reach other
// tests. Within one test they stay until they are set back.
class LayoutTest : public ::testing::Test {
 protected:
  // The layout lives only for this call; the returned lines are on their own and can be handed to
  // Texts and Bounds later.
  FrameLines Lay(const LayoutFrame& f, TextPosition from = {}) {
    LineLayout layout(paras, styles, fonts, prefs);
    return layout.LayoutFrame(f, from);
  }
  std::vector<std::string> Texts(const FrameLines& fl) {
    std::vector<std::string> out;
    for (const LineRecord& l : fl.lines) out.push_back(LineText(paras, l));
    return out;
  }
  // Gives one position more than the line has characters: the left edge of each, then the end of
  // the last. Positions include the left edge of the frame. The CR is zero wide, so at the end of
  // a paragraph the last two are equal. Preferences are read afresh here, not at the time of Lay.
  std::vector<std::int32_t> Bounds(const LineRecord& l, draw::Scale scale = {}) {
    LineLayout layout(paras, styles, fonts, prefs);
    return layout.Boundaries(l, scale);
  }

  // Declared first, so it is constructed before the other members and destroyed after them.
  kartello::testing::ScopedTestFonts testFonts;
  std::vector<Paragraph> paras;
  StyleTable styles;
  FontTable fonts = FontTable::ForNewDocument({});
  LayoutPrefs prefs;
};

TEST_F(LayoutTest, WrappingCases) {
  struct Case {
    const char* name;
    std::string text;
    int width;
    bool wrap;
    std::vector<std::string> lines;
  };
  // "aaaa bbbb " takes 54 of 60 points and "cccc" needs 24, so the line breaks at the space.
  // Without wrapping, "aaaa bb" reaches 39 of 40 and the next letter would reach 45. In "aaaaaa
  // bb" the first space ends at 39 and the second would end at 42: it belongs to neither line, so
  // one line's start plus count need not be the next line's start. A column of 3 points still
  // takes one letter per line, which keeps the layout moving forward. The zero byte is added to a
  // std::string because a plain literal would end there.
  const Case cases[] = {
      {"break after the last space", "aaaa bbbb cccc", 60, true, {"aaaa bbbb ", "cccc\r"}},
      {"long word breaks inside, never an empty line", "abcdefghijklmnop", 30, true, {"abcde", "fghij", "klmno", "p\r"}},
      {"no wrap: at the character that does not fit", "aaaa bbbb", 40, false, {"aaaa bb", "bb\r"}},
      {"two spaces stay on the line", "aaaa  bbbb", 40, true, {"aaaa  ", "bbbb\r"}},
      {"spaces that do not fit start no line", "aaaaaa  bb", 40, true, {"aaaaaa ", "bb\r"}},
      {"column narrower than a character", "ab", 3, true, {"a", "b\r"}},
      {"line break character", std::string("ab") + '\0' + "cd", 100, true, {std::string("ab") + '\0', "cd\r"}},
  };
  for (const Case& c : cases) {
    paras = {Para(c.text)};
    prefs.textWrap = c.wrap;
    FrameLines fl = Lay(Area(0, 0, c.width, 500));
    EXPECT_EQ(Texts(fl), c.lines) << c.name;
    // Below any valid top, so that a first line at 0 passes the strict comparison.
    std::int32_t y = -1;
    for (const LineRecord& l : fl.lines) {
      EXPECT_GT(l.top, y) << c.name;
      EXPECT_EQ(l.bottom - l.top, 15) << c.name;
      y = l.top;
    }
    EXPECT_FALSE(fl.overflow) << c.name;
  }
}

// The line is "aaaa  ", six characters, yet its width is 4 × 6 = 24 and it counts no spaces.
// Alignment and justification work from these fields, so trailing spaces must not push the visible
// text away from the edge.
TEST_F(LayoutTest, LineFieldsExcludeTrailingSpaces) {
  paras = {Para("aaaa  bbbb")};
  FrameLines fl = Lay(Area(0, 0, 40, 500));
  ASSERT_EQ(fl.lines.size(), 2u);
  EXPECT_EQ(fl.lines[0].width, 24);
  EXPECT_EQ(fl.lines[0].spaces, 0);
  EXPECT_EQ(fl.lines[0].ascent, 12);
  EXPECT_EQ(fl.lines[0].descent, 3);
}

TEST_F(LayoutTest, AlignmentAndReducedZoom) {
  // The expected position is in frame coordinates and includes the frame's own left edge: centred
  // text starts at 10 + 24 = 34, right-aligned text at 10 + 48 = 58.
  struct Case { std::int16_t alignment; draw::Scale scale; std::int32_t left; };
  const Case cases[] = {
      {kAlignLeft, {1, 1}, 10},   {kAlignNone, {1, 1}, 10},
      {kAlignCenter, {1, 1}, 34}, // (60 − 12) / 2
      {kAlignRight, {1, 1}, 58},  // 60 − 12
      {kAlignCenter, {1, 2}, 34}, // the measured width at a reduced zoom too
      {kAlignRight, {1, 2}, 58},
      {kAlignRight, {2, 1}, 58},
  };
  for (const Case& c : cases) {
    paras = {Para("ab", c.alignment)};
    FrameLines fl = Lay(Area(10, 0, 70, 100));
    ASSERT_EQ(fl.lines.size(), 1u);
    EXPECT_EQ(Bounds(fl.lines[0], c.scale)[0], c.left) << c.alignment << " " << c.scale.num << "/" << c.scale.den;
  }
}

TEST_F(LayoutTest, Justification) {
  paras = {Para("aaaa bbbb cccc", kAlignJustify)};
  FrameLines fl = Lay(Area(0, 0, 60, 100));
  ASSERT_EQ(fl.lines.size(), 2u);
  // Slack 60 − 51 = 9 goes to the one space.
  std::vector<std::int32_t> b = Bounds(fl.lines[0]);
  // Boundary 4 is the left edge of the space and boundary 5 its right edge: 24 + 3 + 9 = 36.
  // "bbbb" then ends exactly on the right edge at 36 + 24 = 60, and the trailing space hangs
  // beyond it.
  EXPECT_EQ(b[4], 24);
  EXPECT_EQ(b[5], 36);
  EXPECT_EQ(b[9], 60);
  // The last line stays left-aligned...
  b = Bounds(fl.lines[1]);
  EXPECT_EQ(b[4], 24);
  // ...unless justification is forced: no spaces, so 36 over 4 − 2 gaps.
  prefs.forceJustify = true;
  // The lines are not laid out again: justification is applied when the boundaries are computed,
  // so the changed preference takes effect on the old record.
  b = Bounds(fl.lines[1]);
  // Each of the two gaps gets 36 / 2 = 18, so the letters start at 0, 24 and 48. The gap before
  // the last letter is not widened: it starts at 54 and ends at 60, where the CR stands.
  EXPECT_EQ(b, (std::vector<std::int32_t>{0, 24, 48, 54, 60, 60}));

  // Slack spread over several spaces: 2 spaces, slack 5 → 3 and 2.
  prefs.forceJustify = false;
  paras = {Para("aa bb cc dddddddd", kAlignJustify)};
  fl = Lay(Area(0, 0, 53, 100));
  ASSERT_GE(fl.lines.size(), 2u);
  // The fixed indexes below are right only for this text, so the test stops here if the line
  // breaks elsewhere.
  ASSERT_EQ(LineText(paras, fl.lines[0]), "aa bb cc ");
  b = Bounds(fl.lines[0]);
  // The odd point goes to the earlier space. "bb" starts at 12 + 3 + 6 = 21 and "cc" at 21 + 12 +
  // 3 + 5 = 41, which ends the line at 53.
  EXPECT_EQ(b[3], 12 + 3 + 6);  // 53 − 42 = 11: 6 and 5
  EXPECT_EQ(b[6], 12 + 3 + 6 + 12 + 3 + 5);
}

// A stop is given as position, leader character and kind, where 0 is left, 1 right and 2 centre.
// Positions count from the left edge of the text, and a stop at 0 is unused.
TEST_F(LayoutTest, Tabs) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<TabStop> stops;
    std::vector<std::int32_t> bounds;
  };
  // A right stop at 50 puts the 12 points of "bc" at 38; a centre stop at 40 puts the 24 points of
  // "bcde" at 28. In the last case "bcdef" is 30 wide and would have to start at 10, but "aaaaa"
  // already ends at 30. The tab then shrinks to nothing, which shows as 30 twice. With no stops
  // set, tabs go to multiples of 20.
  const Case cases[] = {
      {"left stop", "a\tb", {{30, ' ', 0}}, {0, 6, 30, 36, 36}},
      {"stops out of order, unused between", "a\tb\tc", {{0, ' ', 0}, {50, ' ', 0}, {20, ' ', 0}},
       {0, 6, 20, 26, 50, 56, 56}},
      {"no stops: the tabs width", "a\tb\tc", {}, {0, 6, 20, 26, 40, 46, 46}},
      {"right stop", "a\tbc", {{50, ' ', 1}}, {0, 6, 38, 44, 50, 50}},
      {"center stop", "a\tbcde", {{40, ' ', 2}}, {0, 6, 28, 34, 40, 46, 52, 52}},
      {"right stop, text too long to move left", "aaaaa\tbcdef", {{40, ' ', 1}},
       {0, 6, 12, 18, 24, 30, 30, 36, 42, 48, 54, 60, 60}},
  };
  for (const Case& c : cases) {
    paras = {Para(c.text)};
    if (!c.stops.empty()) {
      TabBlock t;
      // Fills the first entries only; the others keep their default and count as unused.
      for (std::size_t i = 0; i < c.stops.size(); ++i) t.stops[i] = c.stops[i];
      paras[0].tabs = t;
    }
    FrameLines fl = Lay(Area(0, 0, 100, 100));
    ASSERT_EQ(fl.lines.size(), 1u) << c.name;
    EXPECT_EQ(Bounds(fl.lines[0]), c.bounds) << c.name;
  }
  // Without a further stop a tab goes just before the right edge.
  paras = {Para("aaaaaaaaa\tb")};
  FrameLines fl = Lay(Area(0, 0, 60, 100));
  // Nine letters end at 54 and the stop is set at 59, one point inside the edge. The letter "b"
  // would end at 65, so it wraps, while the tab stays on the first line.
  ASSERT_EQ(Texts(fl), (std::vector<std::string>{"aaaaaaaaa\t", "b\r"}));
  EXPECT_EQ(fl.lines[0].tabs[0].stop, 59);
}

TEST_F(LayoutTest, LineSpacing) {
  struct Case { std::int16_t spacing; std::int16_t leading; std::int16_t size; int height; };
  // Spacing counts half lines: 4 doubles 15 to 30, and 3 gives 22.5, cut to 22. Without spacing, a
  // leading of 20 is the line height whatever the font size, even at 30 points. When both are set,
  // spacing wins and the leading is not used.
  const Case cases[] = {
      {0, 0, 12, 15}, {4, 0, 12, 30}, {3, 0, 12, 22}, {0, 20, 12, 20}, {0, 20, 30, 20}, {4, 20, 12, 30},
  };
  for (const Case& c : cases) {
    paras = {Para("ab")};
    SetFormat(paras[0], kFmtLineSpacing | kFmtLeading, [&](ParagraphFormat& f) {
      f.lineSpacing = c.spacing;
      f.leading = c.leading;
    });
    CharAttributes a;
    a.Set(kRunSize, c.size);
    // The range runs up to but not including 3 and so takes in the CR; no character of the line is
    // left at another size.
    ApplyToRuns(paras[0].runs, 0, 3, kRunSize, a);
    FrameLines fl = Lay(Area(0, 0, 100, 200));
    ASSERT_EQ(fl.lines.size(), 1u);
    EXPECT_EQ(fl.lines[0].bottom - fl.lines[0].top, c.height) << c.spacing << " " << c.leading << " " << c.size;
  }
  // Space before and after between paragraphs; space before only counts in
  // the frame where its paragraph starts.
  paras = {Para("a"), Para("b")};
  SetFormat(paras[0], kFmtSpaceAfter | kFmtSpaceBefore, [](ParagraphFormat& f) { f.spaceAfter = 4; f.spaceBefore = 2; });
  SetFormat(paras[1], kFmtSpaceBefore, [](ParagraphFormat& f) { f.spaceBefore = 5; });
  FrameLines fl = Lay(Area(0, 10, 100, 200));
  ASSERT_EQ(fl.lines.size(), 2u);
  EXPECT_EQ(fl.lines[0].top, 12);
  // Space after and space before are added, not merged into the larger one: 12 + 15 + 4 + 5 = 36.
  EXPECT_EQ(fl.lines[1].top, 12 + 15 + 4 + 5);
  // Indents: first line from the first-line position, others from the left indent.
  paras = {Para("aaaa bbbb cccc")};
  SetFormat(paras[0], kFmtFirstLine | kFmtLeftIndent | kFmtRightIndent, [](ParagraphFormat& f) {
    f.firstLine = 20;
    f.leftIndent = 5;
    f.rightIndent = 10;
  });
  fl = Lay(Area(0, 0, 100, 200));
  ASSERT_EQ(fl.lines.size(), 2u);
  // The first-line position counts from the frame edge, not from the left indent, so this is 20
  // and not 25. The first line has 70 points: "aaaa bbbb " takes 54 and "cccc" goes to the second
  // line.
  EXPECT_EQ(fl.lines[0].left, 20);
  EXPECT_EQ(fl.lines[0].right, 90);
  EXPECT_EQ(fl.lines[1].left, 5);
}

// The keep rules take back lines that already fit, and the position where the next frame goes on
// must move back with them. Each frame has to keep at least one line, or a chain would never get
// past such a paragraph.
TEST_F(LayoutTest, KeepRules) {
  // Frame of three lines.
  LayoutFrame frame = Area(0, 0, 30, 45);
  // Keep Lines Together: a three-line paragraph that would straddle moves on.
  paras = {Para("aa"), Para("bbbbb ccccc ddddd eeeee")};
  SetFormat(paras[1], kFmtKeepTogether, [](ParagraphFormat& f) { f.keepTogether = 1; });
  FrameLines fl = Lay(frame);
  EXPECT_EQ(Texts(fl), (std::vector<std::string>{"aa\r"}));
  EXPECT_EQ(fl.next, (TextPosition{1, 0}));
  // ...but never out of a frame it starts at the top of.
  fl = Lay(frame, {1, 0});
  EXPECT_EQ(fl.lines.size(), 3u);
  // Offset 17 is the space after "ddddd", which did not fit. The next frame starts from it and
  // skips it, as spaces that do not fit start no line.
  EXPECT_EQ(fl.next, (TextPosition{1, 17}));

  // Keep With Next: the paragraph's last line at the bottom goes on with
  // the next paragraph.
  paras = {Para("aaaaa bbbbb"), Para("cc"), Para("dd")};
  SetFormat(paras[1], kFmtKeepWithNext, [](ParagraphFormat& f) { f.keepWithNext = 1; });
  fl = Lay(frame);
  EXPECT_EQ(Texts(fl), (std::vector<std::string>{"aaaaa", "bbbbb\r"}));
  // "cc" would fit as the third line, but "dd" would not, so "cc" is given up and the next frame
  // starts with it.
  EXPECT_EQ(fl.next, (TextPosition{1, 0}));
  // Both flags: Keep With Next only.
  SetFormat(paras[1], kFmtKeepTogether, [](ParagraphFormat& f) { f.keepTogether = 1; f.keepWithNext = 1; });
  fl = Lay(frame);
  EXPECT_EQ(fl.lines.size(), 2u);
  // A one-line frame is never emptied.
  fl = Lay(Area(0, 0, 30, 15), {1, 0});
  EXPECT_EQ(Texts(fl), (std::vector<std::string>{"cc\r"}));
}

TEST_F(LayoutTest, ChainsAndOverflow) {
  paras = {Para("aaaa bbbb cccc dddd"), Para("eeee")};
  LineLayout layout(paras, styles, fonts, prefs);
  LayoutFrame small = Area(0, 0, 30, 30);  // two lines
  std::vector<FrameLines> one = layout.LayoutChain({small});
  ASSERT_EQ(one.size(), 1u);
  EXPECT_TRUE(one[0].overflow);
  // Overflow is reported where text is left after the last frame of the chain. The first frame
  // holds only two lines, yet it does not overflow, since the second takes the rest.
  std::vector<FrameLines> two = layout.LayoutChain({small, Area(100, 50, 130, 200)});
  EXPECT_FALSE(two[0].overflow);
  EXPECT_FALSE(two[1].overflow);
  // "aaaa " and "bbbb " take five characters each, so the second frame goes on at offset 10 of the
  // same paragraph.
  EXPECT_EQ(two[1].start, (TextPosition{0, 10}));
  EXPECT_EQ(Texts(two[1]), (std::vector<std::string>{"cccc ", "dddd\r", "eeee\r"}));
  EXPECT_EQ(two[1].lines[0].top, 50);  // no space before in a continuing paragraph

  kartello::testing::RecordingContext dc;
  layout.DrawLines(dc, one[0], small, 0, -1, true);
  EXPECT_EQ(dc.Calls("Ellipse"), (std::vector<std::string>{"Ellipse 18,18,26,26"}));
  // Without this, the mark recorded for the first drawing would still be found by the check below.
  dc.Clear();
  layout.DrawLines(dc, two[0], small, 0, -1, true);
  EXPECT_TRUE(dc.Calls("Ellipse").empty());
}

TEST_F(LayoutTest, RelayoutTellsWhetherLaterLinesMoved) {
  paras = {Para("aaaa bbbb cccc dddd eeee ffff"), Para("dd")};
  LayoutFrame frame = Area(0, 0, 60, 200);
  FrameLines fl = Lay(frame);
  ASSERT_EQ(fl.lines.size(), 4u);
  // A letter more on the first line: the lines after it stay.
  ASSERT_EQ(InsertText(paras[0], 0, "a"), 0);
  LineLayout layout(paras, styles, fonts, prefs);
  // Relayout runs after the text has changed; it takes the old lines, the place of the edit and
  // the number of characters added. The first line grows to exactly 60 points and still fits. The
  // later offsets move by one, but no line moves up or down, so the result is false.
  EXPECT_FALSE(layout.Relayout(fl, frame, {0, 0}, 1));
  EXPECT_EQ(Texts(fl), (std::vector<std::string>{"aaaaa bbbb ", "cccc dddd ", "eeee ffff\r", "dd\r"}));
  // Enough to push a word down: the paragraph needs another line.
  ASSERT_EQ(InsertText(paras[0], 0, "xxxxxxxx "), 0);
  // This layout was made before the second insertion and must see it all the same: it works on the
  // live paragraphs. "xxxxxxxx " fills 51 points, "aaaaa" no longer fits beside it, and "dd" moves
  // down a line.
  EXPECT_TRUE(layout.Relayout(fl, frame, {0, 0}, 9));
  EXPECT_EQ(fl.lines.size(), 5u);
}

// Whatever the edit, the relaid lines are those of a fresh layout.
TEST_F(LayoutTest, RelayoutAgreesWithFullLayout) {
  // The words mix three letter widths, so breaks fall at many different places. The seeds are
  // fixed and the numbers come straight from mt19937, whose sequence the C++ standard defines, so
  // a failing seed and step can be run again.
  const char* words[] = {"a", "bb", "ccc", "dddd", "eeeee", "mmmmmm", "ii"};
  for (unsigned seed = 1; seed <= 30; ++seed) {
    std::mt19937 rng(seed);
    paras.clear();
    for (int p = 0; p < 4; ++p) {
      std::string t;
      for (int w = 0, n = 2 + static_cast<int>(rng() % 12); w < n; ++w) t += std::string(words[rng() % 7]) + " ";
      paras.push_back(Para(t));
    }
    // Holds eleven lines of 15 points. Longer texts run out of the frame, so the position where
    // the next one starts is tested as well.
    LayoutFrame frame = Area(0, 0, 70, 170);
    LineLayout layout(paras, styles, fonts, prefs);
    FrameLines fl = layout.LayoutFrame(frame, {});
    for (int step = 0; step < 20; ++step) {
      int p = static_cast<int>(rng() % paras.size());
      int n = static_cast<int>(paras[static_cast<std::size_t>(p)].text.size());
      // The size includes the CR, so the last possible place is just before it and nothing is ever
      // inserted behind it.
      int at = static_cast<int>(rng() % static_cast<unsigned>(n));
      int delta = 0;
      // A paragraph with only its CR left has nothing to delete, and the remainder below would
      // divide by zero.
      if (rng() % 2 && n > 1) {
        at = static_cast<int>(rng() % static_cast<unsigned>(n - 1));
        // Removes one to four characters but stops before the CR. With n = 5 and at = 3 just one
        // character can go.
        delta = -std::min(1 + static_cast<int>(rng() % 4), n - 1 - at);
        ASSERT_EQ(DeleteText(paras[static_cast<std::size_t>(p)], static_cast<std::size_t>(at),
                             static_cast<std::size_t>(-delta)), 0);
      } else {
        std::string bytes = rng() % 3 ? std::string(words[rng() % 7]) : std::string(" ");
        delta = static_cast<int>(bytes.size());
        ASSERT_EQ(InsertText(paras[static_cast<std::size_t>(p)], static_cast<std::size_t>(at), bytes), 0);
      }
      // The same lines are carried through all twenty steps and never replaced by the fresh ones,
      // so a small error in one step would show up in a later one.
      layout.Relayout(fl, frame, {p, at}, delta);
      FrameLines fresh = layout.LayoutFrame(frame, {});
      ASSERT_EQ(fl.lines.size(), fresh.lines.size()) << "seed " << seed << " step " << step;
      for (std::size_t i = 0; i < fresh.lines.size(); ++i) {
        const LineRecord& a = fl.lines[i];
        const LineRecord& b = fresh.lines[i];
        ASSERT_EQ(std::tie(a.paragraph, a.start, a.count, a.top, a.bottom, a.width),
                  std::tie(b.paragraph, b.start, b.count, b.top, b.bottom, b.width))
            << "seed " << seed << " step " << step << " line " << i;
      }
      ASSERT_EQ(fl.next, fresh.next);
    }
  }
}

TEST_F(LayoutTest, Runaround) {
  paras = {Para("aaaa bbbb cccc dddd")};
  LineLayout layout(paras, styles, fonts, prefs);
  // An obstacle in the middle: the wider side only.
  LayoutFrame frame = Area(0, 0, 100, 200);
  // The obstacle leaves 30 points on its left and 55 on its right. Lines use the right side alone,
  // and "aaaa bbbb " with 54 points just fits.
  frame.obstacles.push_back({{30, -10}, {45, -10}, {45, 300}, {30, 300}});
  FrameLines fl = layout.LayoutFrame(frame, {});
  ASSERT_FALSE(fl.lines.empty());
  for (const LineRecord& l : fl.lines) {
    EXPECT_EQ(l.left, 45);
    EXPECT_EQ(l.right, 100);
  }
  EXPECT_EQ(Texts(fl), (std::vector<std::string>{"aaaa bbbb ", "cccc dddd\r"}));

  // A slanted edge: the span follows the widest point of the band.
  std::int32_t l = 0, r = 0;
  LayoutFrame slant = Area(0, 0, 100, 200);
  slant.obstacles.push_back({{0, 0}, {60, 0}, {20, 100}, {0, 100}});
  // The arguments after the frame are the left and right limits, then the top and height of the
  // band. The slanted edge runs from 60 at the top to 20 at y 100, that is x = 60 − 0.4 y. A band
  // from 50 to 60 meets it at 40 and 36, and the larger value counts.
  ASSERT_TRUE(layout.FreeSpan(slant, 0, 100, 0, 10, &l, &r));
  EXPECT_EQ(l, 60);
  ASSERT_TRUE(layout.FreeSpan(slant, 0, 100, 50, 10, &l, &r));
  EXPECT_EQ(l, 40);  // the band's top crossing at y 50

  // An obstacle across the whole width: the band moves down by half its height.
  LayoutFrame blocked = Area(0, 0, 100, 200);
  blocked.obstacles.push_back({{-5, -5}, {105, -5}, {105, 20}, {-5, 20}});
  fl = layout.LayoutFrame(blocked, {});
  ASSERT_FALSE(fl.lines.empty());
  // Half of 15 is cut to 7. The band from 14 to 29 still meets the obstacle, which ends at 20; the
  // next one starts at 21 and is free.
  EXPECT_EQ(fl.lines[0].top, 21);  // 0, 7, 14 are blocked
  // Nothing free down to the bottom: no line, no endless loop.
  blocked.obstacles[0] = {{-5, -5}, {105, -5}, {105, 500}, {-5, 500}};
  fl = layout.LayoutFrame(blocked, {});
  EXPECT_TRUE(fl.lines.empty());
  EXPECT_TRUE(fl.overflow);
}

TEST_F(LayoutTest, HitTestAndCaret) {
  paras = {Para("aaaa bbbb cccc", kAlignCenter)};
  LineLayout layout(paras, styles, fonts, prefs);
  LayoutFrame frame = Area(0, 0, 60, 100);
  FrameLines fl = layout.LayoutFrame(frame, {});
  ASSERT_EQ(fl.lines.size(), 2u);
  // Line 2 "cccc" centred: starts at 18.
  struct Case { LPoint p; int line; int offset; };
  // The first line starts at 4, so its first letter spans 4 to 10 and its middle is 7: from there
  // on a point belongs to the offset after the letter. Offset 10 is both the end of the first line
  // and the start of the second, and only the line index tells them apart. Points beside a line go
  // to its nearest end, but never behind the CR. Below the last line, at y 30, there is no hit.
  const Case cases[] = {
      {{0, 0}, 0, 0},     {{8, 5}, 0, 1},      {{7, 5}, 0, 1},  {{6, 5}, 0, 0},
      {{59, 14}, 0, 10},  {{0, 16}, 1, 10},    {{21, 20}, 1, 11}, {{100, 20}, 1, 14},
      {{10, 31}, -1, 0},
  };
  for (const Case& c : cases) {
    HitResult h = layout.HitTest(fl, frame, c.p);
    EXPECT_EQ(h.line, c.line) << c.p.x << "," << c.p.y;
    if (c.line >= 0) {
      EXPECT_EQ(h.offset, c.offset) << c.p.x << "," << c.p.y;
    }
  }
  LPoint at;
  // The caret point lies on the baseline: 12 below the top of the first line, and 15 + 12 = 27 for
  // the second.
  ASSERT_TRUE(layout.CaretPoint(fl, frame, {0, 2}, &at));
  EXPECT_EQ(at, (LPoint{4 + 12, 12}));  // line 1 is 51 wide: offset 4
  ASSERT_TRUE(layout.CaretPoint(fl, frame, {0, 10}, &at));
  EXPECT_EQ(at, (LPoint{18, 27}));      // the start of line 2
  ASSERT_TRUE(layout.CaretPoint(fl, frame, {0, 14}, &at));
  EXPECT_EQ(at, (LPoint{42, 27}));
  EXPECT_FALSE(layout.CaretPoint(fl, frame, {3, 0}, &at));
  // A caret at the right edge moves one point in.
  paras = {Para("aaaaaaaaaa")};
  LineLayout full(paras, styles, fonts, prefs);
  fl = full.LayoutFrame(frame, {});
  // Ten letters fill the 60 points exactly, so the caret before the CR would stand on the right
  // edge at 60.
  ASSERT_TRUE(full.CaretPoint(fl, frame, {0, 10}, &at));
  EXPECT_EQ(at.x, 59);
}

TEST_F(LayoutTest, HyphenationBreaksInsideWordsAndStillAtSpaces) {
  // Pins the break points the rest of the test depends on, so changed patterns fail here first.
  ASSERT_EQ(hyph::HyphenatedForm("hyphenation"), "hy-phen-ation");
  prefs.hyphenation = true;
  prefs.textWrap = false;  // the hyphenation choice: breaks at spaces all the same
  paras = {Para("the hyphenation")};
  FrameLines fl = Lay(Area(0, 0, 64, 100));
  // "the hyphen" takes 21 + 36 = 57 of 64 points, and the 7 left over are for the '-'. That
  // character is only drawn: the line's text does not contain it, and the flag below records it.
  ASSERT_EQ(Texts(fl), (std::vector<std::string>{"the hyphen", "ation\r"}));
  EXPECT_TRUE(fl.lines[0].hyphenated);
  // A word without a point breaks at the space before it.
  paras = {Para("the xxxxxxxxx")};
  fl = Lay(Area(0, 0, 60, 100));
  EXPECT_EQ(Texts(fl), (std::vector<std::string>{"the ", "xxxxxxxxx\r"}));
  EXPECT_FALSE(fl.lines[0].hyphenated);
}

TEST_F(LayoutTest, DrawingThroughTheContext) {
  paras = {Para("ab cd")};
  CharAttributes bold;
  bold.Set(kRunStyle, kFaceBold);
  ApplyToRuns(paras[0].runs, 3, 5, kRunStyle, bold);
  LineLayout layout(paras, styles, fonts, prefs);
  LayoutFrame frame = Area(10, 20, 110, 120);
  FrameLines fl = layout.LayoutFrame(frame, {});
  kartello::testing::RecordingContext dc;
  dc.SetScale({2, 1});
  // At a scale of 2 the frame edges double, and the baseline is (20 + 12) × 2 = 64. The numbers
  // after a text are the distances of its second and later characters from its start, so "cd" has
  // just one. The bold run needs a call of its own, with weight 700 instead of 400.
  layout.DrawLines(dc, fl, frame, 0, -1, true);
  EXPECT_EQ(dc.Calls("ClipRect"), (std::vector<std::string>{"ClipRect 20,40,220,240"}));
  // Every character at its laid-out position: the device does not re-measure.
  EXPECT_EQ(dc.Calls("TextAt"),
            (std::vector<std::string>{"TextAt 20,64 \"ab \" 12,24", "TextAt 50,64 \"cd\" 12"}));
  std::vector<std::string> fontsUsed = dc.Calls("Font");
  ASSERT_EQ(fontsUsed.size(), 2u);
  EXPECT_EQ(fontsUsed[0], "Font Arial 24 400");
  EXPECT_EQ(fontsUsed[1], "Font Arial 24 700");

  // Justified lines go character by character; a tab leader fills its gap
  // with whole leader characters; a hyphenated line ends in '-'.
  paras = {Para("a\tb")};
  TabBlock t;
  t.stops[0] = TabStop{40, '.', 0};
  paras[0].tabs = t;
  LineLayout tabs(paras, styles, fonts, prefs);
  fl = tabs.LayoutFrame(frame, {});
  // A new context also drops the scale set above, so the positions from here on are in points.
  dc = kartello::testing::RecordingContext{};
  tabs.DrawLines(dc, fl, frame, 0, -1, false);
  // The gap 16..50 holds 11 dots of 3 points: 33, right-aligned on the stop.
  EXPECT_EQ(dc.Calls("TextAt"), (std::vector<std::string>{"TextAt 10,32 \"a\"", "TextAt 50,32 \"b\""}));
  EXPECT_EQ(dc.Calls("TextOut"), (std::vector<std::string>{"TextOut 17,32 \"...........\""}));

  // Small capitals: capitals at 85 % of the size; superscript raises the
  // baseline by 70 % of the size and the line's ascent with it.
  paras = {Para("ab cd")};
  CharAttributes caps;
  caps.Set(kRunSmallCaps, 1);
  ApplyToRuns(paras[0].runs, 0, 2, kRunSmallCaps, caps);
  CharAttributes sup;
  sup.Set(kRunVertical, -1);
  ApplyToRuns(paras[0].runs, 3, 5, kRunVertical, sup);
  LineLayout styled(paras, styles, fonts, prefs);
  LayoutFrame at0 = Area(0, 0, 100, 100);
  fl = styled.LayoutFrame(at0, {});
  ASSERT_EQ(fl.lines.size(), 1u);
  // The raise is 70 % of 12, cut to 8, which makes the ascent 12 + 8 = 20.
  EXPECT_EQ(fl.lines[0].ascent, 20);
  dc = kartello::testing::RecordingContext{};
  styled.DrawLines(dc, fl, at0, 0, -1, false);
  // Capitals at 85 % of 12 come out at 10 points, where a letter is 5 wide, so the space starts at
  // 10 and "cd" at 13. The superscript keeps its full width of 6 and stands on 20 − 8 = 12.
  EXPECT_EQ(dc.Calls("TextAt"), (std::vector<std::string>{"TextAt 0,20 \"AB\" 5", "TextAt 10,20 \" \"",
                                                            "TextAt 13,12 \"cd\" 6"}));
  EXPECT_EQ(dc.Calls("Font")[0], "Font Arial 10 400");

  // A hyphenated line ends in '-'.
  prefs.hyphenation = true;
  paras = {Para("the hyphenation")};
  LineLayout hyphenated(paras, styles, fonts, prefs);
  LayoutFrame narrow = Area(0, 0, 64, 100);
  fl = hyphenated.LayoutFrame(narrow, {});
  dc = kartello::testing::RecordingContext{};
  // Draws the first line only, so the last recorded text must be its hyphen, at 21 + 36 = 57.
  hyphenated.DrawLines(dc, fl, narrow, 0, 0, false);
  EXPECT_EQ(dc.Calls("TextOut").back(), "TextOut 57,12 \"-\"");

  // A turned frame: positions turn about the centre, fonts take the angle,
  // the clip is the turned text area and no overflow mark is drawn.
  paras = {Para("ab")};
  LineLayout turned(paras, styles, fonts, prefs);
  LayoutFrame box = Area(0, 0, 40, 20);
  fl = turned.LayoutFrame(box, {});
  // Set by hand, since "ab" fits, to show that the turned frame leaves out the mark although the
  // caller asks for it.
  fl.overflow = true;
  dc = kartello::testing::RecordingContext{};
  turned.DrawLines(dc, fl, box, 0, -1, true, {}, TextRotation{90.0, LPoint{20, 10}});
  // A quarter turn takes a point at (dx, dy) from the centre to (dy, −dx). The text starts at (0,
  // 12), which is (−20, 2) from (20, 10), and lands on (22, 30).
  EXPECT_EQ(dc.Calls("TextAt"), (std::vector<std::string>{"TextAt 22,30 \"ab\" 6"}));
  EXPECT_EQ(dc.Calls("Font")[0], "Font Arial 12 400 angle 90");
  EXPECT_EQ(dc.Calls("ClipPath"), (std::vector<std::string>{"ClipPath alt M 10,30 L 10,-10 L 30,-10 L 30,30 Z"}));
  EXPECT_TRUE(dc.Calls("Ellipse").empty());
}

}  // namespace
}  // namespace kartello::text

#include "layout/TextArea.h"

namespace kartello::text {
namespace {

TEST(TextArea, InsetThenLineWidth) {
  // The inset applies to all four sides, the line width only to those in the mask, where 1 is left
  // and 8 is top. With both, the left edge is 10 + 3 + 2 = 15. An inset of 40 in a box 10 wide is
  // cut to 5 in both directions, so the area keeps no width but never turns inside out.
  struct Case { std::int32_t x, y, w, h; int inset, line; std::uint8_t sides; LRect area; };
  const Case cases[] = {
      {10, 20, 100, 50, 3, 0, 255, {13, 23, 107, 67}},
      {10, 20, 100, 50, 3, 2, 255, {15, 25, 105, 65}},
      {10, 20, 100, 50, 3, 2, 8 | 1, {15, 25, 107, 67}},  // top and left only
      {110, 70, -100, -50, 3, 0, 255, {13, 23, 107, 67}}, // a box drawn backwards
      {0, 0, 10, 100, 40, 0, 255, {5, 5, 5, 95}},          // inset at most half the width
      {0, 0, 10, 10, 0, 30, 1, {10, 0, 10, 10}},           // one side never crosses the other
  };
  for (const Case& c : cases) {
    LRect r = TextArea(c.x, c.y, c.w, c.h, c.inset, c.line, c.sides);
    EXPECT_EQ(std::tie(r.left, r.top, r.right, r.bottom),
              std::tie(c.area.left, c.area.top, c.area.right, c.area.bottom))
        << c.x << " " << c.w << " " << c.inset << " " << c.line;
  }
}

}  // namespace
}  // namespace kartello::text

namespace kartello::text {
namespace {

TEST_F(LayoutTest, AParagraphLongerThanASignedCountStaysWhole) {
  // 40,000 narrow characters on one very wide line; then with tabs far out.
  for (bool tabs : {false, true}) {
    std::string text(40000, 'i');
    // Ten tabs, all beyond 32,767, so their stored offsets would go wrong in a signed 16-bit
    // field.
    if (tabs)
      for (std::size_t at = 33000; at < 33020; at += 2) text[at] = kTab;
    paras = {Para(text)};
    FrameLines fl = Lay(Area(0, 0, 1000000, 1000));
    ASSERT_FALSE(fl.lines.empty());
    std::size_t covered = 0;
    for (const LineRecord& l : fl.lines) {
      EXPECT_GT(l.count, 0);
      // Each line must start where the one before ended. That holds here because the text has no
      // spaces that could be left out between lines.
      EXPECT_EQ(l.start, covered);
      EXPECT_GE(l.width, 0);
      covered += static_cast<std::size_t>(l.count);
      // Only the first tabCount entries are filled.
      for (int t = 0; t < l.tabCount; ++t) {
        std::size_t at = l.tabOffsets[static_cast<std::size_t>(t)];
        ASSERT_LT(at, text.size());
        EXPECT_EQ(text[at], kTab) << at;
      }
    }
    // One more than the text, for the CR that Para adds.
    EXPECT_EQ(covered, text.size() + 1) << tabs;
  }
}

TEST_F(LayoutTest, RightAlignedAndJustifiedLinesKeepEveryCharacterAtEveryZoom) {
  for (std::int16_t alignment : {kAlignLeft, kAlignCenter, kAlignRight, kAlignJustify}) {
    paras = {Para("aaaa bbbb cccc dddd", alignment)};
    FrameLines fl = Lay(Area(10, 0, 70, 100));
    ASSERT_GE(fl.lines.size(), 2u);
    for (draw::Scale scale : {draw::Scale{1, 2}, draw::Scale{1, 1}, draw::Scale{3, 1}, draw::Scale{1, 4}}) {
      std::vector<std::int32_t> b = Bounds(fl.lines[0], scale);
      EXPECT_GE(b.front(), 10) << alignment << " " << scale.num << "/" << scale.den;
      // The end of the trailing space is not checked: in the right-aligned line the text starts at
      // 19 and ends at 70, and the space after it reaches 73.
      EXPECT_LE(b[10 - 1], 70) << alignment << " " << scale.num << "/" << scale.den;  // "aaaa bbbb" ends inside
      EXPECT_EQ(b, Bounds(fl.lines[0])) << "the same positions at every zoom";
    }
  }
}

TEST_F(LayoutTest, KerningAndTrackingMoveTheirOwnCharacter) {
  paras = {Para("AVA")};
  CharAttributes kern;
  kern.Set(kRunKerning, -2);
  ApplyToRuns(paras[0].runs, 1, 2, kRunKerning, kern);
  FrameLines fl = Lay(Area(0, 0, 100, 100));
  ASSERT_EQ(fl.lines.size(), 1u);
  // V is drawn 2 points to the left; the A after it follows V's advance.
  EXPECT_EQ(Bounds(fl.lines[0]), (std::vector<std::int32_t>{0, 4, 10, 16, 16}));
  EXPECT_EQ(fl.lines[0].width, 16);
  // Tracking on the whole line spreads every character but the first.
  paras = {Para("abc")};
  CharAttributes track;
  track.Set(kRunTracking, 1);
  ApplyToRuns(paras[0].runs, 0, 4, kRunTracking, track);
  fl = Lay(Area(0, 0, 100, 100));
  // "b" starts at 6 + 1 = 7 and "c" at 13 + 1 = 14. The run covers the CR too, but that adds
  // nothing after the last letter.
  EXPECT_EQ(Bounds(fl.lines[0]), (std::vector<std::int32_t>{0, 7, 14, 20, 20}));
  LineLayout layout(paras, styles, fonts, prefs);
  kartello::testing::RecordingContext dc;
  layout.DrawLines(dc, fl, Area(0, 0, 100, 100), 0, -1, false);
  EXPECT_EQ(dc.Calls("TextAt"), (std::vector<std::string>{"TextAt 0,12 \"abc\" 7,14"}));
}

TEST_F(LayoutTest, NoHyphenRightAfterPunctuation) {
  prefs.hyphenation = true;
  for (const char* text : {"xx (analyze", "xx (analyzeanalyze", "xx \"hyphenation"}) {
    paras = {Para(text)};
    // Moves the right edge through the words in small steps, so that breaks are tried at many
    // places, among them close behind the bracket or the quotation mark.
    for (int width = 20; width <= 90; width += 3) {
      FrameLines fl = Lay(Area(0, 0, width, 1000));
      for (const LineRecord& l : fl.lines) {
        if (!l.hyphenated) continue;
        char last = paras[0].text[static_cast<std::size_t>(l.start + l.count - 1)];
        // The cast is needed because isalpha is undefined for negative char values.
        EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(last))) << text << " width " << width;
      }
    }
  }
}

TEST_F(LayoutTest, AllCapsIsOnForAnyNonZeroValue) {
  // The value is a switch, not a percentage: 1, 85 and 100 all give the same 10-point capitals.
  for (std::int16_t value : {1, 85, 100}) {
    paras = {Para("ab")};
    CharAttributes caps;
    caps.Set(kRunSmallCaps, value);
    ApplyToRuns(paras[0].runs, 0, 2, kRunSmallCaps, caps);
    LineLayout layout(paras, styles, fonts, prefs);
    LayoutFrame area = Area(0, 0, 100, 100);
    FrameLines fl = layout.LayoutFrame(area, {});
    kartello::testing::RecordingContext dc;
    layout.DrawLines(dc, fl, area, 0, -1, false);
    EXPECT_EQ(dc.Calls("TextAt").front(), "TextAt 0,12 \"AB\" 5") << value;
    EXPECT_EQ(dc.Calls("Font").front(), "Font Arial 10 400") << value;
  }
}

}  // namespace
}  // namespace kartello::text
