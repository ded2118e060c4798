/*
 * Produces the text and barcode data of database-field frames and address blocks, using field
 * names at design time and record values once merged. AddressFieldTexts fills the array that
 * LayoutAddress places line by line, both indexed the same way as the flags in QuickAddressSpec.
 */
#include "barcodeframes/FrameData.h"

#include <algorithm>

#include "barcodes/Symbology.h"
#include "database/Fields.h"

namespace kartello::barcodeframes {

std::string MergeState::Value(int field) const { return source ? source->MergeFieldValue(field) : std::string(); }

std::string FieldDisplayName(int field) { return db::FieldName(field, false, true); }

std::string FieldDataString(const FrameObject& frame, const MergeState& merge) {
  const int field = frame.recordField;
  if (merge.Merged(frame)) {
    std::string value = merge.Value(field);
    if (field == db::kZipCode && merge.zipDigitsOnly)
      value.erase(std::remove_if(value.begin(), value.end(), [](char c) { return c < '0' || c > '9'; }),
                  value.end());
    if (value.size() > BarcodeSpec::kMaxData) value.resize(BarcodeSpec::kMaxData);
    return value;
  }
  std::string name = FieldDisplayName(field);
  if (!frame.asBarcode) return name;
  // Overwrites the opening bracket, so "[LastName]" becomes "[Barcoded LastName]".
  name[0] = ' ';
  return "[Barcoded" + name;
}

std::array<std::string, QuickAddressSpec::kFields> AddressFieldTexts(bool merged, const MergeState& merge) {
  std::array<std::string, QuickAddressSpec::kFields> texts;
  // Field numbers start at 1, so slot 0 holds field 1.
  for (int i = 0; i < QuickAddressSpec::kFields; ++i)
    texts[static_cast<std::size_t>(i)] = merged ? merge.Value(i + 1) : FieldDisplayName(i + 1);
  return texts;
}

std::string AddressBarcodeData(bool merged, const MergeState& merge) {
  std::string data = kQuickAddressSampleZip;
  if (merged) {
    data = merge.Value(db::kZipPlusDelivery);
    // Nine characters plus "01" make eleven; the length is checked again below.
    if (data.size() == 9) data += merge.Value(db::kDeliveryPoint);
  }
  return data.size() == 5 || data.size() == 9 || data.size() == 11 ? data : std::string();
}

AddressLayout LayoutAddress(const QuickAddressSpec& spec, const std::array<std::string, QuickAddressSpec::kFields>& fields,
                            const draw::FontMetrics& font, bool withBarcode, int barcodeWidth, int barcodeHeight) {
  AddressLayout out;
  const int lineHeight = font.ascent + font.descent + font.externalLeading;
  const int x0 = font.descent;
  int x = x0, y = 0, breaks = 0;
  int widest = withBarcode ? barcodeWidth : 0;
  if (withBarcode) y += barcodeHeight;
  // y is a baseline: barcode 30, leading 2 and ascent 9 give 41.
  y += font.externalLeading + font.ascent;
  bool written = false;
  auto newLine = [&](bool move) {
    x = x0;
    if (move) {
      y += lineHeight;
      ++breaks;
    }
  };
  for (int i = 0; i < QuickAddressSpec::kFields; ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    std::string text = fields[at];
    // An empty field gets no space, so it stays empty for the test below.
    if (!text.empty()) text += ' ';
    // Capped before the long is narrowed to int.
    const int w = static_cast<int>(std::min<long>(font.TextWidth(text), 1 << 24));
    if (spec.include[at]) {
      // Skips the field's line break too, so an empty title leaves no blank line.
      if (spec.eliminateBlankLines && text.empty()) continue;
      if (spec.newLine[at] || (!spec.eliminateBlankLines && i == 0)) newLine(written);
      out.texts.push_back({x, y, text});
      x += w;
      written = true;
      widest = std::max(widest, x);
    } else {
      // A left-out field still starts its line when blank lines are kept.
      if (!spec.eliminateBlankLines && spec.newLine[at] && i != 0) {
        newLine(true);
        written = true;
      }
      // Keeping the room of "Ann " (40) puts the next name at 83 instead of 43.
      if (!spec.eliminateBlankSpace) x += w;
    }
  }
  out.width = widest;
  out.height = (withBarcode ? barcodeHeight : 0) + lineHeight * (1 + breaks);
  return out;
}

}  // namespace kartello::barcodeframes
