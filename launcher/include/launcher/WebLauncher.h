#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Opening a web address in the user's browser: first the desktop's own
// facility (xdg-open), then the browser command template from the settings.
// Nothing goes through a shell: the template is split into arguments and the
// address is always exactly one argument of its own.
namespace kartello::launcher {

// The command line the fallback builds must fit this, with its terminating zero.
inline constexpr std::size_t kCommandLineSize = 520;
// The longest setting value read, with its terminating zero.
inline constexpr std::size_t kSettingValueSize = 260;

// Statuses: greater than 32 is success; 32 or less says why it failed.
inline constexpr int kStatusOpened = 33;
inline constexpr int kStatusFileNotFound = 2;
inline constexpr int kStatusPathNotFound = 3;
inline constexpr int kStatusAccessDenied = 5;
inline constexpr int kStatusNotEnoughMemory = 8;  // also a command line that would not fit
inline constexpr int kStatusBadProgram = 11;
inline constexpr int kStatusBadAssociation = 27;
inline constexpr int kStatusNoAssociation = 31;
inline constexpr int kStatusUnknown = 1;

// The template up to its placeholder: cut at the first "\"%1\"" (quotes
// included), else at the first "%1", else whole.
std::string CutAtPlaceholder(const std::string& commandTemplate);
// The cut template, one blank and the address: false when that would not fit
// kCommandLineSize (it is refused, never shortened).
bool BuildCommandLine(const std::string& commandTemplate, const std::string& address, std::string& commandLine);
// Splits a command by the desktop-entry quoting rules: arguments separated by
// blanks, or whole in double quotes where \" \` \$ \\ stand for the character.
// False for an unterminated quote.
bool SplitArguments(const std::string& command, std::vector<std::string>& arguments);
// The program and arguments the fallback starts: the cut template's
// arguments and then the address as one more. Returns a status: 0 when the
// arguments are ready, else the failure to report.
int BrowserArguments(const std::string& commandTemplate, const std::string& address,
                     std::vector<std::string>& arguments);

// Where the browser command template is set: $XDG_CONFIG_HOME (or
// ~/.config)/Orvanesoft/BrowserCommand, its first line.
std::string DefaultBrowserSettingPath();
// Reads the setting's first line: 0, or an errno value (E2BIG when it would
// not fit kSettingValueSize).
int ReadBrowserSetting(const std::string& path, std::string& value);

struct OpenRoute {
  std::string opener = "xdg-open";   // the desktop's facility, found on PATH
  std::string browserSetting;        // empty: DefaultBrowserSettingPath()
  int openerWaitMs = 3000;           // an opener still running then has started the browser
};

// Opens the address; returns a status as above.
int OpenWebAddress(const std::string& address, const OpenRoute& route = {});

// The message for a failure status, and the hyperlink control's whole text.
std::string StatusMessage(int status);
std::string HyperlinkFailureText(int status);

}  // namespace kartello::launcher
