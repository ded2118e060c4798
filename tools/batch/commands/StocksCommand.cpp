/*
 * Lists the user's label stock catalogue or adds the stocks of an XML file to it. Both paths go
 * through one helper that sets up, opens and loads the catalogue, reports its own failures and
 * returns an exit code, where anything but zero stops the caller. An import reads and converts its
 * file before it opens the catalogue, so a bad file ends the command first. Results go to stdout
 * and complaints to stderr, which keeps the output fit for scripts.
 */
#include <cstdio>
#include <fstream>
#include <sstream>

#include "../BatchCommand.h"
#include "engine/Cp1252.h"
#include "printing/CDBLabel.h"
#include "platform/ErrorCodes.h"
#include "printing/StockImport.h"

namespace kartello::batch {
namespace {

constexpr const char* kName = "stocks";

// The user's catalogue, copied from the shipped one on first use.
int OpenCatalogue(CDBLabel& db) {
  std::string path;
  int code = EnsureUserCatalogue(path);
  // A missing file is let through here because the step below can still create an empty catalogue.
  if (code != err::kOk && code != err::kFileNotFound) return Fail(kName, kExitBadInput, path + ": cannot be set up (error " + std::to_string(code) + ")");
  // Create is tried only when the error is a missing file, so a catalogue that exists but cannot
  // be opened is not replaced by an empty one.
  if (!db.Open(path)) {
    // Nothing shipped and nothing yet: start an empty catalogue.
    if (db.ErrorCode() != err::kFileNotFound || !db.Create(path))
      return Fail(kName, kExitBadInput, path + ": cannot be opened (error " + std::to_string(db.ErrorCode()) + ")");
  }
  if (!db.Load()) {
    std::string why = !db.Problem().empty() ? db.Problem()
                                            : "cannot be read (error " + std::to_string(db.ErrorCode()) + ")";
    return Fail(kName, kExitBadInput, path + ": " + why);
  }
  // The good stocks are listed; the damaged ones are named once.
  if (db.DamagedCount() > 0) Fail(kName, kExitOk, path + ": " + db.Problem());
  // Damaged stocks do not fail the command: Fail was called above just for its message, and its
  // result is dropped.
  return kExitOk;
}

int List(int category) {
  CDBLabel db;
  if (int code = OpenCatalogue(db)) return code;
  // The index counts within the chosen category, so Count and Get must be given the same one; 0
  // covers them all.
  for (int i = 0; i < db.Count(category); ++i) {
    const LabelType* t = db.Get(i, category);
    // Names are Windows-1252 in the catalogue; scripts read UTF-8.
    std::printf("%s\t%d\t%g\t%g\t%d x %d\n", cp1252::ToUtf8(t->Name()).c_str(), t->category, t->width, t->height,
                t->across, t->down);
  }
  return kExitOk;
}

int Import(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // The test is on the file stream because an unopened file marks that one as failed. An empty
  // file marks only the string stream, so its empty text goes on to AddFile.
  if (!in) return Fail(kName, kExitBadInput, file + ": cannot be read");
  StockImporter importer;
  std::string problem;
  if (!importer.AddFile(text.str(), problem)) return Fail(kName, kExitBadInput, file + ": " + problem);
  StockImporter::Result result = importer.Convert();

  CDBLabel db;
  if (int code = OpenCatalogue(db)) return code;
  // Count is asked again for each stock, so each lands after the one before and the file's order
  // is kept. With three stocks the position is 2; with none it is -1.
  for (const auto& stock : result.stocks)
    if (!db.InsertAfter(db.Count(0) - 1, 0, stock))
      return Fail(kName, kExitCannotWrite, db.Path() + ": out of memory");
  // One Save follows all the insertions, and none is made when nothing was converted. A failed
  // insertion returns before reaching it.
  if (!result.stocks.empty() && !db.Save())
    return Fail(kName, kExitCannotWrite, db.Path() + ": cannot be written (error " + std::to_string(db.ErrorCode()) + ")");
  for (const auto& why : result.reasons) std::fprintf(stderr, "skipped: %s\n", why.c_str());
  std::printf("catalogue: %s\nadded: %zu\nskipped: %d\n", db.Path().c_str(), result.stocks.size(),
              result.skipped);
  return kExitOk;
}

int RunStocks(const std::vector<std::string>& args) {
  if (args.empty()) return List(0);
  if (args.size() == 2 && args[0] == "--category") {
    const std::string& n = args[1];
    // Exactly one digit is accepted, so "08" and "10" are refused and subtracting '0' gives the
    // category.
    if (n.size() != 1 || n[0] < '0' || n[0] > '8')
      return Fail(kName, kExitUsage, "--category takes 0 to 8");
    return List(n[0] - '0');
  }
  if (args.size() == 2 && args[0] == "--import") return Import(args[1]);
  return Fail(kName, kExitUsage, "usage: kartello-batch stocks [--category N | --import FILE.xml]");
}

const bool registered = RegisterCommand(
    {kName, "list the label stock catalogue or import label-stock XML",
     "usage: kartello-batch stocks [--category N]\n"
     "       kartello-batch stocks --import FILE.xml\n"
     "\n"
     "Lists the user's label stock catalogue, one stock a line, tab-separated:\n"
     "name, category (1-8), label width and height in inches, across x down.\n"
     "--category N lists only category N (0: all):\n"
     "  1 Address and Shipping Labels  2 Filing Labels  3 Electronic Media Labels and Cards\n"
     "  4 Name Badges and Tags  5 Card Products  6 Business Cards  7 Dividers and Tabs  8 Custom\n"
     "--import adds the rectangular and round stocks of a label-stock XML file\n"
     "(<Glabels-templates>) to the catalogue and reports how many were added and\n"
     "skipped; the reasons for skipping go to standard error.\n"
     "The catalogue is ZovLabels.dat in the user's data folder (KARTELLO_DATA_DIR\n"
     "overrides it), copied from the one shipped with the program on first use.\n",
     RunStocks});

}  // namespace
}  // namespace kartello::batch
