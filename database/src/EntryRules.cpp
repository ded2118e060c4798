/*
 * Applies the entry form's rules to edited text: which characters go in, how the text is reshaped
 * and what a finished value must look like. A keystroke or paste is tried on a copy, filtered by
 * AcceptsChar, measured against the maximum length, then stored in the EditState and passed to
 * Reformat. Verify judges a whole text and returns a message number with a possibly corrected
 * text. Dates move between the shown form and the stored yyyymmdd form through CompleteDate and
 * StoredDate.
 */
#include "database/EntryRules.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "database/DbStrings.h"
#include "database/Fields.h"
#include "engine/FileIO.h"
#include "engine/FileSpec.h"
#include "platform/Paths.h"

namespace kartello::db {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || u >= 0xC0;
}
bool IsDateSeparator(char c) { return c == '-' || c == '/' || c == ':'; }

int CountSeparators(std::string_view s) {
  return static_cast<int>(std::count_if(s.begin(), s.end(), IsDateSeparator));
}

// The list is not sorted, since AR stands last, so a look-up has to scan it; a binary search would
// miss codes.
constexpr std::string_view kStates[59] = {
    "AL", "AK", "AZ", "AS", "CA", "CO", "CT", "DE", "DC", "FM", "FL", "GA", "GU", "HI", "ID",
    "IL", "IN", "IA", "KS", "KY", "LA", "ME", "MH", "MD", "MA", "MI", "MN", "MS", "MO", "MT",
    "NE", "NV", "NH", "NJ", "NM", "NY", "NC", "ND", "MP", "OH", "OK", "OR", "PW", "PA", "PR",
    "RI", "SC", "SD", "TN", "TX", "UT", "VT", "VA", "VI", "WA", "WV", "WI", "WY", "AR"};

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

bool ValidDate(int year, int month, int day) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  int last = kDays[month - 1] + (month == 2 && LeapYear(year) ? 1 : 0);
  return day <= last;
}

std::string TwoDigits(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n % 100);
  return buf;
}

// Selection ends at or behind the insertion point move along: "123" with the caret at 3 becomes
// "12/3" with the caret at 4, still behind the 3.
void InsertAt(EditState& s, std::size_t at, char c) {
  s.text.insert(at, 1, c);
  if (static_cast<std::size_t>(s.selStart) >= at) ++s.selStart;
  if (static_cast<std::size_t>(s.selEnd) >= at) ++s.selEnd;
}

std::string TrimRight(std::string_view s) {
  std::size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

// The path must not be empty, because front() is read; Verify tests that first. In the program's
// folder "/art/cat.bmp" is tried as "cat.bmp", while "art/cat.bmp" keeps its subfolder.
bool PictureFound(const std::string& path) {
  if (FileExists(FileSpec::FromPath(path), false)) return true;
  const std::string folder = Paths().ProgramDataFolder();
  if (folder.empty()) return false;
  // A relative path is taken below the program's folder, an absolute one by its name there.
  std::string inProgram = path.front() == '/' ? path.substr(path.find_last_of('/') + 1) : path;
  return FileExists(FileSpec::FromPath(folder + "/" + inProgram), false);
}

}  // namespace

EditKind EditKindOf(int field) {
  switch (field) {
    case kDate: return EditKind::kDate;
    case kState: return EditKind::kState;
    case kZipCode: return EditKind::kZip;
    case kPicture: return EditKind::kPicture;
    default: return EditKind::kText;
  }
}

// text is what the character would join, already without the selection it replaces, so a selected
// separator, point or sign does not count against its replacement.
bool AcceptsChar(EditKind kind, std::string_view text, char c, bool international) {
  const auto code = static_cast<unsigned char>(c);
  // Control codes and bytes above 125, accented letters among them, pass for every kind; the
  // switch restricts 32 to 125.
  if (code < 32 || code > 125) return true;
  switch (kind) {
    case EditKind::kText: return true;  // all of 32..125 is letters, digits, space and punctuation
    case EditKind::kDate: return IsDigit(c) || (IsDateSeparator(c) && CountSeparators(text) < 2);
    case EditKind::kZip: return international || IsDigit(c) || c == '-';
    case EditKind::kState: return IsLetter(c);
    // "/" is this system's folder separator, so only the other characters
    // that cannot be in a file name are refused.
    case EditKind::kPicture: return std::string_view("*?\"<>|").find(c) == std::string_view::npos;
    case EditKind::kInt: return IsDigit(c);
    case EditKind::kFloat:
      if (IsDigit(c)) return true;
      if (c == '.') return text.find('.') == std::string_view::npos;
      return (c == '-' || c == '+') && text.find_first_of("+-") == std::string_view::npos;
  }
  return true;
}

// A call adds at most one date separator, in step with typing: "123" becomes "12/3", and later
// "12/345" becomes "12/34/5".
void Reformat(EditKind kind, EditState& s, bool international) {
  if (kind == EditKind::kDate) {
    const int seps = CountSeparators(s.text);
    if (seps == 0 && s.text.size() >= 3) {
      InsertAt(s, 2, '/');
    } else if (seps == 1) {
      std::size_t at = s.text.find_first_of("-/:");
      // The new separator repeats the one already there, so "12-345" becomes "12-34-5".
      if (s.text.size() - at - 1 >= 3) InsertAt(s, s.text.size() - 1, s.text[at]);
    }
    return;
  }
  if (international) return;
  if (kind == EditKind::kState) {
    for (char& c : s.text)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  } else if (kind == EditKind::kZip) {
    std::string digits;
    for (char c : s.text)
      if (IsDigit(c)) digits += c;
    // Other digit counts are left as typed. "123456789" becomes "12345-6789", and eleven digits
    // give twelve characters, the length DeliveryPoint looks for.
    if (digits.size() != 5 && digits.size() != 9 && digits.size() != 11) return;
    // This must be taken before the text is replaced, since a new hyphen changes the length; a
    // caret at the end then follows the end.
    const bool atEnd = s.selEnd == static_cast<int>(s.text.size());
    s.text = digits.size() == 5 ? digits : digits.substr(0, 5) + "-" + digits.substr(5);
    const int n = static_cast<int>(s.text.size());
    s.selStart = std::min(s.selStart, n);
    s.selEnd = atEnd ? n : std::min(s.selEnd, n);
    if (atEnd) s.selStart = n;
  }
}

// The change is built in a copy, so a refused or too long entry leaves s untouched. Both selection
// ends must lie within the text, or the string calls throw.
KeyResult TypeChar(EditKind kind, EditState& s, char c, int maxLength, bool international) {
  const int from = std::min(s.selStart, s.selEnd), to = std::max(s.selStart, s.selEnd);
  std::string without = s.text.substr(0, static_cast<std::size_t>(from)) + s.text.substr(static_cast<std::size_t>(to));
  if (!AcceptsChar(kind, without, c, international)) return KeyResult::kRefused;
  if (static_cast<int>(without.size()) + 1 > maxLength) return KeyResult::kTooLong;
  without.insert(static_cast<std::size_t>(from), 1, c);
  s.text = std::move(without);
  s.selStart = s.selEnd = from + 1;
  Reformat(kind, s, international);
  return KeyResult::kTaken;
}

// One refused character or an overlong result returns false with s unchanged. Each character is
// judged against the kept head plus those already pasted, so "1/2/3/4" in an empty date fails at
// the third slash.
bool Paste(EditKind kind, EditState& s, std::string_view pasted, int maxLength, bool international) {
  const int from = std::min(s.selStart, s.selEnd), to = std::max(s.selStart, s.selEnd);
  std::string result = s.text.substr(0, static_cast<std::size_t>(from));
  for (char c : pasted) {
    if (!AcceptsChar(kind, result, c, international)) return false;
    result += c;
  }
  const int caret = static_cast<int>(result.size());
  result += s.text.substr(static_cast<std::size_t>(to));
  if (static_cast<int>(result.size()) > maxLength) return false;
  s.text = std::move(result);
  s.selStart = s.selEnd = caret;
  Reformat(kind, s, international);
  return true;
}

// Fills the missing parts of a typed date from today's and returns an empty string if no valid
// date results. Groups are matched from the right, year first: on 15 March 2024, with
// international off, "5" gives "03/15/2025" and "4/7" gives "03/04/2027".
std::string CompleteDate(std::string_view typed, bool international, const CalendarDate& today) {
  // Today's date as three parts in display order: first, middle, year.
  std::string parts[3] = {TwoDigits(international ? today.day : today.month),
                          TwoDigits(international ? today.month : today.day), std::to_string(today.year)};
  while (parts[2].size() < 4) parts[2] = "0" + parts[2];
  std::string groups[3];
  int n = 0;
  std::string current;
  for (char c : typed) {
    if (IsDateSeparator(c)) {
      if (n == 2) return {};
      groups[n++] = current;
      current.clear();
    } else if (IsDigit(c)) {
      current += c;
    } else if (c != ' ') {
      return {};
    }
  }
  groups[n++] = current;
  // From the right: the last group into the year's end, then the middle, then the first.
  for (int g = n - 1, part = 2; g >= 0; --g, --part) {
    std::string digits = groups[g];
    // An empty group keeps today's part, so empty input yields today's full date.
    if (digits.empty()) continue;
    if (part == 2) {
      if (digits.size() > 4) return {};
      parts[2].replace(4 - digits.size(), digits.size(), digits);
    } else {
      if (digits.size() > 2) return {};
      parts[part] = digits.size() == 1 ? "0" + digits : digits;
    }
  }
  const int first = std::atoi(parts[0].c_str()), middle = std::atoi(parts[1].c_str());
  const int year = std::atoi(parts[2].c_str());
  const int month = international ? middle : first, day = international ? first : middle;
  // The check has to follow the filling, as a typed part can clash with one of today's: "2//"
  // typed on the 30th asks for 30 February.
  if (!ValidDate(year, month, day)) return {};
  return parts[0] + "/" + parts[1] + "/" + parts[2];
}

// Eight bare digits count as already stored and come back unchanged. "07/04/2024" becomes
// "20240704", or "20240407" when international; empty or unreadable input gives an empty string.
std::string StoredDate(std::string_view shown, bool international, const CalendarDate& today) {
  if (shown.empty()) return {};
  if (shown.size() == 8 && std::all_of(shown.begin(), shown.end(), IsDigit)) return std::string(shown);
  std::string full = CompleteDate(shown, international, today);
  if (full.size() != 10) return {};
  const std::string first = full.substr(0, 2), middle = full.substr(3, 2), year = full.substr(6, 4);
  return international ? year + middle + first : year + first + middle;
}

// Going through the stored form turns "03/04/2024" into "04/03/2024". Text that can't be read as a
// date comes back as it was, so a change of convention doesn't lose it.
std::string ReconvertDate(std::string_view shown, bool fromInternational, bool toInternational,
                          const CalendarDate& today) {
  if (fromInternational == toInternational) return std::string(shown);
  const std::string stored = StoredDate(shown, fromInternational, today);
  return stored.empty() ? std::string(shown) : DateForDisplay(stored, toInternational);
}

bool IsStateCode(std::string_view text) {
  if (text.size() != 2) return false;
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return std::find(std::begin(kStates), std::end(kStates), upper) != std::end(kStates);
}

int ZipDigitCount(std::string_view zip) { return static_cast<int>(std::count_if(zip.begin(), zip.end(), IsDigit)); }

// Text without a leading number counts as 0 and is then pulled into range: for 1 to 100, empty
// text gives "1" and "250" gives "100". std::clamp requires that low does not exceed high.
std::string ClampInt(std::string_view text, long low, long high) {
  long v = std::strtol(std::string(text).c_str(), nullptr, 10);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld", std::clamp(v, low, high));
  return buf;
}

std::string ClampFloat(std::string_view text, double low, double high) {
  double v = std::strtod(std::string(text).c_str(), nullptr);
  // Comparisons with NaN are false, so clamp would pass it through unchanged.
  if (!(v == v)) v = low;  // not a number
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.02lf", std::clamp(v, low, high));
  return buf;
}

Verdict Verify(EditKind kind, std::string_view text, bool international, const CalendarDate& today) {
  Verdict v{0, std::string(text), false};
  switch (kind) {
    case EditKind::kDate:
      // Without this exit CompleteDate would turn an empty field into today's date.
      if (text.empty()) break;
      v.text = CompleteDate(text, international, today);
      if (v.text.empty()) {
        v.message = kMsgInvalidDate;
        v.text = std::string(text);
      }
      break;
    case EditKind::kZip: {
      const int digits = ZipDigitCount(text);
      if (!international && digits != 0 && digits != 5 && digits != 9 && digits != 11) v.message = kMsgZipDigits;
      break;
    }
    case EditKind::kState: {
      const std::string trimmed = TrimRight(text);
      if (!international && !trimmed.empty() && !IsStateCode(trimmed)) v.message = kMsgStateAbbreviation;
      break;
    }
    case EditKind::kPicture: {
      const std::string trimmed = TrimRight(text);
      if (!trimmed.empty() && !PictureFound(trimmed)) {
        v.message = kMsgPicturePath;
        v.warningOnly = true;
      }
      break;
    }
    case EditKind::kInt: v.text = ClampInt(text, 1, 100); break;
    case EditKind::kFloat: break;  // the dialog that owns the control clamps to its own range
    case EditKind::kText: break;
  }
  return v;
}

// Entries hold the field number plus one; a negative one keeps its place in the order but is
// passed over. The walk wraps round and ends where it began, so a sole positive entry leads back
// to itself, and none gives -1.
int NextEntryField(const EntryOrder& order, int field, bool backward) {
  int at = -1;
  for (int k = 0; k < 20; ++k)
    if (std::abs(order[static_cast<std::size_t>(k)]) == field + 1) at = k;
  for (int step = 1; step <= 20; ++step) {
    // Adding 40 keeps the dividend positive even for 0 - 20. For a field not in the order, forward
    // starts at -1 and tries index 0 first, while backward starts at 0 and tries 19 first.
    int k = ((at < 0 ? (backward ? 0 : -1) : at) + (backward ? -step : step) + 40) % 20;
    if (order[static_cast<std::size_t>(k)] > 0) return order[static_cast<std::size_t>(k)] - 1;
  }
  return -1;
}

int FirstEntryField(const EntryOrder& order) {
  for (int entry : order)
    if (entry > 0) return entry - 1;
  return -1;
}

}  // namespace kartello::db
