// The printed report: Courier 9-point records under an 8-point bold header,
// pages split across when a line is wider than the page.
#include <algorithm>
#include <cstdio>

#include "../exchange/ViewWalk.h"
#include "database/Database.h"
#include "database/DbStrings.h"
#include "database/Report.h"

namespace kartello::db {

// further is the zero-based page across. The first sheet of page 2 shows just the 2, and the next
// sheet to its right shows 2-1.
std::string PageNumberText(int page, int further) {
  char text[64];
  if (further == 0) std::snprintf(text, sizeof text, "%s %d  ", "Page ", page);
  else std::snprintf(text, sizeof text, "%s %d-%d  ", "Page ", page, further);
  return text;
}

namespace {

struct Item {
  std::int32_t x;  // from the left of the whole report line
  std::string text;
};
using Line = std::vector<Item>;

draw::FontSpec CourierAt(int points, int dpi, bool bold) {
  draw::FontSpec f;
  f.face = "Courier";
  // A point is 1/72 inch, so 9 points at 600 dots per inch give a height of 75. The lower bound
  // keeps the height from becoming 0 at very low resolutions.
  f.height = std::max(1, points * dpi / 72);
  f.weight = bold ? 700 : 400;
  return f;
}

// Prints in two walks over the view: the first measures the columns, the second draws. It keeps
// references to the database, settings, device and info, so these must outlive it.
class ReportPrinter {
 public:
  ReportPrinter(Database& db, const ReportSettings& settings, ReportDevice& device, const PrintedReportInfo& info)
      : db_(db), settings_(settings), device_(device), info_(info), ctx_(device.Context()) {
    const int dpi = ctx_.DotsPerInchY();
    body_ = CourierAt(9, dpi, false);
    header_ = CourierAt(8, dpi, true);
    area_ = device.Printable();
  }

  // The steps depend on each other: the cuts need the measured widths, and drawing needs the cuts.
  // Returns the sheets printed, -1 when the user cancels or a walk stops, and -2 when the device
  // fails to start a page, with its code in errorCode.
  int Run(int& errorCode) {
    if (!Measure()) return -1;
    if (!PlanColumns()) return -1;
    const int result = PrintBands();
    errorCode = error_;
    return result;
  }

 private:
  bool Measure() {
    // The body font has to be selected before the metrics are read, or the widths would belong to
    // another font.
    ctx_.SetFont(body_);
    const draw::FontMetrics m = ctx_.GetFontMetrics();
    twoSpaces_ = m.TextWidth("  ");
    lineHeight_ = m.Height() + m.externalLeading;
    const bool international = db_.header().International();
    printed_.fill(0);
    chars_ = FixedWidths();
    const int visited = exchange::WalkView(db_, kProgressTesting, [&](const DbRecord& r) {
      WidenForRecord(chars_, r);
      for (int f : settings_.fields)
        if (f != kDeliveryPoint && f != kCategories)
          printed_[static_cast<std::size_t>(f)] = std::max<long>(printed_[static_cast<std::size_t>(f)],
                                                                  m.TextWidth(ReportFieldText(r, f, international)));
      return true;
    });
    printed_[kDeliveryPoint] = m.TextWidth("00");
    // Categories are measured from a sample with one digit per category, so their width does not
    // depend on the records.
    printed_[kCategories] = m.TextWidth(std::string(kCategoryCount, '0'));
    // The gap between columns is part of each width from here on, so later code adds up widths
    // without a separate gap.
    for (long& w : printed_) w += twoSpaces_;
    return visited >= 0;
  }

  // The report's width and where each page across begins.
  bool PlanColumns() {
    long total = 0;
    if (settings_.layout == ReportLayout::kTabular) {
      for (int f : settings_.fields) total += printed_[static_cast<std::size_t>(f)];
    } else {
      long chars = 0;
      for (int f : settings_.fields) chars += chars_[static_cast<std::size_t>(f)] + 2;
      // twoSpaces_ is the width of two characters, hence the halving, and the extra 1 covers an
      // odd count. With 95 characters and a maximum of 80, the line is 41 pairs wide.
      total = (std::min<long>(chars, settings_.maxLength) / 2 + 1) * twoSpaces_;
    }
    const long pageWidth = std::max<long>(1, area_.Width());
    // There is always a first cut at 0, so a report that fits, or is not split, has one page
    // across.
    cuts_ = {0};
    if (total <= pageWidth) return true;
    const SplitAnswer answer = info_.askSplit ? info_.askSplit() : SplitAnswer::kOnePage;
    if (answer == SplitAnswer::kCancel) return false;
    if (answer == SplitAnswer::kOnePage) return true;
    if (settings_.layout == ReportLayout::kTabular) {
      // Pages are cut between fields; a field wider than a page is clipped.
      long x = 0;
      for (int f : settings_.fields) {
        const long w = printed_[static_cast<std::size_t>(f)];
        // With a page width of 100 and fields of 60, 50 and 120, cuts fall at 60 and 110. The
        // first test prevents a second cut at the same place when the field that opens a page is
        // itself too wide.
        if (x > cuts_.back() && x + w - cuts_.back() > pageWidth) cuts_.push_back(x);
        x += w;
      }
    } else {
      // The step is rounded down to a whole number of character widths: with characters 10 wide
      // and a page of 105, pages begin every 100.
      const long step = std::max<long>(twoSpaces_ / 2, pageWidth / std::max<long>(1, twoSpaces_ / 2) * (twoSpaces_ / 2));
      for (long x = step; x < total; x += step) cuts_.push_back(x);
    }
    return true;
  }

  Line TabularLine(const DbRecord& r, bool international) {
    Line line;
    long x = 0;
    for (int f : settings_.fields) {
      line.push_back({static_cast<std::int32_t>(x), ReportFieldText(r, f, international)});
      x += printed_[static_cast<std::size_t>(f)];
    }
    return line;
  }

  std::vector<Line> RosterLines(const DbRecord& r, bool international) {
    std::vector<Line> lines(1);
    int running = 0;
    for (int f : settings_.fields) {
      const int width = chars_[static_cast<std::size_t>(f)];
      // Wraps by column widths, not by the text, so the records break at the same fields. With a
      // maximum of 40 and widths 20, 15 and 10, the third field moves down because 39 + 10 exceeds
      // 40. A first field that is too wide stays put, which avoids an empty line.
      if (running > 0 && running + width > settings_.maxLength) {
        lines.emplace_back();
        running = 0;
      }
      // Multiplying before halving keeps the odd unit: 4 characters at 11 units per pair start at
      // 22, not 20.
      lines.back().push_back({static_cast<std::int32_t>(running * twoSpaces_ / 2), ReportFieldText(r, f, international)});
      running += width + 2;
    }
    lines.emplace_back();  // the empty line between records
    return lines;
  }

  int PrintBands() {
    const bool international = db_.header().International();
    // Three body lines are set aside at the top for the two header lines and some space.
    const int bodyTop = area_.top + 3 * lineHeight_;
    const int linesPerPage = std::max(1, (area_.bottom - bodyTop) / std::max(1, lineHeight_));
    std::vector<Line> band;
    int page = 0;
    bool failed = false;
    // Prints the gathered lines once for each page across, then empties the band. An empty band
    // counts as success and uses no sheet.
    auto flush = [&]() {
      if (band.empty()) return true;
      ++page;
      for (std::size_t k = 0; k < cuts_.size(); ++k) {
        // NewPage is called before each sheet except the very first one.
        if (!(page == 1 && k == 0) && (error_ = device_.NewPage()) != 0) return false;
        DrawPage(band, page, static_cast<int>(k), bodyTop);
      }
      band.clear();
      return true;
    };
    const int visited = exchange::WalkView(db_, kProgressPrinting, [&](const DbRecord& r) {
      std::vector<Line> lines;
      if (settings_.layout == ReportLayout::kTabular) lines.push_back(TabularLine(r, international));
      else lines = RosterLines(r, international);
      // The band is printed before a record that would not fit, so records are not split between
      // pages. A record taller than a page gets a band to itself and is clipped at the bottom.
      if (!band.empty() && static_cast<int>(band.size() + lines.size()) > linesPerPage && !flush()) {
        failed = true;
        return false;
      }
      for (Line& l : lines) band.push_back(std::move(l));
      return true;
    });
    // Tested first because the walk returns -1 both for a device failure and for a cancel.
    if (failed) return -2;
    if (visited < 0) return -1;
    // The last band is still waiting when the walk ends.
    if (!flush()) return -2;
    return pagesPrinted_;
  }

  void DrawPage(const std::vector<Line>& band, int page, int across, int bodyTop) {
    ++pagesPrinted_;
    const long from = cuts_[static_cast<std::size_t>(across)];
    // -1 marks the last page across, which has no right-hand limit.
    const long to = across + 1 < static_cast<int>(cuts_.size()) ? cuts_[static_cast<std::size_t>(across) + 1] : -1;
    ctx_.SetTextAlign(draw::kAlignLeft | draw::kAlignTop);
    ctx_.SetFont(header_);
    const draw::FontMetrics hm = ctx_.GetFontMetrics();
    const int headerLine = hm.Height() + hm.externalLeading;
    ctx_.TextOut({area_.left, area_.top}, info_.name);
    const std::string number = PageNumberText(page, across);
    ctx_.TextOut({static_cast<std::int32_t>(area_.right - hm.TextWidth(number)), area_.top}, number);
    ctx_.TextOut({area_.left, area_.top + headerLine}, info_.printedAt);
    // The clip keeps wide or overlong text inside the body area. Restoring afterwards matters
    // because the next sheet's header is drawn above that area.
    ctx_.Save();
    ctx_.IntersectClipRect({area_.left, bodyTop, area_.right, area_.bottom});
    ctx_.SetFont(body_);
    int y = bodyTop;
    for (const Line& line : band) {
      // An item belongs to the sheet on which its left edge falls, and is shifted left by that
      // sheet's starting offset.
      for (const Item& item : line)
        if (item.x >= from && (to < 0 || item.x < to) && !item.text.empty())
          ctx_.TextOut({static_cast<std::int32_t>(area_.left + item.x - from), y}, item.text);
      y += lineHeight_;
    }
    ctx_.Restore();
  }

  Database& db_;
  const ReportSettings& settings_;
  ReportDevice& device_;
  const PrintedReportInfo& info_;
  draw::DrawContext& ctx_;
  draw::FontSpec body_, header_;
  draw::Rect area_;
  long twoSpaces_ = 0;
  int lineHeight_ = 1;
  // Widths in characters, used for the roster layout; printed_ below holds device units with the
  // gap included, used for the tabular one.
  FieldWidths chars_{};
  std::array<long, kFieldCount> printed_{};
  std::vector<long> cuts_;
  int pagesPrinted_ = 0;
  int error_ = 0;
};

}  // namespace

int PrintReport(Database& db, const ReportSettings& settings, ReportDevice& device, const PrintedReportInfo& info,
                int& errorCode) {
  // Set here so that the early returns, in this function and in Run, leave a defined value.
  errorCode = 0;
  if (db.ViewCount() <= 0) {
    ShowDbMessage(kMsgNoRecordsReport);
    return -1;
  }
  ReportPrinter printer(db, settings, device, info);
  return printer.Run(errorCode);
}

}  // namespace kartello::db
