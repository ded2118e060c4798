#pragma once

#include <string>

#include "barcodes/Symbology.h"
#include "database/Fields.h"
#include "document/DocumentText.h"
#include "labeldoc/CLabelsDoc.h"
#include "labeldoc/testing/PlaceFrame.h"
#include "objects/BarcodeFrames.h"

namespace kartello::testing {

// An address label's design: one text frame holding five database fields,
// "FirstName LastName", "Address1", "City ZipCode", at (9, 2) on the page,
// and, when asked, a Code 128 of the LastName field below the text.
// Returns 0 or the first failing step's code.
inline int MakeAddressLabel(CLabelsDoc& doc, bool withBarcode, int textHeight = 52) {
  struct Names : text::FieldSource {
    bool ShowingMergedData() const override { return false; }
    std::string MergeValue(int) const override { return {}; }
    std::string FieldName(int field) const override { return db::FieldName(field, false, false); }
    bool PageNumber(long* n) const override {
      *n = 1;
      return true;
    }
  } names;
  text::DocumentText text(doc);
  FrameObject* frame = PlaceFrame(doc, kTextFrame, 9, 2, 170, textHeight);
  if (!frame) return 1;
  std::uint16_t story = 0;
  if (int code = text.GiveNewStory(*frame, &story)) return code;
  {
    text::Story s(text.store(), story, text.styles());
    if (int code = s.Select(0)) return code;
    // Each part goes in front of the paragraph's end.
    auto end = [&s] { return s.paragraph().text.size() - 1; };
    auto field = [&](int f) { return s.InsertDatabaseField(end(), f, names); };
    auto bytes = [&](const char* t) { return s.InsertBytes(end(), t); };
    auto nextLine = [&](int index) {
      int code = s.Split(end());
      return code ? code : s.Select(index);
    };
    for (int code : {field(db::kFirstName), bytes(" "), field(db::kLastName), nextLine(1), field(db::kAddress1),
                     nextLine(2), field(db::kCity), bytes(" "), field(db::kZipCode)})
      if (code) return code;
    if (int code = s.Flush()) return code;
  }
  if (withBarcode) {
    FrameObject* f = PlaceFrame(doc, kFieldFrame, 9, 2 + textHeight, 170, 18);
    if (!f) return 2;
    auto* bars = static_cast<BarcodeFrame*>(f);
    BarcodeSpec spec = bars->spec();
    spec.symbology = barcode::kCode128;
    spec.barWidth = 10;  // mils
    spec.barHeight = 18;
    spec.humanReadable = 0;
    bars->SetSpec(spec);
    f->recordField = db::kLastName;
    f->asBarcode = 1;
    f->MarkModified();
  }
  return 0;
}

}  // namespace kartello::testing
