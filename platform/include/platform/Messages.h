#pragma once

#include <string>

namespace kartello {

enum class MessageKind { Information, Question, Error, Warning };

// Beep kinds: 1 default, 2 question, 3 warning, 4 information, else simple.
enum class BeepKind { Simple = 0, Default = 1, Question = 2, Warning = 3, Information = 4 };

// Modal message boxes and beeps. Texts are UTF-8.
class MessageService {
 public:
  virtual ~MessageService() = default;
  // Shows a modal box owned by no window. Returns 1 for OK, 0 for Cancel.
  virtual int Show(MessageKind kind, const std::string& caption, const std::string& text) = 0;
  virtual void Beep(BeepKind kind) = 0;
};

// Without a display: prints to standard error and answers OK.
class ConsoleMessageService : public MessageService {
 public:
  int Show(MessageKind kind, const std::string& caption, const std::string& text) override;
  void Beep(BeepKind kind) override;
};

MessageService& Messages();
// Installs service (nullptr restores the console one); returns the previous one.
MessageService* SetMessageService(MessageService* service);

}  // namespace kartello
