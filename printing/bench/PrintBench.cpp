// Merge printing into PDF beside a bare QPdfWriter program drawing the same
// text at the same places, in the same run: an address label of five fields
// on Letter sheets of 3 x 10, for 10,000 and 32,000 records and three copies
// of 32,000, and the same with a Code 128 of a field on every label. Each
// case runs in a child process of its own so that its peak resident memory
// is its own, three times over, the rounds interleaved so that a busy
// machine slows every case alike; the best round counts. Prints labels per
// second and peak memory; never pass/fail.
//
//   print_bench [OUTPUT_FOLDER]
//   print_bench --profile RECORDS [barcode]   one job in this process, for perf
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "database/Fields.h"
#include "labeldoc/CLabelsDoc.h"
#include "platform/qt/draw/QtDraw.h"
#include "platform/testing/TempFolder.h"
#include "printing/qt/QtPrintDevices.h"
#include "printing/testing/SampleStocks.h"
#include "printjob/PrintJob.h"
#include "printjob/testing/AddressLabel.h"

using namespace kartello;
using Clock = std::chrono::steady_clock;

namespace {

// Records made up on the fly, so that only printing is measured.
class MadeUpRecords : public MergeSource {
 public:
  explicit MadeUpRecords(int count) : count_(count) {}
  int ActiveRecordCount() override { return count_; }
  bool SelectRecord(int position) override {
    n_ = position + 1;
    return position >= 0 && position < count_;
  }
  std::string MergeFieldValue(int field) override { return Value(field, n_); }
  static std::string Value(int field, int n) {
    const std::string s = std::to_string(n);
    switch (field) {
      case db::kFirstName: return "Firstname" + s;
      case db::kLastName: return "Lastname" + s;
      case db::kAddress1: return s + " Long Avenue Apt 5";
      case db::kCity: return "Springfield" + s;
      case db::kZipCode: return std::to_string(10000 + n % 89999);
      default: return "";
    }
  }

 private:
  int count_;
  int n_ = 0;
};

int Kartello(const std::string& pdf, int records, int copies, bool barcode) {
  testing::TempFolder swap;
  CLabelsDoc doc;
  if (doc.NewDocument(testing::Avery5160(), swap.path()) != 0 || testing::MakeAddressLabel(doc, barcode) != 0) return -1;
  PrintRequest request = PrintRequestFor(doc, PrintMode::kDatabase);
  request.hasDatabase = true;
  request.recordCount = records;
  request.copies = copies;
  PrintPlan plan;
  if (MakePrintPlan(request, plan) != PrintPlanProblem::kPlanOk) return -1;
  MadeUpRecords source(records);
  qt::PdfPrintDevice device(QString::fromStdString(pdf), QPageSize(QPageSize::Letter));
  PrintProgress progress;
  return RunPrintJob(doc, plan, PrintJobOptionsFor(doc), &source, device, progress);
}

// The same three lines of text per label with QPainter alone: Liberation
// Sans 12 points at 720 dots per inch, at the places the job draws them.
int Bare(const std::string& pdf, int records, int copies) {
  QPdfWriter writer(QString::fromStdString(pdf));
  writer.setResolution(720);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  QPainter painter(&writer);
  QFont font("Arial");
  font.setPixelSize(120);
  font.setKerning(false);
  painter.setFont(font);
  const LabelType type = testing::Avery5160();
  for (int copy = 0; copy < copies; ++copy) {
    for (int first = 1; first <= records; first += 30) {
      if (copy > 0 || first > 1) writer.newPage();
      for (int i = 0; i < 30 && first + i <= records; ++i) {
        const int n = first + i;
        const PointRect r = LabelRectPoints(type, i % 3, i / 3);
        const int x = (r.left + 9) * 10 + 20, y = (r.top + 2) * 10;
        painter.save();
        painter.setClipRect(QRect(r.left * 10, r.top * 10, r.width * 10, r.height * 10));
        painter.drawText(QPoint(x, y + 110),
                         QString::fromStdString(MadeUpRecords::Value(db::kFirstName, n) + " " +
                                                MadeUpRecords::Value(db::kLastName, n)));
        painter.drawText(QPoint(x, y + 250), QString::fromStdString(MadeUpRecords::Value(db::kAddress1, n)));
        painter.drawText(QPoint(x, y + 390), QString::fromStdString(MadeUpRecords::Value(db::kCity, n) + " " +
                                                                    MadeUpRecords::Value(db::kZipCode, n)));
        painter.restore();
      }
    }
  }
  return painter.end() ? 0 : 1;
}

struct Case {
  const char* what;
  bool bare;
  bool barcode;
  int records, copies;
};

// Runs one case in a child; labels per second and peak memory (MB).
bool Measure(const Case& c, const std::string& folder, double* rate, double* megabytes) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argc = 1;
    char name[] = "print_bench";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    qt::QtFontService fonts;
    draw::SetFontService(&fonts);
    const std::string pdf = folder + "/print_bench_" + std::to_string(getpid()) + ".pdf";
    const Clock::time_point start = Clock::now();
    const int code = c.bare ? Bare(pdf, c.records, c.copies) : Kartello(pdf, c.records, c.copies, c.barcode);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::remove(pdf.c_str());
    const double result = code == 0 ? c.records * static_cast<double>(c.copies) / seconds : -1;
    if (write(fds[1], &result, sizeof result) != sizeof result) _exit(2);
    _exit(code == 0 ? 0 : 1);
  }
  close(fds[1]);
  double result = -1;
  const bool got = read(fds[0], &result, sizeof result) == sizeof result;
  close(fds[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  *rate = result;
  *megabytes = usage.ru_maxrss / 1024.0;
  return got && result > 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc > 2 && std::string(argv[1]) == "--profile") {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    qt::QtFontService fonts;
    draw::SetFontService(&fonts);
    const Clock::time_point start = Clock::now();
    const int records = std::atoi(argv[2]);
    const int code = Kartello("/tmp/print_bench_profile.pdf", records, 1, argc > 3);
    std::printf("%d: %.0f labels/s\n", code, records / std::chrono::duration<double>(Clock::now() - start).count());
    return code;
  }
  const std::string folder = argc > 1 ? argv[1] : "/tmp";
  const Case cases[] = {
      {"bare QPdfWriter, 10,000", true, false, 10000, 1},
      {"kartello, 10,000", false, false, 10000, 1},
      {"bare QPdfWriter, 32,000", true, false, 32000, 1},
      {"kartello, 32,000", false, false, 32000, 1},
      {"bare QPdfWriter, 3 x 32,000", true, false, 32000, 3},
      {"kartello, 3 copies of 32,000", false, false, 32000, 3},
      {"kartello + Code 128, 10,000", false, true, 10000, 1},
      {"kartello + Code 128, 32,000", false, true, 32000, 1},
      {"kartello + Code 128, 3 copies of 32,000", false, true, 32000, 3},
  };
  constexpr int kRounds = 3;
  constexpr int kCases = sizeof cases / sizeof cases[0];
  double best[kCases] = {}, peak[kCases] = {};
  for (int round = 0; round < kRounds; ++round) {
    for (int i = 0; i < kCases; ++i) {
      double rate = 0, mb = 0;
      if (!Measure(cases[i], folder, &rate, &mb)) continue;
      best[i] = std::max(best[i], rate);
      peak[i] = std::max(peak[i], mb);
    }
  }
  std::printf("%-40s %12s %10s\n", "case (best of 3)", "labels/s", "peak MB");
  for (int i = 0; i < kCases; ++i) {
    if (best[i] <= 0) {
      std::printf("%-40s failed\n", cases[i].what);
      continue;
    }
    std::printf("%-40s %12.0f %10.1f\n", cases[i].what, best[i], peak[i]);
  }
  return 0;
}
