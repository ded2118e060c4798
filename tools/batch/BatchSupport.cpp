/*
 * Turns the engine's message boxes into text for a command's report, and reads the field list of
 * --sort.
 */
#include "BatchSupport.h"

#include "database/Fields.h"

namespace kartello::batch {

CollectedMessages::CollectedMessages(int answer) : answer_(answer), previous_(SetMessageService(this)) {}

CollectedMessages::~CollectedMessages() { SetMessageService(previous_); }

int CollectedMessages::Show(MessageKind, const std::string&, const std::string& text) {
  std::string line = text;
  // Line breaks become spaces to keep the report on one line: "Bad file\nRetry?\n" is kept as "Bad
  // file Retry?".
  for (char& c : line)
    if (c == '\n') c = ' ';
  while (!line.empty() && line.back() == ' ') line.pop_back();
  if (!text_.empty()) text_ += "; ";
  text_ += line;
  return answer_;
}

// Appends to fields, so the caller passes an empty vector; after a false return it may hold the
// entries read so far.
bool ParseSortFields(const std::string& list, std::vector<int>& fields) {
  if (list == "none") {
    fields = {-1, -1, -1};  // file order
    return true;
  }
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t comma = list.find(',', start);
    std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    int field = db::FieldFromName(name);
    if (field < 0 || field > db::kDeliveryPoint) return false;
    fields.push_back(field);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return !fields.empty() && fields.size() <= 3;
}

}  // namespace kartello::batch
