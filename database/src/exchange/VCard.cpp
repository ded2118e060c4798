// vCard 3.0 cards of the fields an address book shares. Values are escaped
// (RFC 2426) so that ";" "," and "\" in a name survive; reading honours the
// escapes, folded lines and LF line ends, and matches a tag only as a whole
// property name.
#include <array>
#include <string>

#include "ExchangeText.h"
#include "database/Exchange.h"

namespace kartello::db {
namespace {

using exchange::EqualsNoCase;

// Escapes one component, so "Smith; Co" becomes "Smith\; Co". A carriage return is dropped and a
// line feed becomes "\n", which turns a CR LF pair into a single escaped break.
std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : exchange::ToFile(text)) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case ';': out += "\\;"; break;
      case ',': out += "\\,"; break;
      case '\n': out += "\\n"; break;
      case '\r': break;
      default: out += c;
    }
  }
  return out;
}

// The value split at unescaped ";" and unescaped.
std::vector<std::string> Components(std::string_view value) {
  // Starts with one part, so even an empty value yields a component 0. "Doe;John;;;" yields five
  // parts, the last three empty.
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    // A backslash that ends the value has nothing to escape and falls through to be kept as an
    // ordinary character.
    if (c == '\\' && i + 1 < value.size()) {
      char e = value[++i];
      parts.back() += (e == 'n' || e == 'N') ? '\n' : e;
    } else if (c == ';') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  for (auto& p : parts) p = exchange::FromFile(p);
  return parts;
}

struct Line {
  std::string name;   // upper-case property name, group and parameters dropped
  std::string value;  // raw, still escaped
};

Line Split(std::string_view line) {
  Line out;
  std::size_t colon = line.find(':');
  // Without a colon the name stays empty, and RecordsFromVCards ignores such a line.
  if (colon == std::string_view::npos) return out;
  std::string_view head = line.substr(0, colon);
  // Parameters are cut off before the group is looked for, so a dot inside a parameter is not
  // taken for the group separator. "item1.tel;type=WORK:555" ends up as name "TEL" with value
  // "555".
  head = head.substr(0, head.find(';'));
  if (std::size_t dot = head.find('.'); dot != std::string_view::npos) head.remove_prefix(dot + 1);
  for (char c : head) out.name += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  out.value = line.substr(colon + 1);
  return out;
}

// Fills a record from the collected lines of one card. A property that is missing, or has too few
// components, gives an empty string, so a sparse card still makes a record.
DbRecord CardRecord(const std::vector<Line>& card) {
  // First occurrence of each property wins.
  auto find = [&](std::string_view tag) -> const std::string* {
    for (const Line& l : card)
      if (l.name == tag) return &l.value;
    return nullptr;
  };
  auto component = [&](std::string_view tag, std::size_t index) {
    const std::string* v = find(tag);
    if (!v) return std::string();
    auto parts = Components(*v);
    return index < parts.size() ? parts[index] : std::string();
  };
  DbRecord r;
  r.SetField(kLastName, component("N", 0));
  r.SetField(kFirstName, component("N", 1));
  r.SetField(kCompany, component("ORG", 0));
  r.SetField(kTitle, component("TITLE", 0));
  // Components 0 and 1 of ADR are the post office box and the extended address, which have no
  // field here; VCardFromRecord writes them empty.
  r.SetField(kAddress1, component("ADR", 2));
  r.SetField(kCity, component("ADR", 3));
  r.SetField(kState, component("ADR", 4));
  r.SetField(kZipCode, component("ADR", 5));
  r.SetField(kCountry, component("ADR", 6));
  r.SetField(kPhone, component("TEL", 0));
  r.SetField(kUserField1, component("EMAIL", 0));
  // A URL is not a text value: it is kept as written.
  if (const std::string* url = find("URL")) r.SetField(kUserField2, exchange::FromFile(*url));
  r.SetFlags(0);
  return r;
}

}  // namespace

std::string VCardFromRecord(const DbRecord& record) {
  auto f = [&](int field) { return record.Field(field); };
  std::string out = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
  if (!f(kLastName).empty() || !f(kFirstName).empty()) {
    // N has five components in the standard; the closing ";;;" leaves additional names, prefixes
    // and suffixes empty.
    out += "N:" + Escaped(f(kLastName)) + ";" + Escaped(f(kFirstName)) + ";;;\r\n";
    out += "FN:" + Escaped(f(kFirstName)) + " " + Escaped(f(kLastName)) + "\r\n";
  }
  if (!f(kCompany).empty()) out += "ORG:" + Escaped(f(kCompany)) + ";\r\n";
  if (!f(kTitle).empty()) out += "TITLE:" + Escaped(f(kTitle)) + "\r\n";
  if (!f(kUserField1).empty()) out += "EMAIL;type=WORK;type=pref:" + Escaped(f(kUserField1)) + "\r\n";
  if (!f(kPhone).empty()) out += "TEL;type=WORK;type=pref:" + Escaped(f(kPhone)) + "\r\n";
  if (!f(kAddress1).empty() || !f(kCity).empty() || !f(kState).empty() || !f(kZipCode).empty() ||
      !f(kCountry).empty())
    out += "ADR;type=HOME;type=pref:;;" + Escaped(f(kAddress1)) + ";" + Escaped(f(kCity)) + ";" +
           Escaped(f(kState)) + ";" + Escaped(f(kZipCode)) + ";" + Escaped(f(kCountry)) + "\r\n";
  if (!f(kUserField2).empty()) {
    std::string url;
    // The URL is written without escaping, so a line break inside it would end the property early;
    // breaks are removed instead.
    for (char c : exchange::ToFile(f(kUserField2)))
      if (c != '\r' && c != '\n') url += c;
    out += "URL:" + url + "\r\n";
  }
  out += "END:VCARD\r\n";
  return out;
}

// Gathers lines between BEGIN and END and turns each group into a record. Lines outside a card are
// ignored, and an END without a BEGIN produces nothing.
std::vector<DbRecord> RecordsFromVCards(std::string_view text) {
  std::vector<DbRecord> records;
  std::vector<Line> card;
  bool inCard = false;
  for (const std::string& raw : exchange::UnfoldedLines(text)) {
    Line line = Split(raw);
    if (line.name == "BEGIN" && EqualsNoCase(exchange::Trim(line.value), "VCARD")) {
      // A BEGIN inside an open card means the previous END is absent; what was gathered so far is
      // kept as its own record.
      if (inCard) records.push_back(CardRecord(card));
      card.clear();
      inCard = true;
    } else if (line.name == "END" && EqualsNoCase(exchange::Trim(line.value), "VCARD")) {
      if (inCard) records.push_back(CardRecord(card));
      card.clear();
      inCard = false;
    } else if (inCard && !line.name.empty()) {
      card.push_back(std::move(line));
    }
  }
  // Text that stops before the last END still yields its final card.
  if (inCard) records.push_back(CardRecord(card));
  return records;
}

}  // namespace kartello::db
