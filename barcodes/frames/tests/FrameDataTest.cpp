// Data strings of database-field frames and the QuickAddress block's lines,
// at design time and with merged values from a fake merge source.
#include <gtest/gtest.h>

#include "FakeMerge.h"
#include "barcodeframes/FrameData.h"
#include "database/Fields.h"

namespace kartello::barcodeframes {
namespace {

TEST(FieldData, DesignNamesAndMergedValues) {
  FakeMerge record;
  record.values = {{db::kLastName, "Dunn"}, {db::kZipCode, "12345-6789"}, {db::kCity, "Home <&> \"x\""}};
  struct Case {
    int field;
    bool asBarcode, merged, zipDigitsOnly;
    std::string data;
  };
  const std::vector<Case> cases = {
      {db::kLastName, false, false, false, "[LastName]"},
      {db::kLastName, true, false, false, "[Barcoded LastName]"},
      {db::kZipCode, true, false, false, "[Barcoded ZipCode]"},
      {55, false, false, false, "[???]"},  // a field number outside the table stays readable
      {db::kLastName, false, true, false, "Dunn"},
      {db::kZipCode, true, true, false, "12345-6789"},
      {db::kZipCode, true, true, true, "123456789"},   // the database keeps ZIP codes to digits
      {db::kCity, false, true, true, "Home <&> \"x\""},  // only the ZIP code is filtered
      {db::kAddress2, false, true, false, ""},
  };
  for (const Case& c : cases) {
    FieldFrame frame;
    frame.recordField = static_cast<std::int16_t>(c.field);
    frame.asBarcode = c.asBarcode;
    MergeState merge{&record, c.merged, c.zipDigitsOnly};
    EXPECT_EQ(FieldDataString(frame, merge), c.data) << c.field << " " << c.asBarcode << c.merged;
  }
  // Merge preview shows merged data without printing.
  FieldFrame preview;
  preview.recordField = db::kLastName;
  preview.mergePreview = 1;
  EXPECT_EQ(FieldDataString(preview, MergeState{&record}), "Dunn");
}

// A font of fixed measures: every character 10 units wide (spaces too),
// ascent 9, descent 3, external leading 2: lines 14 apart.
draw::FontMetrics TestFont() {
  draw::FontMetrics m;
  m.ascent = 9;
  m.descent = 3;
  m.externalLeading = 2;
  m.advance.fill(10);
  return m;
}

// The block's texts as "x,baseline:text" items.
std::vector<std::string> Items(const AddressLayout& layout) {
  std::vector<std::string> items;
  for (const AddressText& t : layout.texts)
    items.push_back(std::to_string(t.x) + "," + std::to_string(t.baseline) + ":" + t.text);
  return items;
}

TEST(QuickAddressLayout, DesignTimeDefaultBlock) {
  QuickAddressSpec spec;
  MergeState design;
  EXPECT_EQ(AddressBarcodeData(false, design), "12345678999");
  const AddressLayout layout = LayoutAddress(spec, AddressFieldTexts(false, design), TestFont(), true, 200, 30);
  // Under the 30-unit barcode: salutation, first and last name; title;
  // company; address 1; address 2; city, state and ZIP.
  const std::vector<std::string> expected = {
      "3,41:[Salutation] ", "133,41:[FirstName] ", "253,41:[LastName] ", "3,55:[Title] ", "3,69:[Company] ",
      "3,83:[Address1] ", "3,97:[Address2] ", "3,111:[City] ", "73,111:[State] ", "153,111:[ZipCode] "};
  EXPECT_EQ(Items(layout), expected);
  EXPECT_EQ(layout.width, 3 + 36 * 10);  // the name line
  EXPECT_EQ(layout.height, 30 + 6 * 14);
}

TEST(QuickAddressLayout, MergedRecordsAndTheEliminateRules) {
  FakeMerge record;
  record.values = {{db::kSalutation, "Ms."}, {db::kFirstName, "Ann"}, {db::kLastName, "Lee"},
                   {db::kAddress1, "1 Main"}, {db::kCity, "Town"}, {db::kState, "CA"},
                   {db::kZipCode, "12345-6789"}};
  const MergeState merged{&record, true};
  struct Case {
    const char* what;
    std::function<void(QuickAddressSpec&)> change;
    std::vector<std::string> items;
    int height;
  };
  const std::vector<Case> cases = {
      {"blank lines eliminated", [](QuickAddressSpec&) {},
       {"3,11:Ms. ", "43,11:Ann ", "83,11:Lee ", "3,25:1 Main ", "3,39:Town ", "53,39:CA ", "83,39:12345-6789 "},
       3 * 14},
      {"blank lines kept", [](QuickAddressSpec& s) { s.eliminateBlankLines = 0; },
       {"3,11:Ms. ", "43,11:Ann ", "83,11:Lee ", "3,25:", "3,39:", "3,53:1 Main ", "3,67:", "3,81:Town ",
        "53,81:CA ", "83,81:12345-6789 "},
       6 * 14},
      {"first name left out, its room kept", [](QuickAddressSpec& s) { s.include[1] = 0; s.eliminateBlankSpace = 0; },
       {"3,11:Ms. ", "83,11:Lee ", "3,25:1 Main ", "3,39:Town ", "53,39:CA ", "83,39:12345-6789 "}, 3 * 14},
      {"first name left out, closed up", [](QuickAddressSpec& s) { s.include[1] = 0; },
       {"3,11:Ms. ", "43,11:Lee ", "3,25:1 Main ", "3,39:Town ", "53,39:CA ", "83,39:12345-6789 "}, 3 * 14},
  };
  for (const Case& c : cases) {
    QuickAddressSpec spec;
    c.change(spec);
    const AddressLayout layout = LayoutAddress(spec, AddressFieldTexts(true, merged), TestFont(), false, 0, 0);
    EXPECT_EQ(Items(layout), c.items) << c.what;
    EXPECT_EQ(layout.height, c.height) << c.what;
  }
}

TEST(QuickAddressLayout, BarcodeDataFromTheZipAndDeliveryPoint) {
  FakeMerge record;
  const MergeState merged{&record, true};
  struct Case {
    std::string zipPlusDelivery, deliveryPoint, data;
  };
  const std::vector<Case> cases = {
      {"123456789", "01", "12345678901"},  // nine digits get the delivery point
      {"12345", "01", "12345"},
      {"12345678901", "", "12345678901"},
      {"1234567", "01", ""},                // seven characters: no barcode
      {"", "", ""},
      {"12a45", "", "12a45"},  // the symbology refuses it: the placeholder is drawn
  };
  for (const Case& c : cases) {
    record.values = {{db::kZipPlusDelivery, c.zipPlusDelivery}, {db::kDeliveryPoint, c.deliveryPoint}};
    EXPECT_EQ(AddressBarcodeData(true, merged), c.data) << c.zipPlusDelivery;
  }
}

}  // namespace
}  // namespace kartello::barcodeframes
