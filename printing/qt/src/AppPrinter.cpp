/*
 * Keeps a single QPrinter for the whole application, built on the first call to ApplicationPrinter
 * and shared by reference afterwards. It starts from the system's default printer, or from PDF
 * output when there is none, and the stored settings are then laid over it. Page setup changes
 * that same object and writes the settings back, so every later caller sees the new paper. PaperOf
 * turns a printer into plain measurements in points, which work even without a printer.
 */
#include "printing/qt/AppPrinter.h"

#include "printing/qt/QtPrintDevices.h"

#include <QFile>
#include <QLocale>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>
#include <cstdlib>
#include <memory>

namespace kartello::qt {

namespace {

QSettings Settings() { return QSettings(QSettings::IniFormat, QSettings::UserScope, "Orvanesoft", "Kartello"); }

// The stored settings are loaded last so that they override the fallback. A stored printer name
// that still exists also switches PDF output back to native printing.
std::unique_ptr<QPrinter> MakeApplicationPrinter() {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (QPrinterInfo::defaultPrinter().isNull()) {
    printer->setOutputFormat(QPrinter::PdfFormat);  // nothing to print on but files
    printer->setPageSize(SystemPaperSize());
  }
  LoadPrinterSettings(*printer);
  return printer;
}

// A paper name as libpaper writes it ("a4", "letter", "legal", ...).
QPageSize PaperNamed(QString name) {
  // Matches both the short key and the display name, ignoring case. An unknown name gives an
  // invalid QPageSize, which callers use as the signal to try their next source.
  name = name.trimmed().toLower();
  for (int id = 0; id < QPageSize::LastPageSize; ++id) {
    const auto size = static_cast<QPageSize::PageSizeId>(id);
    if (QPageSize::key(size).toLower() == name || QPageSize::name(size).toLower() == name) return QPageSize(size);
  }
  return {};
}

}  // namespace

QPrinter& ApplicationPrinter() {
  // Built on the first call, which must come after the application object exists, because QPrinter
  // needs one.
  static std::unique_ptr<QPrinter> printer = MakeApplicationPrinter();
  return *printer;
}

bool HasRealPrinter() {
  const QPrinter& p = ApplicationPrinter();
  return p.outputFormat() == QPrinter::NativeFormat && !p.printerName().isEmpty();
}

// With a real printer the device reports its own margins. Otherwise the strip lost at the edges is
// carried over from the default geometry: if the default area is 36 points narrower than its
// paper, a paper 595 points wide gets 559 printable points.
PrinterGeometry PaperOf(QPrinter& printer) {
  if (printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty())
    return QtPrinterDevice(printer).Geometry();
  // No printer: the paper chosen, with the no-printer printable area's
  // distances from the edges.
  const PrinterGeometry none = DefaultPrinterGeometry();
  const QRectF full = printer.pageLayout().fullRect(QPageLayout::Point);
  if (full.width() <= 0 || full.height() <= 0) return none;
  PrinterGeometry paper = none;
  paper.paperWidth = full.width();
  paper.paperHeight = full.height();
  paper.printableWidth = full.width() - (none.paperWidth - none.printableWidth);
  paper.printableHeight = full.height() - (none.paperHeight - none.printableHeight);
  return paper;
}

PrinterGeometry ApplicationPaper() { return PaperOf(ApplicationPrinter()); }

// Tries the PAPERSIZE variable, then /etc/papersize, then the locale. A name not recognised in the
// variable does not end the search, so the result is always a valid size.
QPageSize SystemPaperSize() {
  if (const char* env = std::getenv("PAPERSIZE"); env && *env) {
    if (QPageSize size = PaperNamed(QString::fromLocal8Bit(env)); size.isValid()) return size;
  }
  QFile file("/etc/papersize");
  if (file.open(QIODevice::ReadOnly)) {
    while (!file.atEnd()) {
      const QString line = QString::fromLatin1(file.readLine()).trimmed();
      if (line.isEmpty() || line.startsWith('#')) continue;
      if (QPageSize size = PaperNamed(line); size.isValid()) return size;
      // Only the first line that is neither blank nor a comment counts; an unknown name there
      // leads to the locale's choice.
      break;
    }
  }
  return QPageSize(QLocale::system().measurementSystem() == QLocale::MetricSystem ? QPageSize::A4
                                                                                : QPageSize::Letter);
}

bool RunPageSetup(QWidget* parent) {
  // The dialog works on the shared printer itself; the settings file is written only after OK.
  QPageSetupDialog dialog(&ApplicationPrinter(), parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  StorePrinterSettings(ApplicationPrinter());
  return true;
}

void StorePrinterSettings(const QPrinter& printer) {
  QSettings s = Settings();
  s.beginGroup("Printer");
  // PDF output is stored as an empty name, which LoadPrinterSettings takes as no printer to
  // select.
  s.setValue("Name", printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : QString());
  const QPageLayout layout = printer.pageLayout();
  s.setValue("Paper", layout.pageSize().key());
  // The size in points is kept beside the key so that a paper without a standard name can be
  // rebuilt.
  const QSizeF points = layout.pageSize().size(QPageSize::Point);
  s.setValue("Width", points.width());
  s.setValue("Height", points.height());
  s.setValue("Landscape", layout.orientation() == QPageLayout::Landscape);
  const QMarginsF m = layout.margins(QPageLayout::Point);
  s.setValue("Margins", QString("%1 %2 %3 %4").arg(m.left()).arg(m.top()).arg(m.right()).arg(m.bottom()));
  s.endGroup();
  s.sync();
}

void LoadPrinterSettings(QPrinter& printer) {
  QSettings s = Settings();
  s.beginGroup("Printer");
  // Without a stored paper nothing was ever saved, so the printer keeps the setup it came with.
  if (!s.contains("Paper")) return;
  // A printer that is gone leaves the default one in place.
  const QString name = s.value("Name").toString();
  if (!name.isEmpty() && !QPrinterInfo::printerInfo(name).isNull()) {
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(name);
  }
  QPageSize size = PaperNamed(s.value("Paper").toString());
  const double width = s.value("Width").toDouble(), height = s.value("Height").toDouble();
  // The stored measurements serve only when the key is unknown. The limits keep out a missing
  // value, which reads as 0, and absurd ones: 20000 points is about 278 inches.
  if (!size.isValid() && width > 0 && height > 0 && width < 20000 && height < 20000)
    size = QPageSize(QSizeF(width, height), QPageSize::Point);
  if (size.isValid()) printer.setPageSize(size);
  printer.setPageOrientation(s.value("Landscape").toBool() ? QPageLayout::Landscape : QPageLayout::Portrait);
  // Margins come after paper and orientation because Qt checks them against the page in force. The
  // order is left, top, right, bottom, as StorePrinterSettings writes them; any other number of
  // parts leaves the margins alone.
  const QStringList m = s.value("Margins").toString().split(' ');
  if (m.size() == 4)
    printer.setPageMargins(QMarginsF(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble()),
                           QPageLayout::Point);
}

}  // namespace kartello::qt
