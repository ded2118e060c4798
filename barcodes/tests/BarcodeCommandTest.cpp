// kartello-batch barcode, run as a program: its reports and exit statuses,
// the pictures it writes (through the Qt image backend), and zbarimg (a
// Debian package installed for the tests) reading those pictures back.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/testing/TempFolder.h"

namespace {

using kartello::testing::TempFolder;

struct Outcome {
  int status = -1;
  std::string out, err;
};

std::string ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs program with args (no shell: data with blanks and quotes passes as
// is), standard output and error into files of folder.
Outcome RunProgram(const TempFolder& folder, const std::string& program, const std::vector<std::string>& args) {
  const std::string out = folder.File("stdout"), err = folder.File("stderr");
  pid_t pid = fork();
  if (pid == 0) {
    int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (o < 0 || e < 0) _exit(127);
    dup2(o, 1);
    dup2(e, 2);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  Outcome r;
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.status = WEXITSTATUS(status);
  r.out = ReadAll(out);
  r.err = ReadAll(err);
  return r;
}

class BarcodeCommand : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Under the leak checker, fontconfig's caches live as long as the process.
    static TempFolder suppressions;
    const std::string file = suppressions.File("lsan.supp");
    std::ofstream(file) << "leak:libfontconfig\n";
    setenv("LSAN_OPTIONS", ("suppressions=" + file).c_str(), 1);
    // The command picks the offscreen platform itself when none is set.
    unsetenv("QT_QPA_PLATFORM");
  }

  Outcome Barcode(std::vector<std::string> args) {
    args.insert(args.begin(), "barcode");
    return RunProgram(folder_, KARTELLO_BATCH, args);
  }
  Outcome Draw(const std::string& type, const std::string& data, const std::string& file, int scale = 0) {
    std::vector<std::string> args{"--type", type, "--data", data, "-o", file};
    if (scale) args.insert(args.end(), {"--scale", std::to_string(scale)});
    return Barcode(args);
  }
  bool Exists(const std::string& file) { return access(file.c_str(), F_OK) == 0; }

  TempFolder folder_;
};

TEST_F(BarcodeCommand, ReportsAndExitStatus) {
  struct Case {
    std::vector<std::string> args;  // "-o OUT" goes first when out is set
    bool out;
    int status;
    std::string says;  // on stdout for 0 and 2, on stderr otherwise
  };
  const std::string longData(256, '1');
  const std::vector<Case> cases = {
      {{"--type", "9", "--data", "03600029145"}, true, 0, "encoded: 036000291452\n"},
      {{"--type", "upc a", "--data", "03600029145"}, true, 0, "type: 9 UPC A\n"},
      {{"--type", " E A N 8 ", "--data", "963850752495"}, true, 0, "supplement: 52495\n"},
      {{"--type", "CODEBAR", "--data", "A40156B"}, true, 0, "encoded: A401563B\n"},
      {{"--type", "interleaved2of5", "--data", "123"}, true, 0, "encoded: 1236\n"},
      {{"--type", "code39", "--data", "abc"}, true, 0, "encoded: *ABCX*\n"},
      {{"--type", "ISBN", "--data", "030640615"}, true, 0, "encoded: 9780306406157\n"},
      {{"--type", "HorBars", "--data", ""}, true, 0, "type: 5 HorBars\n"},
      // What cannot be encoded draws the placeholder and says so.
      {{"--type", "9", "--data", "036000291452"}, true, 2, "placeholder: UPC-A Incorrect Data\n"},
      {{"--type", "7", "--data", "[Counter]"}, true, 2, "placeholder: Code39 Counter Based\n"},
      {{"--type", "7", "--data", "caf\xC3\xA9"}, true, 2, "placeholder: Code39 Incorrect Data\n"},
      {{"--type", "14", "--data", "12345670"}, true, 2, "placeholder: ISSN Incorrect Data\n"},
      {{"--type", "1", "--data", "1234"}, true, 2, "placeholder: Postnet Incorrect Data\n"},
      // Codabar data carries its start and stop letters; without them no
      // scanner reads it.
      {{"--type", "CodeBar", "--data", "40156"}, true, 2, "placeholder: Codabar Incorrect Data\n"},
      // Usage errors write nothing.
      {{"--type", "0", "--data", "1"}, true, 1, "--type takes 1 to 15"},
      {{"--type", "16", "--data", "1"}, true, 1, "--type takes 1 to 15"},
      {{"--type", "UPC", "--data", "1"}, true, 1, "--type takes 1 to 15"},
      {{"--data", "1"}, true, 1, "--type is missing"},
      {{"--type", "9"}, true, 1, "--data is missing"},
      {{"--type", "9", "--data", "03600029145"}, false, 1, "-o is missing"},
      {{"--type", "9", "--data", "1", "--scale", "0"}, true, 1, "--scale takes 1 to 50"},
      {{"--type", "9", "--data", "1", "--scale", "51"}, true, 1, "--scale takes 1 to 50"},
      {{"--type", "9", "--data", "1", "--scale", "4x"}, true, 1, "--scale takes 1 to 50"},
      {{"--type", "9", "--data", "1", "--angle", "90"}, true, 1, "unknown option --angle"},
      {{"--type", "9", "--data", "1", "--scale"}, true, 1, "--scale needs a value"},
      {{"--type", "8", "--data", longData}, true, 1, "at most 255 characters"},
  };
  for (const Case& c : cases) {
    const std::string file = folder_.File("out.png");
    std::remove(file.c_str());
    std::vector<std::string> args = c.args;
    if (c.out) args.insert(args.begin(), {"-o", file});
    Outcome r = Barcode(args);
    std::string where = ::testing::PrintToString(c.args);
    EXPECT_EQ(r.status, c.status) << where << "\n" << r.err;
    const std::string& text = c.status == 0 || c.status == 2 ? r.out : r.err;
    EXPECT_NE(text.find(c.says), std::string::npos) << where << "\n" << text;
    EXPECT_EQ(Exists(file), c.status == 0 || c.status == 2) << where;
    if (c.status == 0) {
      EXPECT_EQ(r.err, "") << where;  // Qt's notes stay out of it
    }
    if (c.status == 2) {
      EXPECT_NE(r.err.find("the placeholder was drawn"), std::string::npos) << r.err;
    }
  }

  Outcome r = Draw("9", "03600029145", folder_.File("no such folder/out.png"));
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("no such folder/out.png: cannot be written"), std::string::npos) << r.err;

  r = Barcode({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("usage: kartello-batch barcode --type CODE"), std::string::npos);
}

// Everything drawn lies inside the bounding rectangle: the picture is the
// rectangle with a white margin of 10 points around it.
TEST_F(BarcodeCommand, DrawingStaysInsideTheBoundsAndTheMargin) {
  struct Case {
    std::string type, data;
  };
  const std::vector<Case> cases = {
      {"1", "123456789"},       {"2", ""},                   {"3", ""},
      {"5", ""},                {"6", "1234567"},            {"7", "KARTELLO"},
      {"8", "Kartello 128"},    {"9", "0360002914512345"},   {"10", "65432112"},
      {"11", "40063813339399"}, {"12", "963850752495"},      {"13", "03064061590000"},
      {"14", "123456701"},      {"15", "A1234567890B"},      {"9", "036000291452"},
      {"7", "[Counter]"},       {"12", "x"},                 {"6", "1"},
  };
  for (int scale : {1, 4}) {
    for (const Case& c : cases) {
      const std::string file = folder_.File("bounds.png");
      Outcome r = Draw(c.type, c.data, file, scale);
      ASSERT_TRUE(r.status == 0 || r.status == 2) << c.data << "\n" << r.err;
      const bool placeholder = r.status == 2;
      QImage image(QString::fromStdString(file));
      ASSERT_FALSE(image.isNull()) << c.data;
      int width = 0, height = 0;
      ASSERT_EQ(std::sscanf(r.out.substr(r.out.find("size: ")).c_str(), "size: %d x %d", &width, &height), 2);
      EXPECT_EQ(image.width(), width);
      EXPECT_EQ(image.height(), height);

      // The symbol's own quiet margin is white too; only the placeholder's
      // outline is drawn along it. Ink is what is darker than mid-grey: a
      // glyph's smoothed edge may pass its font's descent by a faint row.
      const int margin = 10 * scale, quiet = 4 * scale;
      const int inset = placeholder ? margin : margin + quiet;
      int ink = 0, outside = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          if (qGray(image.pixel(x, y)) >= 128) continue;
          ++ink;
          if (x < inset || y < inset || x >= image.width() - inset || y >= image.height() - inset) ++outside;
        }
      EXPECT_GT(ink, 0) << c.type << " " << c.data;
      EXPECT_EQ(outside, 0) << "type " << c.type << " data " << c.data << " scale " << scale;
    }
  }
}

TEST_F(BarcodeCommand, SizeFollowsTheScale) {
  // "*AA*" (with its check character): 4 x 12 modules and 3 one-module
  // gaps of 1.008 points; bars 72 points; quiet margin 4 points, white
  // margin 10 points on each side.
  for (int scale : {1, 2, 4, 9}) {
    const std::string file = folder_.File("size.png");
    Outcome r = Draw("7", "A", file, scale);
    ASSERT_EQ(r.status, 0) << r.err;
    QImage image(QString::fromStdString(file));
    EXPECT_EQ(image.width(), static_cast<int>(51 * 1.008 * scale) + 2 * 4 * scale + 2 * 10 * scale) << scale;
    EXPECT_EQ(image.height(), 72 * scale + 2 * 4 * scale + 2 * 10 * scale) << scale;
    // The first bar begins exactly after both margins.
    const int x = 14 * scale, y = image.height() / 2;
    EXPECT_EQ(QColor(image.pixel(x - 1, y)).rgb(), QColor(Qt::white).rgb()) << scale;
    EXPECT_EQ(QColor(image.pixel(x, y)).rgb(), QColor(Qt::black).rgb()) << scale;
  }
  Outcome r = Draw("7", "A", folder_.File("default.png"));
  EXPECT_NE(r.out.find("size: 317 x 400\n"), std::string::npos) << r.out;  // scale 4
}

bool HaveZbar() { return std::system("command -v zbarimg > /dev/null 2>&1") == 0; }

// zbarimg's lines ("EAN-13:4006381333931"), sorted.
std::vector<std::string> Decode(const TempFolder& folder, const std::string& file) {
  Outcome r = RunProgram(folder, "/bin/sh",
                  {"-c",
                   "exec zbarimg -q -Supca.enable -Supce.enable -Sisbn13.enable -Sean2.enable "
                   "-Sean5.enable -Si25.min=2 -Scodabar.min=1 \"$0\"",
                   file});
  std::vector<std::string> lines;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST_F(BarcodeCommand, ZbarimgReadsTheDrawnImages) {
  if (!HaveZbar()) GTEST_SKIP() << "zbarimg is not installed";
  struct Case {
    std::string type, data;
    std::vector<std::string> decoded;  // sorted
  };
  const std::vector<Case> cases = {
      // Code 39 with its mod-43 check character (zbarimg does not check it).
      {"Code39", "CODE39", {"CODE-39:CODE39W"}},
      {"Code39", "a-1 $/+%.", {"CODE-39:A-1 $/+%.Q"}},
      {"Code39", "0123456789", {"CODE-39:01234567892"}},
      {"Code39", "HELLO WORLD", {"CODE-39:HELLO WORLD."}},
      // Code 128: set B, then sets switched by the special characters
      // (U+0192 and U+201E are the code page's 131 Code C and 132 Code B).
      {"Code128", "Hello World", {"CODE-128:Hello World"}},
      {"Code128", "Kartello 1.0 {~}", {"CODE-128:Kartello 1.0 {~}"}},
      {"Code128", "\xC6\x92" "12345678", {"CODE-128:12345678"}},
      {"Code128", "\xC6\x92" "1234" "\xE2\x80\x9E" "AB", {"CODE-128:1234AB"}},
      // Interleaved 2 of 5 with its check digit, a leading 0 when odd.
      {"InterLeaved2of5", "12345", {"I2/5:123457"}},
      {"InterLeaved2of5", "1234567890", {"I2/5:012345678905"}},
      {"InterLeaved2of5", "42", {"I2/5:0420"}},
      {"InterLeaved2of5", "9876543", {"I2/5:98765430"}},
      {"UPC A", "03600029145", {"UPC-A:036000291452"}},
      {"UPC A", "12345678901", {"UPC-A:123456789012"}},
      {"UPC A", "0360002914512345", {"EAN-5:12345", "UPC-A:036000291452"}},
      {"UPC A", "1234567890107", {"EAN-2:07", "UPC-A:123456789012"}},
      // UPC-E: every zero-suppression form (by the last digit).
      {"UPC E", "123456", {"UPC-E:01234565"}},
      {"UPC E", "123450", {"UPC-E:01234505"}},
      {"UPC E", "123453", {"UPC-E:01234531"}},
      {"UPC E", "123454", {"UPC-E:01234543"}},
      {"UPC E", "65432112", {"EAN-2:12", "UPC-E:06543217"}},
      {"UPC E", "65432190210", {"EAN-5:90210", "UPC-E:06543217"}},
      {"EAN 13", "400638133393", {"EAN-13:4006381333931"}},
      {"EAN 13", "40063813339399", {"EAN-13:4006381333931", "EAN-2:99"}},
      {"EAN 13", "40063813339351234", {"EAN-13:4006381333931", "EAN-5:51234"}},
      {"EAN 8", "9638507", {"EAN-8:96385074"}},
      {"EAN 8", "5512345", {"EAN-8:55123457"}},
      {"EAN 8", "963850742", {"EAN-2:42", "EAN-8:96385074"}},
      {"EAN 8", "963850752495", {"EAN-5:52495", "EAN-8:96385074"}},
      // ISBN: 978 in front unless the prefix says 979.
      {"ISBN", "030640615", {"ISBN-13:9780306406157"}},
      {"ISBN", "03064061590000", {"EAN-5:90000", "ISBN-13:9780306406157"}},
      {"ISSN", "123456701", {"EAN-13:9771234567010"}},
      // Codabar: the data carries start and stop; the check digit goes
      // before the stop.
      {"CodeBar", "A40156B", {"Codabar:A401563B"}},
      {"CodeBar", "C-$:/.+D", {"Codabar:C-$:/.+0D"}},
      {"CodeBar", "A1234567890B", {"Codabar:A12345678904B"}},
  };
  for (const Case& c : cases) {
    const std::string file = folder_.File("decode.png");
    Outcome r = Draw(c.type, c.data, file);
    ASSERT_EQ(r.status, 0) << c.type << " " << c.data << "\n" << r.err;
    EXPECT_EQ(Decode(folder_, file), c.decoded) << c.type << " " << c.data;
  }
  // Coarser and finer than the default 288 dpi.
  for (int scale : {3, 8}) {
    const std::string file = folder_.File("scaled.png");
    ASSERT_EQ(Draw("EAN 13", "40063813339399", file, scale).status, 0);
    EXPECT_EQ(Decode(folder_, file), (std::vector<std::string>{"EAN-13:4006381333931", "EAN-2:99"})) << scale;
    ASSERT_EQ(Draw("Code128", "Kartello", file, scale).status, 0);
    EXPECT_EQ(Decode(folder_, file), std::vector<std::string>{"CODE-128:Kartello"}) << scale;
  }
}

}  // namespace
