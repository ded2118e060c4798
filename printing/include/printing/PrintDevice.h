#pragma once

#include <string>

#include "platform/draw/DrawContext.h"

// What a print job asks of a printer: a print document of pages to draw
// on, the paper and its printable area, the resolution. Backed by Qt's
// printer (a CUPS queue), a PDF writer, or a recording device in tests.
namespace kartello {

// Points (1/72 inch) from the paper's top-left corner.
struct PrinterGeometry {
  double paperWidth = 0, paperHeight = 0;
  double printableLeft = 0, printableTop = 0, printableWidth = 0, printableHeight = 0;
  int dotsPerInchX = 300, dotsPerInchY = 300;

  bool operator==(const PrinterGeometry&) const = default;
};

// Without a printer: paper from (-31, -30) to (582, 761) with a printable
// area of 552 x 730 points at 300 dots per inch, moved so that the paper's
// corner is at (0, 0).
PrinterGeometry DefaultPrinterGeometry();

// Device units per point for a job on this printer: the smaller
// resolution over 72, so that a label keeps its shape.
draw::Scale PrintScale(const PrinterGeometry& geometry);

class PrintDevice {
 public:
  virtual ~PrintDevice() = default;

  virtual PrinterGeometry Geometry() const = 0;
  // Starts the print document (its name as the spooler shows it); 0 on
  // success, else an error code.
  virtual int BeginDocument(const std::string& name) = 0;
  // Starts a page and hands out its drawing context, whose device origin
  // (0, 0) is the paper's top-left corner and whose units are the
  // geometry's dots; nullptr when no page can be started. The context
  // stays valid until EndPage.
  virtual draw::DrawContext* BeginPage() = 0;
  // 0 on success, else an error code (the job stops).
  virtual int EndPage() = 0;
  // Ends the document; only now is the output complete (a file appears
  // under its name, a queue's job is released). 0 on success.
  virtual int EndDocument() = 0;
  // Throws the document away: nothing partial is left behind.
  virtual void Abort() = 0;
  // Printing mode 3 (raw PostScript sent with the drawing) when the device
  // takes it; Qt's devices never do, so jobs print in mode 1.
  virtual bool SupportsPassThrough() const { return false; }
};

}  // namespace kartello
