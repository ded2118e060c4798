/*
 * Sends a print plan to a printer and reads a job's settings from the document. RunPrintJob opens
 * the print document, then takes the plan's sheets once per copy through PrintSheet, which has a
 * LabelDrawer draw them on one or more device pages. A code other than 0 stops the loops, aborts
 * the print document and goes back to the caller.
 */
#include "printjob/PrintJob.h"

#include <cmath>

#include "engine/LittleEndian.h"
#include "labeldoc/CLabelsDoc.h"

namespace kartello {

PrintRequest PrintRequestFor(const CLabelsDoc& doc, PrintMode mode) {
  PrintRequest r;
  r.mode = mode;
  r.labelType = doc.labelType();
  r.designPages = doc.PageCount();
  r.firstPageNumber = doc.FirstPageNumber();
  return r;
}

PrintJobOptions PrintJobOptionsFor(const CLabelsDoc& doc) {
  PrintJobOptions o;
  const CLabelsDoc::PrintSettings& settings = const_cast<CLabelsDoc&>(doc).printSettings();
  le::Reader r(settings);
  // The stored bytes may hold any double; NaN, infinities, negatives and values from 10000 up
  // count as no overlap.
  const double overlap = r.F64(16);
  o.tileOverlap = std::isfinite(overlap) && overlap >= 0 && overlap < 10000 ? overlap : 0;
  o.tilingAllowed = r.I32(24) != 0;
  o.documentName = doc.documentPath().empty() ? "Untitled" : doc.documentPath();
  return o;
}

namespace {

// One sheet on one page, or on tiles across x down pages, each tile's
// page showing the sheet shifted by the printable size less the overlap.
int PrintSheet(LabelDrawer& drawer, const PlannedSheet& sheet, PrintDevice& device, const PrinterGeometry& g,
               draw::Scale scale, TileCounts tiles, double overlap) {
  // An overlap that uses up the printable size would leave no step, so it is then ignored. With
  // 380 points printable and an overlap of 25 the step is 355, or 1479 dots at 300 dpi.
  const double stepX = g.printableWidth - overlap > 0 ? g.printableWidth - overlap : g.printableWidth;
  const double stepY = g.printableHeight - overlap > 0 ? g.printableHeight - overlap : g.printableHeight;
  for (int down = 0; down < tiles.down; ++down) {
    for (int across = 0; across < tiles.across; ++across) {
      draw::DrawContext* dc = device.BeginPage();
      if (!dc) return kPrintStartFailed;
      const draw::Point shift{-scale.ToDevice(static_cast<std::int32_t>(across * stepX)),
                              -scale.ToDevice(static_cast<std::int32_t>(down * stepY))};
      drawer.DrawSheet(*dc, scale, shift, sheet);
      if (int code = device.EndPage()) return code;
    }
  }
  return 0;
}

}  // namespace

int RunPrintJob(CLabelsDoc& doc, const PrintPlan& plan, const PrintJobOptions& options, MergeSource* merge,
                PrintDevice& device, PrintProgress& progress) {
  const PrinterGeometry g = device.Geometry();
  const draw::Scale scale = PrintScale(g);
  const TileCounts tiles = ComputeTiles(doc.labelType(), g.paperWidth, g.paperHeight, g.printableWidth,
                                        g.printableHeight, options.tileOverlap, options.tilingAllowed);
  const std::string name = options.documentName.substr(0, 255);
  // Failing here returns before progress.Begin, so neither End nor Abort is called.
  if (device.BeginDocument(name) != 0) return kPrintStartFailed;
  const int total = plan.TotalSheets();
  progress.Begin(name, total);
  int code = 0;
  {
    // One drawer serves all copies, so counters run on from copy to copy.
    LabelDrawer drawer(doc, merge, plan.merge, options.zipDigitsOnly);
    int done = 0;
    // A break below leaves the inner loop alone, so code is tested here too.
    for (int copy = 0; copy < plan.copies && code == 0; ++copy) {
      for (const PlannedSheet& sheet : plan.sheets) {
        ++done;
        progress.SheetStarting(done, total);
        if (progress.Cancelled()) {
          code = kPrintCanceled;
          break;
        }
        code = PrintSheet(drawer, sheet, device, g, scale, tiles, options.tileOverlap);
        if (code != 0) break;
        progress.SheetDone(done, total);
        // Asked again so that a cancel during the last sheet still aborts the document.
        if (progress.Cancelled()) {
          code = kPrintCanceled;
          break;
        }
      }
    }
    drawer.Finish();
  }
  if (code == 0) {
    code = device.EndDocument();
  } else {
    device.Abort();
  }
  progress.End();
  return code;
}

}  // namespace kartello
