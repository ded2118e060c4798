#include "database/Fields.h"

#include <cctype>
#include <string>
#include <vector>

namespace kartello::db {

namespace {

// Indexed by field number like kTableNames, so a change of order in one table must be made in the
// other.
constexpr std::array<int, kFieldCount> kWidths = {10, 25, 18, 30, 50, 50, 50, 50, 32, 4, 13,
                                                  20, 20, 63, 255, 55, 55, 55, 55, 55, 2, 2};

constexpr std::array<const char*, kFieldCount> kTableNames = {
    "Date",       "Salutation", "FirstName",  "LastName",   "Title",      "Company",
    "Address1",   "Address2",   "City",       "State",      "ZipCode",    "Phone",
    "Country",    "Picture",    "UserField1", "UserField2", "UserField3", "UserField4",
    "UserField5", "UserField6", "DeliveryPoint", "Categories"};

// The program-wide field table; the user fields follow the active database.
std::array<std::string, kUserFieldCount>& UserNames() {
  // Built on the first call with each slot set to kUnnamed, so the names are usable before
  // SetUserFieldNames has run.
  static std::array<std::string, kUserFieldCount> names = [] {
    std::array<std::string, kUserFieldCount> n;
    n.fill(std::string(kUnnamed));
    return n;
  }();
  return names;
}

bool IsUserField(int field) { return field >= kUserField1 && field <= kUserField6; }

bool InTable(int field) { return field >= 0 && field < kFieldCount; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!IsDigit(c)) return false;
  return true;
}

// Empty text passes here, unlike in AllDigits.
bool AllNumberish(std::string_view s) {
  for (char c : s)
    if (!IsDigit(c) && !IsLetter(c) && c != '-' && c != '.') return false;
  return true;
}

// A word of text bounded by spaces or the ends.
bool HasWord(std::string_view text, std::string_view word) {
  for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    bool startOk = at == 0 || text[at - 1] == ' ';
    std::size_t end = at + word.size();
    bool endOk = end == text.size() || text[end] == ' ';
    if (startOk && endOk) return true;
  }
  return false;
}

// The words are views into line, so they must not outlive the text behind it.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

}  // namespace

int FieldWidth(int field) { return InTable(field) ? kWidths[static_cast<std::size_t>(field)] : 0; }

std::string FieldName(int field, bool generic, bool brackets) {
  std::string name;
  if (!InTable(field)) {
    name = "???";
  } else if (IsUserField(field)) {
    name = UserNames()[static_cast<std::size_t>(field - kUserField1)];
    if (generic && name == kUnnamed) name = "UserField" + std::to_string(field - kUserField1 + 1);
  } else {
    name = kTableNames[static_cast<std::size_t>(field)];
  }
  return brackets ? "[" + name + "]" : name;
}

// With userNames set, an unnamed user field gives an empty key, where FieldName would give
// kUnnamed or a generic name.
std::string FieldKey(int field, bool userNames) {
  if (!InTable(field)) return "???";
  if (!IsUserField(field)) return kTableNames[static_cast<std::size_t>(field)];
  if (!userNames) return "UserField" + std::to_string(field - kUserField1 + 1);
  const std::string& name = UserNames()[static_cast<std::size_t>(field - kUserField1)];
  return name == kUnnamed ? std::string() : name;
}

int FieldPosition(int field, int offset) { return InTable(field) ? field + offset : -1; }

int FieldAtPosition(int row) { return InTable(row) ? row : -1; }

// A null pointer resets all the names to kUnnamed, as an empty name does for its own slot. Longer
// names are cut to one character less than kNameSlot.
void SetUserFieldNames(const std::array<std::string, kUserFieldCount>* names) {
  for (std::size_t i = 0; i < kUserFieldCount; ++i) {
    std::string name = names ? (*names)[i] : std::string();
    if (name.size() > kNameSlot - 1) name.resize(kNameSlot - 1);
    UserNames()[i] = name.empty() ? std::string(kUnnamed) : name;
  }
}

int FieldFromName(std::string_view name) {
  // The limit of three digits keeps stoi from overflowing; "12" is field 12, while "999" is beyond
  // the table and gives -1.
  if (AllDigits(name) && name.size() <= 3) {
    int n = std::stoi(std::string(name));
    return n < kFieldCount ? n : -1;
  }
  for (int f = 0; f < kFieldCount; ++f)
    if (name == kTableNames[static_cast<std::size_t>(f)]) return f;
  return -1;
}

// Takes the last two digits of the street or box number, or "99" when none can be found: "1234
// Main St" gives "34" and "PO BOX 7" gives "07". The second address line is used when the first is
// empty.
std::string DeliveryPoint(std::string_view zip, std::string_view address1,
                          std::string_view address2, std::string_view city) {
  // Twelve characters are eleven digits with a hyphen after the fifth, as Reformat writes them, so
  // the last two are already the delivery point.
  if (zip.size() == 12) return std::string(zip.substr(10, 2));
  std::string_view street = address1.empty() ? address2 : address1;
  const std::string none = "99";
  if (HasWord(city, "APO") || HasWord(city, "FPO")) return none;
  std::vector<std::string_view> words = Words(street);
  if (words.size() < 2) return none;
  std::string_view number;
  char first = words[0][0];
  if (IsDigit(first) || first == '-' || first == '.') {
    number = words[0];
    // An all-digit second word takes precedence: "123 45 Elm" uses 45.
    if (AllNumberish(words[0]) && AllDigits(words[1])) number = words[1];
  } else {
    std::size_t box = street.find("BOX ");
    if (street.find("BOX") == std::string_view::npos) return none;
    if (box == std::string_view::npos) return none;
    std::vector<std::string_view> after = Words(street.substr(box + 4));
    if (after.empty()) return none;
    number = after[0];
    if (after.size() > 1 && AllDigits(after[1]) && AllNumberish(after[0])) number = after[1];
  }
  if (number.find('/') != std::string_view::npos) return none;
  std::string digits;  // collected from the end
  bool seenDigit = false;
  // Walks from the right for up to two digits. Letters behind the digits are skipped, but a letter
  // after a digit was seen, or a hyphen or point, ends the walk: "123A" gives 23, while "12B4" and
  // "12-7" give 4 and 7.
  for (std::size_t i = number.size(); i-- > 0 && digits.size() < 2;) {
    char c = number[i];
    if (c == '-' || c == '.') break;
    if (IsDigit(c)) {
      digits.insert(digits.begin(), c);
      seenDigit = true;
    } else if (seenDigit) {
      break;
    }
  }
  if (digits.empty()) return none;
  if (digits.size() == 1) return "0" + digits;
  return digits;
}

// Five or eleven digits are returned as they are, without the delivery point. Otherwise at most
// nine are kept before it is added: "12345-6789" and "34" give "12345678934".
std::string ZipPlusDelivery(std::string_view zip, std::string_view deliveryPoint) {
  std::string digits;
  for (char c : zip)
    if (IsDigit(c) && digits.size() < 11) digits += c;
  if (digits.size() == 5 || digits.size() == 11) return digits;
  std::string result = digits.substr(0, 9);
  for (char c : deliveryPoint)
    if (IsDigit(c)) result += c;
  return result;
}

std::string DateForDisplay(std::string_view stored, bool international) {
  if (stored.size() != 8 || !AllDigits(stored)) return std::string(stored);
  std::string year(stored.substr(0, 4)), month(stored.substr(4, 2)), day(stored.substr(6, 2));
  return international ? day + "/" + month + "/" + year : month + "/" + day + "/" + year;
}

}  // namespace kartello::db
