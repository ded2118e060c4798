// kartello-batch new / info for label documents (.lbl).
#include <cstdio>
#include <map>
#include <string>

#include "../BatchCommand.h"
#include "../BatchSupport.h"
#include "engine/Cp1252.h"
#include "labeldoc/DocumentFile.h"
#include "platform/Paths.h"
#include "printing/CDBLabel.h"

namespace kartello::batch {
namespace {

// The stock of the catalogue with this exact name, or the one whose name
// alone begins with it.
bool FindStock(const std::string& wanted, LabelType& found, std::string& problem) {
  std::string path;
  if (EnsureUserCatalogue(path) != 0) {
    problem = "cannot read the label stock catalogue " + path;
    return false;
  }
  CDBLabel catalogue;
  if (!catalogue.Open(path) || !catalogue.Load()) {
    problem = path + ": " + (catalogue.Problem().empty() ? "cannot read the catalogue" : catalogue.Problem());
    return false;
  }
  // The wanted name is converted to Windows-1252 to match the catalogue's strings. The comparison
  // is byte by byte, so case matters.
  std::string name = cp1252::FromUtf8(wanted);
  int matches = 0;
  // An exact name wins at once, even after prefix matches. With stocks "Disk Large" and "Disk",
  // asking for "Disk" first counts one prefix match, then meets the exact name, overwrites found
  // and returns.
  for (int i = 0; i < catalogue.Count(0); ++i) {
    const LabelType* t = catalogue.Get(i, 0);
    if (t->Name() == name) {
      found = *t;
      return true;
    }
    if (t->Name().compare(0, name.size(), name) == 0) {
      // The first prefix match is copied, while counting goes on so that the error can say how
      // many there are. After a false return, found may therefore hold a stock that was not chosen
      // and must be ignored.
      if (++matches == 1) found = *t;
    }
  }
  if (matches == 1) return true;
  problem = matches == 0 ? "no label stock is called \"" + wanted + "\""
                         : "\"" + wanted + "\" begins the names of " + std::to_string(matches) + " stocks; say more";
  return false;
}

int RunNew(const std::vector<std::string>& args) {
  std::string stock, out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // A repeated --stock replaces the earlier value, whereas a second output name is an error. As
    // the last argument, --stock has no value and ends in the usage message.
    if (args[i] == "--stock" && i + 1 < args.size()) stock = args[++i];
    else if (out.empty() && args[i].rfind("--", 0) != 0) out = args[i];
    else return Fail("new", kExitUsage, "usage: kartello-batch new --stock NAME OUT.lbl");
  }
  if (stock.empty() || out.empty()) return Fail("new", kExitUsage, "usage: kartello-batch new --stock NAME OUT.lbl");
  LabelType type;
  std::string problem;
  if (!FindStock(stock, type, problem)) return Fail("new", kExitBadInput, problem);
  // Created before the document, so that it is there to gather what NewDocument or SaveDocument
  // reports; its text completes the error messages below.
  CollectedMessages messages;
  CLabelsDoc doc;
  // The user's default preferences are handed over before NewDocument lays out the document.
  doc.SetPrefs(ReadDefaultPrefs(Paths().UserDataFolder()));
  if (doc.NewDocument(type, Paths().TempFolder()) != 0)
    return Fail("new", kExitBadInput, "cannot make a document for \"" + stock + "\": " + messages.text());
  if (!SaveDocument(doc, out)) return Fail("new", kExitCannotWrite, out + ": " + messages.text());
  // The full catalogue name is printed, which shows the stock chosen when NAME was just a
  // beginning.
  std::printf("document: %s\nstock: %s\n", out.c_str(), cp1252::ToUtf8(type.Name()).c_str());
  return kExitOk;
}

int RunInfo(const std::vector<std::string>& args) {
  if (args.size() != 1) return Fail("info", kExitUsage, "usage: kartello-batch info FILE.lbl");
  const std::string& path = args[0];
  CollectedMessages messages;
  CLabelsDoc doc;
  if (!OpenDocument(doc, path)) return Fail("info", kExitBadInput, path + ": " + messages.text());
  // The raw header is read through the handle the document already holds. The position is set back
  // to the start because opening the document may have moved it.
  FileHandle f = doc.documentFile();
  // Five 32-bit integers, 20 bytes in all. Two are used below: a nonzero header[0] means damaged,
  // and header[4] is the version.
  std::int32_t header[5] = {};
  FileSetPosition(f, kFromStart, 0);
  FileRead(f, header, sizeof header);
  const LabelType& t = doc.labelType();
  std::printf("file: %s\n", path.c_str());
  std::printf("version: %d\n", header[4]);
  std::printf("damaged: %d\n", header[0] ? 1 : 0);
  std::printf("stock: %s\n", cp1252::ToUtf8(t.Name()).c_str());
  std::printf("label width: %g\nlabel height: %g\n", t.width, t.height);
  std::printf("across: %d\ndown: %d\n", t.across, t.down);
  std::printf("margins: top %g left %g\ngaps: vertical %g horizontal %g\n", t.top, t.left, t.vertical, t.horizontal);
  std::printf("pages: %d\n", doc.PageCount());
  // Counts the frames per kind. The map sorts its keys, so kinds 2, 1, 2 print as one frame of
  // kind 1, then two of kind 2; a kind without frames gets no line.
  std::map<int, int> kinds;
  for (const FrameEntry& e : doc.frames().entries()) ++kinds[e.kind];
  std::printf("frames: %d\n", doc.frames().count());
  for (auto [kind, count] : kinds) std::printf("frames of kind %d: %d\n", kind, count);
  std::printf("stories: %d\n", doc.stories().count());
  std::printf("fonts: %zu\n", doc.fonts().size());
  // The flush brings out write errors that buffering has hidden so far.
  if (std::fflush(stdout) != 0) return Fail("info", kExitCannotWrite, "cannot write the output");
  return kExitOk;
}

const bool registeredNew = RegisterCommand(
    {"new", "make a new one-page label document for a label stock",
     "usage: kartello-batch new --stock NAME OUT.lbl\n\n"
     "NAME is a stock of the catalogue: its exact name, or the beginning of\n"
     "exactly one name. The document is saved to OUT.lbl.\n",
     RunNew});

// DatabaseInfoCommand registers a command called info as well; this registration differs by the
// .lbl extension passed last.
const bool registeredInfo = RegisterCommand(
    {"info", "describe a label document (.lbl)",
     "usage: kartello-batch info FILE.lbl\n\n"
     "Prints the version, damaged flag, label stock, page count, frames by\n"
     "kind, stories and fonts as \"key: value\" lines. The file is only read.\n",
     RunInfo, ".lbl"});

}  // namespace
}  // namespace kartello::batch
