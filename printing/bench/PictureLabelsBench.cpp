// Printing labels that hold a 1000 x 1000 picture, 30 labels to a Letter
// sheet, with the picture cache and without it (cap 0: every label unpacks,
// stretches and turns the picture again, as the drawing did before the
// cache). The picture upright and turned by 30 degrees, to PDF at 720 dots
// per inch and to a device that only records the calls (the drawing's own
// work). Prints labels per second; never pass/fail.
//
//   picture_labels_bench [LABELS]   (default 300)
#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "labeldoc/CLabelsDoc.h"
#include "labeldoc/testing/PlaceFrame.h"
#include "objects/PackedDib.h"
#include "objects/PictureFrame.h"
#include "platform/testing/TempFolder.h"
#include "printing/qt/QtPrintDevices.h"
#include "printing/testing/SampleStocks.h"
#include "printjob/PrintJob.h"
#include "printjob/testing/RecordingPrintDevice.h"
#include "render/PictureCache.h"

using namespace kartello;
using Clock = std::chrono::steady_clock;

namespace {

// Supplies a number of records whose fields are all empty, so merging adds no text to the measured
// work. Positions count from 0, and one outside the range is refused.
class BlankRecords : public MergeSource {
 public:
  explicit BlankRecords(int count) : count_(count) {}
  int ActiveRecordCount() override { return count_; }
  bool SelectRecord(int position) override { return position >= 0 && position < count_; }
  std::string MergeFieldValue(int) override { return ""; }

 private:
  int count_;
};

// Computes the picture instead of loading one, so each run packs the same pixels: red grows with
// x, green with y, and blue mixes both.
std::vector<std::uint8_t> Photo() {
  constexpr int kSide = 1000;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kSide) * kSide * 3);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      // Three bytes per pixel, row after row; the index is widened before multiplying.
      std::uint8_t* p = rgb.data() + 3 * (static_cast<std::size_t>(y) * kSide + x);
      p[0] = static_cast<std::uint8_t>(x * 255 / kSide), p[1] = static_cast<std::uint8_t>(y * 255 / kSide);
      p[2] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
    }
  return PackDib24(kSide, kSide, rgb);
}

// Builds a fresh document with one picture frame, prints one label per record and divides the
// labels by the elapsed seconds. Returns -1 when a setup step or the print job fails.
double LabelsPerSecond(int labels, bool turned, bool cached, bool pdf, const std::string& folder) {
  // Declared before the document so that it is destroyed after it, keeping the swap folder in
  // place for the document's whole life.
  testing::TempFolder swap;
  CLabelsDoc doc;
  if (doc.NewDocument(testing::Avery5160(), swap.path()) != 0) return -1;
  auto* picture = static_cast<PictureFrame*>(testing::PlaceFrame(doc, kPictureFrame, 4, 4, 60, 60));
  if (!picture) return -1;
  PictureRecord record;
  record.source = {0, 0, 1000, 1000};
  record.scaleWithBox = 1;
  record.angle = turned ? 30 : 0;
  picture->SetPicture(record);
  if (!picture->SetBitmap(Photo())) return -1;

  PrintRequest request = PrintRequestFor(doc, PrintMode::kDatabase);
  request.hasDatabase = true;
  request.recordCount = labels;
  PrintPlan plan;
  if (MakePrintPlan(request, plan) != PrintPlanProblem::kPlanOk) return -1;
  BlankRecords records(labels);
  // The cache is shared by the whole process, so pictures left by an earlier call must go before
  // this one is timed.
  render::PictureCache::Shared().Clear();
  render::PictureCache::Shared().SetByteCap(cached ? render::PictureCache::kDefaultByteCap : 0);
  PrintProgress progress;
  // Building the document, packing the picture and planning stay outside the timing.
  const Clock::time_point start = Clock::now();
  int result;
  if (pdf) {
    // The device lives only in this block, so its destruction, with any work left to it, happens
    // before the clock is read again.
    qt::PdfPrintDevice device(QString::fromStdString(folder + "/labels.pdf"), QPageSize(QPageSize::Letter));
    result = RunPrintJob(doc, plan, PrintJobOptionsFor(doc), &records, device, progress);
  } else {
    testing::RecordingPrintDevice device;
    result = RunPrintJob(doc, plan, PrintJobOptionsFor(doc), &records, device, progress);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // Puts the default cap back so a run without caching does not affect later users of the shared
  // cache.
  render::PictureCache::Shared().SetByteCap(render::PictureCache::kDefaultByteCap);
  return result == 0 ? labels / seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
  // Must precede the application object, which picks its platform plugin when constructed;
  // offscreen needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Text that is not a number reads as 0 and is raised to 1, so there is at least one label to
  // print.
  const int labels = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
  testing::TempFolder folder;
  std::printf("%d labels with a 1000 x 1000 picture in a 60-point frame, 30 to a sheet\n", labels);
  std::printf("%-10s %-8s %14s %14s\n", "device", "picture", "uncached l/s", "cached l/s");
  for (bool pdf : {false, true})
    for (bool turned : {false, true}) {
      // Both runs build their own document and start with an empty cache, so the order does not
      // favour the second through cached pictures. A failed run shows as -1.0 in the table.
      const double before = LabelsPerSecond(labels, turned, false, pdf, folder.path());
      const double after = LabelsPerSecond(labels, turned, true, pdf, folder.path());
      std::printf("%-10s %-8s %14.1f %14.1f\n", pdf ? "PDF" : "recording", turned ? "turned" : "upright", before,
                  after);
    }
  return 0;
}
