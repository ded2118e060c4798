/*
 * Takes over as message service while it exists, recording messages and replying from a queue of
 * prepared answers, or with 1 once that is empty. Its destructor reinstates the earlier service,
 * so nested instances must end in reverse order.
 */
#include "platform/testing/RecordingMessages.h"

namespace kartello::testing {

RecordingMessages::RecordingMessages() : previous_(SetMessageService(this)) {}
RecordingMessages::~RecordingMessages() { SetMessageService(previous_); }

int RecordingMessages::Show(MessageKind kind, const std::string& caption, const std::string& text) {
  shown.push_back({kind, caption, text});
  if (answers.empty()) return 1;
  int answer = answers.front();
  answers.pop_front();
  return answer;
}

std::vector<std::string> RecordingMessages::Texts() const {
  std::vector<std::string> texts;
  for (const auto& s : shown) texts.push_back(s.text);
  return texts;
}

}  // namespace kartello::testing
