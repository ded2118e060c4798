#include "BatchSupport.h"

namespace kartello::batch {

CollectedMessages::CollectedMessages(int answer) : answer_(answer), previous_(SetMessageService(this)) {}

CollectedMessages::~CollectedMessages() { SetMessageService(previous_); }

int CollectedMessages::Show(MessageKind, const std::string&, const std::string& text) {
  std::string line = text;
  for (char& c : line)
    if (c == '\n') c = ' ';
  while (!line.empty() && line.back() == ' ') line.pop_back();
  if (!text_.empty()) text_ += "; ";
  text_ += line;
  return answer_;
}

}  // namespace kartello::batch
