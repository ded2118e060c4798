#pragma once

#include <QPageSize>
#include <QString>

#include "printing/PrintDevice.h"

class QPrinter;
class QWidget;

namespace kartello::qt {

// The application's one printer. Page Setup changes it; every print,
// preview and sheet preview uses it; its choice of printer and paper is
// kept in the settings across runs. It starts on the default printer with
// that printer's default paper, or, with no printer, on the system's paper
// size.
QPrinter& ApplicationPrinter();

// Whether the application printer is a real printer (not a PDF file and
// not the stand-in used when there is none).
bool HasRealPrinter();

// The application printer's paper in points. A real printer gives its
// paper and printable area; otherwise the paper size chosen with the
// printable area as far from the edges as DefaultPrinterGeometry's.
PrinterGeometry ApplicationPaper();
// The same for any printer.
PrinterGeometry PaperOf(QPrinter& printer);

// The system's paper size: $PAPERSIZE, else /etc/papersize, else Letter
// where the locale measures in inches and A4 elsewhere.
QPageSize SystemPaperSize();

// Page Setup: the page setup dialog on the application printer; OK keeps
// the choice in the settings. Returns whether OK was pressed.
bool RunPageSetup(QWidget* parent);

// Writes and reads the printer's name, paper, orientation and margins
// (settings group "Printer").
void StorePrinterSettings(const QPrinter& printer);
void LoadPrinterSettings(QPrinter& printer);

}  // namespace kartello::qt
