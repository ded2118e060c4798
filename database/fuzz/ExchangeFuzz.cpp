// Feeds outside bytes to the vCard, LDIF and delimited-text readers, and
// writes back what they read.
#include <cstdint>
#include <string_view>

#include "database/Exchange.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kartello::db;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const DbRecord& r : RecordsFromVCards(text)) (void)VCardFromRecord(r);
  LdifImport ldif = RecordsFromLdif(text);
  ExchangeNames names;
  if (ldif.categories) names.categories = *ldif.categories;
  for (const DbRecord& r : ldif.records) (void)LdifFromRecord(r, names);
  const int delimiter = GuessDelimiter(text);
  for (std::string_view line : TextLines(text)) (void)JoinDelimited(SplitDelimited(line, delimiter), delimiter);
  (void)SplitDelimited(text, kQuotedComma);
  (void)Base64Decode(text);
  return 0;
}
