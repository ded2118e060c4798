#pragma once

#include <QPageSize>
#include <QString>
#include <memory>

#include "printing/PrintDevice.h"

class QPrinter;
class QSaveFile;
class QPdfWriter;

namespace kartello::qt {

class QtPageContext;

// A PDF file written through QPdfWriter at `resolution` dots per inch; the
// whole paper is printable. The file is written under a temporary name and
// takes its own name only when the document ends: an abort (or a crash)
// leaves no partial file, and an existing file is replaced only by a whole one.
class PdfPrintDevice : public PrintDevice {
 public:
  PdfPrintDevice(const QString& path, const QPageSize& paper, int resolution = 720);
  ~PdfPrintDevice() override;

  PrinterGeometry Geometry() const override;
  int BeginDocument(const std::string& name) override;
  draw::DrawContext* BeginPage() override;
  int EndPage() override;
  int EndDocument() override;
  void Abort() override;

 private:
  QString path_;
  QPageSize paper_;
  int resolution_;
  std::unique_ptr<QSaveFile> file_;
  std::unique_ptr<QPdfWriter> writer_;
  std::unique_ptr<QtPageContext> context_;
  int pages_ = 0;
};

// A QPrinter that the caller set up (a CUPS queue from the print dialog or
// by name, or Qt's own PDF output), printed on full pages so that the
// device origin is the paper's corner. The caller keeps the printer alive.
class QtPrinterDevice : public PrintDevice {
 public:
  explicit QtPrinterDevice(QPrinter& printer);
  ~QtPrinterDevice() override;

  PrinterGeometry Geometry() const override;
  int BeginDocument(const std::string& name) override;
  draw::DrawContext* BeginPage() override;
  int EndPage() override;
  int EndDocument() override;
  void Abort() override;

 private:
  QPrinter& printer_;
  std::unique_ptr<QtPageContext> context_;
  int pages_ = 0;
};

// Whether a print queue of that name exists (CUPS_SERVER is honoured when
// set before the application started).
bool PrintQueueExists(const QString& name);

}  // namespace kartello::qt
