// Builds a label document of many pages, then visits every page in turn.
// Prints the time per page visit and the peak resident memory, which should
// grow with the number of frames only by their fixed-size table entries: the
// frames themselves live in the swap file while their page is not shown.
//
//   document_bench [PAGES] [FRAMES_PER_PAGE]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "labeldoc/CLabelsDoc.h"
#include "platform/Paths.h"

using namespace kartello;
using Clock = std::chrono::steady_clock;

namespace {
double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}
long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}
}  // namespace

int main(int argc, char* argv[]) {
  int pages = argc > 1 ? std::atoi(argv[1]) : 1000;
  int perPage = argc > 2 ? std::atoi(argv[2]) : 65;
  if (pages < 1 || pages > CLabelsDoc::kMaxPages || perPage < 1 || perPage > 449 ||
      static_cast<long>(pages) * perPage > 65535) {
    std::fprintf(stderr, "usage: document_bench PAGES(1..1000) FRAMES_PER_PAGE(1..449), at most 65535 frames\n");
    return 1;
  }
  long startKb = PeakKilobytes();
  LabelType type;
  type.SetName("Benchmark 4 x 2 in");
  type.width = 4;
  type.height = 2;
  type.category = 1;
  type.across = 2;
  type.down = 5;
  type.units = 1;
  CLabelsDoc doc;
  if (doc.NewDocument(type, Paths().TempFolder()) != 0) return 2;

  auto built = Clock::now();
  doc.InsertPages(CLabelsDoc::InsertWhere::End, 0, pages - 1);
  for (int p = 1; p <= pages; ++p) {
    doc.GoToPage(p);
    Rect page = doc.GetBoundPG(0);
    for (int i = 0; i < perPage; ++i) {
      FrameObject* f = doc.NewFrame(1 + i % 4);  // rectangles, rounded rectangles, ellipses, lines
      FrameBox box = f->box();
      box.x = page.left + (i * 7) % 250;
      box.y = page.top + (i * 3) % 120;
      box.width = 20;
      box.height = 10;
      f->SetBox(box);
    }
  }
  doc.GoToPage(1);
  double buildSeconds = Seconds(built);

  auto visiting = Clock::now();
  for (int p = 1; p <= pages; ++p) doc.GoToPage(p);
  double visitSeconds = Seconds(visiting);

  std::printf("pages: %d\n", pages);
  std::printf("frames: %d\n", doc.frames().count());
  std::printf("build seconds: %.3f\n", buildSeconds);
  std::printf("page visit microseconds: %.1f\n", visitSeconds * 1e6 / pages);
  std::printf("frames live after the visits: %d\n", doc.currPage().displayList.count());
  std::printf("swap file bytes: %lld\n", static_cast<long long>(doc.fileManager().Size()));
  std::printf("peak resident kilobytes: %ld (at start %ld)\n", PeakKilobytes(), startKb);
  return 0;
}
