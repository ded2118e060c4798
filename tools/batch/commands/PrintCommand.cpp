// kartello-batch print: the print plan of a label document, and the job
// itself into a PDF file or onto a print queue, without a display.
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "../BatchCommand.h"
#include "../BatchSupport.h"
#include "database/Database.h"
#include "database/Header.h"
#include "database/Merge.h"
#include "database/ReturnAddress.h"
#include "engine/LittleEndian.h"
#include "labeldoc/DocumentFile.h"
#include "platform/Paths.h"
#include "printing/PrintPlan.h"
#include "printjob/PrintJob.h"

#if __has_include("printing/qt/QtPrintDevices.h")
// Defined when the Qt printing headers can be found. It decides whether Draw is compiled at all;
// without it RunPrint accepts --plan and refuses real printing.
#define KARTELLO_BATCH_PRINTS 1
#include <QPrinter>
#include "../BatchQt.h"
#include "QtPictureLoader.h"
#include "platform/qt/draw/QtDraw.h"
#include "printing/qt/QtPrintDevices.h"
#endif

namespace kartello::batch {
namespace {

constexpr const char* kUsage =
    "usage: kartello-batch print FILE.lbl [--database FILE.dbl] [--mode database|bulk|sheet|return]\n"
    "       [--from N] [--to N] [--copies N] [--start COL,ROW] [--paper letter|a4|legal]\n"
    "       (-o OUT.pdf | --printer QUEUE) [--plan]\n";

struct Paper {
  const char* name;
  double width, height;  // points
};
// Sizes at 72 points to the inch: letter is 8.5 by 11 inches, so 612 by 792. A4 is rounded to
// whole points.
constexpr Paper kPapers[] = {{"letter", 612, 792}, {"a4", 595, 842}, {"legal", 612, 1008}};

// A whole number from min to max, or false.
bool ParseNumber(const std::string& text, int min, int max, int& value) {
  // strtol stops at the first character it cannot use, so "12x" leaves end on the x and is
  // refused. On failure value keeps what it held, so a request field retains its default.
  char* end = nullptr;
  long n = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != 0 || n < min || n > max) return false;
  value = static_cast<int>(n);
  return true;
}

// Both ends are inclusive, hence the minus one: first 5 with count 3 gives "5-7", count 1 gives
// "5" and count 0 gives "none".
std::string NumberRange(int first, int count) {
  if (count == 0) return "none";
  if (count == 1) return std::to_string(first);
  return std::to_string(first) + "-" + std::to_string(first + count - 1);
}

// Set by Ctrl+C while a job runs: the job stops before its next sheet and
// throws its output away.
volatile std::sig_atomic_t interrupted = 0;
// Storing to a volatile sig_atomic_t is one of the few things a signal handler may do. The real
// work of stopping is left to the print job, which learns of it through InterruptProgress.
void OnInterrupt(int) { interrupted = 1; }

// Carries the signal flag to the print job: RunPrintJob is handed this object and can ask it
// whether to go on.
class InterruptProgress : public PrintProgress {
 public:
  bool Cancelled() override { return interrupted != 0; }
};

// Catches Ctrl+C (and termination) for its lifetime.
class ScopedInterrupt {
 public:
  ScopedInterrupt() {
    // Cleared before the handlers are installed, so that a flag left from an earlier job cannot
    // cancel this one.
    interrupted = 0;
    struct sigaction on {};
    on.sa_handler = OnInterrupt;
    sigemptyset(&on.sa_mask);
    // The previous actions are saved for the destructor, which restores them. Outside this
    // object's lifetime Ctrl+C acts as it did before.
    sigaction(SIGINT, &on, &int_);
    sigaction(SIGTERM, &on, &term_);
  }
  ~ScopedInterrupt() {
    sigaction(SIGINT, &int_, nullptr);
    sigaction(SIGTERM, &term_, nullptr);
  }

 private:
  struct sigaction int_ {}, term_ {};
};

// Builds the summary part of the plan as text without writing it. WritePlan takes the string over
// and adds the sheet lines behind it.
std::string PlanText(const std::string& path, const std::string& modeName, const PrintRequest& request,
                     const PrintPlan& printPlan, const Paper& paper, TileCounts tiles) {
  const bool records = printPlan.merge == MergeValues::kRecord;
  std::string out;
  out += "document: " + path + "\n";
  out += "mode: " + modeName + "\n";
  out += std::string("merge: ") +
         (records ? "records" : printPlan.merge == MergeValues::kCurrentRecord ? "current record 1" : "return address") +
         "\n";
  // The record count appears only if a database was opened for the job, so return-address plans
  // lack it even when --database was given.
  if (request.hasDatabase) out += "records: " + std::to_string(request.recordCount) + "\n";
  out += "range: " + std::to_string(printPlan.from) + " to " + std::to_string(printPlan.to) + "\n";
  out += "labels per sheet: " + std::to_string(printPlan.labelsPerSheet) + "\n";
  out += "sheets per copy: " + std::to_string(printPlan.sheets.size()) + "\n";
  out += "copies: " + std::to_string(printPlan.copies) + "\n";
  out += std::string("paper: ") + paper.name + "\n";
  // A sheet larger than the paper is split into tiles: 2 across and 3 down make 6 pages per sheet.
  out += "pages per sheet: " + std::to_string(tiles.across * tiles.down) + "\n";
  return out;
}

// Takes the summary by value and uses it as the output buffer, so summary and sheet lines leave in
// one stream and in order.
int WritePlan(std::string out, const PrintRequest& request, const PrintPlan& printPlan) {
  const bool records = printPlan.merge == MergeValues::kRecord;
  // The sheet needs the number of labels across to express its start position as column and row.
  const int across = request.labelType.across;
  // The plan holds the sheets of one copy; the outer loop repeats them, so 3 sheets in 2 copies
  // give 6 lines.
  for (int copy = 1; copy <= printPlan.copies; ++copy) {
    for (const PlannedSheet& s : printPlan.sheets) {
      out += "sheet: copy " + std::to_string(copy) + " sheet " + std::to_string(s.sheet) + " page " +
             std::to_string(s.designPage) + " start " + std::to_string(s.StartColumn(across)) + "," +
             std::to_string(s.StartRow(across)) + (records ? " records " : " labels ") +
             NumberRange(s.firstNumber, s.count) + "\n";
      // The buffer is written out whenever it reaches 64 KiB, so a plan with many sheets does not
      // pile up in memory.
      if (out.size() >= 64 * 1024) {
        if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size()) break;
        out.clear();
      }
    }
  }
  // Writes what remains in the buffer. The stream's error flag is sticky, so the check that
  // follows also reports a failure of an earlier write.
  std::fwrite(out.data(), 1, out.size(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return Fail("print", kExitCannotWrite, "cannot write the output");
  return kExitOk;
}

// Where the job goes. When printing, RunPrint has made sure that exactly one of the two is filled,
// and Draw relies on this by testing pdf alone.
struct Target {
  std::string pdf;    // -o
  std::string queue;  // --printer
};

#ifdef KARTELLO_BATCH_PRINTS
// The job on a PDF file or a queue; the figures on standard output.
int Draw(CLabelsDoc& doc, const std::string& path, const PrintPlan& printPlan, db::DatabaseMerge* merge,
         const Paper& paper, const Target& target) {
  // Neither this nor the picture loader is mentioned again; what counts is that both exist until
  // the job is done.
  const QtDrawing drawing;
  // Database picture frames read the record's picture file.
  qtpictures::InstalledPictureLoader pictures;

  std::unique_ptr<PrintDevice> device;
  std::unique_ptr<QPrinter> printer;
  if (!target.pdf.empty()) {
    // The path arrives as bytes in the local encoding and is converted accordingly. The paper size
    // is given in points, the unit of kPapers.
    device = std::make_unique<qt::PdfPrintDevice>(QString::fromLocal8Bit(target.pdf.c_str()),
                                                  QPageSize(QSizeF(paper.width, paper.height), QPageSize::Point));
  } else {
    const QString queue = QString::fromLocal8Bit(target.queue.c_str());
    // An unknown queue is refused here, before a printer object is set up and before the job
    // starts.
    if (!qt::PrintQueueExists(queue))
      return Fail("print", kExitCannotWrite, target.queue + ": there is no such print queue");
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPrinterName(queue);
    printer->setPageSize(QPageSize(QSizeF(paper.width, paper.height), QPageSize::Point));
    device = std::make_unique<qt::QtPrinterDevice>(*printer);
  }
  PrintJobOptions options = PrintJobOptionsFor(doc);
  // The remaining options come from the document. The name is the path as given on the command
  // line, and the zip setting comes from the merge object.
  options.documentName = path;
  options.zipDigitsOnly = merge->ZipDigitsOnly();
  InterruptProgress progress;
  int code = 0;
  {
    // The inner block confines signal catching to the job itself; once it ends, the previous
    // handling is back for the reporting below.
    ScopedInterrupt interrupt;
    code = RunPrintJob(doc, printPlan, options, merge, *device, progress);
  }
  const std::string where = target.pdf.empty() ? target.queue : target.pdf;
  // Cancelling and a failed start have codes and wordings of their own; any other nonzero code is
  // shown as a number. All of them end with the same exit status.
  if (code == kPrintCanceled) return Fail("print", kExitCannotWrite, "canceled; nothing was written to " + where);
  if (code == kPrintStartFailed)
    return Fail("print", kExitCannotWrite, where + ": cannot start the print document (nothing was written)");
  if (code != 0)
    return Fail("print", kExitCannotWrite,
                where + ": error while printing [" + std::to_string(code) + "] (nothing was written)");
  // Adds up the labels of one copy and multiplies by the copies: sheets of 30, 30 and 5 labels in
  // 2 copies give 130.
  const int labels = [&] {
    long n = 0;
    for (const PlannedSheet& s : printPlan.sheets) n += s.count;
    return static_cast<int>(n * printPlan.copies);
  }();
  std::printf("%s: %s\nsheets: %d\nlabels: %d\n", target.pdf.empty() ? "printer" : "output", where.c_str(),
              printPlan.TotalSheets(), labels);
  return std::fflush(stdout) == 0 ? kExitOk : kExitCannotWrite;
}
#endif

// Works in a fixed order: parse the arguments, check how they combine, open the document, load the
// return address and the database, make the plan, then either print the plan as text or draw it.
// Argument mistakes are thus reported before a file is opened, and a document or database that
// cannot be used is reported before any output is started.
int RunPrint(const std::vector<std::string>& args) {
  std::string path, databasePath, modeName, paperName = "letter";
  Target target;
  PrintRequest request;
  bool plan = false;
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
      // Range, copies and start position go straight into the request. Options that are not given
      // leave the defaults of PrintRequest in place.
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
      // Split at the first comma: "3,2" means column 3, row 2. "3,2,1" is refused because the
      // second part, "2,1", is not a whole number. Whether the position exists on the label stock
      // is decided later by MakePrintPlan.
      std::size_t comma = s.find(',');
      if (comma == std::string::npos || !ParseNumber(s.substr(0, comma), 1, 100, request.startColumn) ||
          !ParseNumber(s.substr(comma + 1), 1, 100, request.startRow))
        return Fail("print", kExitUsage, "--start takes COLUMN,ROW, both counted from 1");
    } else if (a == "--paper" && hasValue) {
      paperName = args[++i];
    } else if (a == "-o" && hasValue && target.pdf.empty()) {
      // The condition requires an empty target, so a second -o is refused as unexpected; --printer
      // works the same way.
      target.pdf = args[++i];
    } else if (a == "--printer" && hasValue && target.queue.empty()) {
      target.queue = args[++i];
    } else if (!a.empty() && a[0] != '-' && path.empty()) {
      path = a;
    } else {
      return Fail("print", kExitUsage, "unexpected argument '" + a + "'");
    }
  }
  if (path.empty()) return Fail("print", kExitUsage, kUsage);
  // The two emptiness tests are equal when both targets are missing and also when both are given.
  // Both cases are errors, unless --plan makes a target unnecessary.
  if (!plan && target.pdf.empty() == target.queue.empty())
    return Fail("print", kExitUsage, "print takes -o OUT.pdf or --printer QUEUE (or --plan)");
  // Checked with --plan as well, so a plan run refuses the same output names as a real one.
  if (!target.pdf.empty() && !HasExtension(target.pdf, ".pdf"))
    return Fail("print", kExitUsage, "-o takes a file name ending in .pdf");
#ifndef KARTELLO_BATCH_PRINTS
  // Without the printing code, anything but --plan ends here, before the document is opened.
  if (!plan) return Fail("print", kExitUsage, "this kartello-batch was built without printing; --plan prints the plan");
#endif
  const Paper* paper = nullptr;
  for (const Paper& p : kPapers)
    if (paperName == p.name) paper = &p;
  if (!paper) return Fail("print", kExitUsage, "--paper takes letter, a4 or legal");
  // Without --mode, the presence of a database decides: "database" if one was named, otherwise
  // "sheet".
  if (modeName.empty()) modeName = databasePath.empty() ? "sheet" : "database";
  // The name was checked during parsing or set just above, so the last branch can only mean
  // "return".
  request.mode = modeName == "database" ? PrintMode::kDatabase
                 : modeName == "bulk"   ? PrintMode::kBulk
                 : modeName == "sheet"  ? PrintMode::kSheet
                                        : PrintMode::kReturn;
  if (databasePath.empty() && (request.mode == PrintMode::kDatabase || request.mode == PrintMode::kBulk))
    return Fail("print", kExitUsage, "--mode " + modeName + " needs --database FILE.dbl");

  CollectedMessages messages(0);  // only reading: every question is answered No
  CLabelsDoc doc;
  if (!OpenDocument(doc, path)) return Fail("print", kExitBadInput, path + ": " + messages.text());
  const PrintJobOptions options = PrintJobOptionsFor(doc);
  {
    // Only the three values that depend on the document are copied. Assigning the whole request
    // would overwrite the range, copies and start position from the command line.
    const PrintRequest fromDoc = PrintRequestFor(doc, request.mode);
    request.labelType = fromDoc.labelType;
    request.designPages = fromDoc.designPages;
    request.firstPageNumber = fromDoc.firstPageNumber;
  }

  // Return-address values as the program keeps them; read only (a missing
  // file gives empty values and is not created).
  db::ReturnAddress returnAddress;
  {
    const std::string file = Paths().UserDataFolder() + "/" + db::ReturnAddress::kFileName;
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) returnAddress.Load(file);
  }
  db::Database database;
  // The merge object is needed in each mode. Without an active database it works from the return
  // address alone, and Draw is still given a pointer to it.
  db::DatabaseMerge merge(returnAddress);
  merge.SetReturnAddressMode(request.mode == PrintMode::kReturn);
  // Return mode leaves a database named on the command line unopened, so hasDatabase and
  // recordCount keep their defaults.
  if (!databasePath.empty() && request.mode != PrintMode::kReturn) {
    // Opened read-only: the view is built in a temporary index, the files are never written.
    if (database.Open(databasePath, /*readOnly=*/true) != 0)
      return Fail("print", kExitBadInput,
                  databasePath + ": " + (messages.text().empty() ? "cannot be opened" : messages.text()));
    if (database.file().damage != 0) {
      database.Close();
      return Fail("print", kExitBadInput, databasePath + ": the database is damaged (kartello-batch repair can recover it)");
    }
    // Bulk-mail order is built as the program builds it; when it is refused
    // (too few records) nothing is printed.
    if (request.mode == PrintMode::kBulk && database.header().BulkMailMode() == 0 && database.SetBulkMailMode(1) != 0) {
      // The guard that closes the database is declared further down, so the failure paths up to
      // there close it themselves.
      database.Close();
      return Fail("print", kExitBadInput,
                  databasePath + ": " + (messages.text().empty() ? "cannot be put in bulk-mail order" : messages.text()));
    }
    // Set only after the open, the damage check and the bulk-mail step have succeeded. The count
    // is taken from the view as it then stands.
    request.hasDatabase = true;
    request.recordCount = database.ViewCount();
    merge.SetActiveDatabase(&database);
  }
  // Closes the database on every return from here on. It asks IsOpen because in sheet and return
  // mode a database may not have been opened. Declared after the database, it is destroyed before
  // it.
  struct CloseDatabase {
    db::Database& database;
    ~CloseDatabase() {
      if (database.IsOpen()) database.Close();
    }
  } closeDatabase{database};

  PrintPlan printPlan;
  PrintPlanProblem problem = MakePrintPlan(request, printPlan);
  if (problem != PrintPlanProblem::kPlanOk) {
    // A bad start position or a missing database is a mistake in the arguments and gets the usage
    // status; other problems, such as an empty range, count as bad input.
    const bool usage = problem == PrintPlanProblem::kBadStartPosition || problem == PrintPlanProblem::kNoDatabase;
    // An empty range starts no job: nothing is written.
    return Fail("print", usage ? kExitUsage : kExitBadInput,
                path + ": " + PrintPlanProblemText(problem) + (plan ? "" : "; nothing was printed"));
  }
  // --plan takes precedence over -o and --printer: the plan is written and nothing is drawn.
  if (plan) {
    // A PDF page is printable to its edges.
    const TileCounts tiles = ComputeTiles(request.labelType, paper->width, paper->height, paper->width,
                                          paper->height, options.tileOverlap, options.tilingAllowed);
    return WritePlan(PlanText(path, modeName, request, printPlan, *paper, tiles), request, printPlan);
  }
#ifdef KARTELLO_BATCH_PRINTS
  return Draw(doc, path, printPlan, &merge, *paper, target);
#else
  // Not reached in practice, because a build without printing has already refused every call that
  // lacks --plan; the function still needs a return value here.
  return kExitUsage;
#endif
}

const bool registered = RegisterCommand(
    {"print", "print a label document into a PDF file or onto a print queue, or show its print plan",
     "usage: kartello-batch print FILE.lbl [--database FILE.dbl] [--mode database|bulk|sheet|return]\n"
     "       [--from N] [--to N] [--copies N] [--start COL,ROW] [--paper letter|a4|legal]\n"
     "       (-o OUT.pdf | --printer QUEUE) [--plan]\n\n"
     "Prints the labels as the program's print commands do: -o writes a PDF\n"
     "file (written whole or not at all: Ctrl+C or a failure leaves nothing),\n"
     "--printer sends the job to a print queue (CUPS_SERVER is honoured).\n"
     "Prints output (or printer), sheets and labels.\n\n"
     "--plan prints the plan of the print job without drawing: a few \"key: value\"\n"
     "lines, then one \"sheet:\" line per sheet with its copy, sheet number,\n"
     "design page, start position (column,row) and the record numbers (or\n"
     "label numbers) printed on it. The mode is database with --database, else\n"
     "sheet; bulk is database labels in bulk-mail order; return prints\n"
     "return-address labels. Without --to, database labels run to the last\n"
     "record and other labels fill one sheet. The database is only read.\n"
     "Return-address values come from the program's ZovPreview file.\n\n"
     "Exit status 2 when the document or database cannot be read or there is\n"
     "nothing to print in the range, 3 when the output cannot be written.\n",
     RunPrint, ".lbl"});

}  // namespace
}  // namespace kartello::batch
