/*
 * Checks report output at three levels: the text of single lines, whole reports written to a text
 * file, and printed pages. The line tests call the formatting functions on records built in
 * memory, while the fixture tests run against a real database in a temporary folder. Printing goes
 * to a fake device whose drawing context logs its calls, so positions, fonts and page breaks can
 * be compared as strings. A last test checks the smallest record counts that the two bulk mail
 * modes accept.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "database/Database.h"
#include "database/Report.h"
#include "TestDatabases.h"
#include "platform/testing/draw/RecordingContext.h"

namespace kartello::db {
namespace {

using testing::Append;
using testing::MakeRecord;

// The second record has the longer first name and city but the earlier last name. Column widths
// therefore have to come from the whole view, and Abbot must come out before Lee although he was
// appended later.
class ReportTest : public ::testing::Test, public testing::DbTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(db.Create(Path()), 0);
    Append(db, {MakeRecord({{kDate, "20261214"}, {kFirstName, "Ann"}, {kLastName, "Lee"}, {kCity, "Rome"}}, 1),
                MakeRecord({{kFirstName, "Bartholomew"}, {kLastName, "Abbot"}, {kCity, "Springfield"}})});
  }
  // As a member of the derived class, db is destroyed before the temporary folder held by the
  // DbTest base.
  Database db;
};

ReportSettings Fields(std::vector<int> fields, ReportLayout layout, int maxLength = 100) {
  ReportSettings s;
  s.fields = std::move(fields);
  s.layout = layout;
  s.maxLength = maxLength;
  return s;
}

TEST(ReportLines, TabularAndRosterLayouts) {
  FieldWidths w = FixedWidths();
  DbRecord r = MakeRecord({{kDate, "20261214"}, {kFirstName, "Ann"}, {kLastName, "Lee"}}, 0b11);
  // The widening record is not the one printed below, so the padding can only come from w.
  // Bartholomew sets the first name to 11, and a tabular column adds two spaces, which pads "Ann"
  // to 13 characters before the tab.
  WidenForRecord(w, MakeRecord({{kFirstName, "Bartholomew"}, {kLastName, "Abbot"}}));
  EXPECT_EQ(w[kFirstName], 11);
  // Neither record given to WidenForRecord has a date, so 10 is the fixed width of a date such as
  // 12/14/2026.
  EXPECT_EQ(w[kDate], 10);
  struct Case {
    ReportSettings settings;
    std::string text;
  };
  const Case cases[] = {
      {Fields({kFirstName, kLastName}, ReportLayout::kTabular), "Ann          \tLee    \t\r\n"},
      {Fields({kDate, kCategories}, ReportLayout::kTabular),
       "12/14/2026  \t11000000000000  \t\r\n"},
      // Max 0: every field on a line of its own.
      {Fields({kFirstName, kLastName, kDate}, ReportLayout::kRoster, 0),
       "Ann  \r\nLee  \r\n12/14/2026  \r\n\r\n"},
      // 13 + 7 = 20 fits in 20; the date does not.
      {Fields({kFirstName, kLastName, kDate}, ReportLayout::kRoster, 20),
       "Ann  Lee  \r\n12/14/2026  \r\n\r\n"},
      {Fields({kFirstName, kLastName, kDate}, ReportLayout::kRoster, 100), "Ann  Lee  12/14/2026  \r\n\r\n"},
  };
  // Tabular fields are padded to their width and closed with a tab. Roster fields keep their own
  // length plus two spaces, and an empty line ends the record. Categories print lowest bit first,
  // so 0b11 begins with "11".
  for (const Case& c : cases) EXPECT_EQ(ReportRecordText(r, c.settings, w, false), c.text);
  // With true as the last argument the day comes before the month.
  EXPECT_EQ(ReportFieldText(r, kDate, true), "14/12/2026");
}

TEST(ReportLines, FileNamesAndPageNumbers) {
  EXPECT_EQ(ReportFileName("/h/Clients.dbl", ReportLayout::kTabular, false), "/h/Clients_tab_rep.txt");
  EXPECT_EQ(ReportFileName("/h/Clients.dbl", ReportLayout::kRoster, false), "/h/Clients_rost_rep.txt");
  // The dot in the folder name must not be taken for the start of an extension, so nothing is cut
  // from this path.
  EXPECT_EQ(ReportFileName("/h.x/Clients", ReportLayout::kTabular, true), "/h.x/Clients_bulk_tab.txt");
  EXPECT_EQ(ReportFileName("/h/C.dbl", ReportLayout::kRoster, true), "/h/C_bulk_rost.txt");
  // The second number counts pages across and is left out when it is 0, as on the first page of a
  // row.
  EXPECT_EQ(PageNumberText(1, 0), "Page  1  ");
  EXPECT_EQ(PageNumberText(1, 1), "Page  1-1  ");
  EXPECT_EQ(PageNumberText(12, 2), "Page  12-2  ");
}

TEST_F(ReportTest, TextReportMeasuresTheViewThenWritesIt) {
  const std::string out = folder.File("r.txt");
  // The return value is the number of records written. Widths are measured over the view: Abbot
  // gives 5 + 2 = 7 characters and Springfield 11 + 2 = 13.
  ASSERT_EQ(WriteTextReport(db, Fields({kLastName, kCity}, ReportLayout::kTabular), out), 2);
  auto bytes = testing::ReadFile(out);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "Abbot  \tSpringfield  \t\r\n"
            "Lee    \tRome         \t\r\n");
  Database empty;
  ASSERT_EQ(empty.Create(Path("E.dbl")), 0);
  // Clearing first lets the next check demand exactly one message.
  messages.Clear();
  EXPECT_EQ(WriteTextReport(empty, Fields({kLastName}, ReportLayout::kRoster), out), -1);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"No Records in Database for print report."});
}

// Pages of a fixed test font: every advance computable by hand.
class Pages : public ReportDevice {
 public:
  // At 72 dpi one point is one device unit, which keeps the expected coordinates simple.
  explicit Pages(draw::Rect area) : area_(area) { ctx.dpi = 72; }
  draw::DrawContext& Context() override { return ctx; }
  draw::Rect Printable() override { return area_; }
  int NewPage() override {
    ctx.log.push_back("NewPage");
    // The call is logged even when it fails. Since pages starts at 1, the first call raises it to
    // 2, so failAt = 2 fails the first page change and failAt = 0 never matches.
    return failAt == ++pages ? 39 : 0;
  }
  kartello::testing::RecordingContext ctx;
  int pages = 1;
  int failAt = 0;

 private:
  draw::Rect area_;
};

TEST_F(ReportTest, PrintedReportHeadersBandsAndSplitting) {
  kartello::testing::ScopedTestFonts fonts;
  PrintedReportInfo info{"Clients.dbl", "Monday, December 14, 2026, 23:15", {}};
  int asked = 0;
  info.askSplit = [&] {
    ++asked;
    return SplitAnswer::kSplit;
  };
  int error = 0;
  {
    // 9-point body at 72 dpi: 4 units a character, two spaces 4 units.
    Pages pages({0, 0, 500, 700});
    ASSERT_EQ(PrintReport(db, Fields({kFirstName, kLastName}, ReportLayout::kTabular), pages, info, error), 1);
    EXPECT_EQ(asked, 0);
    auto texts = pages.ctx.Calls("TextOut");
    ASSERT_GE(texts.size(), 7u);
    EXPECT_EQ(texts[0], "TextOut 0,0 \"Clients.dbl\"");
    // The text takes 16 units for "Page", 4 for the digit and 4 for each pair of spaces, 28 in
    // all, and 500 - 28 = 472.
    EXPECT_EQ(texts[1], "TextOut 472,0 \"Page  1  \"");  // ends at the right edge
    EXPECT_EQ(texts[2], "TextOut 0,8 \"Monday, December 14, 2026, 23:15\"");
    // Abbot's line, then Lee's: the last name column after the widest first name.
    EXPECT_NE(texts[3].find("\"Bartholomew\""), std::string::npos);
    const auto fontsUsed = pages.ctx.Calls("Font");
    EXPECT_NE(std::find(fontsUsed.begin(), fontsUsed.end(), "Font Courier 8 700"), fontsUsed.end());
    EXPECT_NE(std::find(fontsUsed.begin(), fontsUsed.end(), "Font Courier 9 400"), fontsUsed.end());
  }
  {
    // A page 60 units wide splits between the two fields: two pages across.
    Pages pages({0, 0, 60, 700});
    // Bartholomew needs 44 units and Abbot 20, so each fits in 60 but both together do not. The
    // split question is asked once, and the result counts the two pages.
    ASSERT_EQ(PrintReport(db, Fields({kFirstName, kLastName}, ReportLayout::kTabular), pages, info, error), 2);
    EXPECT_EQ(asked, 1);
    std::string log;
    for (const auto& l : pages.ctx.log) log += l + "\n";
    EXPECT_NE(log.find("\"Page  1  \""), std::string::npos);
    EXPECT_NE(log.find("NewPage"), std::string::npos);
    EXPECT_NE(log.find("\"Page  1-1  \""), std::string::npos);
    // Offsets in the joined log stand for drawing order. The first name column is drawn before the
    // page change and the last name column after it, so the split runs between columns and not
    // between records.
    EXPECT_LT(log.find("\"Bartholomew\""), log.find("NewPage"));
    EXPECT_GT(log.find("\"Abbot\""), log.find("NewPage"));
  }
  {
    Pages pages({0, 0, 60, 700});
    info.askSplit = [] { return SplitAnswer::kCancel; };
    EXPECT_EQ(PrintReport(db, Fields({kFirstName, kLastName}, ReportLayout::kTabular), pages, info, error), -1);
    // Cancelling has to take effect before any text is drawn.
    EXPECT_TRUE(pages.ctx.Calls("TextOut").empty());
  }
  {
    // Pages too short for two records: one record a page, numbered down.
    Pages pages({0, 0, 500, 40});
    // The cancelling answer is still set in info, but a page 500 units wide never needs to ask for
    // it.
    ASSERT_EQ(PrintReport(db, Fields({kLastName}, ReportLayout::kTabular), pages, info, error), 2);
    std::string log;
    for (const auto& l : pages.ctx.log) log += l + "\n";
    EXPECT_NE(log.find("\"Page  2  \""), std::string::npos);
    Pages failing({0, 0, 500, 40});
    failing.failAt = 2;
    // A device failure returns -2, unlike the -1 of a cancelled report, and hands the device's own
    // code on through error.
    EXPECT_EQ(PrintReport(db, Fields({kLastName}, ReportLayout::kTabular), failing, info, error), -2);
    EXPECT_EQ(error, 39);
  }
}

TEST(BulkMail, MinimumCountsOfBothModes) {
  struct Case {
    int records, mode;
    bool accepted;
    const char* message;
  };
  const Case cases[] = {{499, 1, false, "The number of records is less then 500."},
                        {500, 1, true, nullptr},
                        {199, 2, false, "The number of records is less then 200."},
                        {200, 2, true, nullptr}};
  for (const Case& c : cases) {
    // Every case gets its own folder and message list. Because t is declared before db, the
    // database is destroyed first.
    testing::DbTest t;
    Database db;
    ASSERT_EQ(db.Create(t.Path()), 0);
    std::vector<DbRecord> records;
    for (int i = 0; i < c.records; ++i) records.push_back(MakeRecord({{kZipCode, std::to_string(10000 + i)}}));
    Append(db, records);
    EXPECT_EQ(db.SetBulkMailMode(c.mode) == 0, c.accepted) << c.records;
    // A refused mode must leave the header at 0.
    EXPECT_EQ(db.header().BulkMailMode(), c.accepted ? c.mode : 0);
    if (c.message) EXPECT_EQ(t.messages.Texts().back(), c.message);
    else EXPECT_TRUE(t.messages.Texts().empty());
  }
}

}  // namespace
}  // namespace kartello::db
