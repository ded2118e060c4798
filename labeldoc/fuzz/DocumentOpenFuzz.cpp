// Opens arbitrary bytes as a label document file; an accepted document must
// also show every page and save again without trouble.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "labeldoc/DocumentFile.h"
#include "platform/Messages.h"

namespace {
// Answers each message at once with 1, so a rejected input never waits for a user.
class Quiet : public kartello::MessageService {
 public:
  int Show(kartello::MessageKind, const std::string&, const std::string&) override { return 1; }
  void Beep(kartello::BeepKind) override {}
};
}  // namespace

// Writes the input to a file because OpenDocument takes a path. The folder and message service are
// static: made once and reused by later inputs, with the service still valid after this function
// returns.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Quiet quiet;
  kartello::SetMessageService(&quiet);
  static std::string folder = [] {
    char pattern[] = "/tmp/kartello-fuzz-XXXXXX";
    return std::string(mkdtemp(pattern));
  }();
  std::string input = folder + "/input.lbl";
  std::FILE* f = std::fopen(input.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  {
    // The inner scope destroys the document before its input file is removed.
    kartello::CLabelsDoc doc;
    if (kartello::OpenDocument(doc, input)) {
      for (int page = doc.FirstPageNumber(); page <= doc.LastPageNumber(); ++page) doc.GoToPage(page);
      kartello::SaveDocument(doc, folder + "/output.lbl");
    }
  }
  std::remove(input.c_str());
  return 0;
}
