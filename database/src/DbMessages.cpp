/*
 * Shows the database's messages and questions through the platform message service. The public
 * functions pick a kind and build the text, and Show converts both title and text from code page
 * 1252 to UTF-8.
 */
#include <cstdio>

#include "database/DbStrings.h"
#include "engine/Cp1252.h"
#include "engine/Messages.h"
#include "platform/Messages.h"

namespace kartello::db {

namespace {
int Show(MessageKind kind, const std::string& text) {
  return Messages().Show(kind, cp1252::ToUtf8(LoadString(kApplicationTitleString)), cp1252::ToUtf8(text));
}
}  // namespace

std::string DbText(int id) { return LoadString(id); }

void ShowDbMessage(int id) { Show(MessageKind::Error, DbText(id)); }

void ShowDbText(const std::string& text, bool error) {
  Show(error ? MessageKind::Error : MessageKind::Information, text);
}

// Only the answer 1 counts as yes; any other result is a no.
bool AskDb(int id) { return Show(MessageKind::Question, DbText(id)) == 1; }

void ShowIndexMessage(int code) {
  Show(MessageKind::Error, "[" + std::to_string(code) + "] " + DbText(kMsgIndexDamaged));
}

void ShowFileError(int id, int code, long long offset, const std::string& path) {
  // Code 0 means there is no error detail to add, so the message appears alone.
  if (code == 0) {
    Show(MessageKind::Error, DbText(id));
    return;
  }
  // The format is our own string; only numbers and the path are filled in.
  std::string text = DbText(id);
  char buffer[1024];
  // snprintf cuts a long path to fit the buffer and still ends the text with a zero.
  std::snprintf(buffer, sizeof buffer, "%s [%ld] \nRecord %lld \nFile %s", text.c_str(),
                static_cast<long>(code), offset, path.c_str());
  Show(MessageKind::Error, buffer);
}

}  // namespace kartello::db
