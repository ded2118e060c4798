// kartello-batch print: the print plan of a label document, without a display.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../BatchCommand.h"
#include "../BatchSupport.h"
#include "database/Database.h"
#include "database/Header.h"
#include "engine/LittleEndian.h"
#include "labeldoc/DocumentFile.h"
#include "printing/PrintPlan.h"

namespace kartello::batch {
namespace {

constexpr const char* kUsage =
    "usage: kartello-batch print FILE.lbl [--database FILE.dbl] [--mode database|bulk|sheet|return]\n"
    "       [--from N] [--to N] [--copies N] [--start COL,ROW] [--paper letter|a4|legal] --plan\n";

constexpr const char* kNotYet =
    "drawing to a PDF or printer is not in this version yet; --plan prints the plan";

struct Paper {
  const char* name;
  double width, height;  // points
};
constexpr Paper kPapers[] = {{"letter", 612, 792}, {"a4", 595, 842}, {"legal", 612, 1008}};

// A whole number from min to max, or false.
bool ParseNumber(const std::string& text, int min, int max, int& value) {
  char* end = nullptr;
  long n = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != 0 || n < min || n > max) return false;
  value = static_cast<int>(n);
  return true;
}

std::string NumberRange(int first, int count) {
  if (count == 0) return "none";
  if (count == 1) return std::to_string(first);
  return std::to_string(first) + "-" + std::to_string(first + count - 1);
}

int RunPrint(const std::vector<std::string>& args) {
  std::string path, databasePath, modeName, paperName = "letter";
  PrintRequest request;
  bool plan = false, draws = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--plan") {
      plan = true;
    } else if (a == "--database" && hasValue) {
      databasePath = args[++i];
    } else if (a == "--mode" && hasValue) {
      modeName = args[++i];
      if (modeName != "database" && modeName != "bulk" && modeName != "sheet" && modeName != "return")
        return Fail("print", kExitUsage, "--mode takes database, bulk, sheet or return");
    } else if (a == "--from" && hasValue) {
      if (!ParseNumber(args[++i], 1, kRangeAll, request.from))
        return Fail("print", kExitUsage, "--from takes a number from 1 to " + std::to_string(kRangeAll));
    } else if (a == "--to" && hasValue) {
      if (!ParseNumber(args[++i], 1, kRangeAll, request.to))
        return Fail("print", kExitUsage, "--to takes a number from 1 to " + std::to_string(kRangeAll));
    } else if (a == "--copies" && hasValue) {
      if (!ParseNumber(args[++i], 1, 9999, request.copies))
        return Fail("print", kExitUsage, "--copies takes a number from 1 to 9999");
    } else if (a == "--start" && hasValue) {
      const std::string& s = args[++i];
      std::size_t comma = s.find(',');
      if (comma == std::string::npos || !ParseNumber(s.substr(0, comma), 1, 100, request.startColumn) ||
          !ParseNumber(s.substr(comma + 1), 1, 100, request.startRow))
        return Fail("print", kExitUsage, "--start takes COLUMN,ROW, both counted from 1");
    } else if (a == "--paper" && hasValue) {
      paperName = args[++i];
    } else if ((a == "-o" || a == "--printer") && hasValue) {
      ++i;
      draws = true;
    } else if (!a.empty() && a[0] != '-' && path.empty()) {
      path = a;
    } else {
      return Fail("print", kExitUsage, "unexpected argument '" + a + "'");
    }
  }
  if (!plan || draws) return Fail("print", kExitUsage, kNotYet);
  if (path.empty()) return Fail("print", kExitUsage, kUsage);
  const Paper* paper = nullptr;
  for (const Paper& p : kPapers)
    if (paperName == p.name) paper = &p;
  if (!paper) return Fail("print", kExitUsage, "--paper takes letter, a4 or legal");
  if (modeName.empty()) modeName = databasePath.empty() ? "sheet" : "database";
  request.mode = modeName == "database" ? PrintMode::kDatabase
                 : modeName == "bulk"   ? PrintMode::kBulk
                 : modeName == "sheet"  ? PrintMode::kSheet
                                        : PrintMode::kReturn;
  if (databasePath.empty() && (request.mode == PrintMode::kDatabase || request.mode == PrintMode::kBulk))
    return Fail("print", kExitUsage, "--mode " + modeName + " needs --database FILE.dbl");

  CollectedMessages messages(0);  // only reading: every question is answered No
  CLabelsDoc doc;
  if (!OpenDocument(doc, path)) return Fail("print", kExitBadInput, path + ": " + messages.text());
  request.labelType = doc.labelType();
  request.designPages = doc.PageCount();
  request.firstPageNumber = doc.FirstPageNumber();
  le::Reader settings(doc.printSettings());
  const double overlap = settings.F64(16);
  const bool tiling = settings.I32(24) != 0;

  if (!databasePath.empty() && request.mode != PrintMode::kReturn) {
    db::Database database;
    // Opened read-only: the view is built in a temporary index, the files are never written.
    if (database.Open(databasePath, /*readOnly=*/true) != 0)
      return Fail("print", kExitBadInput,
                  databasePath + ": " + (messages.text().empty() ? "cannot be opened" : messages.text()));
    const bool damaged = database.file().damage != 0;
    // Bulk-mail order is built as the program builds it; when it is refused
    // (too few records) nothing is printed.
    if (!damaged && request.mode == PrintMode::kBulk && database.header().BulkMailMode() == 0 &&
        database.SetBulkMailMode(1) != 0) {
      database.Close();
      return Fail("print", kExitBadInput,
                  databasePath + ": " + (messages.text().empty() ? "cannot be put in bulk-mail order" : messages.text()));
    }
    request.hasDatabase = true;
    request.recordCount = database.ViewCount();
    database.Close();
    if (damaged)
      return Fail("print", kExitBadInput, databasePath + ": the database is damaged (kartello-batch repair can recover it)");
  }

  PrintPlan printPlan;
  PrintPlanProblem problem = MakePrintPlan(request, printPlan);
  if (problem != PrintPlanProblem::kPlanOk) {
    const bool usage = problem == PrintPlanProblem::kBadStartPosition || problem == PrintPlanProblem::kNoDatabase;
    return Fail("print", usage ? kExitUsage : kExitBadInput, path + ": " + PrintPlanProblemText(problem));
  }
  // A PDF page is printable to its edges.
  const TileCounts tiles = ComputeTiles(request.labelType, paper->width, paper->height, paper->width,
                                        paper->height, std::isfinite(overlap) ? overlap : 0, tiling);

  const bool records = printPlan.merge == MergeValues::kRecord;
  std::string out;
  out += "document: " + path + "\n";
  out += "mode: " + modeName + "\n";
  out += std::string("merge: ") +
         (records ? "records" : printPlan.merge == MergeValues::kCurrentRecord ? "current record 1" : "return address") +
         "\n";
  if (request.hasDatabase) out += "records: " + std::to_string(request.recordCount) + "\n";
  out += "range: " + std::to_string(printPlan.from) + " to " + std::to_string(printPlan.to) + "\n";
  out += "labels per sheet: " + std::to_string(printPlan.labelsPerSheet) + "\n";
  out += "sheets per copy: " + std::to_string(printPlan.sheets.size()) + "\n";
  out += "copies: " + std::to_string(printPlan.copies) + "\n";
  out += std::string("paper: ") + paper->name + "\n";
  out += "pages per sheet: " + std::to_string(tiles.across * tiles.down) + "\n";
  const int across = request.labelType.across;
  for (int copy = 1; copy <= printPlan.copies; ++copy) {
    for (const PlannedSheet& s : printPlan.sheets) {
      out += "sheet: copy " + std::to_string(copy) + " sheet " + std::to_string(s.sheet) + " page " +
             std::to_string(s.designPage) + " start " + std::to_string(s.StartColumn(across)) + "," +
             std::to_string(s.StartRow(across)) + (records ? " records " : " labels ") +
             NumberRange(s.firstNumber, s.count) + "\n";
      if (out.size() >= 64 * 1024) {
        if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size()) break;
        out.clear();
      }
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return Fail("print", kExitCannotWrite, "cannot write the output");
  return kExitOk;
}

const bool registered = RegisterCommand(
    {"print", "the print plan of a label document (sheets, pages, records)",
     "usage: kartello-batch print FILE.lbl [--database FILE.dbl] [--mode database|bulk|sheet|return]\n"
     "       [--from N] [--to N] [--copies N] [--start COL,ROW] [--paper letter|a4|legal] --plan\n\n"
     "Prints the plan of the print job without drawing: a few \"key: value\"\n"
     "lines, then one \"sheet:\" line per sheet with its copy, sheet number,\n"
     "design page, start position (column,row) and the record numbers (or\n"
     "label numbers) printed on it. The mode is database with --database, else\n"
     "sheet; bulk is database labels in bulk-mail order; return prints\n"
     "return-address labels. Without --to, database labels run to the last\n"
     "record and other labels fill one sheet. The database is only read.\n\n"
     "Drawing to a PDF (-o OUT.pdf) or a printer (--printer QUEUE) is not in\n"
     "this version yet: without --plan the command stops with exit status 1.\n",
     RunPrint, ".lbl"});

}  // namespace
}  // namespace kartello::batch
