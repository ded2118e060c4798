/*
 * Provides two print devices with the same sequence of calls: BeginDocument, then BeginPage and
 * EndPage for each page, then EndDocument, or Abort to give up. The first BeginPage creates a page
 * context that paints on the device, and later pages reuse it through NewPage. While pages_ is 0
 * no page has been started, which is how BeginPage tells the two cases apart. The PDF device also
 * owns a chain of file, writer and context, which it takes down in reverse order.
 */
#include "printing/qt/QtPrintDevices.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <algorithm>

#include "platform/ErrorCodes.h"
#include "platform/qt/draw/QtDraw.h"

namespace kartello::qt {

// --- PDF files -------------------------------------------------------------

PdfPrintDevice::PdfPrintDevice(const QString& path, const QPageSize& paper, int resolution)
    : path_(path), paper_(paper), resolution_(resolution) {}

// Drops a document that was not ended; after a completed EndDocument all pointers are null and
// this does nothing.
PdfPrintDevice::~PdfPrintDevice() { Abort(); }

PrinterGeometry PdfPrintDevice::Geometry() const {
  const QSizeF size = paper_.size(QPageSize::Point);
  PrinterGeometry g;
  g.paperWidth = g.printableWidth = size.width();
  g.paperHeight = g.printableHeight = size.height();
  g.dotsPerInchX = g.dotsPerInchY = resolution_;
  return g;
}

int PdfPrintDevice::BeginDocument(const std::string& name) {
  // A document still open from an earlier call is discarded first.
  Abort();
  file_ = std::make_unique<QSaveFile>(path_);
  if (!file_->open(QIODevice::WriteOnly)) {
    file_.reset();
    return err::kAccessDenied;
  }
  writer_ = std::make_unique<QPdfWriter>(file_.get());
  // Resolution and layout must be in place before the first BeginPage, since creating the painter
  // there opens the page.
  writer_->setResolution(resolution_);
  writer_->setPageLayout(QPageLayout(paper_, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
  writer_->setTitle(QString::fromLocal8Bit(name.c_str()));
  writer_->setCreator(QStringLiteral("Kartello"));
  pages_ = 0;
  return 0;
}

draw::DrawContext* PdfPrintDevice::BeginPage() {
  if (!writer_) return nullptr;
  if (pages_ == 0) {
    // The painter starts the first page itself.
    context_ = std::make_unique<QtPageContext>(writer_.get(), draw::DeviceKind::Pdf);
    if (!context_->IsActive()) return nullptr;
  } else if (!context_ || context_->NewPage() != 0) {
    return nullptr;
  }
  ++pages_;
  return context_.get();
}

// There is nothing to close here: the next NewPage or Finish ends the page. The result only tells
// whether painting is still possible.
int PdfPrintDevice::EndPage() { return context_ && context_->IsActive() ? 0 : err::kGeneralFailure; }

int PdfPrintDevice::EndDocument() {
  // A document without pages has no context and is refused; its file stays uncommitted until
  // Abort, the next BeginDocument or the destructor discards it.
  if (!writer_ || !context_) return err::kInvalidHandle;
  int code = context_->Finish();
  context_.reset();
  writer_.reset();
  // Commit gives the finished file its real name. It is skipped after a painting error, and a
  // QSaveFile destroyed without commit leaves an existing file as it was.
  if (code == 0 && !file_->commit()) code = err::kAccessDenied;
  file_.reset();
  return code;
}

void PdfPrintDevice::Abort() {
  // The context paints on the writer and the writer writes to the file, so they go in this order.
  // Null pointers are fine, so this may be called at any time.
  context_.reset();
  writer_.reset();
  if (file_) file_->cancelWriting();
  file_.reset();  // the temporary file goes with it
}

// --- printers ----------------------------------------------------------------

QtPrinterDevice::QtPrinterDevice(QPrinter& printer) : printer_(printer) {}

QtPrinterDevice::~QtPrinterDevice() {
  if (context_) Abort();
}

PrinterGeometry QtPrinterDevice::Geometry() const {
  QPageLayout layout = printer_.pageLayout();
  // What the printer can reach: the paper less its smallest margins, in points.
  layout.setUnits(QPageLayout::Point);
  const QRectF paper = layout.fullRectPoints();
  // Margins come in the layout's units, so without the switch to points above, millimetres could
  // be subtracted from points. A paper 595 points wide with margins of 18 on both sides leaves
  // 559.
  const QMarginsF m = layout.minimumMargins();
  PrinterGeometry g;
  g.paperWidth = paper.width();
  g.paperHeight = paper.height();
  g.printableLeft = m.left();
  g.printableTop = m.top();
  g.printableWidth = std::max(0.0, paper.width() - m.left() - m.right());
  g.printableHeight = std::max(0.0, paper.height() - m.top() - m.bottom());
  g.dotsPerInchX = g.dotsPerInchY = printer_.resolution();
  return g;
}

int QtPrinterDevice::BeginDocument(const std::string& name) {
  printer_.setDocName(QString::fromLocal8Bit(name.c_str()));
  // Full pages: the painter's origin is the paper's corner, not the
  // printable area's.
  printer_.setFullPage(true);
  pages_ = 0;
  // Nothing is sent yet; the job starts with the painter in the first BeginPage.
  return printer_.isValid() ? 0 : err::kGeneralFailure;
}

draw::DrawContext* QtPrinterDevice::BeginPage() {
  // A QPrinter set to write PDF is treated as a PDF device, not as a printer.
  const draw::DeviceKind kind =
      printer_.outputFormat() == QPrinter::PdfFormat ? draw::DeviceKind::Pdf : draw::DeviceKind::Printer;
  if (pages_ == 0) {
    context_ = std::make_unique<QtPageContext>(&printer_, kind);
    if (!context_->IsActive()) {
      // Dropping the dead context makes a later EndDocument report an invalid handle.
      context_.reset();
      return nullptr;
    }
  } else if (!context_ || context_->NewPage() != 0) {
    return nullptr;
  }
  ++pages_;
  return context_.get();
}

int QtPrinterDevice::EndPage() { return context_ && context_->IsActive() ? 0 : err::kGeneralFailure; }

int QtPrinterDevice::EndDocument() {
  if (!context_) return err::kInvalidHandle;
  const int code = context_->Finish();
  context_.reset();
  return code;
}

void QtPrinterDevice::Abort() {
  // The abort acts on a job in progress, so it comes before the context is dropped. Without a
  // context no job was started.
  if (context_) printer_.abort();
  context_.reset();
}

bool PrintQueueExists(const QString& name) {
  return !name.isEmpty() && !QPrinterInfo::printerInfo(name).isNull();
}

}  // namespace kartello::qt
