/*
 * Checks how a web address becomes a started program, from command text to the process itself. The
 * BrowserCommand tests call the string functions directly: template to command line, command to
 * arguments, status to message. The OpenWebAddressTest cases run OpenWebAddress for real, with a
 * recording program as opener or browser, and compare the arguments that program wrote to a file.
 * Fixture and program share two environment variables, so these must be set before the call that
 * starts it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "launcher/WebLauncher.h"

namespace kartello::launcher {
namespace {

// The cut takes the placeholder's opening quote and everything after it, but keeps the blank
// before it. Joining adds another blank, hence two before the address in the first case and one
// where the template has no placeholder.
TEST(BrowserCommand, TheTemplateIsCutAtItsPlaceholderAndTheAddressAppended) {
  struct Case {
    const char* commandTemplate;
    const char* commandLine;
  } cases[] = {
      {"\"/usr/bin/browser\" -osint -url \"%1\"", "\"/usr/bin/browser\" -osint -url  www.example.org"},
      {"/usr/bin/browser --new-window", "/usr/bin/browser --new-window www.example.org"},
      {"/usr/bin/browser %1 --private", "/usr/bin/browser  www.example.org"},
      {"browser \"%1\" then %1", "browser  www.example.org"},  // the quoted one wins
      {"", " www.example.org"},
  };
  for (const Case& c : cases) {
    std::string line;
    EXPECT_TRUE(BuildCommandLine(c.commandTemplate, "www.example.org", line)) << c.commandTemplate;
    EXPECT_EQ(line, c.commandLine) << c.commandTemplate;
  }
}

TEST(BrowserCommand, ACommandThatWouldNotFitIsRefusedNeverCut) {
  const std::string browser = "/usr/bin/browser \"%1\"";  // cut: 17 bytes, then a blank
  // 17 bytes of template plus the joining blank make 18, so this address fills the line to exactly
  // kCommandLineSize - 1 and one more byte is refused.
  const std::string fits(kCommandLineSize - 1 - 18, 'a'), over = fits + "b";
  std::string line = "unchanged";
  EXPECT_TRUE(BuildCommandLine(browser, fits, line));
  EXPECT_EQ(line.size(), kCommandLineSize - 1);
  line = "unchanged";
  EXPECT_FALSE(BuildCommandLine(browser, over, line));
  EXPECT_EQ(line, "unchanged");
  std::vector<std::string> arguments;
  EXPECT_EQ(BrowserArguments(browser, over, arguments), kStatusNotEnoughMemory);
  EXPECT_TRUE(arguments.empty());
}

// Inside quotes a backslash is dropped before a quote, dollar sign, backtick or backslash, and
// kept before other characters, as in \n. Runs of blanks and tabs separate arguments without
// producing empty ones.
TEST(BrowserCommand, ArgumentsAreSplitByDesktopEntryQuoting) {
  struct Case {
    const char* command;
    std::vector<std::string> arguments;
  } cases[] = {
      {"browser  --new\t-x", {"browser", "--new", "-x"}},
      {"\"/opt/my browser/run\" -a", {"/opt/my browser/run", "-a"}},
      {R"("say \"hi\" \$HOME \`x\` \\ \n")", {R"(say "hi" $HOME `x` \ \n)"}},
      {"a;b $(rm) |c", {"a;b", "$(rm)", "|c"}},  // no shell: these are plain text
      {"", {}},
  };
  for (const Case& c : cases) {
    // The stale entry shows that splitting replaces the vector's contents, even for an empty
    // command.
    std::vector<std::string> arguments{"stale"};
    EXPECT_TRUE(SplitArguments(c.command, arguments)) << c.command;
    EXPECT_EQ(arguments, c.arguments) << c.command;
  }
  std::vector<std::string> arguments;
  EXPECT_FALSE(SplitArguments("\"unterminated -x", arguments));
  EXPECT_EQ(BrowserArguments("\"unterminated %1", "a", arguments), kStatusBadAssociation);
  // Nothing is left before the placeholder, so there is no program to start and the address must
  // not take its place.
  EXPECT_EQ(BrowserArguments("%1", "a", arguments), kStatusNoAssociation);
}

TEST(BrowserCommand, FailureStatusesHaveTheirMessages) {
  struct Case {
    int status;
    const char* message;
  } cases[] = {
      {0, "The operating system is out\nof memory or resources."},
      {2, "The specified file was not found."},
      {5, "The operating system denied\naccess to the specified file."},
      {8, "There was not enough memory to complete the operation."},
      {26, "A sharing violation occurred. "},
      {31, "There is no application associated\nwith the given filename extension."},
      {32, "The specified dynamic-link library was not found."},
      {1, "Unknown Error (1) occurred."},
      {-7, "Unknown Error (-7) occurred."},
  };
  for (const Case& c : cases) EXPECT_EQ(StatusMessage(c.status), c.message) << c.status;
  EXPECT_EQ(HyperlinkFailureText(2), "Unable to open hyperlink:\n\nThe specified file was not found.");
}

// Runs the routine against the recording stand-in and reads back what each
// started program got: one entry per start, its arguments in order.
class OpenWebAddressTest : public ::testing::Test {
 protected:
  // The opener's name matches no program, so a test that does not set its own goes on to the
  // browser setting, which is unset until SetBrowser writes it. The process id keeps test runs
  // going on at once apart.
  void SetUp() override {
    previousFolder = std::filesystem::current_path();
    folder = std::filesystem::temp_directory_path() / ("launcher-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    record = (folder / "record").string();
    setenv("RECORD_ARGUMENTS_TO", record.c_str(), 1);
    route.browserSetting = (folder / "BrowserCommand").string();
    route.opener = "kartello-test-no-such-opener";
  }
  // The exit code must not reach the next test's programs. The old folder is restored before the
  // removal, or the process would stay in a deleted one and the next SetUp could not read its
  // current path.
  void TearDown() override {
    unsetenv("RECORD_ARGUMENTS_TO");
    unsetenv("RECORD_ARGUMENTS_EXIT");
    std::filesystem::current_path(previousFolder);
    std::filesystem::remove_all(folder);
  }
  void SetBrowser(const std::string& commandTemplate) { std::ofstream(route.browserSetting) << commandTemplate << "\n"; }
  // The starts recorded once `starts` of them are there (the browser is not waited for).
  std::vector<std::vector<std::string>> Recorded(std::size_t starts) {
    // Rereads the whole file every 20 ms, up to 250 times (about 5 seconds), then returns what is
    // there, so a missing start fails the caller's comparison. A newline ends a start only when no
    // argument is under way: a, zero, b, zero, newline gives one start with a and b. A start whose
    // newline is not yet written is left out.
    std::vector<std::vector<std::string>> runs;
    for (int i = 0; i < 250; ++i) {
      runs.clear();
      std::ifstream in(record, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      std::vector<std::string> run;
      std::string all = text.str(), item;
      for (char c : all) {
        if (c == '\0') run.push_back(std::exchange(item, {}));
        else if (c == '\n' && item.empty()) runs.push_back(std::exchange(run, {}));
        else item += c;
      }
      if (runs.size() >= starts) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return runs;
  }
  std::filesystem::path folder, previousFolder;
  std::string record;
  OpenRoute route;
  // Spaces, both quotes, ";" and shell expansions: all one argument.
  const std::string address = "https://example.org/a b?q=\"x\";touch " + std::string("INJECTED") + " 'y' $(id) `id`";
};

TEST_F(OpenWebAddressTest, TheDesktopsOpenerGetsTheAddressAsOneArgument) {
  route.opener = RECORD_ARGUMENTS;
  // Statuses up to 32 are failures, so only the limit is checked here.
  EXPECT_GT(OpenWebAddress(address, route), 32);
  EXPECT_EQ(Recorded(1), (std::vector<std::vector<std::string>>{{address}}));
}

TEST_F(OpenWebAddressTest, TheBrowserTemplateIsTheFallbackAndNoShellIsInvolved) {
  SetBrowser(std::string("\"") + RECORD_ARGUMENTS + "\" --new-window \"%1\"");
  std::filesystem::current_path(folder);  // where an injected "touch INJECTED" would leave its mark
  // The address contains blanks and quotes, yet must arrive unsplit, after the template's own
  // arguments.
  EXPECT_EQ(OpenWebAddress(address, route), kStatusOpened);
  EXPECT_EQ(Recorded(1), (std::vector<std::vector<std::string>>{{"--new-window", address}}));
  EXPECT_FALSE(std::filesystem::exists(folder / "INJECTED"));
}

TEST_F(OpenWebAddressTest, AFailingOpenerFallsBackToTheBrowser) {
  route.opener = RECORD_ARGUMENTS;
  // The browser is the same program and also exits with 3, yet the result is kStatusOpened: only
  // the opener's exit code counts.
  setenv("RECORD_ARGUMENTS_EXIT", "3", 1);  // xdg-open: no tool for it
  SetBrowser(std::string(RECORD_ARGUMENTS) + " %1");
  EXPECT_EQ(OpenWebAddress("www.example.org", route), kStatusOpened);
  EXPECT_EQ(Recorded(2), (std::vector<std::vector<std::string>>{{"www.example.org"}, {"www.example.org"}}));
}

TEST_F(OpenWebAddressTest, WithoutABrowserSettingTheOpenersStatusIsReturnedAndNothingStarts) {
  EXPECT_EQ(OpenWebAddress("www.example.org", route), kStatusFileNotFound);  // no opener program
  route.opener = RECORD_ARGUMENTS;
  setenv("RECORD_ARGUMENTS_EXIT", "4", 1);  // xdg-open: the action failed
  EXPECT_EQ(OpenWebAddress("www.example.org", route), kStatusNoAssociation);
  EXPECT_EQ(Recorded(1).size(), 1u);  // the opener only
}

TEST_F(OpenWebAddressTest, RefusedCommandsStartNothing) {
  SetBrowser(std::string(RECORD_ARGUMENTS) + " \"%1\"");
  // The browser's refusal replaces the missing opener's kStatusFileNotFound.
  EXPECT_EQ(OpenWebAddress(std::string(kCommandLineSize, 'a'), route), kStatusNotEnoughMemory);
  SetBrowser("/nonexistent/browser %1");
  EXPECT_EQ(OpenWebAddress("www.example.org", route), kStatusFileNotFound);
  SetBrowser(std::string(kSettingValueSize, 'b'));  // a setting too long to read: as if unset
  EXPECT_EQ(OpenWebAddress("www.example.org", route), kStatusFileNotFound);
  // A start that should not happen cannot be waited for, so a wrongly started program gets 100 ms
  // to create the record. One check covers all three calls.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(record));
}

}  // namespace
}  // namespace kartello::launcher
