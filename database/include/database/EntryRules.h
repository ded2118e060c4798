#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Clock.h"

// What the data-entry fields accept, how they reformat while typing and
// what they check when left: the rules of the filtered edits, without widgets.
namespace kartello::db {

enum class EditKind { kText, kDate, kZip, kState, kPicture, kInt, kFloat };

// The edit kind of the form's control for a field 0..19.
EditKind EditKindOf(int field);

// The text of a field control and its selection (caret = selEnd).
struct EditState {
  std::string text;
  int selStart = 0;
  int selEnd = 0;
};

enum class KeyResult { kTaken, kTooLong, kRefused };

// Whether a typed character passes the kind's test (codes 32..125 are tested,
// others pass). text is the field before the character goes in.
bool AcceptsChar(EditKind kind, std::string_view text, char c, bool international);
// Reformats after a change: the automatic date separator, the ZIP layout,
// the upper-case state. Keeps the caret at the same character.
void Reformat(EditKind kind, EditState& state, bool international);
// A typed character: refused (beep), ignored past maxLength, or put in place
// of the selection and reformatted.
KeyResult TypeChar(EditKind kind, EditState& state, char c, int maxLength, bool international);
// Pasted text goes in only when every character passes and the result fits.
bool Paste(EditKind kind, EditState& state, std::string_view pasted, int maxLength, bool international);

// The outcome of leaving a field: 0 or the message number; text is the
// field's new content (a completed date, a clamped number).
struct Verdict {
  int message = 0;
  std::string text;
  bool warningOnly = false;  // the picture message lets the cursor go
};
Verdict Verify(EditKind kind, std::string_view text, bool international, const CalendarDate& today);
// Clamped numbers in their display forms ("%ld", "%.02lf").
std::string ClampInt(std::string_view text, long low, long high);
std::string ClampFloat(std::string_view text, double low, double high);

// A typed date laid over today's date; empty when no valid date results.
std::string CompleteDate(std::string_view typed, bool international, const CalendarDate& today);
// The 8 stored digits of a date as shown in the form: completed first; a
// text of 8 digits is taken as stored; anything else gives no date.
std::string StoredDate(std::string_view shown, bool international, const CalendarDate& today);
// A date shown in one convention as the other shows it (12/25/1998 and
// 25/12/1998), for date fields open while the convention changes; a text
// that gives no date is left as it is.
std::string ReconvertDate(std::string_view shown, bool fromInternational, bool toInternational,
                          const CalendarDate& today);

bool IsStateCode(std::string_view text);
// The number of digits in a ZIP and the domestic layout of them.
int ZipDigitCount(std::string_view zip);

// The data-entry order (20 entries, 1-based field numbers, negative when Tab
// skips the field). Next/previous entered field after field, wrapping; -1 if none.
using EntryOrder = std::array<int, 20>;
int NextEntryField(const EntryOrder& order, int field, bool backward);
int FirstEntryField(const EntryOrder& order);

}  // namespace kartello::db
