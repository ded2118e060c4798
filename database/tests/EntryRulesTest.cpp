/*
 * Checks the rules for typing into and leaving a form field, without any control or window. Keys
 * go one at a time through TypeChar, which may refuse them or add separators; Verify then judges
 * the resulting text and returns a message and the text to show. StoredDate and ReconvertDate
 * apply the same date completion for storing and for a change between month-first and day-first
 * order. Today's date is passed in, so results for incomplete dates are fixed.
 */
#include <gtest/gtest.h>

#include "database/DbStrings.h"
#include "database/EntryRules.h"
#include "database/Fields.h"
#include "platform/testing/TempFolder.h"

namespace kartello::db {
namespace {

// Incomplete dates are filled from this value, so changing it changes the expected years below:
// "98" becomes 2098, "5" becomes 2025 and "7" becomes 2027.
constexpr CalendarDate kToday{2026, 12, 14};

// Types keys one by one into an empty field, as the control would.
std::string Typed(EditKind kind, const std::string& keys, bool international = false, int maxLength = 63) {
  // Starts with empty text, and the result of TypeChar is ignored, so a refused key simply does
  // not appear in the returned text.
  EditState s;
  for (char c : keys) TypeChar(kind, s, c, maxLength, international);
  return s.text;
}

TEST(EntryRules, TypedKeysGiveTheShownTextAndTheVerdictWhenTheFieldIsLeft) {
  // Each row runs in two stages: keys must produce shown, and shown, not keys, is then verified. A
  // message of 0 means accepted, yet afterLeaving may still differ, as when 250 is brought down to
  // 100 and 0 up to 1. A rejected text is left as it was for the user to correct. The two February
  // rows differ because 2000 is a leap year and 2100 is not.
  struct Case {
    EditKind kind;
    const char* keys;
    bool international;
    const char* shown;
    int message;           // when the field is left
    const char* afterLeaving;
  } cases[] = {
      {EditKind::kDate, "12251998", false, "12/25/1998", 0, "12/25/1998"},
      {EditKind::kDate, "1/5/98", false, "1/5/98", 0, "01/05/2098"},
      {EditKind::kDate, "1/5/1998", false, "1/5/1998", 0, "01/05/1998"},
      {EditKind::kDate, "02292100", false, "02/29/2100", kMsgInvalidDate, "02/29/2100"},
      {EditKind::kDate, "02292000", false, "02/29/2000", 0, "02/29/2000"},
      {EditKind::kDate, "13/1/2020", false, "13/1/2020", kMsgInvalidDate, "13/1/2020"},
      {EditKind::kDate, "31/12/2020", true, "31/12/2020", 0, "31/12/2020"},
      {EditKind::kDate, "7", false, "7", 0, "12/14/2027"},        // one group: the year's end
      {EditKind::kDate, "3/1-//ab5", false, "3/1-5", 0, "03/01/2025"},  // a third separator and letters refused
      {EditKind::kDate, "", false, "", 0, ""},
      {EditKind::kZip, "123456789", false, "12345-6789", 0, "12345-6789"},
      {EditKind::kZip, "12345678901", false, "12345-678901", 0, "12345-678901"},
      {EditKind::kZip, "1234567", false, "1234567", kMsgZipDigits, "1234567"},
      {EditKind::kZip, "12a34", false, "1234", kMsgZipDigits, "1234"},
      {EditKind::kZip, "SW1A 1AA", true, "SW1A 1AA", 0, "SW1A 1AA"},
      {EditKind::kState, "ca", false, "CA", 0, "CA"},
      {EditKind::kState, "XX", false, "XX", kMsgStateAbbreviation, "XX"},
      {EditKind::kState, "n1y", false, "NY", 0, "NY"},
      {EditKind::kState, "xx", true, "xx", 0, "xx"},
      {EditKind::kInt, "250", false, "250", 0, "100"},
      {EditKind::kInt, "0", false, "0", 0, "1"},
      {EditKind::kText, "Smith & Co.", false, "Smith & Co.", 0, "Smith & Co."},
  };
  for (const Case& c : cases) {
    // Names the row in a failure by its keys, since all the rows share the same assertions.
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(Typed(c.kind, c.keys, c.international), c.shown);
    Verdict v = Verify(c.kind, c.shown, c.international, kToday);
    EXPECT_EQ(v.message, c.message);
    EXPECT_EQ(v.text, c.afterLeaving);
  }
  // The value lies below the lower limit, so the limit itself comes back, written with two
  // decimals.
  EXPECT_EQ(ClampFloat("-3.456", 0.5, 10), "0.50");
  // The second point and the closing minus are refused while the digits around them are kept: a
  // number takes one point, and a minus at its start.
  EXPECT_EQ(Typed(EditKind::kFloat, "-1.2.5-"), "-1.25");
}

TEST(EntryRules, LengthSelectionAndPaste) {
  EXPECT_EQ(Typed(EditKind::kState, "ABCDE", false, 4), "ABCD");
  // The whole text is selected. A refused key must leave the selected text in place, while an
  // accepted one replaces it, so "9" is what remains.
  EditState s{"12345", 0, 5};
  EXPECT_EQ(TypeChar(EditKind::kZip, s, 'x', 13, false), KeyResult::kRefused);
  EXPECT_EQ(s.text, "12345");
  EXPECT_EQ(TypeChar(EditKind::kZip, s, '9', 13, false), KeyResult::kTaken);
  EXPECT_EQ(s.text, "9");
  // Pasted text goes in whole or not at all.
  EditState z{"", 0, 0};
  EXPECT_FALSE(Paste(EditKind::kZip, z, "1234x", 13, false));
  EXPECT_EQ(z.text, "");
  // A paste is formatted as typing would be: nine digits gain a dash, and the caret ends at 10,
  // behind the added character.
  EXPECT_TRUE(Paste(EditKind::kZip, z, "123456789", 13, false));
  EXPECT_EQ(z.text, "12345-6789");
  EXPECT_EQ(z.selEnd, 10);
  // The field still holds the ten characters pasted above, so two more would make twelve against a
  // limit of eleven.
  EXPECT_FALSE(Paste(EditKind::kState, z, "NY", 11, false));  // letters only, and too long
}

TEST(EntryRules, DatesAreCompletedBeforeTheyAreStored) {
  EXPECT_EQ(StoredDate("12/25/1998", false, kToday), "19981225");
  EXPECT_EQ(StoredDate("25/12/1998", true, kToday), "19981225");
  // Eight characters shown as typed are completed, not stored verbatim.
  EXPECT_EQ(StoredDate("1/5/1998", false, kToday), "19980105");
  // Eight digits without separators are already in stored form and pass through unchanged,
  // whatever order is used for display.
  EXPECT_EQ(StoredDate("19981225", false, kToday), "19981225");
  // An impossible day gives an empty result, the same as an empty field, so callers cannot tell
  // the two apart from the return value.
  EXPECT_EQ(StoredDate("02/30/1998", false, kToday), "");
  EXPECT_EQ(StoredDate("", false, kToday), "");
}

// The text is read in the old order, completed and written in the new one. With equal orders
// nothing is completed, so "1/5" stays as typed, and a text that is no date in the old order is
// returned untouched.
TEST(EntryRules, AnOpenDateFieldFollowsAChangeOfConvention) {
  struct Case {
    const char* shown;
    bool from, to;
    const char* after;
  };
  const Case cases[] = {
      {"12/25/1998", false, true, "25/12/1998"},
      {"25/12/1998", true, false, "12/25/1998"},
      {"1/5/98", false, true, "05/01/2098"},     // completed as leaving the field would
      {"19981225", false, true, "25/12/1998"},   // eight digits are the stored form
      {"12/25/1998", false, false, "12/25/1998"},  // no change of convention: as typed
      {"1/5", true, true, "1/5"},
      {"13/25/1998", false, true, "13/25/1998"},  // no date: left for the user to see
      {"", false, true, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReconvertDate(c.shown, c.from, c.to, kToday), c.after) << c.shown;
}

TEST(EntryRules, StateCodesAndTheEntryOrder) {
  for (const char* code : {"AL", "FM", "MP", "PW", "VI", "AR", "ny"}) EXPECT_TRUE(IsStateCode(code)) << code;
  for (const char* code : {"XX", "A", "NYC", ""}) EXPECT_FALSE(IsStateCode(code)) << code;
  EXPECT_EQ(Verify(EditKind::kState, "CA  ", false, kToday).message, 0);  // trailing spaces go

  EntryOrder order{};
  // The sign marks an entry as skipped, and the numbers start at 1 because zero could not carry a
  // sign. The first two entries are negative here; the rest keep their natural order.
  for (int k = 0; k < 20; ++k) order[static_cast<std::size_t>(k)] = k < 2 ? -(k + 1) : k + 1;
  EXPECT_EQ(FirstEntryField(order), kFirstName);
  EXPECT_EQ(NextEntryField(order, kFirstName, false), kLastName);
  EXPECT_EQ(NextEntryField(order, kFirstName, true), kUserField6);  // wraps, skipping Date and Salutation
  EXPECT_EQ(NextEntryField(order, kUserField6, false), kFirstName);
  EXPECT_EQ(EditKindOf(kZipCode), EditKind::kZip);
  EXPECT_EQ(EditKindOf(kCity), EditKind::kText);
}

TEST(EntryRules, PicturePathsAreOnlyAWarning) {
  kartello::testing::TempFolder folder;
  const std::string picture = folder.File("logo.png");
  // The file is created empty, so a picture passes because it exists and not because of its
  // content.
  FILE* f = std::fopen(picture.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  // The appended spaces are not part of the file's name, so they must be ignored before the path
  // is looked up.
  EXPECT_EQ(Verify(EditKind::kPicture, picture + "  ", false, kToday).message, 0);
  Verdict missing = Verify(EditKind::kPicture, folder.File("none.png"), false, kToday);
  EXPECT_EQ(missing.message, kMsgPicturePath);
  EXPECT_TRUE(missing.warningOnly);
  // Typing drops the wildcard and pipe characters but keeps the letters around them.
  EXPECT_EQ(Typed(EditKind::kPicture, "a*b?c|d.png"), "abcd.png");
}

}  // namespace
}  // namespace kartello::db
