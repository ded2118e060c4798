// Times a database window on 32,000 addresses: open and first paint, End,
// Home, PageDown, and a Find One that matches nothing. The database is made
// first when the file named does not exist (and kept, for trying by hand).
// Not a test: figures are printed, never checked.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListView>
#include <cstdio>
#include <random>

#include "dbwin/DbEngine.h"
#include "dbwin/CChFrameDB.h"
#include "dbwin/CViewBrowser.h"
#include "platform/Messages.h"

using namespace kartello;

namespace {

// Answers each message with 1 at once and prints its text to stderr, so no dialog can hold up a
// timed run.
class PrintedMessages : public MessageService {
 public:
  int Show(MessageKind, const std::string&, const std::string& text) override {
    std::fprintf(stderr, "message: %s\n", text.c_str());
    return 1;
  }
  void Beep(BeepKind) override {}
};

// Fills a new database with count made-up addresses. Returns false at the first create, add or
// close that reports a non-zero result.
bool MakeDatabase(const std::string& path, int count) {
  const char* first[] = {"James", "Mary", "John", "Linda", "Robert", "Susan", "Michael", "Karen", "David", "Lisa"};
  const char* last[] = {"Smith", "Johnson", "Brown", "Garcia", "Miller", "Davis", "Wilson", "Taylor", "Moore",
                        "Clark", "Lewis", "Walker", "Young", "Allen", "King", "Wright", "Hill", "Green", "Adams"};
  const char* cities[][3] = {{"Springfield", "IL", "627"}, {"Austin", "TX", "787"}, {"Reno", "NV", "895"},
                             {"Albany", "NY", "122"},      {"Tampa", "FL", "336"},  {"Fresno", "CA", "937"}};
  // The seed is fixed and the numbers are cut down with plain %, so each run makes the same
  // records.
  std::mt19937 rng(17);
  db::Database d;
  if (d.Create(path) != 0) return false;
  for (int i = 0; i < count; ++i) {
    db::DbRecord r;
    const auto& city = cities[rng() % 6];
    r.SetField(db::kFirstName, first[rng() % 10]);
    // Records 0, 7, 14 and so on get "son" appended, so "Smith" becomes "Smithson" and the last
    // names vary more than the list does.
    r.SetField(db::kLastName, std::string(last[rng() % 19]) + (i % 7 ? "" : "son"));
    r.SetField(db::kAddress1, std::to_string(1 + rng() % 9999) + " Main St");
    r.SetField(db::kCity, city[0]);
    r.SetField(db::kState, city[1]);
    // Three digits from the city and two from 10 to 99 make five: "787" with 45 gives 78745.
    r.SetField(db::kZipCode, std::string(city[2]) + std::to_string(10 + rng() % 90));
    r.SetFlags(0);
    // Records go in through the file's edit buffer, so the buffer and currentOffset are both set
    // again before each AddCurrent.
    d.file().edit = r;
    d.file().currentOffset = -1;
    if (d.file().AddCurrent(false, true) != 0) return false;
  }
  return d.Close() == 0;
}

// Prints the time since t was last restarted, so the work to be measured belongs between two
// calls. Pending events and a full repaint come first and are part of the figure.
double Step(const char* name, QElapsedTimer& t, app::CChFrameDB& w) {
  QApplication::processEvents();
  w.repaint();  // the visible rows are read as they are drawn
  const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
  std::printf("%-40s %8.1f ms   current %d of %d\n", name, ms, w.document().counts().current,
              w.document().counts().view);
  // Restarted after printing, so the cost of the output is not charged to the next step.
  t.restart();
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  PrintedMessages messages;
  // Installed before the database is made or opened, so messages from either go to stderr.
  SetMessageService(&messages);
  const std::string path = argc > 1 ? argv[1] : "/tmp/kartello-32000.dbl";
  if (!QFileInfo::exists(QString::fromStdString(path))) {
    QElapsedTimer t;
    t.start();
    if (!MakeDatabase(path, 32000)) return 1;
    std::printf("%-40s %8.1f ms\n", "made 32,000 records", static_cast<double>(t.nsecsElapsed()) / 1e6);
  }
  QElapsedTimer t;
  t.start();
  app::CChFrameDB* w = app::CChFrameDB::OpenFile(path);
  if (!w) return 1;
  w->resize(900, 700);
  w->show();
  // No event loop runs in this program; the processEvents call in Step is what lets the window
  // handle its events.
  Step("open and first paint", t, *w);
  w->RunCommand(db::dbcmd::kLastRecord);
  Step("End (last record)", t, *w);
  w->RunCommand(db::dbcmd::kFirstRecord);
  Step("Home (first record)", t, *w);
  for (int i = 1; i <= 3; ++i) {
    // A page is the number of rows the browser shows, so the window size set above decides how far
    // each step moves.
    w->document().MoveBy(w->browser()->VisibleRows());
    w->Refresh(false);
    Step("PageDown", t, *w);
  }
  // None of the generated last names contains this text, so a generated database gives the search
  // no early hit.
  db::SetFindOneText(w->document().db().header(), db::kLastName, "no such name");
  db::FindRecord(w->document(), db::FindRule::kFindOne, db::FindFrom::kStart);
  w->Refresh(false);
  Step("Find One, no match, all records", t, *w);
  w->close();
  // Step restarted the timer just before close(), so this figure covers closing alone.
  std::printf("%-40s %8.1f ms\n", "close", static_cast<double>(t.nsecsElapsed()) / 1e6);
  return 0;
}
