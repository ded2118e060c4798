#include <gtest/gtest.h>

#include <random>

#include "storage/ParagraphBlock.h"

namespace kartello::text {
namespace {

CharAttributes With(std::uint16_t bit, std::int16_t v) {
  CharAttributes a;
  a.Set(bit, v);
  return a;
}

// Runs must stay ordered, non-empty, inside the text and apart.
void ExpectWellFormed(const Paragraph& p) {
  std::size_t previous = 0;
  for (const CharRun& r : p.runs) {
    ASSERT_LT(r.start, r.end);
    ASSERT_LE(r.end, p.text.size());
    ASSERT_GE(r.start, previous);
    previous = r.end;
  }
}

TEST(RunMaintenance, TypingAtRunBoundaries) {
  Paragraph p;
  p.text = "boldplain\r";
  ASSERT_EQ(ApplyAttributes(p, 0, 4, kRunStyle, With(kRunStyle, kFaceBold)), 0);
  ASSERT_EQ(ApplyAttributes(p, 4, 9, kRunSize, With(kRunSize, 20)), 0);
  // At the end of the bold run: the bold run grows, the next run moves.
  ASSERT_EQ(InsertText(p, 4, "XY"), 0);
  EXPECT_EQ(AttributesAt(p.runs, 5).Get(kRunStyle), kFaceBold);
  ASSERT_EQ(p.runs.size(), 2u);
  EXPECT_EQ(p.runs[0].end, 6);
  EXPECT_EQ(p.runs[1].start, 6);
  // At the very start: nothing grows.
  ASSERT_EQ(InsertText(p, 0, "_"), 0);
  EXPECT_EQ(AttributesAt(p.runs, 0).mask, 0);
  EXPECT_EQ(p.runs[0].start, 1);
}

TEST(RunMaintenance, KerningAndFieldRunsKeepTheirSize) {
  Paragraph p;
  p.text = "abcdef\r";
  ASSERT_EQ(ApplyAttributes(p, 2, 3, kRunKerning, With(kRunKerning, 3)), 0);
  CharAttributes field;
  field.fieldId = 3;
  field.fieldLength = 2;
  ASSERT_EQ(ApplyAttributes(p, 4, 6, kRunDatabaseField, field), 0);
  ASSERT_EQ(InsertText(p, 3, "k"), 0);  // at the end of the kerning run
  EXPECT_EQ(p.runs[0].start, 2);
  EXPECT_EQ(p.runs[0].end, 3);
  ASSERT_EQ(InsertText(p, 7, "f"), 0);  // at the end of the field
  EXPECT_EQ(p.runs[1].start, 5);
  EXPECT_EQ(p.runs[1].end, 7);
  // A kerning-only run that starts at the insertion point stays there.
  ASSERT_EQ(InsertText(p, 2, "z"), 0);
  EXPECT_EQ(p.runs[0].start, 2);
  EXPECT_EQ(p.runs[0].end, 3);
}

TEST(RunMaintenance, DeletionRemovesAndClipsRuns) {
  Paragraph p;
  p.text = "0123456789\r";
  ASSERT_EQ(ApplyAttributes(p, 1, 3, kRunColor, With(kRunColor, 1)), 0);
  ASSERT_EQ(ApplyAttributes(p, 4, 6, kRunColor, With(kRunColor, 2)), 0);
  ASSERT_EQ(ApplyAttributes(p, 7, 9, kRunColor, With(kRunColor, 3)), 0);
  ASSERT_EQ(DeleteText(p, 2, 6), 0);  // deletes 2..7
  // "01" + "89": [1,3)→[1,2), [4,6) gone, [7,9)→[2,3)
  ASSERT_EQ(p.runs.size(), 2u);
  EXPECT_EQ(p.runs[0].start, 1);
  EXPECT_EQ(p.runs[0].end, 2);
  EXPECT_EQ(p.runs[1].start, 2);
  EXPECT_EQ(p.runs[1].end, 3);
  EXPECT_EQ(p.runs[1].attrs.Get(kRunColor), 3);
  // The final CR is not deleted by a text deletion.
  EXPECT_EQ(DeleteText(p, 0, p.text.size()), kTextBadPosition);
}

TEST(RunMaintenance, ApplyKeepsOtherBitsAndFillsGaps) {
  Paragraph p;
  p.text = "abcdefgh\r";
  ASSERT_EQ(ApplyAttributes(p, 2, 4, kRunSize, With(kRunSize, 30)), 0);
  ASSERT_EQ(ApplyAttributes(p, 0, 6, kRunStyle, With(kRunStyle, kFaceItalic)), 0);
  ExpectWellFormed(p);
  EXPECT_EQ(AttributesAt(p.runs, 0).mask, kRunStyle);
  EXPECT_EQ(AttributesAt(p.runs, 3).mask, kRunStyle | kRunSize);
  EXPECT_EQ(AttributesAt(p.runs, 3).Get(kRunSize), 30);
  EXPECT_EQ(AttributesAt(p.runs, 5).Get(kRunStyle), kFaceItalic);
  EXPECT_EQ(AttributesAt(p.runs, 6).mask, 0);
  EXPECT_EQ(AttributesAt(p.runs, 6).Get(kRunVertical), -100);  // unset value
}

// Against a per-character array of attributes: random inserts, deletes and
// applies must give every character the same attributes.
TEST(RunMaintenance, RandomEditsMatchPerCharacterModel) {
  const std::uint16_t bits[] = {kRunShift, kRunTracking, kRunShade, kRunColor, kRunStyle,
                                kRunSize, kRunFont, kRunSmallCaps, kRunVertical};
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 rng(seed);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    Paragraph p;
    p.text = "\r";
    std::vector<CharAttributes> model(1);  // one entry per character
    for (int step = 0; step < 300; ++step) {
      std::size_t n = p.text.size();
      int op = static_cast<int>(pick(3));
      if (op == 0) {
        std::size_t at = pick(n);
        std::size_t b = 1 + pick(5);
        ASSERT_EQ(InsertText(p, at, std::string(b, static_cast<char>('a' + pick(26)))), 0);
        // New text takes the attributes of the character before it.
        CharAttributes a = at > 0 ? model[at - 1] : CharAttributes{};
        model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), b, a);
      } else if (op == 1 && n > 1) {
        std::size_t at = pick(n - 1);
        std::size_t d = 1 + pick(std::min<std::size_t>(n - 1 - at, 6));
        ASSERT_EQ(DeleteText(p, at, d), 0);
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(at),
                    model.begin() + static_cast<std::ptrdiff_t>(at + d));
      } else {
        std::size_t a = pick(n);
        std::size_t b = a + 1 + pick(n - a);
        std::uint16_t mask = 0;
        CharAttributes v;
        for (int k = 0; k < 2; ++k) {
          std::uint16_t bit = bits[pick(std::size(bits))];
          v.Set(bit, static_cast<std::int16_t>(pick(50)));
          mask |= bit;
        }
        ASSERT_EQ(ApplyAttributes(p, a, b, mask, v), 0);
        for (std::size_t i = a; i < b; ++i)
          for (int k = 0; k < 10; ++k)
            if (mask & (1u << k)) model[i].Set(static_cast<std::uint16_t>(1u << k), v.values[static_cast<std::size_t>(k)]);
      }
      ASSERT_EQ(model.size(), p.text.size());
      ExpectWellFormed(p);
      for (std::size_t i = 0; i < model.size(); ++i) {
        CharAttributes got = AttributesAt(p.runs, i);
        for (int k = 0; k < 10; ++k) {
          std::uint16_t bit = static_cast<std::uint16_t>(1u << k);
          ASSERT_EQ(got.Get(bit), model[i].Get(bit)) << "seed " << seed << " step " << step << " char " << i;
        }
      }
      // The stored form holds the same runs.
      std::vector<std::uint8_t> bytes = EncodeParagraph(p);
      Paragraph back;
      ASSERT_EQ(DecodeParagraph(bytes.data(), bytes.size(), p.Flags(), &back), 0);
      ASSERT_EQ(back.runs, p.runs);
    }
  }
}

}  // namespace
}  // namespace kartello::text
