/*
 * Converts paragraphs to and from their stored byte blocks and keeps text, attribute runs and
 * block capacity in step while the text is edited. Positions are byte offsets, a run covers start
 * up to but not including end, and decoding accepts runs only in ascending order without overlap.
 * InsertText and DeleteText change the text, shift the runs and then rely on the capacity
 * functions to size the block in steps of 256. ApplyToRuns rebuilds the run list for a range, and
 * ReplaceKeepingFirst combines all of these to swap text while keeping its look.
 */
#include "storage/ParagraphBlock.h"

#include <algorithm>
#include <bit>

#include "engine/LittleEndian.h"

namespace kartello::text {

namespace {

// The argument must have exactly one bit set, since the result indexes the values array: 0x0008
// gives 3.
int BitIndex(std::uint16_t bit) { return std::countr_zero(static_cast<unsigned>(bit)); }

// Counts the 16-bit values that follow a run's 12 fixed bytes. Page-number and field data sit
// inside those fixed bytes and add nothing.
std::size_t ValueCount(std::uint16_t mask) { return std::popcount(static_cast<unsigned>(mask & kRunValueBits)); }

bool Fail(std::string* why, const char* text) {
  if (why) *why = text;
  return false;
}

}  // namespace

void ParagraphFormat::Encode(std::uint8_t* out) const {
  le::PutI16(out + 0, leftIndent);
  le::PutI16(out + 2, rightIndent);
  le::PutI16(out + 4, firstLine);
  le::PutI16(out + 6, leading);
  le::PutI16(out + 8, lineSpacing);
  le::PutI16(out + 10, spaceBefore);
  le::PutI16(out + 12, spaceAfter);
  out[14] = keepWithNext;
  out[15] = keepTogether;
  le::PutI16(out + 16, alignment);
  le::PutI16(out + 18, reserved);
}

ParagraphFormat ParagraphFormat::Decode(const std::uint8_t* in) {
  ParagraphFormat f;
  f.leftIndent = le::GetI16(in + 0);
  f.rightIndent = le::GetI16(in + 2);
  f.firstLine = le::GetI16(in + 4);
  f.leading = le::GetI16(in + 6);
  f.lineSpacing = le::GetI16(in + 8);
  f.spaceBefore = le::GetI16(in + 10);
  f.spaceAfter = le::GetI16(in + 12);
  f.keepWithNext = in[14];
  f.keepTogether = in[15];
  f.alignment = le::GetI16(in + 16);
  f.reserved = le::GetI16(in + 18);
  return f;
}

// Lays the masked fields of the override over the style. The reserved field comes from the style
// in every case.
ParagraphFormat EffectiveFormat(const ParagraphFormat& style, const std::optional<ParagraphOverride>& o) {
  ParagraphFormat f = style;
  if (!o) return f;
  const ParagraphFormat& v = o->format;
  std::uint16_t m = o->mask;
  if (m & kFmtLeftIndent) f.leftIndent = v.leftIndent;
  if (m & kFmtRightIndent) f.rightIndent = v.rightIndent;
  if (m & kFmtFirstLine) f.firstLine = v.firstLine;
  if (m & kFmtLeading) f.leading = v.leading;
  // Comes after plain leading and replaces it, counting from the style's value: a style leading of
  // 120 with an adjustment of -20 gives 100, whatever v.leading holds.
  if (m & kFmtLeadingAdjust) f.leading = static_cast<std::int16_t>(style.leading + o->leadingAdjust);
  if (m & kFmtLineSpacing) f.lineSpacing = v.lineSpacing;
  if (m & kFmtSpaceBefore) f.spaceBefore = v.spaceBefore;
  if (m & kFmtSpaceAfter) f.spaceAfter = v.spaceAfter;
  if (m & kFmtKeepWithNext) f.keepWithNext = v.keepWithNext;
  if (m & kFmtKeepTogether) f.keepTogether = v.keepTogether;
  if (m & kFmtAlignment) f.alignment = v.alignment;
  return f;
}

// The reverse of EffectiveFormat: laying the result over the same style gives f back, apart from
// the reserved field, which is not compared. Leading is recorded as an absolute value, not as an
// adjustment.
ParagraphOverride OverrideFor(const ParagraphFormat& style, const ParagraphFormat& f) {
  ParagraphOverride o;
  o.format = f;
  auto set = [&](bool differs, std::uint16_t bit) {
    if (differs) o.mask |= bit;
  };
  set(f.leftIndent != style.leftIndent, kFmtLeftIndent);
  set(f.rightIndent != style.rightIndent, kFmtRightIndent);
  set(f.firstLine != style.firstLine, kFmtFirstLine);
  set(f.leading != style.leading, kFmtLeading);
  set(f.lineSpacing != style.lineSpacing, kFmtLineSpacing);
  set(f.spaceBefore != style.spaceBefore, kFmtSpaceBefore);
  set(f.spaceAfter != style.spaceAfter, kFmtSpaceAfter);
  set(f.keepWithNext != style.keepWithNext, kFmtKeepWithNext);
  set(f.keepTogether != style.keepTogether, kFmtKeepTogether);
  set(f.alignment != style.alignment, kFmtAlignment);
  return o;
}

// The stops need not be sorted, as the whole array is searched. A stop exactly at x does not
// count, the earlier of two equal positions wins, and null means there is none to the right.
const TabStop* TabBlock::NextAfter(int x) const {
  const TabStop* best = nullptr;
  for (const TabStop& t : stops)
    if (t.used() && t.position > x && (!best || t.position < best->position)) best = &t;
  return best;
}

std::int16_t CharAttributes::Get(std::uint16_t bit) const {
  return (mask & bit) ? values[static_cast<std::size_t>(BitIndex(bit))] : kUnsetValue[static_cast<std::size_t>(BitIndex(bit))];
}

void CharAttributes::Set(std::uint16_t bit, std::int16_t v) {
  mask |= bit;
  values[static_cast<std::size_t>(BitIndex(bit))] = v;
}

std::size_t CharRun::StoredSize() const { return 12 + 2 * ValueCount(attrs.mask); }

std::size_t Paragraph::RunAreaSize() const {
  std::size_t n = 0;
  for (const CharRun& r : runs) n += r.StoredSize();
  return n;
}

// The parts before the text are the 8-byte header, the optional override, the optional tab block
// and the runs. One run with two values and no optional part puts the text at 8 + 12 + 4 = 24.
std::size_t Paragraph::TextOffset() const {
  return 8 + (override ? ParagraphOverride::kSize : 0) + (tabs ? TabBlock::kSize : 0) + RunAreaSize();
}

std::uint8_t Paragraph::Flags() const {
  std::uint8_t f = 0;
  if (!runs.empty()) f |= kParaHasRuns;
  if (override) f |= kParaHasOverride;
  if (tabs) f |= kParaHasTabs;
  return f;
}

// The block does not record which optional parts it contains, so whoever stores it must keep
// Flags() beside it and hand that to DecodeParagraph.
std::vector<std::uint8_t> EncodeParagraph(const Paragraph& p) {
  std::vector<std::uint8_t> out(p.UsedSize(), 0);
  std::uint8_t* b = out.data();
  le::PutI32(b, p.styleId);
  le::PutU16(b + 4, static_cast<std::uint16_t>(p.text.size()));
  le::PutU16(b + 6, static_cast<std::uint16_t>(p.RunAreaSize()));
  std::size_t at = 8;
  if (p.override) {
    le::PutU16(b + at, p.override->mask);
    le::PutI16(b + at + 2, p.override->leadingAdjust);
    // The override holds the format without its reserved last field.
    std::uint8_t format[ParagraphFormat::kSize];
    p.override->format.Encode(format);
    std::copy(format, format + 18, b + at + 4);
    at += ParagraphOverride::kSize;
  }
  if (p.tabs) {
    le::PutI16(b + at, p.tabs->marker);
    for (int i = 0; i < kTabStops; ++i) {
      const TabStop& t = p.tabs->stops[static_cast<std::size_t>(i)];
      // A slot takes 8 bytes, of which the first four are used; the others stay zero from the
      // vector's initial fill.
      std::uint8_t* s = b + at + 2 + 8 * i;
      le::PutI16(s, t.position);
      s[2] = t.leader;
      s[3] = t.kind;
    }
    at += TabBlock::kSize;
  }
  for (const CharRun& r : p.runs) {
    le::PutU16(b + at, r.start);
    le::PutU16(b + at + 2, r.end);
    le::PutI16(b + at + 4, r.attrs.fieldId);
    le::PutI16(b + at + 6, r.attrs.fieldLength);
    le::PutI16(b + at + 8, r.attrs.pageStyle);
    le::PutU16(b + at + 10, r.attrs.mask);
    std::size_t v = at + 12;
    // Values are stored from the highest bit down, and DecodeParagraph reads them in the same
    // order. With bits 0 and 3 set, the value for bit 3 comes first.
    for (int i = 9; i >= 0; --i)
      if (r.attrs.mask & (1u << i)) {
        le::PutI16(b + v, r.attrs.values[static_cast<std::size_t>(i)]);
        v += 2;
      }
    at = v;
  }
  std::copy(p.text.begin(), p.text.end(), b + at);
  return out;
}

// Builds the paragraph in a local and moves it to *out at the very end, so a refused block leaves
// *out untouched. The flags must be the ones that belong to this block, because they decide how
// the bytes after the header are read.
int DecodeParagraph(const std::uint8_t* block, std::size_t size, std::uint8_t flags, Paragraph* out,
                    std::string* why) {
  auto bad = [&](const char* text) {
    Fail(why, text);
    return kTextBadBlock;
  };
  if (!block || size < 8) return bad("block shorter than its header");
  Paragraph p;
  p.styleId = le::GetI32(block);
  std::size_t n = le::GetU16(block + 4);
  std::size_t runArea = le::GetU16(block + 6);
  if (n == 0) return bad("paragraph without text");
  if (!(flags & kParaHasRuns) && runArea != 0) return bad("run area without its flag");
  std::size_t at = 8;
  if (flags & kParaHasOverride) {
    if (size < at + ParagraphOverride::kSize) return bad("override outside the block");
    ParagraphOverride o;
    o.mask = le::GetU16(block + at);
    o.leadingAdjust = le::GetI16(block + at + 2);
    // Zeroed because the block holds 18 of the format's 20 bytes; the reserved field therefore
    // decodes as 0.
    std::uint8_t format[ParagraphFormat::kSize] = {};
    std::copy(block + at + 4, block + at + 22, format);
    o.format = ParagraphFormat::Decode(format);
    p.override = o;
    at += ParagraphOverride::kSize;
  }
  if (flags & kParaHasTabs) {
    if (size < at + TabBlock::kSize) return bad("tab block outside the block");
    TabBlock t;
    t.marker = le::GetI16(block + at);
    for (int i = 0; i < kTabStops; ++i) {
      const std::uint8_t* s = block + at + 2 + 8 * i;
      TabStop& stop = t.stops[static_cast<std::size_t>(i)];
      stop.position = le::GetI16(s);
      stop.leader = s[2];
      stop.kind = s[3];
    }
    p.tabs = t;
    at += TabBlock::kSize;
  }
  // The first test has to come first: it keeps the unsigned subtraction in the second from
  // wrapping.
  if (size < at + runArea || size - at - runArea < n) return bad("text outside the block");
  const std::uint8_t* text = block + at + runArea;
  if (text[n - 1] != static_cast<std::uint8_t>(kParagraphEnd)) return bad("paragraph does not end in CR");
  // Each run record takes at least 12 bytes, so the walk is bounded by the area.
  std::size_t r = at;
  std::size_t areaEnd = at + runArea;
  std::size_t previousEnd = 0;
  while (r < areaEnd) {
    if (areaEnd - r < 12) return bad("run record cut short");
    CharRun run;
    run.start = le::GetU16(block + r);
    run.end = le::GetU16(block + r + 2);
    run.attrs.fieldId = le::GetI16(block + r + 4);
    run.attrs.fieldLength = le::GetI16(block + r + 6);
    run.attrs.pageStyle = le::GetI16(block + r + 8);
    run.attrs.mask = le::GetU16(block + r + 10);
    std::size_t k = ValueCount(run.attrs.mask);
    if (areaEnd - r - 12 < 2 * k) return bad("run values cut short");
    std::size_t v = r + 12;
    for (int i = 9; i >= 0; --i)
      if (run.attrs.mask & (1u << i)) {
        run.attrs.values[static_cast<std::size_t>(i)] = le::GetI16(block + v);
        v += 2;
      }
    // An end equal to n is valid, since it is exclusive; such a run covers the closing CR as well.
    // Empty runs are refused.
    if (run.start >= run.end || run.end > n) return bad("run outside the text");
    // Runs may touch: a start equal to the previous end is accepted, and gaps between runs mean
    // text without attributes of its own.
    if (run.start < previousEnd) return bad("runs overlap or are out of order");
    if ((run.attrs.mask & kRunPageNumber) && (run.attrs.pageStyle < 1 || run.attrs.pageStyle > 5))
      return bad("page-number style out of range");
    if ((run.attrs.mask & kRunDatabaseField) &&
        (run.attrs.fieldLength < 0 || static_cast<std::size_t>(run.attrs.fieldLength) > n))
      return bad("field length outside the text");
    previousEnd = run.end;
    p.runs.push_back(run);
    r = v;
  }
  p.text.assign(reinterpret_cast<const char*>(text), n);
  // Rounds up to a multiple of 256, with 256 as the minimum: 300 used bytes give 555 / 256 = 2
  // steps, so 512.
  p.capacity = static_cast<std::int32_t>(std::max<std::size_t>(256, (p.UsedSize() + 255) / 256 * 256));
  *out = std::move(p);
  return 0;
}

// Adjusts the runs for b bytes inserted at c. Text inserted at the border of two runs joins the
// earlier one: with runs 0-5 and 5-9, three bytes at 5 give 0-8 and 8-12.
void RunsAfterInsert(std::vector<CharRun>& runs, std::size_t c, std::size_t b) {
  for (CharRun& r : runs) {
    std::size_t s = r.start, e = r.end;
    if (s < c && c <= e) {
      // Kerning-only and database-field runs keep their end, so typing directly behind a field
      // does not become part of it.
      if (!r.KerningOnly() && !r.IsDatabaseField()) r.end = static_cast<std::uint16_t>(e + b);
    } else if (s >= c) {
      if (r.KerningOnly() && s == c) continue;
      r.start = static_cast<std::uint16_t>(s + b);
      r.end = static_cast<std::uint16_t>(e + b);
    }
  }
}

// Adjusts the runs for d bytes removed from c. Removing 4-7, a run 2-9 becomes 2-6, 2-6 becomes
// 2-4, 5-9 becomes 4-6, 8-10 becomes 5-7, and a run 5-6 disappears.
void RunsAfterDelete(std::vector<CharRun>& runs, std::size_t c, std::size_t d) {
  std::size_t f = c + d;
  std::vector<CharRun> kept;
  kept.reserve(runs.size());
  for (CharRun r : runs) {
    std::size_t s = r.start, e = r.end;
    bool remove = false;
    if (s > c) {
      if (s < f) {
        if (e > f) {
          r.start = static_cast<std::uint16_t>(c);
          r.end = static_cast<std::uint16_t>(e - d);
        } else {
          remove = true;
        }
      } else {
        r.start = static_cast<std::uint16_t>(s - d);
        r.end = static_cast<std::uint16_t>(e - d);
      }
    } else if (c < e) {
      if (f < e) {
        r.end = static_cast<std::uint16_t>(e - d);
      } else {
        r.end = static_cast<std::uint16_t>(c);
        // A run that began at the cut and ended inside it would now be empty, and decoding refuses
        // empty runs.
        if (s == c) remove = true;
      }
    }
    if (!remove) kept.push_back(r);
  }
  runs = std::move(kept);
}

namespace {

// Overwrites the attributes named in mask and leaves the others in `into` as they are. The
// page-number and field marks are copied together with their data, which lives outside the values
// array.
void Merge(CharAttributes& into, std::uint16_t mask, const CharAttributes& v) {
  for (int i = 0; i < 10; ++i) {
    std::uint16_t bit = static_cast<std::uint16_t>(1u << i);
    if (mask & bit) into.Set(bit, v.values[static_cast<std::size_t>(i)]);
  }
  if (mask & kRunPageNumber) {
    into.mask |= kRunPageNumber;
    into.pageStyle = v.pageStyle;
  }
  if (mask & kRunDatabaseField) {
    into.mask |= kRunDatabaseField;
    into.fieldId = v.fieldId;
    into.fieldLength = v.fieldLength;
  }
}

// Splits the run that strictly contains position x into two.
void SplitAt(std::vector<CharRun>& runs, std::size_t x) {
  for (std::size_t i = 0; i < runs.size(); ++i) {
    // A position on a run's border needs no split. Both halves keep the full attributes.
    if (runs[i].start < x && x < runs[i].end) {
      CharRun tail = runs[i];
      runs[i].end = static_cast<std::uint16_t>(x);
      tail.start = static_cast<std::uint16_t>(x);
      runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, tail);
      return;
    }
  }
}

}  // namespace

// Gives the whole range a to b the masked attributes, creating runs where the text had none.
// Applied to 4-10 over a single run 2-6, it yields 2-4 unchanged, 4-6 merged and a new run 6-10.
// The runs must be in order, as the cursor moves only forward.
void ApplyToRuns(std::vector<CharRun>& runs, std::size_t a, std::size_t b, std::uint16_t mask,
                 const CharAttributes& values) {
  if (a >= b || mask == 0) return;
  // After the two splits a run lies either wholly inside the range or wholly outside it, so the
  // loop below need not handle partial overlap.
  SplitAt(runs, a);
  SplitAt(runs, b);
  std::vector<CharRun> out;
  out.reserve(runs.size() + 4);
  std::size_t cursor = a;  // next position of the range not yet covered
  auto gap = [&](std::size_t upTo) {
    if (cursor < upTo) {
      CharRun r;
      r.start = static_cast<std::uint16_t>(cursor);
      r.end = static_cast<std::uint16_t>(upTo);
      Merge(r.attrs, mask, values);
      out.push_back(r);
    }
  };
  for (CharRun r : runs) {
    if (r.end <= a || r.start >= b) {
      // The first run behind the range closes the uncovered rest before it is output, which keeps
      // the list sorted; moving the cursor to b makes the later gap calls do nothing.
      if (r.start >= b) {
        gap(b);
        cursor = b;
      }
      out.push_back(r);
      continue;
    }
    gap(r.start);
    Merge(r.attrs, mask, values);
    out.push_back(r);
    cursor = r.end;
  }
  // Needed when no run lies behind the range to trigger the closing gap.
  gap(b);
  runs = std::move(out);
}

int RunIndexAt(const std::vector<CharRun>& runs, std::size_t offset) {
  for (std::size_t i = 0; i < runs.size(); ++i)
    if (runs[i].start <= offset && offset < runs[i].end) return static_cast<int>(i);
  return -1;
}

CharAttributes AttributesAt(const std::vector<CharRun>& runs, std::size_t offset) {
  int i = RunIndexAt(runs, offset);
  return i < 0 ? CharAttributes{} : runs[static_cast<std::size_t>(i)].attrs;
}

// Takes the text length n before the insertion of b bytes and demands more room than n + b, not
// just as much. With capacity 256, text offset 24, n 200 and b 40, the room of 232 is too small
// and the capacity becomes 512.
std::int32_t CapacityBeforeInsert(std::int32_t capacity, std::size_t textOffset, std::size_t n, std::size_t b) {
  std::int64_t room = static_cast<std::int64_t>(capacity) - static_cast<std::int64_t>(textOffset);
  if (room > static_cast<std::int64_t>(n + b)) return capacity;
  std::int64_t step = b <= 256 ? 256 : static_cast<std::int64_t>(b / 256 + 1) * 256;
  std::int64_t grown = capacity + step;
  // A large run area can leave the text beyond one step; grow until it fits.
  while (grown - static_cast<std::int64_t>(textOffset) <= static_cast<std::int64_t>(n + b)) grown += 256;
  return static_cast<std::int32_t>(grown);
}

// Here n is the length after the deletion. Capacity shrinks only while more than 256 bytes are
// free, and not below 256.
std::int32_t CapacityAfterDelete(std::int32_t capacity, std::size_t textOffset, std::size_t n, std::size_t b) {
  std::int64_t freeAfter = static_cast<std::int64_t>(capacity) - static_cast<std::int64_t>(textOffset + n);
  if (freeAfter <= 256) return capacity;
  // A large deletion gives back one step less than the whole steps removed: 600 bytes give 256,
  // and 257 to 511 bytes give 0, which leaves the capacity alone.
  std::int64_t step = b <= 256 ? 256 : static_cast<std::int64_t>(b / 256 - 1) * 256;
  std::int64_t shrunk = capacity - step;
  if (step == 0 || shrunk < 256) return capacity;
  return static_cast<std::int32_t>(shrunk);
}

// The limit is tested against the present length, so a paragraph still within it may pass it with
// one insertion. The sum must stay within 65535 because length and run offsets are stored in 16
// bits.
bool MayGrow(std::size_t n, std::size_t b) { return n <= kParagraphLimit && n + b <= 65535; }

int InsertText(Paragraph& p, std::size_t at, std::string_view bytes) {
  if (at >= p.text.size()) return kTextBadPosition;  // the final CR stays last
  if (bytes.empty()) return 0;
  if (!MayGrow(p.text.size(), bytes.size())) return kTextParagraphTooLarge;
  // Must run before the insertion, because it expects the old length and the old run area.
  p.capacity = CapacityBeforeInsert(p.capacity, p.TextOffset(), p.text.size(), bytes.size());
  p.text.insert(at, bytes);
  RunsAfterInsert(p.runs, at, bytes.size());
  return 0;
}

// Returns an error without changing anything when the range would reach the final CR. The position
// is tested first, so the subtraction after it cannot wrap.
int DeleteText(Paragraph& p, std::size_t at, std::size_t count) {
  // The paragraph's CR is removed only by joining paragraphs (the story does that).
  if (at >= p.text.size() || count > p.text.size() - 1 - at) return kTextBadPosition;
  if (count == 0) return 0;
  p.text.erase(at, count);
  RunsAfterDelete(p.runs, at, count);
  // Runs last, since removed runs also shorten the area in front of the text and so change
  // TextOffset.
  p.capacity = CapacityAfterDelete(p.capacity, p.TextOffset(), p.text.size(), count);
  return 0;
}

int ReplaceKeepingFirst(Paragraph& p, std::size_t at, std::size_t count, std::string_view bytes) {
  if (at >= p.text.size() || count > p.text.size() - 1 - at) return kTextBadPosition;
  if (bytes.size() > count && !MayGrow(p.text.size(), bytes.size() - count)) return kTextParagraphTooLarge;
  if (count == 0) {
    // Nothing to keep attributes from: the new text takes those of `at`.
    CharAttributes first = AttributesAt(p.runs, at);
    if (int code = InsertText(p, at, bytes)) return code;
    // Without this the new text would have just the attributes of a run ending at this position,
    // which the insertion extends.
    if (first.mask) ApplyToRuns(p.runs, at, at + bytes.size(), first.mask, first);
    return 0;
  }
  if (bytes.empty()) return DeleteText(p, at, count);
  // Behind the first old character the new text grows its run; then the
  // rest of the old text and the first old character go.
  int k = RunIndexAt(p.runs, at);
  CharAttributes first = AttributesAt(p.runs, at);
  // Replacing "12" at 5 by "345" first gives "13452", then the "2" at 9 goes, then the "1" at 5.
  // Deleting the first character earlier could remove a run that covers nothing else, and its
  // attributes with it.
  if (int code = InsertText(p, at + 1, bytes)) return code;
  if (int code = DeleteText(p, at + 1 + bytes.size(), count - 1)) return code;
  if (int code = DeleteText(p, at, 1)) return code;
  // Runs that do not grow (fields, kerning) are stretched over the new text.
  if (k >= 0 && first.mask) {
    int now = RunIndexAt(p.runs, at);
    if (now < 0 || p.runs[static_cast<std::size_t>(now)].end < at + bytes.size())
      ApplyToRuns(p.runs, at, at + bytes.size(), first.mask, first);
  }
  return 0;
}

int ApplyAttributes(Paragraph& p, std::size_t from, std::size_t to, std::uint16_t mask,
                    const CharAttributes& values) {
  to = std::min(to, p.text.size());
  if (from >= to) return 0;
  // Works on a copy, because merging and splitting can enlarge the run area beyond what the
  // header's 16-bit size field holds; on that error the paragraph keeps its old runs.
  std::vector<CharRun> runs = p.runs;
  ApplyToRuns(runs, from, to, mask, values);
  std::size_t area = 0;
  for (const CharRun& r : runs) area += r.StoredSize();
  if (area > 65535) return kTextMemError;
  p.runs = std::move(runs);
  return 0;
}

}  // namespace kartello::text
