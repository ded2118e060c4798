// kartello-batch render: one page of a label document drawn into a PNG or a
// PDF page with the frame drawing of the window and the printer, without the
// screen's marks (selection, guides, nonprinting areas). Only built with the
// Qt backends (KARTELLO_GUI); without them there is nothing to paint with.
#if __has_include("platform/qt/draw/QtDraw.h")

#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "../BatchCommand.h"
#include "../BatchQt.h"
#include "../BatchSupport.h"
#include "barcodeframes/BarcodeContent.h"
#include "database/Fields.h"
#include "document/DocumentText.h"
#include "labeldoc/DocumentFile.h"
#include "labelview/LabelScene.h"
#include "platform/Messages.h"
#include "platform/qt/draw/QtDraw.h"

namespace kartello::batch {
namespace {

constexpr const char* kName = "render";
// The help text registered at the end of the file repeats this usage, so an option added here must
// be added there too.
constexpr const char* kUsage = "usage: kartello-batch render FILE.lbl [--page N] [--zoom PERCENT] -o OUT.png|OUT.pdf";

// Takes a whole number between low and high, both included, and leaves *out alone on failure. An
// empty text is tested for separately because strtol returns 0 for it with end on the terminator,
// as for a real 0. In "12x" the scan stops at the x, so the text is refused.
bool ParseInt(const std::string& text, int low, int high, int* out) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v < low || v > high) return false;
  *out = static_cast<int>(v);
  return true;
}

int RunRender(const std::vector<std::string>& args) {
  std::string in, out;
  int page = 0, zoom = 100;
  bool havePage = false;
  // An option that comes last, without its value, matches no branch and ends in the usage error,
  // since its dash also keeps it from being taken as the input. A second file name ends there too.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--page" && i + 1 < args.size()) {
      // Stepping i here takes the value out of the scan, so a negative page such as -3 is not
      // mistaken for an option.
      if (!ParseInt(args[++i], -32768, 32767, &page)) return Fail(kName, kExitUsage, "--page takes a page number");
      havePage = true;
    } else if (a == "--zoom" && i + 1 < args.size()) {
      if (!ParseInt(args[++i], 10, 400, &zoom)) return Fail(kName, kExitUsage, "--zoom takes a percentage from 10 to 400");
    } else if (a == "-o" && i + 1 < args.size()) {
      out = args[++i];
    } else if (in.empty() && a.rfind("-", 0) != 0) {
      in = a;
    } else {
      return Fail(kName, kExitUsage, kUsage);
    }
  }
  if (in.empty() || out.empty()) return Fail(kName, kExitUsage, kUsage);

  const QtDrawing drawing;
  // In place before the document is opened, because its text is the reason given when OpenDocument
  // fails.
  CollectedMessages messages;
  CLabelsDoc doc;
  if (!OpenDocument(doc, in)) return Fail(kName, kExitBadInput, in + ": " + messages.text());
  // A separate flag is needed because 0 lies within the accepted page numbers and so cannot mean
  // that --page was not given.
  if (havePage) {
    // Numbering follows the document and need not start at 1: with pages 5 to 7, --page 1 is
    // refused and the message names the range.
    if (page < doc.FirstPageNumber() || page > doc.LastPageNumber())
      return Fail(kName, kExitBadInput, in + ": there is no page " + std::to_string(page) + " (pages " +
                                            std::to_string(doc.FirstPageNumber()) + " to " +
                                            std::to_string(doc.LastPageNumber()) + ")");
    if (page != doc.CurrentPageNumber()) doc.GoToPage(page);
  }
  // Tested after the page change, since it asks about the current page, whose first slot is read
  // next.
  if (!doc.currPage().Showing()) return Fail(kName, kExitBadInput, in + ": no page to draw");

  const Rect r = doc.currPage().pageSlots[0].rect;
  text::DocumentText text(doc);
  text.fieldName = [](int field) { return db::FieldName(field, false, false); };
  barcodeframes::BarcodeContent barcodes;
  // Barcode captions resolve font ids through the same font table as the text. The lambda holds a
  // reference to text, which therefore has to outlive the drawing.
  barcodes.fontFace = [&text](int id) { return text.fonts().Resolve(id).face; };
  const render::ContentDrawer content = barcodeframes::CombinedDrawer(text.Drawer(), barcodes);
  // The ending is compared without regard to case, and any other ending gets PNG data. The zoom
  // plays no part in the PDF branch.
  if (HasExtension(out, ".pdf")) {
    // A PDF page the size of the label, drawn at ten device units a point
    // the way a printer page is.
    QPdfWriter writer(QString::fromLocal8Bit(out.c_str()));
    // 720 units an inch over 72 points an inch gives the ten units a point that the scale below
    // uses, so the two must change together. A label 288 points wide spans 2880 units.
    writer.setResolution(720);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(QPageSize(QSizeF(r.right - r.left, r.bottom - r.top), QPageSize::Point));
    qt::QtPageContext pdf(&writer, draw::DeviceKind::Pdf);
    if (!pdf.IsActive()) return Fail(kName, kExitCannotWrite, out + ": cannot write the PDF file");
    const draw::Scale scale{10, 1};
    // The closing true is passed for the PDF and not for the PNG; the help text tells of the
    // difference, frames that are not printable being left out.
    const int drawn = labelview::DrawPageFrames(doc, pdf, scale, doc.colors(), content, true);
    // The report is printed after Finish has succeeded, so an output line on stdout means the PDF
    // was completed.
    if (pdf.Finish() != 0) return Fail(kName, kExitCannotWrite, out + ": cannot write the PDF file");
    std::printf("output: %s\npage: %d\nsize: %d x %d points\nframes: %d\n", out.c_str(), doc.CurrentPageNumber(),
                r.right - r.left, r.bottom - r.top, drawn);
    return kExitOk;
  }
  const draw::Scale scale{zoom, 100};
  // A label of 288 x 216 points at zoom 200 becomes 576 x 432 pixels.
  const int width = scale.ToDevice(r.right - r.left), height = scale.ToDevice(r.bottom - r.top);
  qt::QtImageContext image(width, height);
  // Qt gives a null image when it cannot allocate the pixels, so this is tested before anything is
  // drawn.
  if (image.image().isNull()) return Fail(kName, kExitCannotWrite, "cannot make a " + std::to_string(width) + " x " + std::to_string(height) + " image");
  const int drawn = labelview::DrawPageFrames(doc, image, scale, doc.colors(), content);
  if (image.SavePng(QString::fromLocal8Bit(out.c_str())) != 0)
    return Fail(kName, kExitCannotWrite, out + ": cannot write the image");
  std::printf("output: %s\npage: %d\nzoom: %d\nsize: %d x %d\nframes: %d\n", out.c_str(),
              doc.CurrentPageNumber(), zoom, image.image().width(), image.image().height(), drawn);
  return kExitOk;
}

const bool registered = RegisterCommand(
    {kName, "draw one page of a label document into a PNG image or a PDF page",
     "usage: kartello-batch render FILE.lbl [--page N] [--zoom PERCENT] -o OUT.png|OUT.pdf\n"
     "\n"
     "Draws the frames of one page (the page the document was saved on unless\n"
     "--page says otherwise) as the window and the printer draw them, without\n"
     "selection marks, guides or nonprinting areas, into a PNG image the size\n"
     "of the label at the zoom.\n"
     "  --page N          the page number\n"
     "  --zoom PERCENT    10 to 400 (default 100: one pixel per point)\n"
     "  -o OUT.png        the image to write; OUT.pdf writes a one-page PDF\n"
     "                    the size of the label instead, drawn as for a\n"
     "                    printer (frames that are not printable are left out)\n"
     "Prints output, page, zoom, size (pixels) and the number of frames drawn.\n"
     "The document is only read.\n",
     RunRender, ".lbl"});

}  // namespace
}  // namespace kartello::batch

#endif
