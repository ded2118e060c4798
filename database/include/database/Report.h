#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "database/Fields.h"
#include "database/Record.h"
#include "platform/draw/DrawContext.h"

// Reports of a database's view: tabular and roster texts written to a file
// or printed on a paged device.
namespace kartello::db {

class Database;

enum class ReportLayout { kTabular = 0, kRoster = 1 };

struct ReportSettings {
  std::vector<int> fields;  // 0-based, in report order
  ReportLayout layout = ReportLayout::kTabular;
  int maxLength = 100;      // "Max String Length :"
};

// Widths in characters of fields 0..21 over the view: the longest stored
// value; the date counts 10, the delivery point 2, the categories 14.
using FieldWidths = std::array<int, kFieldCount>;
inline constexpr int kDateWidth = 10;
inline constexpr int kDeliveryPointWidth = 2;
void WidenForRecord(FieldWidths& widths, const DbRecord& record);
FieldWidths FixedWidths();

// A field as reports show it: the date in display form, the categories as
// 14 characters "0"/"1".
std::string ReportFieldText(const DbRecord& record, int field, bool international);
// One record of a text report, with its CR LF line ends.
std::string ReportRecordText(const DbRecord& record, const ReportSettings& settings, const FieldWidths& widths,
                             bool international);

// The proposed report file name: the database's path without ".dbl"
// followed by "_tab_rep", "_rost_rep", "_bulk_tab" or "_bulk_rost" and ".txt".
std::string ReportFileName(const std::string& databasePath, ReportLayout layout, bool bulkMail);

// Measuring pass ("Testing...") and writing pass ("Printing...") into path,
// through a temporary file. Returns the records written, or -1 after a
// message (empty view, write error) or when cancelled.
int WriteTextReport(Database& db, const ReportSettings& settings, const std::string& path);

// The page text at the right of a printed page's header: "Page  1  " for
// the first page of a band of records, "Page  1-2  " for the second further
// page of that band.
std::string PageNumberText(int page, int further);

// The paged device of a printed report (a printer or a PDF file).
class ReportDevice {
 public:
  virtual ~ReportDevice() = default;
  virtual draw::DrawContext& Context() = 0;
  // The printable area of a page, in device units.
  virtual draw::Rect Printable() = 0;
  // Begins the next page (the first page is begun by the device); 0 or an
  // error code.
  virtual int NewPage() = 0;
};

enum class SplitAnswer { kSplit, kOnePage, kCancel };
struct PrintedReportInfo {
  std::string name;       // the database file name, at the left of each header
  std::string printedAt;  // "Monday, December 14, 2026, 23:15"
  // Asked when the report is wider than a page.
  std::function<SplitAnswer()> askSplit;
};
// The measuring and printing passes onto device. Returns the pages printed,
// -1 when cancelled (the job is to be aborted) or -2 after a device error
// (errorCode tells which).
int PrintReport(Database& db, const ReportSettings& settings, ReportDevice& device, const PrintedReportInfo& info,
                int& errorCode);

}  // namespace kartello::db
