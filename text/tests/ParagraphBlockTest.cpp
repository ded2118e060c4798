/*
 * Checks the stored form of paragraphs and font tables byte by byte, decodes it again and makes
 * sure damaged blocks are refused. Further tests cover the plain rules around that data: merging a
 * style with an override, finding the next tab stop, growing and shrinking a block, limiting
 * paragraph length and writing numbers in several styles. The last ones follow missing fonts from
 * finding a replacement through a dialog's working copy back into the document. Each test builds
 * its own values and shares no state with the others.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/LittleEndian.h"
#include "storage/Fields.h"
#include "storage/FontReplacement.h"
#include "storage/FontTable.h"
#include "storage/ParagraphBlock.h"

namespace kartello::text {
namespace {

std::string Bytes(const std::vector<std::uint8_t>& v) { return std::string(v.begin(), v.end()); }

TEST(ParagraphBlock, LayoutOfEveryPart) {
  Paragraph p;
  p.styleId = 0;
  p.text = "ab\t\r";
  ParagraphOverride o;
  o.mask = kFmtAlignment | kFmtLeadingAdjust;
  o.leadingAdjust = -3;
  o.format.alignment = kAlignCenter;
  p.override = o;
  TabBlock t;
  t.stops[2] = TabStop{72, '.', 1};
  p.tabs = t;
  CharRun r;
  r.start = 1;
  r.end = 3;
  r.attrs.Set(kRunVertical, -1);
  r.attrs.Set(kRunSize, 18);
  r.attrs.Set(kRunShift, 4);
  p.runs.push_back(r);

  std::vector<std::uint8_t> b = EncodeParagraph(p);
  // The parts follow each other in this order: header, override, tabs, runs, text. Runs therefore
  // start at 8 + 22 + 130 = 160 and the text at 178. The tab part is a 2-byte marker and 16 stops
  // of 8 bytes; a run is 12 fixed bytes and 2 for each attribute set, here 12 + 3 × 2 = 18.
  ASSERT_EQ(b.size(), 8u + 22 + 130 + 18 + 4);
  EXPECT_EQ(le::GetI32(&b[0]), 0);
  EXPECT_EQ(le::GetU16(&b[4]), 4);   // text bytes
  EXPECT_EQ(le::GetU16(&b[6]), 18);  // run area
  EXPECT_EQ(le::GetU16(&b[8]), o.mask);
  EXPECT_EQ(le::GetI16(&b[10]), -3);
  EXPECT_EQ(le::GetI16(&b[12 + 16]), kAlignCenter);
  EXPECT_EQ(le::GetI16(&b[30]), 1);              // tab marker
  EXPECT_EQ(le::GetI16(&b[32 + 16]), 72);        // third stop
  EXPECT_EQ(b[32 + 16 + 2], '.');
  EXPECT_EQ(b[32 + 16 + 3], 1);
  EXPECT_EQ(le::GetI16(&b[32]), -1);             // unused stop
  const std::uint8_t* run = &b[160];
  EXPECT_EQ(le::GetU16(run), 1);
  EXPECT_EQ(le::GetU16(run + 2), 3);
  // Three bits are set, so three values follow. Their number and order can be told only from this
  // mask.
  EXPECT_EQ(le::GetU16(run + 10), 0x241);
  // Values go from the highest bit down: vertical, size, shift.
  EXPECT_EQ(le::GetI16(run + 12), -1);
  EXPECT_EQ(le::GetI16(run + 14), 18);
  EXPECT_EQ(le::GetI16(run + 16), 4);
  EXPECT_EQ(Bytes(b).substr(178), "ab\t\r");
  EXPECT_EQ(p.Flags(), kParaHasRuns | kParaHasOverride | kParaHasTabs);

  Paragraph back;
  // The flags are not part of the block; they are handed over separately and tell the decoder
  // which optional parts to expect.
  ASSERT_EQ(DecodeParagraph(b.data(), b.size(), p.Flags(), &back), 0);
  EXPECT_EQ(back.text, p.text);
  EXPECT_EQ(back.override, p.override);
  EXPECT_EQ(back.tabs, p.tabs);
  EXPECT_EQ(back.runs, p.runs);
}

TEST(ParagraphBlock, EmptyParagraphIsHeaderAndCr) {
  Paragraph p;
  std::vector<std::uint8_t> b = EncodeParagraph(p);
  // The default text is a lone CR: style 0 in four bytes, text length 1, run area 0, then the 13
  // itself.
  EXPECT_EQ(b, (std::vector<std::uint8_t>{0, 0, 0, 0, 1, 0, 0, 0, 13}));
  EXPECT_EQ(p.Flags(), 0);
}

// Damaged blocks: each is refused, never read outside.
TEST(ParagraphBlock, BadBlocksAreRefused) {
  Paragraph good;
  good.text = "hello\r";
  CharRun r;
  r.start = 0;
  r.end = 2;
  r.attrs.Set(kRunStyle, 1);
  good.runs.push_back(r);
  // With no override or tabs the run starts at byte 8. The cases below change its end at byte 10
  // and its attribute mask at byte 18; the single value is at 20 and the text starts at 22. A mask
  // of 0x3FF asks for ten values, 20 bytes, where only 2 are left. A run area of 10 is shorter
  // than the 12 fixed bytes of a run.
  const std::vector<std::uint8_t> base = EncodeParagraph(good);  // 8 + 14 + 6
  struct Case {
    const char* name;
    std::uint8_t flags;
    std::function<void(std::vector<std::uint8_t>&)> damage;
  };
  std::vector<Case> cases = {
      {"short header", kParaHasRuns, [](auto& b) { b.resize(6); }},
      {"text length past end", kParaHasRuns, [](auto& b) { le::PutU16(&b[4], 7); }},
      {"zero text", kParaHasRuns, [](auto& b) { le::PutU16(&b[4], 0); }},
      {"run area past end", kParaHasRuns, [](auto& b) { le::PutU16(&b[6], 200); }},
      {"runs without flag", 0, [](auto&) {}},
      {"override flag, block too short", kParaHasRuns | kParaHasOverride, [](auto&) {}},
      {"tabs flag, block too short", kParaHasRuns | kParaHasTabs, [](auto&) {}},
      {"no final CR", kParaHasRuns, [](auto& b) { b.back() = 'x'; }},
      {"run end past text", kParaHasRuns, [](auto& b) { le::PutU16(&b[10], 9); }},
      {"empty run", kParaHasRuns, [](auto& b) { le::PutU16(&b[10], 0); }},
      {"run values cut", kParaHasRuns, [](auto& b) { le::PutU16(&b[18], 0x3FF); }},
      {"run area cut", kParaHasRuns, [](auto& b) { le::PutU16(&b[6], 10); }},
      {"page style 9", kParaHasRuns, [](auto& b) { le::PutU16(&b[18], 0x420); le::PutI16(&b[16], 9); }},
      {"field longer than text", kParaHasRuns, [](auto& b) { le::PutU16(&b[18], 0x820); le::PutI16(&b[14], 99); }},
  };
  for (const Case& c : cases) {
    // Each case damages a new copy, so one fault is tested at a time.
    std::vector<std::uint8_t> b = base;
    c.damage(b);
    Paragraph out;
    std::string why;
    EXPECT_EQ(DecodeParagraph(b.data(), b.size(), c.flags, &out, &why), kTextBadBlock) << c.name;
    EXPECT_FALSE(why.empty()) << c.name;
  }
  Paragraph out;
  // The undamaged block decodes with the same flags, which shows that the refusals come from the
  // damage. The reason string may be left out.
  EXPECT_EQ(DecodeParagraph(base.data(), base.size(), kParaHasRuns, &out), 0);
}

TEST(ParagraphBlock, OverlappingRunsAreRefused) {
  Paragraph p;
  p.text = "abcdef\r";
  CharRun a, b;
  // Ends are exclusive: the runs cover 0 to 2 and 2 to 3 and share the character at 2. The encoder
  // writes them as they are, and it is the decoder that refuses them.
  a.start = 0, a.end = 3, b.start = 2, b.end = 4;
  a.attrs.Set(kRunStyle, 1);
  b.attrs.Set(kRunStyle, 2);
  p.runs = {a, b};
  auto bytes = EncodeParagraph(p);
  Paragraph out;
  EXPECT_EQ(DecodeParagraph(bytes.data(), bytes.size(), kParaHasRuns, &out), kTextBadBlock);
}

TEST(ParagraphFormat, EffectiveFormatAndSplitOverride) {
  ParagraphFormat style;
  style.leading = 10;
  ParagraphOverride o;
  o.mask = kFmtAlignment | kFmtLeadingAdjust | kFmtSpaceAfter;
  o.leadingAdjust = 4;
  o.format.alignment = kAlignRight;
  o.format.spaceAfter = 6;
  o.format.leftIndent = 99;  // not in the mask: ignored
  ParagraphFormat f = EffectiveFormat(style, o);
  EXPECT_EQ(f.alignment, kAlignRight);
  EXPECT_EQ(f.leading, 14);
  EXPECT_EQ(f.spaceAfter, 6);
  EXPECT_EQ(f.leftIndent, 0);
  ParagraphOverride back = OverrideFor(style, f);
  // An adjustment is relative to the style, 10 + 4 = 14, but the way back stores the final 14 as a
  // plain leading. The new override differs from the first one, yet gives the same format.
  EXPECT_EQ(back.mask, kFmtAlignment | kFmtLeading | kFmtSpaceAfter);
  EXPECT_EQ(EffectiveFormat(style, back), f);
}

TEST(TabBlock, NextStopIsSmallestUsedPositionBeyond) {
  TabBlock t;
  t.stops[5].position = 100;
  t.stops[1].position = 40;
  t.stops[9].position = 0;  // unused
  ASSERT_NE(t.NextAfter(0), nullptr);
  EXPECT_EQ(t.NextAfter(0)->position, 40);
  // A stop exactly at the given position does not count, or a tab that has reached 40 would stay
  // there. The stops need not be in order.
  EXPECT_EQ(t.NextAfter(40)->position, 100);
  EXPECT_EQ(t.NextAfter(100), nullptr);
}

TEST(GrowthPolicy, StepsOf256) {
  // capacity, text offset, text length, bytes → capacity after
  struct Case { std::int32_t cap; std::size_t off, n, b; std::int32_t grown, shrunk; };
  // Both results in a row start from the same capacity, not one from the other. For 300 bytes the
  // growth is (300 / 256 + 1) × 256 = 512, which gives 256 + 512 = 768. Deleting the same amount
  // from a capacity of 256 leaves it at 256.
  const Case cases[] = {
      {256, 8, 100, 10, 256, 256},     // room 248 > 110: unchanged
      {256, 8, 238, 10, 512, 256},     // room 248 not > 248: grows one step
      {256, 8, 100, 300, 768, 256},    // b > 256: (300/256 + 1) × 256
      {1024, 8, 10, 600, 1024, 768},   // shrink after 600: (600/256 − 1) × 256 = 256
      {1024, 8, 10, 100, 1024, 768},   // shrink one step
      {512, 8, 10, 100, 512, 256},
      {256, 8, 0, 100, 256, 256},      // never below 256
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CapacityBeforeInsert(c.cap, c.off, c.n, c.b), c.grown) << c.cap << " " << c.n << " " << c.b;
    EXPECT_EQ(CapacityAfterDelete(c.cap, c.off, c.n, c.b), c.shrunk) << c.cap << " " << c.n << " " << c.b;
  }
}

TEST(Limits, ParagraphLengthIsGuardedOnEveryPath) {
  Paragraph p;
  p.text = std::string(65500, 'x') + "\r";  // 65501 characters: more than the limit
  // A refused insertion leaves the text as it was.
  EXPECT_EQ(InsertText(p, 0, "y"), kTextParagraphTooLarge);
  EXPECT_EQ(p.text.size(), 65501u);
  p.text = std::string(65400, 'x') + "\r";
  EXPECT_EQ(InsertText(p, 0, "y"), 0);
  // Even under the limit a paste can never pass the 16-bit length.
  EXPECT_EQ(InsertText(p, 0, std::string(200, 'z')), kTextParagraphTooLarge);
  // Two rules apply: the present length may be at most 65,500, and the sum at most 65,535. So
  // 65,500 + 35 is just allowed, while 65,501 may not grow even by one.
  EXPECT_TRUE(MayGrow(65500, 35));
  EXPECT_FALSE(MayGrow(65501, 1));
}

TEST(NumberForms, AllStyles) {
  struct Case { long n; int style; const char* text; };
  // Roman numbers start again after 5,000, so 5,001 is written like 1. Letters have no zero digit:
  // 26 is Z, 27 is 26 + 1 and gives AA, and 702 = 26 × 26 + 26 gives ZZ. Zero has no form in
  // either and falls back to "0"; a minus sign goes in front of the form of the positive number.
  const Case cases[] = {
      {3999, kNumberUpperRoman, "MMMCMXCIX"}, {4000, kNumberUpperRoman, "MMMM"},
      {5001, kNumberUpperRoman, "I"},          {14, kNumberLowerRoman, "xiv"},
      {28, kNumberUpperLetters, "AB"},         {1, kNumberUpperLetters, "A"},
      {26, kNumberLowerLetters, "z"},          {27, kNumberUpperLetters, "AA"},
      {702, kNumberUpperLetters, "ZZ"},        {703, kNumberUpperLetters, "AAA"},
      {0, kNumberUpperRoman, "0"},             {0, kNumberUpperLetters, "0"},
      {-12, kNumberArabic, "-12"},             {-3, kNumberUpperRoman, "-III"},
      {42, kNumberArabic, "42"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.n, c.style), c.text) << c.n << " " << c.style;
}

TEST(FontTable, RecordAndBlockRoundTrip) {
  FontTable t = FontTable::ForNewDocument({});
  ASSERT_EQ(t.fonts().size(), 1u);
  EXPECT_EQ(t.fonts().at(0).record, (FontRecord{4, 1, 34, "Arial"}));
  std::int32_t id = t.IdFor(FontRecord{2, 0, 49, "Courier"});
  EXPECT_EQ(id, 1);
  // An equal record returns the id it already has instead of adding a second entry.
  EXPECT_EQ(t.IdFor(FontRecord{2, 0, 49, "Courier"}), 1);

  std::vector<std::uint8_t> b = t.Encode();
  // A 4-byte count, then 44 bytes for each font: id, type, two single bytes and the face name from
  // byte 10 of the record. The second record starts at 4 + 44 = 48, its name at 58.
  ASSERT_EQ(b.size(), 4u + 2 * 44);
  EXPECT_EQ(le::GetI32(&b[0]), 2);
  EXPECT_EQ(le::GetI32(&b[48]), 1);           // second id
  EXPECT_EQ(le::GetI32(&b[52]), 2);           // its type
  EXPECT_EQ(b[56], 0);
  EXPECT_EQ(b[57], 49);
  EXPECT_STREQ(reinterpret_cast<const char*>(&b[58]), "Courier");
  FontTable back;
  ASSERT_EQ(FontTable::Decode(b.data(), b.size(), &back), 0);
  EXPECT_EQ(back.Resolve(1), (FontRecord{2, 0, 49, "Courier"}));

  std::vector<std::uint8_t> bad = b;
  le::PutI32(&bad[0], 3);  // more records than the block holds
  EXPECT_NE(FontTable::Decode(bad.data(), bad.size(), &back), 0);
  bad = b;
  // Byte 14 is where the first record's name starts. Filling all 32 bytes leaves no end mark, and
  // reading on would run into the next record.
  std::memset(&bad[4 + 4 + 6], 'A', 32);  // face name without its zero
  EXPECT_NE(FontTable::Decode(bad.data(), bad.size(), &back), 0);
}

// Answers every request with the same font, so the results do not depend on the fonts of the
// machine.
class ScriptedMatcher : public FontMatcher {
 public:
  FontRecord Select(const FontRecord&) override { return FontRecord{4, 0, 34, "Liberation Sans"}; }
};

TEST(FontTable, MissingFontsGetReplacements) {
  std::vector<InstalledFont> installed = {{"Arial", 34, kFontTrueType, 1}};
  FontTable t = FontTable::ForNewDocument(installed);
  t.IdFor(FontRecord{4, 0, 18, "Gone Roman"});
  t.IdFor(FontRecord{4, 0, 34, "Liberation Sans"});  // what the system selects: no replacement
  ScriptedMatcher m;
  // Neither added font is installed, but only "Gone Roman" gets a replacement. For "Liberation
  // Sans" the matcher names the very same face, so there is nothing to replace.
  EXPECT_EQ(t.FindReplacements(installed, m), 1);
  EXPECT_TRUE(t.fonts().at(1).replaced);
  EXPECT_EQ(t.Resolve(1).face, "Liberation Sans");
  EXPECT_EQ(t.Resolve(0).face, "Arial");
  EXPECT_EQ(t.Resolve(77).face, "Arial");  // unknown id: the first font
  // Writes the replacement into the font's own record and drops the map entry and the flag, so the
  // old name is gone.
  t.MakePermanent(1);
  EXPECT_TRUE(t.replacements().empty());
  EXPECT_EQ(t.fonts().at(1).record.face, "Liberation Sans");
  EXPECT_FALSE(t.fonts().at(1).replaced);
}

TEST(FontTable, ReplacementDialogWorksOnACopy) {
  std::vector<InstalledFont> installed = {{"Arial", 34, kFontTrueType, 1}, {"Liberation Sans", 34, kFontTrueType, 0},
                                          {"DejaVu Serif", 18, kFontTrueType, 0}};
  FontTable doc = FontTable::ForNewDocument(installed);
  doc.IdFor(FontRecord{4, 0, 18, "Gone Roman"});
  doc.IdFor(FontRecord{4, 0, 34, "Gone Sans"});
  ScriptedMatcher m;
  ASSERT_EQ(doc.FindReplacements(installed, m), 2);

  FontReplacementSession s(doc, installed);
  EXPECT_EQ(s.ReplacedIds(), (std::vector<std::int32_t>{1, 2}));
  // Replacements are given as indexes into the installed list, not as font ids: 1 is "Liberation
  // Sans" and 2 is "DejaVu Serif".
  EXPECT_EQ(s.CurrentReplacement(1), 1);  // what the system selected is listed
  s.Choose(1, 2);
  EXPECT_EQ(s.CurrentReplacement(1), 2);
  s.Choose(0, 1);  // Arial is not replaced: nothing to choose
  EXPECT_TRUE(s.working().replacements().count(0) == 0);
  s.MakePermanent(2);
  EXPECT_EQ(s.ReplacedIds(), (std::vector<std::int32_t>{1}));
  // Font 1 still has a temporary replacement; making font 2 permanent does not touch it.
  EXPECT_TRUE(s.HasReplacedFonts());
  s.MakePermanent(1);
  EXPECT_FALSE(s.HasReplacedFonts());
  // Cancel: the document keeps its maps.
  EXPECT_EQ(doc.replacements().size(), 2u);
  // Only this call changes the document, and it brings over both the new records and the emptied
  // map.
  s.ApplyTo(doc);
  EXPECT_TRUE(doc.replacements().empty());
  EXPECT_EQ(doc.Resolve(1).face, "DejaVu Serif");
  EXPECT_EQ(doc.fonts().at(2).record.face, "Liberation Sans");
}

}  // namespace
}  // namespace kartello::text
