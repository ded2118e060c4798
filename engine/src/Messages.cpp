/*
 * Builds the program's message texts and hands them to the platform's message service.
 * ShowNumbered and ShowSystemError choose a text and pass it through ShowMessage, which adds the
 * number, converts caption and text from code page 1252 to UTF-8 and returns what Show returns.
 */
#include "engine/Messages.h"

#include <cstdio>

#include "engine/Cp1252.h"
#include "platform/ErrorCodes.h"
#include "platform/Progress.h"
#include "resources/StringTable.h"

namespace kartello {

// A null lookup gives an empty string; a text longer than 255 bytes is cut there.
std::string LoadString(int id) {
  const char* text = LookupString(id);
  if (!text) return {};
  std::string s(text);
  if (s.size() > 255) s.resize(255);
  return s;
}

// A number of 0 is left out but the spaces stay: "Done." becomes "Done." and three spaces.
std::string FormatMessage(std::string_view text, long number) {
  std::string out(text);
  out += ' ';
  if (number != 0) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "[%ld]", number);
    out += digits;
  }
  out += "  ";
  return out;
}

int ShowMessage(MessageKind kind, std::string_view text, long number) {
  std::string caption = cp1252::ToUtf8(LoadString(kApplicationTitleString));
  return Messages().Show(kind, caption, cp1252::ToUtf8(FormatMessage(text, number)));
}

int ShowNumbered(MessageKind kind, int group, int index, long number) {
  return ShowMessage(kind, LoadString(group + index), number);
}

void ShowSystemError(int code) {
  if (code == err::kOk) return;
  ShowMessage(MessageKind::Error, code == err::kAccessDenied ? "Access is denied." : "I/O File error.", code);
}

void Beep(int kind) {
  BeepKind beep = kind >= 1 && kind <= 4 ? static_cast<BeepKind>(kind) : BeepKind::Simple;
  Messages().Beep(beep);
}

bool UserAbort() { return Progress().Cancelled(); }

}  // namespace kartello
