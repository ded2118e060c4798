#pragma once

#include <string>
#include <vector>

#include "platform/Messages.h"

namespace kartello::batch {

// Takes the message boxes the engine would show, for a command's one-line
// report on standard error. Installed for its lifetime; answers every
// question with answer (OK by default; a read-only look answers Cancel).
class CollectedMessages : public MessageService {
 public:
  explicit CollectedMessages(int answer = 1);
  ~CollectedMessages() override;
  int Show(MessageKind kind, const std::string& caption, const std::string& text) override;
  void Beep(BeepKind) override {}

  // Every text shown, on one line, "; " between them.
  const std::string& text() const { return text_; }

 private:
  int answer_;
  std::string text_;
  MessageService* previous_;
};

// "--sort" of the database commands: one to three field names or numbers
// separated by commas, or "none" for file order ({-1, -1, -1}).
bool ParseSortFields(const std::string& list, std::vector<int>& fields);

}  // namespace kartello::batch
