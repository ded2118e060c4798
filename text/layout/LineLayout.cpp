/*
 * Breaks paragraphs into lines inside frames, keeps the lines current after an edit, and turns
 * them into caret positions, hits and drawing. BuildLine makes one line record from a text offset;
 * LayoutFrame stacks such lines and applies the keep rules, LayoutChain hands the end of one frame
 * to the next, and Relayout rebuilds a few lines where it can. Hit testing, the caret and drawing
 * work from Boundaries, which computes the character positions again from a record and the current
 * text. A record must therefore be laid out anew after its text or styles change, and Boundaries
 * must place characters by the same rules as BuildLine.
 */
#include "layout/LineLayout.h"

#include <algorithm>
#include <cmath>

#include "hyphenation/Hyphenation.h"

namespace kartello::text {

namespace {

constexpr int kMaxFontSize = 2000;    // points handed to the platform at most
constexpr int kMaxDeviceHeight = 20000;
// Tabs after these still belong to the line, with width 0.
constexpr int kUsableTabs = 15;       // tabs per line that move the text
constexpr int kHyphenAllowance = 4;   // points a drawn hyphen counts for alignment
// A line's count and width are 16-bit: a line ends before passing them.
constexpr int kMaxLineCount = 32767;
constexpr std::int32_t kMaxLineWidth = 32767;

std::int16_t Clamp16(std::int32_t v) { return static_cast<std::int16_t>(std::clamp<std::int32_t>(v, -32768, 32767)); }

// Just the plain space: a tab is no place to break or to stretch a line.
bool IsSpace(char c) { return c == ' '; }
bool EndsLine(char c) { return c == kParagraphEnd || c == kLineBreak; }

}  // namespace

LineLayout::LineLayout(const std::vector<Paragraph>& paragraphs, const StyleTable& styles, const FontTable& fonts,
                       const LayoutPrefs& prefs)
    : paragraphs_(paragraphs), styles_(styles), fonts_(fonts), prefs_(prefs) {}

// The style sheet gives the base values, and a run replaces those whose mask bit it sets. Kerning,
// tracking and shift come from runs alone.
LineLayout::CharStyle LineLayout::StyleAt(int p, std::size_t offset) const {
  const Paragraph& para = paragraphs_[static_cast<std::size_t>(p)];
  const StyleSheet& st = styles_.Find(para.styleId);
  CharStyle cs;
  cs.font = st.chars.font;
  cs.size = st.chars.size;
  cs.face = st.chars.face;
  cs.color = st.chars.color;
  cs.shade = st.chars.shade;
  cs.vertical = st.chars.vertical;
  cs.smallCaps = st.chars.smallCaps;
  CharAttributes a = AttributesAt(para.runs, offset);
  if (a.mask & kRunFont) cs.font = a.Get(kRunFont);
  if (a.mask & kRunSize) cs.size = a.Get(kRunSize);
  if (a.mask & kRunStyle) cs.face = a.Get(kRunStyle);
  if (a.mask & kRunColor) cs.color = a.Get(kRunColor);
  if (a.mask & kRunShade) cs.shade = a.Get(kRunShade);
  if (a.mask & kRunVertical) cs.vertical = a.Get(kRunVertical);
  if (a.mask & kRunSmallCaps) cs.smallCaps = a.Get(kRunSmallCaps);
  // A value under the floor counts as not set and leaves the field's default; the same goes for
  // tracking and shift.
  if ((a.mask & kRunKerning) && a.Get(kRunKerning) >= -500) cs.kerning = a.Get(kRunKerning);
  if ((a.mask & kRunTracking) && a.Get(kRunTracking) >= -500) cs.tracking = a.Get(kRunTracking);
  if ((a.mask & kRunShift) && a.Get(kRunShift) >= -36) cs.shift = a.Get(kRunShift);
  cs.size = std::clamp(cs.size, 1, kMaxFontSize);
  return cs;
}

// Size 12 with a small caps setting of 75 measures as 9. Drawing uses this size too, so the drawn
// text fits its measured width.
int LineLayout::MeasureSize(const CharStyle& cs) const {
  int size = cs.size;
  if (SmallCaps(cs)) size = std::max(1, size * prefs_.smallCaps / 100);
  return size;
}

// The height is passed in because measuring asks in points and drawing in device units.
draw::FontSpec LineLayout::Spec(const CharStyle& cs, int height) const {
  draw::FontSpec f;
  f.face = fonts_.Resolve(cs.font).face;
  f.height = std::clamp(height, 1, kMaxDeviceHeight);
  f.weight = (cs.face & kFaceBold) ? 700 : 400;
  f.italic = (cs.face & kFaceItalic) != 0;
  f.underline = (cs.face & kFaceUnderline) != 0;
  return f;
}

const draw::FontMetrics& LineLayout::Metrics(const CharStyle& cs) const {
  // Underline is left out of the key, so underlined and plain text share an entry.
  auto key = std::make_tuple(cs.font, MeasureSize(cs), cs.face & (kFaceBold | kFaceItalic));
  auto it = metrics_.find(key);
  if (it != metrics_.end()) return it->second;
  draw::FontMetrics m;
  // A failed lookup is stored as default metrics and is not tried again for this key.
  if (draw::Fonts().Metrics(Spec(cs, MeasureSize(cs)), &m) != 0) m = draw::FontMetrics{};
  return metrics_.emplace(key, m).first->second;
}

int LineLayout::CharWidth(const CharStyle& cs, unsigned char c) const {
  if (c == static_cast<unsigned char>(kParagraphEnd) || c == 0) return 0;
  // Small caps show a lower-case letter as its capital, 32 lower, so the capital is what gets
  // measured. DrawLines makes the same swap; change both together.
  if (SmallCaps(cs) && c >= 97 && c <= 127) c = static_cast<unsigned char>(c - 32);
  return Metrics(cs).Advance(c);
}

int LineLayout::Extra(const CharStyle& cs) const { return cs.kerning + cs.tracking; }

// The first character of a line and end marks get no extra space. BuildLine and Boundaries both
// ask here, which keeps their positions equal.
int LineLayout::KernBefore(const CharStyle& cs, bool lineStart, char c) const {
  return !lineStart && !EndsLine(c) ? Extra(cs) : 0;
}

// Finds the widest free part of left..right in the band from y to y + h. Returns false when the
// obstacles leave nothing, and the caller then tries lower down.
bool LineLayout::FreeSpan(const text::LayoutFrame& frame, std::int32_t left, std::int32_t right, std::int32_t y,
                          std::int32_t h, std::int32_t* spanLeft, std::int32_t* spanRight) const {
  // Each obstacle blocks the x range it covers inside the band: its
  // crossings of the band's top and bottom and its corners in between.
  std::vector<std::pair<std::int32_t, std::int32_t>> blocked;
  // 64 bits keep y + h and the products below from overflowing.
  std::int64_t top = y, bottom = static_cast<std::int64_t>(y) + h;
  for (const Obstacle& o : frame.obstacles) {
    if (o.size() < 2) continue;
    std::int64_t lo = INT64_MAX, hi = INT64_MIN;
    auto take = [&](std::int64_t x) {
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    };
    for (std::size_t i = 0; i < o.size(); ++i) {
      const LPoint& a = o[i];
      const LPoint& b = o[(i + 1) % o.size()];
      if (a.y >= top && a.y <= bottom) take(a.x);
      for (std::int64_t line : {top, bottom}) {
        // The strict tests also rule out a level edge, so the division below has no zero divisor.
        // An edge from (0, 0) to (10, 20) crosses y = 10 at x = 5.
        if ((a.y < line && b.y > line) || (b.y < line && a.y > line)) {
          std::int64_t x = a.x + (static_cast<std::int64_t>(b.x) - a.x) * (line - a.y) / (static_cast<std::int64_t>(b.y) - a.y);
          take(x);
        }
      }
    }
    // An obstacle that misses the band took no x and still has lo > hi. One that touches it blocks
    // the whole stretch from lo to hi, gaps in its outline included.
    if (lo <= hi) blocked.emplace_back(static_cast<std::int32_t>(std::max<std::int64_t>(lo, INT32_MIN)),
                                       static_cast<std::int32_t>(std::min<std::int64_t>(hi, INT32_MAX)));
  }
  std::sort(blocked.begin(), blocked.end());
  std::int32_t bestL = 0, bestR = 0;
  std::int32_t x = left;
  auto consider = [&](std::int32_t l, std::int32_t r) {
    // The strict comparison lets the leftmost of equally wide spans win.
    if (r - l > bestR - bestL) bestL = l, bestR = r;
  };
  // Sweeps from the left, with x as the end of what is blocked so far. In a column 0..100 an
  // obstacle at 30..40 leaves 0..30 and 40..100, and the second is chosen.
  for (const auto& [l, r] : blocked) {
    if (l > x) consider(x, std::min(l, right));
    // Overlapping obstacles: a shorter one inside a longer one must not pull x back.
    x = std::max(x, r);
    if (x >= right) break;
  }
  if (x < right) consider(x, right);
  *spanLeft = bestL;
  *spanRight = bestR;
  return bestR > bestL;
}

// Lays out one line of paragraph p from offset s, at y or lower. Needs s below the text length,
// which both callers check first. On false the line found no room above the frame's bottom and
// *out is untouched.
bool LineLayout::BuildLine(const text::LayoutFrame& frame, int p, int s, std::int32_t columnLeft,
                           std::int32_t columnRight, std::int32_t y, LineRecord* out) {
  const Paragraph& para = paragraphs_[static_cast<std::size_t>(p)];
  const std::string& text = para.text;
  const int n = static_cast<int>(text.size());
  const StyleSheet& style = styles_.Find(para.styleId);
  const ParagraphFormat fmt = EffectiveFormat(style.format, para.override);
  const TabBlock& tabBlock = para.tabs ? *para.tabs : style.tabs;
  // At least one unit wide, even when the indents use up the column.
  if (columnRight <= columnLeft) columnRight = columnLeft + 1;
  // A continued line drops its leading spaces but keeps at least one character, so the record's
  // start may lie after the offset asked for.
  if (s != 0)
    while (s < n - 1 && IsSpace(text[static_cast<std::size_t>(s)])) ++s;
  // With both settings off, a line breaks at the very character that does not fit.
  const bool breakAtSpaces = prefs_.textWrap || prefs_.hyphenation;

  // The ascent is the font size itself, raised for superscript; the descent comes from the
  // metrics, lowered for subscript. Size 12 with a superscript setting of 33 gives 12 + 3 = 15.
  auto heights = [&](const CharStyle& cs, int* asc, int* desc) {
    int a = cs.size + (cs.vertical == -1 ? cs.size * prefs_.superscript / 100 : 0);
    int d = Metrics(cs).descent + (cs.vertical == 1 ? cs.size * prefs_.subscript / 100 : 0);
    *asc = std::max(*asc, a);
    *desc = std::max(*desc, d);
  };
  // Line spacing counts in halves and wins over leading: 3 turns a natural height of 14 into 21, 4
  // into 28. The result is at least 1, so a line has some height.
  auto band = [&](int asc, int desc) {
    int natural = asc + desc;
    int h = natural;
    if (fmt.lineSpacing >= 3) h = natural * fmt.lineSpacing / 2;
    else if (fmt.leading != 0) h = fmt.leading;
    return std::max(h, 1);
  };

  // What one walk found. For k characters walked xs has k + 1 entries: xs[i] is the left edge of
  // character s + i, the last entry the right end.
  struct Walk {
    int end = 0;            // offset after the line's last character
    int stopAt = -1;        // the character that did not fit, or -1
    int lastBreak = -1;     // offset after the last run of spaces
    int asc = 0, desc = 0;
    std::vector<std::int32_t> xs;  // boundaries from the span's left
    LineRecord tabs;        // tab fields only
    bool special = false;
  };
  // Walks from s to at most `limit`, stopping at the first character that
  // does not fit in [l, r).
  auto walk = [&](std::int32_t l, std::int32_t r, int limit) {
    Walk w;
    w.xs.push_back(l);
    std::int32_t x = l;
    int pendingTab = -1;  // a right or center tab whose text is being placed
    std::int32_t tabStartX = 0, target = 0, segW = 0;
    std::size_t segFirst = 0;
    int align = 0;
    int i = s;
    for (; i < limit; ++i) {
      if (i - s >= kMaxLineCount) {
        w.stopAt = i;
        break;
      }
      char c = text[static_cast<std::size_t>(i)];
      CharStyle cs = StyleAt(p, static_cast<std::size_t>(i));
      std::int32_t nextX;
      std::int32_t cw = 0, segStart = 0;
      int tabWidth = 0;
      bool isTab = c == kTab;
      const TabStop* stop = nullptr;
      std::int32_t tabTarget = 0;
      if (isTab) {
        // A new tab ends the segment that an earlier right or center tab was placing.
        pendingTab = -1;
        // Tab positions count from the frame's left edge, not from the indent or the free span.
        std::int32_t rel = x - frame.area.left;
        stop = tabBlock.NextAfter(rel);
        if (stop) {
          tabTarget = frame.area.left + stop->position;
        } else {
          int tw = std::max(1, prefs_.tabsWidth);
          // Without a stop the tab goes to the next multiple of the default width: with 36, both
          // 36 and 40 lead to 72.
          tabTarget = frame.area.left + (rel / tw + 1) * tw;
          // A default tab is pulled back to stay inside the span. A real stop beyond the edge is
          // not, so such a tab wraps to the next line unless it comes first.
          if (tabTarget >= r) tabTarget = std::max(x, r - 1);
        }
        if (w.tabs.tabCount < kUsableTabs) tabWidth = std::max(0, tabTarget - x);
        nextX = x + tabWidth;
      } else if (pendingTab >= 0) {
        cw = CharWidth(cs, static_cast<unsigned char>(c)) + KernBefore(cs, i == s, c);
        // With a tab at 20, a target of 100 and 30 of text, a right tab starts the text at 70 and
        // a center tab at 85. Text too long for the room starts where the tab does and grows to
        // the right.
        segStart = std::max(tabStartX, target - (align == 1 ? segW + cw : (segW + cw) / 2));
        nextX = segStart + segW + cw;
      } else {
        nextX = x + CharWidth(cs, static_cast<unsigned char>(c)) + KernBefore(cs, i == s, c);
      }
      // The first character is taken even when it is too wide, or the layout would not advance.
      // End marks are taken too, so they do not start a line of their own.
      if ((nextX > r || nextX - l > kMaxLineWidth) && i > s && !EndsLine(c)) {
        w.stopAt = i;
        break;
      }
      heights(cs, &w.asc, &w.desc);
      if (cs.kerning || cs.tracking || SmallCaps(cs) || cs.vertical || cs.shift) w.special = true;
      if (isTab) {
        w.special = true;
        if (w.tabs.tabCount < kMaxLineTabs) {
          int k = w.tabs.tabCount++;
          w.tabs.tabs[static_cast<std::size_t>(k)] =
              LineTab{Clamp16(tabTarget - frame.area.left), Clamp16(tabWidth),
                      static_cast<std::uint8_t>(stop ? 1 : 0), stop ? stop->leader : static_cast<std::uint8_t>(' ')};
          w.tabs.tabOffsets[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(i);
          // Only a recorded tab that moved the text can be pending, as its width is rewritten
          // while the segment grows.
          if (stop && (stop->alignment() == 1 || stop->alignment() == 2) && tabWidth > 0) {
            pendingTab = k;
            align = stop->alignment();
            tabStartX = x;
            target = tabTarget;
            segW = 0;
            // The boundary after the tab is not in xs yet; it is pushed at the end of this pass
            // and gets this index.
            segFirst = w.xs.size();  // the boundary after the tab
          }
        }
        x = nextX;
      } else if (pendingTab >= 0) {
        // The text after a right or center tab moves as it grows: the tab
        // shrinks and the segment's earlier boundaries move with it.
        LineTab& tab = w.tabs.tabs[static_cast<std::size_t>(pendingTab)];
        // The change in the tab's width, negative as the text eats into it.
        std::int32_t delta = (segStart - tabStartX) - tab.width;
        for (std::size_t b = segFirst; b < w.xs.size(); ++b) w.xs[b] += delta;
        tab.width = Clamp16(segStart - tabStartX);
        segW += cw;
        x = nextX;
      } else {
        x = nextX;
      }
      // Kerning and tracking move the character itself: its left boundary.
      if (!isTab) w.xs.back() += KernBefore(cs, i == s, c);
      w.xs.push_back(x);
      if (EndsLine(c)) {
        ++i;
        break;
      }
      // The break is noted at the last space of a run, so the whole run stays on this line.
      if (IsSpace(c) && breakAtSpaces && i + 1 < n && !IsSpace(text[static_cast<std::size_t>(i + 1)])) w.lastBreak = i + 1;
    }
    w.end = i;
    return w;
  };

  int asc = 0, desc = 0;
  heights(StyleAt(p, static_cast<std::size_t>(s)), &asc, &desc);
  std::int32_t spanL = columnLeft, spanR = columnRight, top = y;
  Walk w;
  int end = 0;
  bool hyphenated = false;
  // The free span depends on the line's height, the height on the characters and the characters on
  // the span. Each round retries from y with the tallest height found so far, until the line fits
  // its band; the count bounds the work.
  for (int round = 0; round < 8; ++round) {
    int h = band(asc, desc);
    top = y;
    for (;;) {
      if (static_cast<std::int64_t>(top) + h > frame.area.bottom) return false;
      if (FreeSpan(frame, columnLeft, columnRight, top, h, &spanL, &spanR)) break;
      // Moves down by half a line, at least 3, until some part of the column is free: a height of
      // 14 steps by 7.
      top += std::max(h / 2, 3);
    }
    w = walk(spanL, spanR, n);
    end = w.end;
    hyphenated = false;
    if (w.stopAt >= 0) {
      int at = w.stopAt;
      // The space that did not fit stays out of this line, and the next call skips it.
      if (IsSpace(text[static_cast<std::size_t>(at)]) && breakAtSpaces) {
        end = at;
      } else {
        if (prefs_.hyphenation) {
          hyph::BreakWord word = hyph::WordAtBreak(text, static_cast<std::size_t>(at));
          std::vector<std::size_t> points = hyph::HyphenPoints(word.text);
          // The hyphen is measured in the style of the last character that fitted.
          CharStyle cs = StyleAt(p, static_cast<std::size_t>(at > 0 ? at - 1 : at));
          int hyphenW = CharWidth(cs, '-');
          // Tries the points from the right, so the longest part that still leaves room for the
          // hyphen wins.
          for (auto m = points.rbegin(); m != points.rend() && !hyphenated; ++m) {
            int e = static_cast<int>(word.start + *m);
            // A point at or before the line's start would leave the line empty, and one after `at`
            // has no boundary in xs.
            if (e <= s || e > at) continue;
            if (w.xs[static_cast<std::size_t>(e - s)] + hyphenW <= spanR) {
              end = e;
              hyphenated = true;
            }
          }
        }
        // Without a hyphen the line ends after the last run of spaces, or else in the middle of
        // the word.
        if (!hyphenated) end = (w.lastBreak > s) ? w.lastBreak : at;
      }
      // Walks again up to the chosen end, so that heights, tabs and widths no longer include the
      // characters sent to the next line.
      w = walk(spanL, spanR, end);
    }
    int h2 = band(w.asc, w.desc);
    if (h2 <= h) break;
    asc = std::max(asc, w.asc);
    desc = std::max(desc, w.desc);
  }
  // The record keeps the tallest values of all rounds, so its bottom covers the band the span was
  // searched for.
  asc = std::max(asc, w.asc);
  desc = std::max(desc, w.desc);

  LineRecord line = w.tabs;
  line.paragraph = p;
  line.left = spanL;
  line.right = spanR;
  line.top = top;
  line.bottom = top + band(asc, desc);
  line.start = static_cast<std::uint16_t>(s);
  line.count = static_cast<std::int16_t>(end - s);
  line.ascent = static_cast<std::int16_t>(asc);
  line.descent = static_cast<std::int16_t>(desc);
  // Trailing spaces and the end mark belong to the line but not to its width or its count of
  // spaces. "ab cd " counts one space, and aligned text does not lean because of the last one.
  int visible = end;
  while (visible > s && (EndsLine(text[static_cast<std::size_t>(visible - 1)]) || IsSpace(text[static_cast<std::size_t>(visible - 1)])))
    --visible;
  line.width = Clamp16(w.xs[static_cast<std::size_t>(visible - s)] - spanL);
  line.spaces = static_cast<std::int16_t>(std::count(text.begin() + s, text.begin() + visible, ' '));
  line.hyphenated = hyphenated ? 1 : 0;
  line.special = w.special ? 1 : 0;
  line.alignment = fmt.alignment;
  line.lastOfParagraph = end >= n;
  *out = line;
  return true;
}

// Fills one frame from a text position and reports where the next should go on. The line loop ends
// when BuildLine finds no room or the text runs out.
FrameLines LineLayout::LayoutFrame(const text::LayoutFrame& frame, TextPosition from) {
  FrameLines fl;
  fl.start = from;
  const int count = static_cast<int>(paragraphs_.size());
  int p = std::max(0, from.paragraph);
  int o = std::max(0, from.offset);
  std::int32_t y = frame.area.top;
  int prevSpaceAfter = 0;
  bool full = false;
  for (; p < count && !full; ++p, o = 0) {
    const Paragraph& para = paragraphs_[static_cast<std::size_t>(p)];
    // Nothing is left of this paragraph, and BuildLine needs at least one character.
    if (o >= static_cast<int>(para.text.size())) continue;
    ParagraphFormat fmt = EffectiveFormat(styles_.Find(para.styleId).format, para.override);
    // At the top of a frame the space before counts only for a paragraph that starts there, not
    // for one carried over.
    if (fl.lines.empty()) y = frame.area.top + (o == 0 ? fmt.spaceBefore : 0);
    else y = fl.lines.back().bottom + prevSpaceAfter + fmt.spaceBefore;
    while (true) {
      // The first-line indent replaces the left indent; the two are not added.
      std::int32_t colL = frame.area.left + (o == 0 ? fmt.firstLine : fmt.leftIndent);
      std::int32_t colR = frame.area.right - fmt.rightIndent;
      LineRecord line;
      if (!BuildLine(frame, p, o, colL, colR, y, &line)) {
        full = true;
        break;
      }
      fl.lines.push_back(line);
      // Counted from the record's start, as BuildLine may have skipped spaces after o.
      o = line.start + line.count;
      y = line.bottom;
      if (line.lastOfParagraph) break;
    }
    prevSpaceAfter = fmt.spaceAfter;
    if (full) break;
  }
  // The keep rules matter only where the frame ran out of room.
  if (full && !fl.lines.empty()) {
    auto formatOf = [&](int para) {
      const Paragraph& pp = paragraphs_[static_cast<std::size_t>(para)];
      return EffectiveFormat(styles_.Find(pp.styleId).format, pp.override);
    };
    const LineRecord& last = fl.lines.back();
    ParagraphFormat f = formatOf(last.paragraph);
    if (f.keepTogether && !f.keepWithNext && !last.lastOfParagraph) {
      std::size_t first = fl.lines.size();
      while (first > 0 && fl.lines[first - 1].paragraph == last.paragraph) --first;
      // A paragraph that starts at the frame's first line stays: moving it
      // would empty the frame and the text would never find room.
      if (first > 0) fl.lines.resize(first);
    }
    // Read again, since the lines of a whole paragraph may just have been removed.
    const LineRecord& now = fl.lines.back();
    f = formatOf(now.paragraph);
    // The paragraph ends here but the next one does not follow in this frame, so its last line
    // moves on to join it. One line has to stay, for the same reason as above.
    if (f.keepWithNext && now.lastOfParagraph && now.paragraph < count - 1 && fl.lines.size() > 1)
      fl.lines.pop_back();
  }
  // When not even one line fitted, the text is offered unchanged to the next frame.
  if (fl.lines.empty()) {
    fl.next = full ? from : TextPosition{count, 0};
  } else if (!full) {
    fl.next = TextPosition{count, 0};
  } else {
    const LineRecord& last = fl.lines.back();
    int after = last.start + last.count;
    if (after >= static_cast<int>(paragraphs_[static_cast<std::size_t>(last.paragraph)].text.size()))
      fl.next = TextPosition{last.paragraph + 1, 0};
    else
      fl.next = TextPosition{last.paragraph, after};
  }
  fl.overflow = fl.next.paragraph < count;
  return fl;
}

// Updates the lines after an edit that changed the text's length by delta, with the edit's offset
// compared to the stored lines. Tries to rebuild part of one paragraph and falls back to the whole
// frame. True means that lines beyond the edited one, their number or the frame's end changed.
bool LineLayout::Relayout(FrameLines& lines, const text::LayoutFrame& frame, TextPosition edit, int delta) {
  const int paragraphCount = static_cast<int>(paragraphs_.size());
  int edited = -1;
  for (std::size_t i = 0; i < lines.lines.size(); ++i) {
    const LineRecord& l = lines.lines[i];
    if (l.paragraph == edit.paragraph && edit.offset >= l.start && edit.offset <= l.start + l.count) {
      edited = static_cast<int>(i);
      // An offset on the border of two lines matches both; going on lets the later line win.
      if (edit.offset < l.start + l.count) break;
    }
  }
  // Lays out the whole frame from its old start and compares the lines after the edited one with
  // the stored ones. Equal sizes are checked first, so the index is valid in both lists.
  auto full = [&] {
    FrameLines fresh = LayoutFrame(frame, lines.start);
    bool moved = fresh.next != lines.next || fresh.lines.size() != lines.lines.size();
    for (std::size_t i = static_cast<std::size_t>(std::max(edited + 1, 0)); !moved && i < fresh.lines.size(); ++i) {
      const LineRecord& a = fresh.lines[i];
      const LineRecord& b = lines.lines[i];
      // Starts inside the edited paragraph shift with the edit itself.
      moved = a.paragraph != b.paragraph || a.top != b.top || a.bottom != b.bottom ||
              (a.paragraph != edit.paragraph && a.start != b.start);
    }
    lines = std::move(fresh);
    return moved;
  };
  if (edited < 0 || edit.paragraph < 0 || edit.paragraph >= paragraphCount) return full();
  const int p = edit.paragraph;
  const Paragraph& para = paragraphs_[static_cast<std::size_t>(p)];
  auto formatOf = [&](int i) {
    const Paragraph& pp = paragraphs_[static_cast<std::size_t>(i)];
    return EffectiveFormat(styles_.Find(pp.styleId).format, pp.override);
  };
  const ParagraphFormat fmt = formatOf(p);
  std::vector<LineRecord>& stored = lines.lines;
  // One line earlier too: after a deletion the first word may fit there.
  std::size_t first = static_cast<std::size_t>(edited);
  if (first > 0 && stored[first - 1].paragraph == p) --first;
  std::size_t end = first;
  while (end < stored.size() && stored[end].paragraph == p) ++end;
  int o = stored[first].start;
  std::int32_t y;
  // The same three cases as in LayoutFrame; a different y here would shift lines that should stay.
  if (first > 0 && stored[first - 1].paragraph == p) y = stored[first - 1].bottom;
  else if (first == 0) y = frame.area.top + (o == 0 ? fmt.spaceBefore : 0);
  else y = stored[first - 1].bottom + formatOf(stored[first - 1].paragraph).spaceAfter + fmt.spaceBefore;

  std::vector<LineRecord> rebuilt;
  std::size_t k = first;  // the stored line the next rebuilt one stands for
  for (;;) {
    std::int32_t colL = frame.area.left + (o == 0 ? fmt.firstLine : fmt.leftIndent);
    std::int32_t colR = frame.area.right - fmt.rightIndent;
    LineRecord line;
    // The text or the frame ended early, so the frame's end may change and the whole frame is laid
    // out.
    if (o >= static_cast<int>(para.text.size()) || !BuildLine(frame, p, o, colL, colR, y, &line)) return full();
    rebuilt.push_back(line);
    ++k;
    o = line.start + line.count;
    y = line.bottom;
    if (line.lastOfParagraph) break;
    // Back in step with the stored lines: the rest of the paragraph stays.
    if (k < end && static_cast<int>(k) > edited && stored[k].tabCount == 0 && stored[k].start + delta == o &&
        stored[k - 1].bottom == line.bottom) {
      // With two characters typed, a stored line that began at 40 matches when the rebuilt one
      // before it ends at 42, provided both end at the same height.
      std::vector<LineRecord> out(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(first));
      out.insert(out.end(), rebuilt.begin(), rebuilt.end());
      for (std::size_t i = k; i < stored.size(); ++i) {
        LineRecord l = stored[i];
        if (l.paragraph == p) l.start = static_cast<std::uint16_t>(l.start + delta);
        out.push_back(l);
      }
      stored = std::move(out);
      // The frame's end lies in the same paragraph and moves with the edit.
      if (lines.next.paragraph == p) lines.next.offset += delta;
      return false;
    }
  }
  // The paragraph ended: with as many lines, in the same place, as before,
  // nothing after it moves.
  if (k == end && stored[end - 1].lastOfParagraph && stored[end - 1].bottom == rebuilt.back().bottom) {
    std::vector<LineRecord> out(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(first));
    out.insert(out.end(), rebuilt.begin(), rebuilt.end());
    out.insert(out.end(), stored.begin() + static_cast<std::ptrdiff_t>(end), stored.end());
    stored = std::move(out);
    return false;
  }
  // The paragraph takes more or fewer lines or another height, so what follows has to move.
  return full();
}

// Once the text is used up, the position stays behind the last paragraph and the remaining frames
// get no lines.
std::vector<FrameLines> LineLayout::LayoutChain(const std::vector<text::LayoutFrame>& frames) {
  std::vector<FrameLines> out;
  TextPosition pos;
  for (const text::LayoutFrame& f : frames) {
    out.push_back(LayoutFrame(f, pos));
    pos = out.back().next;
  }
  // Only the chain's last frame shows that text is left over.
  for (std::size_t i = 0; i + 1 < out.size(); ++i) out[i].overflow = false;
  return out;
}

// Forcing applies to the plain justify setting and stretches even a paragraph's last line. The
// other setting leaves that line alone whatever the preference says.
bool LineLayout::JustifyLine(const LineRecord& line) const {
  if (line.alignment == kAlignJustify && prefs_.forceJustify) return true;
  if (line.alignment == kAlignJustify || line.alignment == kAlignJustifyButLast) return !line.lastOfParagraph;
  return false;
}

// Returns count + 1 positions for the line's characters, with alignment and justification applied.
// Tab widths come from the record, the other widths are measured again.
std::vector<std::int32_t> LineLayout::Boundaries(const LineRecord& line, draw::Scale scale) const {
  const Paragraph& para = paragraphs_[static_cast<std::size_t>(line.paragraph)];
  const std::string& text = para.text;
  int s = line.start, count = std::max<int>(0, line.count);
  // Limits the count to the text that is there, so the loop below cannot read past its end.
  count = std::min<int>(count, static_cast<int>(text.size()) - s);
  (void)scale;
  std::int32_t column = line.right - line.left;
  std::int32_t width = line.width;
  int hyphen = line.hyphenated ? kHyphenAllowance : 0;
  std::int32_t offset = 0;
  bool justify = JustifyLine(line);
  // Drawing places every run at these positions at every scale, so the
  // measured width holds on a reduced screen zoom too.
  if (line.alignment == kAlignCenter) offset = (column - width - hyphen) / 2;
  else if (line.alignment == kAlignRight) offset = column - width - hyphen;
  // A line wider than its column starts at the left edge instead of before it.
  if (offset < 0) offset = 0;
  std::int32_t slack = justify ? column - width - hyphen : 0;
  int visible = count;
  while (visible > 0 && (EndsLine(text[static_cast<std::size_t>(s + visible - 1)]) || IsSpace(text[static_cast<std::size_t>(s + visible - 1)])))
    --visible;
  int spaces = line.spaces;
  // A line without inner spaces is spread after its characters instead. The count is at least 1,
  // as slack is divided by it.
  int gaps = spaces > 0 ? spaces : (visible > 2 ? visible - 2 : 1);
  std::vector<std::int32_t> xs;
  xs.reserve(static_cast<std::size_t>(count) + 1);
  std::int32_t x = line.left + offset;
  xs.push_back(x);
  int gap = 0;
  for (int k = 0; k < count; ++k) {
    int i = s + k;
    char c = text[static_cast<std::size_t>(i)];
    if (c == kTab) {
      int w = 0;
      for (int t = 0; t < line.tabCount && t < kMaxLineTabs; ++t)
        if (line.tabOffsets[static_cast<std::size_t>(t)] == i) w = line.tabs[static_cast<std::size_t>(t)].width;
      x += w;
    } else {
      CharStyle cs = StyleAt(line.paragraph, static_cast<std::size_t>(i));
      // Moves the character's own left edge, as BuildLine does, so the caret stands next to the
      // glyph.
      if (k > 0) {
        x += KernBefore(cs, i == s, c);
        xs.back() = x;
      }
      x += CharWidth(cs, static_cast<unsigned char>(c));
    }
    if (slack > 0 && k < visible && gap < gaps && (spaces > 0 ? IsSpace(c) : true)) {
      // The first gaps take the remainder: a slack of 7 over 3 gaps gives 3, 2 and 2, which uses
      // up the column exactly.
      x += slack / gaps + (gap < slack % gaps ? 1 : 0);
      ++gap;
    }
    xs.push_back(x);
  }
  return xs;
}

// Takes the first line whose bottom is not above the point, so a point over the text hits the
// first line. Below the last line the result keeps its defaults.
HitResult LineLayout::HitTest(const FrameLines& frame, const text::LayoutFrame&, LPoint point,
                              draw::Scale scale) const {
  HitResult r;
  for (std::size_t li = 0; li < frame.lines.size(); ++li) {
    const LineRecord& line = frame.lines[li];
    if (line.bottom < point.y) continue;
    std::vector<std::int32_t> xs = Boundaries(line, scale);
    int count = static_cast<int>(xs.size()) - 1;
    const std::string& text = paragraphs_[static_cast<std::size_t>(line.paragraph)].text;
    // The caret goes to the nearer side of a character: with edges at 10 and 18, x = 13 stays
    // before it and x = 14 goes behind it.
    int k = 0;
    while (k < count && (xs[static_cast<std::size_t>(k)] + xs[static_cast<std::size_t>(k + 1)]) / 2 <= point.x) ++k;
    // The caret never goes behind a line's own end mark.
    if (k == count && count > 0 && EndsLine(text[static_cast<std::size_t>(line.start + count - 1)])) --k;
    r.line = static_cast<int>(li);
    r.paragraph = line.paragraph;
    r.offset = line.start + k;
    return r;
  }
  return r;
}

// Gives the caret's x and the line's baseline, or false when no line of this frame holds the
// position.
bool LineLayout::CaretPoint(const FrameLines& frame, const text::LayoutFrame& area, TextPosition pos, LPoint* out,
                            draw::Scale scale) const {
  const LineRecord* found = nullptr;
  for (const LineRecord& line : frame.lines) {
    if (line.paragraph != pos.paragraph) continue;
    if (pos.offset >= line.start && pos.offset < line.start + line.count) {
      found = &line;
      break;
    }
    if (pos.offset == line.start + line.count) found = &line;  // end of the line, unless a later one starts here
  }
  if (!found) return false;
  std::vector<std::int32_t> xs = Boundaries(*found, scale);
  std::size_t k = static_cast<std::size_t>(std::clamp<int>(pos.offset - found->start, 0, static_cast<int>(xs.size()) - 1));
  std::int32_t x = xs[k];
  // A position at or past the right edge is pulled in by one, so the caret stays inside the frame.
  if (x >= area.area.right) x = area.area.right - 1;
  *out = LPoint{x, found->top + found->ascent};
  return true;
}

// Draws the lines first..last, clipped to the frame; a negative or too large last means up to the
// end.
void LineLayout::DrawLines(draw::DrawContext& dc, const FrameLines& frame, const text::LayoutFrame& area, int first,
                           int last, bool markOverflow, const ColorResolver& colors,
                           const TextRotation& rotation) const {
  draw::Scale scale = dc.GetScale();
  if (!scale.IsValid()) scale = draw::Scale{};
  auto dev = [&](std::int32_t v) { return scale.ToDevice(v); };
  const double degrees = std::isfinite(rotation.degrees) ? draw::NormalizeDegrees(rotation.degrees) : 0.0;
  const bool turned = degrees != 0.0;
  const double radians = degrees * 3.14159265358979323846 / 180.0;
  const double cosA = std::cos(radians), sinA = std::sin(radians);
  // A point of the unturned frame, in device units.
  auto place = [&](std::int32_t x, std::int32_t y) {
    if (!turned) return draw::Point{dev(x), dev(y)};
    double dx = x - rotation.centre.x, dy = y - rotation.centre.y;
    // With y growing downwards, a positive angle turns counter-clockwise: at 90 degrees a point 10
    // to the right of the centre lands 10 above it.
    double rx = rotation.centre.x + dx * cosA + dy * sinA;
    double ry = rotation.centre.y - dx * sinA + dy * cosA;
    return draw::Point{dev(static_cast<std::int32_t>(std::lround(rx))), dev(static_cast<std::int32_t>(std::lround(ry)))};
  };
  dc.Save();
  // A turned frame is no upright rectangle, so its four turned corners become the clip.
  if (turned) {
    draw::Point corners[4] = {place(area.area.left, area.area.top), place(area.area.right, area.area.top),
                              place(area.area.right, area.area.bottom), place(area.area.left, area.area.bottom)};
    draw::Path clip;
    clip.AddPolygon(corners, 4);
    dc.IntersectClip(clip);
  } else {
    dc.IntersectClipRect({dev(area.area.left), dev(area.area.top), dev(area.area.right), dev(area.area.bottom)});
  }
  dc.SetBackgroundMode(draw::BackgroundMode::Transparent);
  // Baseline alignment lets different sizes share one y on a line.
  dc.SetTextAlign(draw::kAlignLeft | draw::kAlignBaseline);
  int n = static_cast<int>(frame.lines.size());
  if (last < 0 || last >= n) last = n - 1;
  first = std::max(first, 0);
  for (int li = first; li <= last; ++li) {
    const LineRecord& line = frame.lines[static_cast<std::size_t>(li)];
    const std::string& text = paragraphs_[static_cast<std::size_t>(line.paragraph)].text;
    std::vector<std::int32_t> xs = Boundaries(line, scale);
    int count = static_cast<int>(xs.size()) - 1;
    std::int32_t baseline = line.top + line.ascent;
    int k = 0;
    CharStyle cs{};
    while (k < count) {
      int i = line.start + k;
      char c = text[static_cast<std::size_t>(i)];
      if (EndsLine(c)) {
        ++k;
        continue;
      }
      cs = StyleAt(line.paragraph, static_cast<std::size_t>(i));
      int size = MeasureSize(cs);
      draw::FontSpec font = Spec(cs, dev(size));
      font.angle = degrees;
      dc.SetFont(font);
      dc.SetTextColor(colors ? colors(cs.color, cs.shade) : draw::kBlack);
      // A positive shift raises the text. The superscript and subscript steps below are the
      // amounts BuildLine added to the line's height.
      std::int32_t y = baseline - cs.shift;
      if (cs.vertical == -1) y -= cs.size * prefs_.superscript / 100;
      if (cs.vertical == 1) y += cs.size * prefs_.subscript / 100;
      if (c == kTab) {
        std::uint8_t leader = ' ';
        for (int t = 0; t < line.tabCount && t < kMaxLineTabs; ++t)
          if (line.tabOffsets[static_cast<std::size_t>(t)] == i) leader = line.tabs[static_cast<std::size_t>(t)].leader;
        int lw = CharWidth(cs, leader);
        if (leader != ' ' && lw > 0) {
          std::int32_t from = xs[static_cast<std::size_t>(k)], to = xs[static_cast<std::size_t>(k + 1)];
          // Only whole leader characters are drawn, set against the tab's right end: a gap of 50
          // with a leader 4 wide takes 12 and starts 2 in.
          int fit = (to - from) / lw;
          if (fit > 0) dc.TextOut(place(to - fit * lw, y), std::string(static_cast<std::size_t>(fit), static_cast<char>(leader)));
        }
        ++k;
        continue;
      }
      // A stretch of one style goes to the device with every character at
      // the layout's position, so that text lands where it was laid out on
      // every device; characters outside the text area are left out.
      int e = k;
      while (e < count) {
        int j = line.start + e;
        char cj = text[static_cast<std::size_t>(j)];
        if (cj == kTab || EndsLine(cj)) break;
        if (e > k) {
          CharStyle other = StyleAt(line.paragraph, static_cast<std::size_t>(j));
          // Kerning and tracking are not compared: they change only positions, and those are
          // passed for each character.
          if (std::tie(other.font, other.size, other.face, other.color, other.shade, other.vertical, other.smallCaps,
                       other.shift) != std::tie(cs.font, cs.size, cs.face, cs.color, cs.shade, cs.vertical,
                                                cs.smallCaps, cs.shift))
            break;
        }
        ++e;
      }
      std::string piece;
      std::vector<std::int32_t> offsets;
      std::int32_t pieceX = 0;
      auto flush = [&] {
        if (!piece.empty()) dc.TextAt(place(pieceX, y), piece, offsets);
        piece.clear();
        offsets.clear();
      };
      for (int q = k; q < e; ++q) {
        unsigned char shown = static_cast<unsigned char>(text[static_cast<std::size_t>(line.start + q)]);
        std::int32_t cx = xs[static_cast<std::size_t>(q)];
        std::int32_t w = CharWidth(cs, shown);
        // A character partly outside the area is dropped, and the piece before it is sent off, so
        // the next visible one starts a new piece at its own place.
        if (cx < area.area.left || cx + w > area.area.right) {
          flush();
          continue;
        }
        if (SmallCaps(cs) && shown >= 97 && shown <= 127) shown = static_cast<unsigned char>(shown - 32);
        if (piece.empty()) pieceX = cx;
        // The difference of two converted positions, not a converted difference: each character
        // rounds on its own and no error adds up along the line.
        offsets.push_back(dev(cx) - dev(pieceX));
        piece.push_back(static_cast<char>(shown));
      }
      flush();
      k = e;
    }
    // The hyphen is not in the text and has no boundary, so it goes behind the last character, in
    // the font still set from there.
    if (line.hyphenated) dc.TextOut(place(xs.back(), baseline - cs.shift), "-");
  }
  if (markOverflow && frame.overflow && !turned) {
    // The dot is sized in device units, 8 across and 4 from the corner, so it does not grow with
    // the zoom.
    std::int32_t r = dev(area.area.right), b = dev(area.area.bottom);
    dc.SetPen(draw::Pen{draw::kBlack, 1, draw::PenStyle::Solid});
    dc.SetBrush(draw::Brush::Solid(draw::kBlack));
    dc.Ellipse({r - 12, b - 12, r - 4, b - 4});
  }
  dc.Restore();
}

}  // namespace kartello::text
