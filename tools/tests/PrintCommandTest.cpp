// kartello-batch print --plan on a real document and database.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "database/Database.h"

namespace {

namespace fs = std::filesystem;
using namespace kartello::db;

struct Output {
  int status = -1;
  std::string text;  // standard output and error
};

Output Batch(const std::string& args) {
  const std::string command = std::string("\"") + KARTELLO_BATCH + "\" " + args + " 2>&1";
  Output out;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) out.text += buffer;
  const int status = pclose(pipe);
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

class PrintCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder per test: CTest runs them side by side.
    work_ = fs::path(KARTELLO_TEST_OUTPUT) / "print-plan" /
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(work_);
    fs::create_directories(work_);
    setenv("KARTELLO_DATA_DIR", (work_ / "data").c_str(), 1);
    lbl_ = (work_ / "address.lbl").string();
    ASSERT_EQ(Batch("new --stock \"Avery 5160\" \"" + lbl_ + "\"").status, 0);
    dbl_ = (work_ / "people.dbl").string();
    Database db;
    ASSERT_EQ(db.Create(dbl_), 0);
    for (int i = 1; i <= 58; ++i) {
      DbRecord r;
      r.SetField(kLastName, "Person" + std::to_string(1000 + i));
      r.SetFlags(0);
      db.file().edit = r;
      db.file().currentOffset = -1;
      ASSERT_EQ(db.file().AddCurrent(false, true), 0);
    }
    ASSERT_EQ(db.Close(), 0);
  }

  fs::path work_;
  std::string lbl_, dbl_;
};

TEST_F(PrintCommand, PlansRecordsFromAStartPositionWithoutTouchingTheDatabase) {
  const auto before = fs::last_write_time(dbl_);
  const auto size = fs::file_size(dbl_);
  Output out = Batch("print \"" + lbl_ + "\" --database \"" + dbl_ + "\" --start 2,1 --plan");
  ASSERT_EQ(out.status, 0) << out.text;
  EXPECT_NE(out.text.find("mode: database\n"), std::string::npos) << out.text;
  EXPECT_NE(out.text.find("records: 58\n"), std::string::npos) << out.text;
  EXPECT_NE(out.text.find("sheets per copy: 2\n"), std::string::npos) << out.text;
  EXPECT_NE(out.text.find("sheet: copy 1 sheet 1 page 1 start 2,1 records 1-29\n"
                          "sheet: copy 1 sheet 2 page 1 start 1,1 records 30-58\n"),
            std::string::npos)
      << out.text;
  EXPECT_EQ(fs::last_write_time(dbl_), before);
  EXPECT_EQ(fs::file_size(dbl_), size);

  out = Batch("print \"" + lbl_ + "\" --database \"" + dbl_ + "\" --from 5 --to 3 --copies 2 --plan");
  ASSERT_EQ(out.status, 0) << out.text;
  EXPECT_NE(out.text.find("sheet: copy 1 sheet 1 page 1 start 1,1 records 3-5\n"
                          "sheet: copy 2 sheet 1 page 1 start 1,1 records 3-5\n"),
            std::string::npos)
      << out.text;
}

TEST_F(PrintCommand, BulkMailOrderIsBuiltInTheReadOnlyView) {
  const std::string bulk = (work_ / "bulk.dbl").string();
  {
    Database db;
    ASSERT_EQ(db.Create(bulk), 0);
    for (int i = 0; i < 500; ++i) {
      DbRecord r;
      r.SetField(kLastName, "Person" + std::to_string(i));
      r.SetField(kZipCode, std::to_string(10000 + i % 40 * 7));
      r.SetField(kState, "TX");
      r.SetFlags(0);
      db.file().edit = r;
      db.file().currentOffset = -1;
      ASSERT_EQ(db.file().AddCurrent(false, true), 0);
    }
    ASSERT_EQ(db.Close(), 0);
  }
  const auto before = fs::last_write_time(bulk);
  Output out = Batch("print \"" + lbl_ + "\" --database \"" + bulk + "\" --mode bulk --plan");
  ASSERT_EQ(out.status, 0) << out.text;
  EXPECT_NE(out.text.find("records: 500\n"), std::string::npos) << out.text;
  EXPECT_NE(out.text.find("sheet: copy 1 sheet 17 page 1 start 1,1 records 481-500\n"), std::string::npos)
      << out.text;
  EXPECT_EQ(fs::last_write_time(bulk), before);
}

TEST_F(PrintCommand, SheetsWithoutRecordStepping) {
  Output out = Batch("print \"" + lbl_ + "\" --mode return --start 1,3 --plan");
  ASSERT_EQ(out.status, 0) << out.text;
  EXPECT_NE(out.text.find("merge: return address\n"), std::string::npos) << out.text;
  EXPECT_NE(out.text.find("sheet: copy 1 sheet 1 page 1 start 1,3 labels 1-24\n"), std::string::npos) << out.text;

  out = Batch("print \"" + lbl_ + "\" --database \"" + dbl_ + "\" --mode sheet --plan");
  ASSERT_EQ(out.status, 0) << out.text;
  EXPECT_NE(out.text.find("merge: current record 1\n"), std::string::npos) << out.text;
  EXPECT_NE(out.text.find("sheets per copy: 1\n"), std::string::npos) << out.text;
}

TEST_F(PrintCommand, RefusalsAndTheirExitStatus) {
  struct Case {
    std::string args;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {"print \"" + lbl_ + "\"", 1, "not in this version yet"},
      {"print \"" + lbl_ + "\" -o out.pdf --plan", 1, "not in this version yet"},
      {"print \"" + lbl_ + "\" --mode database --plan", 1, "needs --database"},
      {"print \"" + lbl_ + "\" --start 4,1 --plan", 1, "outside the sheet"},
      {"print \"" + lbl_ + "\" --start 2 --plan", 1, "COLUMN,ROW"},
      {"print \"" + lbl_ + "\" --paper a3 --plan", 1, "letter, a4 or legal"},
      {"print \"" + lbl_ + "\" --database \"" + dbl_ + "\" --from 59 --plan", 2, "no records to print"},
      {"print \"" + lbl_ + "\" --database \"" + dbl_ + "\" --mode bulk --plan", 2, "500"},
      {"print \"" + (work_ / "missing.lbl").string() + "\" --plan", 2, "missing.lbl"},
      {"print \"" + lbl_ + "\" --database \"" + (work_ / "missing.dbl").string() + "\" --plan", 2, "missing.dbl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Output out = Batch(c.args);
    EXPECT_EQ(out.status, c.status) << out.text;
    EXPECT_NE(out.text.find(c.says), std::string::npos) << out.text;
  }
  EXPECT_FALSE(fs::exists("out.pdf"));
  Output help = Batch("print --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.text.find("not in\nthis version yet"), std::string::npos) << help.text;
}

}  // namespace
