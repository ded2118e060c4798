#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "database/MergeSource.h"
#include "objects/BarcodeFrames.h"
#include "objects/QuickAddressSpec.h"
#include "platform/draw/DrawTypes.h"

// What the barcode-capable frames show: the data string of a database
// field, the QuickAddress block's lines, and the merge values behind them.
namespace kartello::barcodeframes {

// Where merge values come from while a frame shows merged data (printing,
// or the frame's merge preview). Values are outside data: they are drawn as
// text, and barcodes validate them like typed data.
struct MergeState {
  MergeSource* source = nullptr;
  bool printing = false;
  // The active database keeps ZIP codes to digits (and labels are not
  // printed from the return addresses): ZIP values lose every other character.
  bool zipDigitsOnly = false;

  bool Merged(const FrameObject& frame) const { return printing || frame.mergePreview; }
  // The merge value of a field; empty without a source.
  std::string Value(int field) const;
};

// A field's name in brackets, "[LastName]" ("[???]" outside the table).
std::string FieldDisplayName(int field);

// The data string of a database-field frame: its merge value when merged,
// otherwise "[Name]", or "[Barcoded Name]" when it is drawn as a barcode.
std::string FieldDataString(const FrameObject& frame, const MergeState& merge);

// The sample a QuickAddress block's barcode shows at design time.
inline constexpr const char* kQuickAddressSampleZip = "12345678999";

// One text of an address block: x from the block's text origin, y its
// baseline from the block's top (inside the frame's line width).
struct AddressText {
  int x = 0;
  int baseline = 0;
  std::string text;
};

struct AddressLayout {
  std::string barcodeData;  // PostNet data, empty when no barcode is drawn
  std::vector<AddressText> texts;
  int width = 0;   // the widest line (the barcode counts as one)
  int height = 0;  // barcode, first line and one line a break
};

// The fields 1 (Salutation) to 10 (ZipCode) as the block shows them:
// merge values when merged, bracketed names otherwise.
std::array<std::string, QuickAddressSpec::kFields> AddressFieldTexts(bool merged, const MergeState& merge);
// The barcode data: ZipPlusDelivery (with the delivery point after a
// nine-character value) when merged, the sample otherwise; empty unless it
// has 5, 9 or 11 characters.
std::string AddressBarcodeData(bool merged, const MergeState& merge);

// The block's lines with the include, new-line and eliminate rules, in
// device units of the font metrics. barcodeWidth and barcodeHeight are those
// of the PostNet drawn above the text (0 when none).
AddressLayout LayoutAddress(const QuickAddressSpec& spec, const std::array<std::string, QuickAddressSpec::kFields>& fields,
                            const draw::FontMetrics& font, bool withBarcode, int barcodeWidth, int barcodeHeight);

}  // namespace kartello::barcodeframes
