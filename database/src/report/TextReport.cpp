// Tabular and roster reports written to a text file.
#include <algorithm>

#include "../exchange/OutputFile.h"
#include "../exchange/ViewWalk.h"
#include "database/Database.h"
#include "database/DbStrings.h"
#include "database/Exchange.h"
#include "database/Report.h"

namespace kartello::db {

// Gives the columns whose width does not depend on the data; the others start at 0 and are raised
// by WidenForRecord.
FieldWidths FixedWidths() {
  FieldWidths w{};
  w[kDate] = kDateWidth;
  w[kDeliveryPoint] = kDeliveryPointWidth;
  w[kCategories] = kCategoryCount;
  return w;
}

// Only ever raises a width, so calling it for each record of the view leaves the longest text
// length per field. The three fixed columns are left alone.
void WidenForRecord(FieldWidths& widths, const DbRecord& record) {
  for (int f = 0; f < kFieldCount; ++f) {
    if (f == kDate || f == kDeliveryPoint || f == kCategories) continue;
    widths[static_cast<std::size_t>(f)] = std::max(widths[static_cast<std::size_t>(f)], record.FieldLength(f));
  }
}

std::string ReportFieldText(const DbRecord& record, int field, bool international) {
  if (field == kCategories) return CategoryText(record.Categories());
  if (field == kDate) return DateForDisplay(record.Field(kDate), international);
  return record.FieldText(field);
}

// Expects widths that already cover the whole view. Tabular records take one line; roster records
// wrap at maxLength and end with an empty line.
std::string ReportRecordText(const DbRecord& record, const ReportSettings& settings, const FieldWidths& widths,
                             bool international) {
  std::string out;
  int running = 0;
  for (int field : settings.fields) {
    const std::string text = ReportFieldText(record, field, international);
    const int width = widths[static_cast<std::size_t>(field)];
    if (settings.layout == ReportLayout::kTabular) {
      out += text;
      // Pads to the width plus two: "Smith" in a column of 10 gets 7 spaces. Longer text gets no
      // padding, and the tab still separates it from the next column.
      if (static_cast<int>(text.size()) < width + 2) out.append(static_cast<std::size_t>(width + 2) - text.size(), ' ');
      out += '\t';
      continue;
    }
    // Uses the column width, not this record's text, so each record wraps at the same fields.
    if (running > 0 && running + width > settings.maxLength) {
      out += "\r\n";
      running = 0;
    }
    out += text + "  ";
    running += width + 2;
  }
  out += "\r\n";
  if (settings.layout == ReportLayout::kRoster) out += "\r\n";
  return out;
}

std::string ReportFileName(const std::string& databasePath, ReportLayout layout, bool bulkMail) {
  std::string base = databasePath;
  const std::size_t dot = base.find_last_of('.');
  // A dot followed by a slash belongs to a folder name and is kept. "/a/list.db" becomes
  // "/a/list_tab_rep.txt", while "/a.b/list" only gets the suffix added.
  if (dot != std::string::npos && base.find('/', dot) == std::string::npos) base.erase(dot);
  const bool tab = layout == ReportLayout::kTabular;
  return base + (bulkMail ? (tab ? "_bulk_tab" : "_bulk_rost") : (tab ? "_tab_rep" : "_rost_rep")) + ".txt";
}

int WriteTextReport(Database& db, const ReportSettings& settings, const std::string& path) {
  if (db.ViewCount() <= 0) {
    ShowDbMessage(kMsgNoRecordsReport);
    return -1;
  }
  FieldWidths widths = FixedWidths();
  // The widths must be final before the first line is written, so the view is walked once just to
  // measure.
  if (exchange::WalkView(db, kProgressTesting, [&](const DbRecord& r) {
        WidenForRecord(widths, r);
        return true;
      }) < 0)
    return -1;
  exchange::OutputFile out(path);
  if (int code = out.Create()) {
    ShowSystemError(code);
    return -1;
  }
  const bool international = db.header().International();
  const int written = exchange::WalkView(db, kProgressPrinting, [&](const DbRecord& r) {
    out.Write(ReportRecordText(r, settings, widths, international));
    return out.error() == 0;
  });
  // Commit runs only after a complete walk, so a cancelled report leaves the target untouched. In
  // that case the code is 0 and no error is shown.
  const int code = written < 0 ? out.error() : out.Commit();
  if (written < 0 || code != 0) {
    out.Abandon();
    if (code != 0) ShowSystemError(code);
    return -1;
  }
  return written;
}

}  // namespace kartello::db
