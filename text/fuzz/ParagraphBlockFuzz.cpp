// Feeds outside bytes to the paragraph block reader: the first byte is the
// record's flags, the rest the block. A block that passes the checks must
// survive a round trip, and lay out and draw without harm; the same bytes
// are also tried as a font table.
#include <cstdint>
#include <vector>

#include "layout/LineLayout.h"
#include "platform/testing/draw/RecordingContext.h"
#include "storage/FontTable.h"
#include "storage/ParagraphBlock.h"

using namespace kartello::text;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  FontTable fonts;
  FontTable::Decode(data + 1, size - 1, &fonts);
  Paragraph p;
  if (DecodeParagraph(data + 1, size - 1, data[0], &p) != 0) return 0;
  std::vector<std::uint8_t> again = EncodeParagraph(p);
  Paragraph back;
  if (DecodeParagraph(again.data(), again.size(), p.Flags(), &back) != 0 || back.text != p.text ||
      !(back.runs == p.runs))
    __builtin_trap();
  std::vector<Paragraph> story{p};
  StyleTable styles;
  FontTable docFonts = FontTable::ForNewDocument({});
  LayoutPrefs prefs;
  prefs.hyphenation = (data[0] & 1) != 0;
  LineLayout layout(story, styles, docFonts, prefs);
  LayoutFrame frame{LRect{0, 0, 144, 288}, {}};
  FrameLines lines = layout.LayoutFrame(frame, {});
  kartello::testing::RecordingContext dc;
  layout.DrawLines(dc, lines, frame, 0, -1, true);
  return 0;
}
