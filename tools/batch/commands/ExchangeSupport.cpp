/*
 * Turns the format and delimiter arguments of the exchange commands into values, with kNone and -1
 * for names that are not known.
 */
#include "ExchangeSupport.h"

#include <cctype>

#include "database/Exchange.h"

namespace kartello::batch::exchange {

// Unlike delimiter names, format names must match in case: "Text" gives kNone.
Format ParseFormat(const std::string& name) {
  if (name == "text") return Format::kText;
  if (name == "vcard") return Format::kVCard;
  if (name == "ldif") return Format::kLdif;
  return Format::kNone;
}

int ParseDelimiter(const std::string& name) {
  // A single digit below the delimiter count is taken as the index itself, so "2" gives 2.
  if (name.size() == 1 && name[0] >= '0' && name[0] < '0' + db::kDelimiterCount) return name[0] - '0';
  for (int d = 0; d < db::kDelimiterCount; ++d) {
    std::string_view known = db::kDelimiterNames[static_cast<std::size_t>(d)];
    if (known.size() != name.size()) continue;
    bool same = true;
    // The cast to unsigned char is required, since tolower is undefined for negative values other
    // than EOF.
    for (std::size_t i = 0; i < name.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(name[i])) == std::tolower(static_cast<unsigned char>(known[i]));
    if (same) return d;
  }
  return -1;
}

}  // namespace kartello::batch::exchange
