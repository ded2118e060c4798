/*
 * Checks the layer beneath the document: field names and widths, postal codes, the packed record
 * layout, and the return address with the merge built on it. Records keep variable-length texts
 * behind a head of lengths and reuse spare bytes when a field grows, which the record tests trace
 * through flags and sizes. User field names are shared state set through SetUserFieldNames, so a
 * test that sets them must clear them again. Postal results are built in steps, from delivery
 * point to full code.
 */
#include <gtest/gtest.h>

#include "database/Fields.h"
#include "database/Merge.h"
#include "database/Record.h"
#include "database/ReturnAddress.h"
#include "platform/testing/TempFolder.h"
#include "TestDatabases.h"

namespace kartello::db {
namespace {

TEST(Fields, WidthsNamesAndKeys) {
  int sum = 0;
  for (int f = 0; f <= kDeliveryPoint; ++f) sum += FieldWidth(f);
  EXPECT_EQ(sum, 967);
  EXPECT_EQ(FieldWidth(kUserField1), 255);
  EXPECT_EQ(FieldWidth(22), 0);
  EXPECT_EQ(FieldName(kLastName, false, true), "[LastName]");
  EXPECT_EQ(FieldName(22, false, true), "[???]");
  SetUserFieldNames(nullptr);
  EXPECT_EQ(FieldName(kUserField4, true, false), "UserField4");
  // For an unnamed user field the second argument chooses between its built-in name and a row of
  // dots, and the third adds the brackets. FieldKey answers the opposite way: true gives an empty
  // key and false the built-in name.
  EXPECT_EQ(FieldName(kUserField4, false, false), "..........");
  EXPECT_EQ(FieldKey(kUserField4, true), "");
  EXPECT_EQ(FieldKey(kUserField4, false), "UserField4");
  std::array<std::string, kUserFieldCount> names = {"Birthday", "", "", "", "", ""};
  SetUserFieldNames(&names);
  EXPECT_EQ(FieldName(kUserField1, true, true), "[Birthday]");
  // An empty name counts as no name, so the dots appear even while a set of names is installed.
  EXPECT_EQ(FieldName(kUserField2, false, false), "..........");
  // Clears the shared names so that later tests do not see "Birthday".
  SetUserFieldNames(nullptr);
  EXPECT_EQ(FieldPosition(kCity, 2), 10);
  EXPECT_EQ(FieldPosition(30, 0), -1);
  EXPECT_EQ(FieldAtPosition(-1), -1);
  EXPECT_EQ(FieldFromName("ZipCode"), kZipCode);
  // A field can also be given by its number as text; an unknown name gives -1.
  EXPECT_EQ(FieldFromName("3"), kLastName);
  EXPECT_EQ(FieldFromName("Nope"), -1);
}

TEST(Fields, DeliveryPointsAndPostalDigits) {
  // The result is the last two digits of the street or box number, padded to two: "1234" gives 34
  // and "7" gives 07. "99" stands for no usable number and for the military address. When the
  // postal code already carries eleven digits, its own last two win over the street number.
  struct Case {
    const char* zip;
    const char* address;
    const char* city;
    const char* expected;
  } cases[] = {
      {"12345", "1234 Main St", "Springfield", "34"},
      {"12345", "12B Oak Rd", "", "12"},
      {"12345", "7 Elm", "", "07"},
      {"12345", "PO BOX 455", "", "55"},
      {"12345", "Main St", "", "99"},
      {"12345", "1234 Main St", "APO AE", "99"},
      {"12345-678901", "1234 Main St", "", "01"},
      {"12345", "12/3 Main", "", "99"},
      {"12345", "1A 300 Main", "", "00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DeliveryPoint(c.zip, c.address, "", c.city), c.expected) << c.address;
  EXPECT_EQ(DeliveryPoint("1", "", "7 Elm", ""), "07");  // the second line when the first is empty
  EXPECT_EQ(ZipPlusDelivery("12345-6789", "01"), "12345678901");
  // Five digits alone stay as they are: the delivery point is appended once digits follow the
  // first five.
  EXPECT_EQ(ZipPlusDelivery("12345", "01"), "12345");
  EXPECT_EQ(ZipPlusDelivery("123456", "01"), "12345601");
  EXPECT_EQ(DateForDisplay("19981225", false), "12/25/1998");
  EXPECT_EQ(DateForDisplay("19981225", true), "25/12/1998");
  EXPECT_EQ(DateForDisplay("1998", false), "1998");
}

TEST(Records, FieldsAreCutToTheirWidthAndGrowFromTheSpareBytes) {
  DbRecord r;
  r.SetFlags(0);
  r.SetField(kUserField1, std::string(300, 'u'));
  r.SetField(kState, "Texas");
  EXPECT_EQ(r.Field(kUserField1).size(), 255u);
  // The width of the state is four, so the fifth letter of "Texas" is dropped without an error.
  EXPECT_EQ(r.Field(kState), "Texa");
  EXPECT_TRUE(r.HasFlag(DbRecord::kChanged));
  EXPECT_TRUE(r.HasFlag(DbRecord::kGrown));
  r.SetField(kFirstName, "Ann");
  r.SetField(kLastName, "Lee");
  EXPECT_EQ(r.Field(kFirstName), "Ann");
  // The names are added after the long user field was filled, so this shows that making room for
  // them did not damage the text already stored.
  EXPECT_EQ(r.Field(kUserField1), std::string(255, 'u'));
  // Shrinking leaves spare bytes; growing within them does not mark growth.
  r.SetFlags(0);
  r.SetField(kUserField1, "short");
  // Shortening 255 characters to 5 frees 250 bytes, which stay inside the record, so its length
  // does not change.
  EXPECT_EQ(r.Spare(), 250);
  EXPECT_FALSE(r.HasFlag(DbRecord::kGrown));
  int length = r.Length();
  // The company takes its bytes from those 250, leaving the length and the growth flag untouched.
  r.SetField(kCompany, std::string(50, 'c'));
  EXPECT_EQ(r.Length(), length);
  EXPECT_FALSE(r.HasFlag(DbRecord::kGrown));
  EXPECT_EQ(r.Field(kUserField1), "short");
  DbRecord max;
  for (int f = 0; f < kTextFieldCount; ++f) max.SetField(f, std::string(300, 'x'));
  EXPECT_EQ(max.Length(), DbRecord::kMaxSize);
  r.SetFlags(0);
  r.SetCategories(0xFFFF);
  // There are fourteen categories, so the two highest of the sixteen bits are dropped.
  EXPECT_EQ(r.Categories(), 0x3FFF);
}

TEST(Records, StoredHeadsAreChecked) {
  DbRecord r = testing::MakeRecord({{kLastName, "Lee"}});
  auto bytes = testing::StoredBytes(r);
  int length = 0;
  EXPECT_EQ(CheckRecordHead(bytes.data(), length), RecordProblem::kOk);
  EXPECT_EQ(length, 34);
  // Each case starts from a fresh copy of the good bytes, so a single fault decides the verdict.
  // Byte 0 is the marker, bytes 2 and 3 hold the spare count with the low byte first, and the
  // field lengths begin at byte 4.
  auto bad = bytes;
  bad[0] = 0xFD;
  EXPECT_EQ(CheckRecordHead(bad.data(), length), RecordProblem::kBadMarker);
  bad = bytes;
  bad[4 + kState] = 5;
  EXPECT_EQ(CheckRecordHead(bad.data(), length), RecordProblem::kLengthBeyondWidth);
  bad = bytes;
  bad[3] = 0xFF;  // negative spare count
  EXPECT_EQ(CheckRecordHead(bad.data(), length), RecordProblem::kNegativeSpare);
  bad = bytes;
  bad[2] = 0xE0;
  // Together with the byte before it this reads as 0x03E0, a positive count, so the refusal comes
  // from the size and not the sign.
  bad[3] = 0x03;  // 992 spare bytes
  EXPECT_EQ(CheckRecordHead(bad.data(), length), RecordProblem::kTooLong);
}

TEST(ReturnAddresses, MissingFileStartsEmptyAndValuesRoundTrip) {
  kartello::testing::TempFolder folder;
  std::string path = folder.File(ReturnAddress::kFileName);
  ReturnAddress ra;
  ASSERT_EQ(ra.Load(path), 0);
  // Loading a missing file succeeds and creates it, with 20 slots of 256 bytes.
  EXPECT_EQ(testing::ReadFile(path).size(), 20u * 256u);
  EXPECT_EQ(ra.Value(kCity), "");
  ra.SetValue(kCity, "Springfield   ");
  ra.SetValue(kAddress1, "1234 Main St");
  ra.SetValue(kZipCode, "12345-6789");
  ra.SetValue(kDate, "19981225");
  ra.SetValue(kUserField1, std::string(400, 'x'));
  ASSERT_EQ(ra.Save(path), 0);
  ReturnAddress back;
  ASSERT_EQ(back.Load(path), 0);
  EXPECT_EQ(back.Value(kCity), "Springfield");
  EXPECT_EQ(back.Value(kUserField1).size(), 255u);

  // A merge over a return address has no records to select, yet still supplies values: the date is
  // formatted for display, and the delivery point 34, taken from "1234 Main St", is appended to
  // the nine digits of the postal code.
  DatabaseMerge merge(back);
  EXPECT_EQ(merge.ActiveRecordCount(), 0);
  EXPECT_FALSE(merge.SelectRecord(0));
  EXPECT_EQ(merge.MergeFieldValue(kDate), "12/25/1998");
  EXPECT_EQ(merge.MergeFieldValue(kDeliveryPoint), "34");
  EXPECT_EQ(merge.MergeFieldValue(kZipPlusDelivery), "12345678934");
  EXPECT_EQ(merge.MergeFieldValue(55), "[???]");
}

}  // namespace
}  // namespace kartello::db
