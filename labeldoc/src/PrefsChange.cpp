/*
 * Compares two sets of document preferences value by value and reports, in separate flags, whether
 * the canvas, the text layout or the drawing is affected. A single change can matter to one flag,
 * and a value outside the lists leaves the result untouched.
 */
#include "labeldoc/PrefsChange.h"

#include <initializer_list>

namespace kartello {

namespace {
bool AnyDiffers(const DocPrefs& a, const DocPrefs& b, std::initializer_list<int> fields) {
  for (int f : fields)
    if (a.values[f] != b.values[f]) return true;
  return false;
}
}  // namespace

PrefsChange ComparePrefs(const DocPrefs& before, const DocPrefs& after) {
  // The two reserved values at byte offsets 96 and 104 redraw like the guide colour.
  constexpr int kReservedRedraw96 = 24, kReservedRedraw104 = 26;
  PrefsChange c;
  c.canvas = AnyDiffers(before, after, {DocPrefs::kPasteboardWidth, DocPrefs::kPasteboardHeight});
  c.textLayout = AnyDiffers(before, after,
                            {DocPrefs::kSmallCapsSize, DocPrefs::kSuperscriptSize, DocPrefs::kSubscriptSize,
                             DocPrefs::kTabsWidth, DocPrefs::kJustification, DocPrefs::kTextWrap,
                             DocPrefs::kLineBreaking});
  // The constants are indices of 4-byte values: 96 / 4 = 24, 104 / 4 = 26.
  c.redraw = AnyDiffers(before, after, {DocPrefs::kGuideColor, kReservedRedraw96, kReservedRedraw104});
  return c;
}

}  // namespace kartello
