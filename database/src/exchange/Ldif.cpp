// LDIF entries (RFC 2849) of all fields. Values that LDIF cannot carry plainly
// go in base64, DN values are escaped (RFC 4514), and option names (user
// field and category names) are percent-encoded where they hold bytes that
// would end or split an option. References (":<") are kept as text.
#include <array>
#include <cstdio>
#include <string>

#include "ExchangeText.h"
#include "database/Exchange.h"

namespace kartello::db {
namespace {

// Indexed by field number, so the order must follow the field constants. The export writes these
// names and the import looks them up, both exactly as spelled here.
constexpr std::array<std::string_view, kFieldCount> kAttributes = {
    "date", "salutation", "cn", "sn", "title", "o", "streetAddress", "streetAddress2",
    "location", "st", "postalCode", "telephoneNumber", "c", "jpegphoto",
    "xuserfield1", "xuserfield2", "xuserfield3", "xuserfield4", "xuserfield5", "xuserfield6",
    "xdeliverypoint", "xcategories"};

// A leading colon or '<' would be read as the "::" or ":<" form, and blanks at either end would be
// trimmed on reading. Control characters other than zero, CR and LF go out plainly.
bool NeedsBase64(std::string_view v) {
  if (v.empty()) return false;
  if (v.front() == ' ' || v.front() == ':' || v.front() == '<' || v.back() == ' ') return true;
  for (char c : v) {
    auto b = static_cast<unsigned char>(c);
    if (b == 0 || b == '\r' || b == '\n' || b >= 0x80) return true;
  }
  return false;
}

// Expects a value already converted to UTF-8, since base64 wraps the file's bytes and not the
// record's.
std::string Line(std::string_view attribute, std::string_view fileValue) {
  if (NeedsBase64(fileValue)) return std::string(attribute) + ":: " + Base64Encode(fileValue) + "\r\n";
  return std::string(attribute) + ": " + std::string(fileValue) + "\r\n";
}

std::string OptionName(std::string_view name) {
  std::string out;
  for (char c : exchange::ToFile(name)) {
    auto b = static_cast<unsigned char>(c);
    // '%' is escaped too, or a name that already holds "%41" would come back as "A". The name "Q1:
    // A" becomes "Q1%3A A".
    if (b < 0x20 || b >= 0x7F || c == ':' || c == ';' || c == '%') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", b);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

std::string DecodeOption(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    auto hex = [](char c) {
      return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    // A '%' without two hex digits after it is kept as plain text.
    if (s[i] == '%' && i + 2 < s.size() + 0 && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
      out += static_cast<char>(hex(s[i + 1]) * 16 + hex(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  // Converted only once all bytes are decoded, because one character may be spread over several
  // escapes: "%C3%A9" is a single letter.
  return exchange::FromFile(out);
}

std::string DnValue(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    if (c == '\0') {
      out += "\\00";
      continue;
    }
    // A space needs the backslash only at either end and '#' only at the start; the other
    // characters need it anywhere. "Lee, Ann" becomes "Lee\, Ann".
    bool special = c == ',' || c == '+' || c == '"' || c == '\\' || c == '<' || c == '>' || c == ';' ||
                   c == '=' || (i == 0 && (c == ' ' || c == '#')) || (i + 1 == value.size() && c == ' ');
    if (special) out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

std::string LdifFromRecord(const DbRecord& record, const ExchangeNames& names) {
  std::string first = exchange::ToFile(record.Field(kFirstName));
  std::string last = exchange::ToFile(record.Field(kLastName));
  std::string company = exchange::ToFile(record.Field(kCompany));
  // A last name without a first name gives an empty cn; it is then written only as sn.
  std::string cn = first.empty() || last.empty() ? first : first + " " + last;

  std::string dn;
  if (!cn.empty()) dn = "cn=" + DnValue(cn);
  if (!company.empty()) dn += (dn.empty() ? "o=" : ", o=") + DnValue(company);
  // Written even when both names are empty, because RecordsFromLdif starts a new record at each dn
  // line. First name Ann, last name Lee and company Mill give "cn=Ann Lee, o=Mill".
  std::string out = Line("dn", dn);

  for (int field = 0; field < kFieldCount; ++field) {
    std::string attribute(kAttributes[static_cast<std::size_t>(field)]);
    std::string value;
    if (field == kCategories) {
      // Unlike the text fields, categories are written even when none is set, so their names
      // always travel along as options, in bit order.
      value = CategoryText(record.Categories());
      for (const std::string& name : names.categories) attribute += ";" + OptionName(name);
    } else {
      // The cn attribute carries the full name; the import takes the last name off again with the
      // help of sn.
      value = field == kFirstName ? cn : exchange::ToFile(record.Field(field));
      if (value.empty()) continue;
      if (field >= kUserField1 && field <= kUserField6) {
        const std::string& name = names.userFields[static_cast<std::size_t>(field - kUserField1)];
        // An option appears only for a field that has been given a name; without one, the import
        // reports an empty name.
        if (!name.empty() && name != kUnnamed) attribute += ";" + OptionName(name);
      }
    }
    if (field == kPicture) {
      // Written as a reference to the file; never read back as one.
      std::string url = "file://" + value;
      out += attribute + ":< " + url + "\r\n";
      continue;
    }
    out += Line(attribute, value);
  }
  out += "\r\n";
  return out;
}

LdifImport RecordsFromLdif(std::string_view text) {
  LdifImport result;
  std::vector<std::string> lines = exchange::UnfoldedLines(text);
  struct Value {
    std::string attribute;
    std::vector<std::string> options;
    std::string value;  // record text
  };
  std::vector<std::vector<Value>> entries;
  std::size_t start = 0;
  // Reading starts after the first version line, and everything before it is passed over. Without
  // such a line it starts at the top.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view l = lines[i];
    std::size_t colon = l.find(':');
    if (colon != std::string_view::npos && exchange::Trim(l.substr(0, colon)) == "version") {
      result.hadVersion = true;
      start = i + 1;
      break;
    }
  }
  for (std::size_t i = start; i < lines.size(); ++i) {
    std::string_view l = lines[i];
    // Blank lines do not separate entries here; only a dn line does.
    if (l.empty() || l[0] == '#') continue;
    std::size_t colon = l.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view head = exchange::Trim(l.substr(0, colon));
    std::string_view rest = l.substr(colon + 1);
    Value v;
    if (!rest.empty() && rest[0] == ':') {
      // The character conversion has to follow the base64 step, as the encoded bytes are the
      // file's UTF-8.
      v.value = exchange::FromFile(Base64Decode(exchange::Trim(rest.substr(1))));
    } else if (!rest.empty() && rest[0] == '<') {
      std::string_view url = exchange::Trim(rest.substr(1));
      std::size_t slashes = url.find("//");
      v.value = exchange::FromFile(slashes == std::string_view::npos ? url : url.substr(slashes + 2));
    } else {
      v.value = exchange::FromFile(exchange::Trim(rest));
    }
    // The attribute name ends at the first ';', and each further piece is an option:
    // "xuserfield1;Car;Boat" has the options "Car" and "Boat".
    std::size_t semi = head.find(';');
    v.attribute = head.substr(0, semi);
    while (semi != std::string_view::npos) {
      std::size_t next = head.find(';', semi + 1);
      v.options.push_back(DecodeOption(head.substr(semi + 1, next == std::string_view::npos ? next : next - semi - 1)));
      semi = next;
    }
    // The value of dn is not used; the record is filled from the attributes that follow.
    if (exchange::EqualsNoCase(v.attribute, "dn")) {
      entries.emplace_back();
      continue;
    }
    // Values ahead of the first dn belong to no entry and are dropped.
    if (!entries.empty()) entries.back().push_back(std::move(v));
  }

  for (const auto& entry : entries) {
    DbRecord r;
    std::string commonName;  // whole, before the first-name width cuts it
    // Walks the fields in table order, not in the order of the lines, so cn is handled before sn
    // even if the file has them the other way round. Of repeated attributes the first counts.
    for (int field = 0; field < kFieldCount; ++field) {
      const Value* found = nullptr;
      for (const Value& v : entry)
        if (v.attribute == kAttributes[static_cast<std::size_t>(field)]) {
          found = &v;
          break;
        }
      if (!found) continue;
      if (field == kCategories) {
        r.SetCategories(CategoryBits(found->value));
        std::array<std::string, kCategoryCount> names;
        for (std::size_t k = 0; k < names.size() && k < found->options.size(); ++k)
          names[k] = found->options[k].substr(0, kNameSlot - 1);
        // Names are shared by the whole import: a later entry with categories replaces all of
        // them, and positions without an option become empty.
        result.categories = names;
        continue;
      }
      r.SetField(field, found->value);
      if (field == kFirstName) commonName = found->value;
      if (field >= kUserField1 && field <= kUserField6)
        result.userFields[static_cast<std::size_t>(field - kUserField1)] =
            found->options.empty() ? std::string() : found->options[0].substr(0, kNameSlot - 1);
      if (field == kLastName && !found->value.empty()) {
        // "Leeann Lee": the last name is the last occurrence.
        std::string firstName = commonName;
        // Searches the whole common name, since the first-name field may have been cut. With "Ann
        // Lee" and "Lee" the match is at 4, leaving "Ann " and then "Ann". If the last name does
        // not occur, the full text stays.
        std::size_t at = firstName.rfind(found->value);
        if (at != std::string::npos) {
          firstName.resize(at);
          while (!firstName.empty() && firstName.back() == ' ') firstName.pop_back();
        }
        r.SetField(kFirstName, firstName);
      }
    }
    // SetField and SetCategories raised kChanged while filling the record; an imported record
    // starts with no flags.
    r.SetFlags(0);
    result.records.push_back(r);
  }
  return result;
}

}  // namespace kartello::db
