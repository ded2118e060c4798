#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/Messages.h"

namespace kartello::testing {

// Records every message box and beep; answers questions from a script
// (OK when the script is empty). Installs itself for its lifetime.
class RecordingMessages : public MessageService {
 public:
  struct Shown {
    MessageKind kind;
    std::string caption;
    std::string text;
  };

  RecordingMessages();
  ~RecordingMessages() override;

  int Show(MessageKind kind, const std::string& caption, const std::string& text) override;
  void Beep(BeepKind kind) override { beeps.push_back(kind); }

  void Clear() {
    shown.clear();
    beeps.clear();
  }
  // Texts of the boxes shown, in order.
  std::vector<std::string> Texts() const;

  std::vector<Shown> shown;
  std::vector<BeepKind> beeps;
  std::deque<int> answers;

 private:
  MessageService* previous_;
};

}  // namespace kartello::testing
