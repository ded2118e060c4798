/*
 * Runs the label catalogue against real files in a temporary folder. A typical test writes bytes
 * built by CatalogueBytes, takes a CDBLabel through Open, Load, some changes, Save and Close, then
 * compares the file byte for byte with the expected catalogue. Failures of the disk are injected
 * through TestFileSystem, which acts while the object is in scope. The last tests leave CDBLabel
 * and check the category table and how the shipped catalogue reaches the user's folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/LittleEndian.h"
#include "platform/ErrorCodes.h"
#include "platform/Paths.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestFileSystem.h"
#include "platform/testing/FixedPaths.h"
#include "printing/CDBLabel.h"
#include "printing/testing/CatalogueBytes.h"
#include "printing/testing/SampleStocks.h"

namespace kartello {
namespace {

using Bytes = std::vector<std::uint8_t>;

LabelType Stock(const std::string& name, int category) {
  LabelType t = testing::Avery5160(name.c_str());
  t.category = category;
  return t;
}

using testing::CatalogueBytes;

void WriteFile(const std::string& path, const Bytes& bytes) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the caller opens the same path. Opening it this way also discards what the file held before.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as no bytes, so a missing file shows up as a failed
  // comparison.
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Lists one category in catalogue order. Category 0 stands for the whole catalogue, so there the
// index is the array index.
std::vector<std::string> Names(const CDBLabel& db, int category) {
  std::vector<std::string> names;
  for (int i = 0; i < db.Count(category); ++i) names.push_back(db.Get(i, category)->Name());
  return names;
}

// Shares one folder, path and catalogue object within a test. The member order matters: path is
// initialised from folder, and db, declared last, is destroyed first, while the folder object
// still exists. LoadWith has to return void because the ASSERT macros leave it with a plain
// return.
class CatalogueTest : public ::testing::Test {
 protected:
  // Writes types to the catalogue file and opens and loads it.
  void LoadWith(const std::vector<LabelType>& types) {
    WriteFile(path, CatalogueBytes(types));
    ASSERT_TRUE(db.Open(path));
    ASSERT_TRUE(db.Load());
  }
  testing::TempFolder folder;
  std::string path = folder.File("ZovLabels.dat");
  CDBLabel db;
};

TEST_F(CatalogueTest, ReadsWholeRecordsAndIgnoresATrailingPart) {
  Bytes b = CatalogueBytes({Stock("A", 1), Stock("B", 2), Stock("C", 1)});
  // A record takes 208 bytes, so 100 extra bytes cannot make a fourth one.
  b.resize(b.size() + 100, 0xEE);
  WriteFile(path, b);
  ASSERT_TRUE(db.Open(path));
  ASSERT_TRUE(db.Load());
  EXPECT_EQ(Names(db, 0), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(*db.Get(1, 0), Stock("B", 2));
  EXPECT_FALSE(db.Modified());
}

TEST_F(CatalogueTest, AForeignHeaderLoadsEmptyAndSaveWritesTheCurrentOne) {
  // Four ways a header can fail to match: another version, no bytes at all, five bytes where eight
  // are needed, and a changed first signature byte. None of them makes Open or Load fail; the
  // catalogue simply starts empty.
  const std::pair<const char*, Bytes> cases[] = {
      {"version 8", CatalogueBytes({Stock("Old", 1)}, 8)},
      {"empty file", {}},
      {"short header", {'t', 'd', 'K', 'Q', 9}},
      {"other magic", [] { Bytes b = CatalogueBytes({Stock("X", 1)}); b[0] = 'T'; return b; }()},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    WriteFile(path, bytes);
    // A new object for each case, so no records or state carry over from the previous one.
    CDBLabel one;
    ASSERT_TRUE(one.Open(path));
    ASSERT_TRUE(one.Load());
    EXPECT_EQ(one.Count(0), 0);
    // Index -1 names no record, so the new one goes to the front, here of an empty list.
    ASSERT_TRUE(one.InsertAfter(-1, 0, Stock("New Name", 8)));
    ASSERT_TRUE(one.Save());
    one.Close();
    EXPECT_EQ(ReadFile(path), CatalogueBytes({Stock("New Name", 8)}));
  }
}

TEST_F(CatalogueTest, CategoryOperationsWorkOnTheirSubSequence) {
  LoadWith({Stock("a1", 1), Stock("b1", 2), Stock("a2", 1), Stock("b2", 2), Stock("a3", 1)});
  EXPECT_EQ(db.Count(1), 3);
  EXPECT_EQ(db.Count(2), 2);
  EXPECT_EQ(db.Count(7), 0);
  // Indexes count within the category: category 2 is b1, b2, so index 1 is b2 although it stands
  // at array index 3.
  EXPECT_EQ(db.Get(1, 2)->Name(), "b2");
  EXPECT_EQ(db.Get(2, 1)->Name(), "a3");
  EXPECT_EQ(db.Get(2, 2), nullptr);
  EXPECT_EQ(db.Get(-1, 0), nullptr);
  EXPECT_EQ(db.Get(5, 0), nullptr);

  // After the first of category 2 (array index 1), not after the first record.
  ASSERT_TRUE(db.InsertAfter(0, 2, Stock("new", 2)));
  EXPECT_EQ(Names(db, 0), (std::vector<std::string>{"a1", "b1", "new", "a2", "b2", "a3"}));
  // No such record: at the front.
  ASSERT_TRUE(db.InsertAfter(9, 7, Stock("front", 7)));
  EXPECT_EQ(Names(db, 0).front(), "front");

  // The array is now front, a1, b1, new, a2, b2, a3. Index 1 of category 1 is a2, and the
  // replacement takes its place without moving the neighbours.
  ASSERT_TRUE(db.Replace(1, 1, Stock("A2", 1)));
  EXPECT_EQ(Names(db, 1), (std::vector<std::string>{"a1", "A2", "a3"}));
  ASSERT_TRUE(db.Delete(2, 2));  // b2
  EXPECT_EQ(Names(db, 2), (std::vector<std::string>{"b1", "new"}));
  // Category 2 is down to two records, so index 3 does not exist; category 6 has none at all. Both
  // calls must fail and leave the count at 5 + 2 - 1 = 6.
  EXPECT_FALSE(db.Delete(3, 2));
  EXPECT_FALSE(db.Replace(0, 6, Stock("none", 6)));
  EXPECT_EQ(db.Count(0), 6);
  EXPECT_TRUE(db.Modified());
}

TEST_F(CatalogueTest, FindByPrefixComparesTheTextsBytesOnly) {
  LoadWith({Stock("Avery 51600", 1), Stock("Avery 5160 Address Labels", 1), Stock("Avery 5160", 2)});
  EXPECT_EQ(db.FindByPrefix("Avery 5160"), 0);  // prefix match, first in array order
  // The trailing space rules out "Avery 51600", which has a 0 in that position, so the second
  // record is the first match.
  EXPECT_EQ(db.FindByPrefix("Avery 5160 "), 1);
  // A text longer than the name is no match, even though the name is a prefix of the text. Case
  // counts too, as the next search shows.
  EXPECT_EQ(db.FindByPrefix("Avery 5160 Address Labels and more"), -1);
  EXPECT_EQ(db.FindByPrefix("avery"), -1);
  EXPECT_EQ(db.FindByPrefix(""), 0);
  // Seventy characters are more than the 64-byte name field can hold; the search must end without
  // a match.
  EXPECT_EQ(db.FindByPrefix(std::string(70, 'A')), -1);
}

TEST_F(CatalogueTest, SortIsByteOrderAndMarksModifiedOnlyWhenSomethingMoved) {
  LoadWith({Stock("b", 1), Stock("\xE9t\xE9", 1), Stock("Z", 1), Stock("a", 1), Stock("", 1)});
  ASSERT_TRUE(db.Sort());
  // Bytes compare as unsigned values: Z (0x5A) comes before a (0x61), and 0xE9 comes last. A
  // comparison of signed chars would put the 0xE9 name before the other non-empty ones.
  EXPECT_EQ(Names(db, 0), (std::vector<std::string>{"", "Z", "a", "b", "\xE9t\xE9"}));
  EXPECT_TRUE(db.Modified());
  ASSERT_TRUE(db.Save());
  // Save has cleared the modified flag, and sorting a list already in order must not set it again.
  ASSERT_TRUE(db.Sort());
  EXPECT_FALSE(db.Modified());
}

TEST_F(CatalogueTest, SaveTruncatesAfterTheLastRecordAndOnlyWhenModified) {
  LoadWith({Stock("A", 1), Stock("B", 1), Stock("C", 1)});
  EXPECT_FALSE(db.Save());  // nothing changed
  ASSERT_TRUE(db.Delete(0, 0));
  ASSERT_TRUE(db.Save());
  EXPECT_FALSE(db.Modified());
  // The header and two records make 424 bytes; the three-record file had 632, so the old tail must
  // be gone. This is read while the catalogue is still open.
  EXPECT_EQ(ReadFile(path).size(), 8u + 2 * 208);
  db.Close();
  EXPECT_EQ(ReadFile(path), CatalogueBytes({Stock("B", 1), Stock("C", 1)}));
}

TEST_F(CatalogueTest, CloseFreesWithoutSaving) {
  LoadWith({Stock("A", 1)});
  ASSERT_TRUE(db.InsertAfter(0, 0, Stock("B", 1)));
  db.Close();
  EXPECT_EQ(db.Count(0), 0);
  EXPECT_FALSE(db.IsOpen());
  EXPECT_EQ(ReadFile(path), CatalogueBytes({Stock("A", 1)}));
}

// A failed file operation is held in the object: changes and saves are refused from then on, until
// the catalogue is created or opened again. The three blocks run in order on the shared db, and
// the disk-full block starts from the one-record file the read-only block leaves behind.
TEST_F(CatalogueTest, HeldFileErrorsRefuseChangesAndSave) {
  {
    SCOPED_TRACE("missing file");
    CDBLabel missing;
    EXPECT_FALSE(missing.Open(folder.File("none.dat")));
    EXPECT_EQ(missing.Error(), CDBLabel::HeldError::kFile);
    EXPECT_EQ(missing.ErrorCode(), err::kFileNotFound);
    EXPECT_FALSE(missing.Load());
    EXPECT_FALSE(missing.InsertAfter(0, 0, Stock("A", 1)));
    // Creating it afterwards gives a working, empty catalogue.
    ASSERT_TRUE(missing.Create(folder.File("none.dat")));
    ASSERT_TRUE(missing.Load());
    EXPECT_TRUE(missing.InsertAfter(0, 0, Stock("A", 1)));
    EXPECT_TRUE(missing.Save());
  }
  {
    SCOPED_TRACE("read-only file");
    WriteFile(path, CatalogueBytes({Stock("A", 1)}));
    testing::TestFileSystem fs;
    fs.readOnlyFolders.insert(folder.path());
    ASSERT_TRUE(db.Open(path));  // falls back to reading
    ASSERT_TRUE(db.Load());
    // Changes in memory still work on a file opened for reading; it is the failed Save that sets
    // the held error.
    ASSERT_TRUE(db.InsertAfter(0, 0, Stock("B", 1)));
    EXPECT_FALSE(db.Save());
    EXPECT_EQ(db.Error(), CDBLabel::HeldError::kFile);
    EXPECT_FALSE(db.InsertAfter(0, 0, Stock("C", 1)));
    EXPECT_FALSE(db.Delete(0, 0));
    EXPECT_FALSE(db.Sort());
    // A and B are still in memory: the refused insert and delete changed nothing.
    EXPECT_EQ(db.Count(0), 2);
    db.Close();
    EXPECT_EQ(ReadFile(path), CatalogueBytes({Stock("A", 1)}));
  }
  {
    SCOPED_TRACE("disk full");
    testing::TestFileSystem fs;
    // Opening again after Close clears the error held from the previous block, so loading and
    // inserting work once more.
    ASSERT_TRUE(db.Open(path));
    ASSERT_TRUE(db.Load());
    ASSERT_TRUE(db.InsertAfter(0, 0, Stock("B", 1)));
    fs.failWritesFrom = 1;
    EXPECT_FALSE(db.Save());
    EXPECT_EQ(db.ErrorCode(), err::kDiskFull);
    fs.failWritesFrom = 0;
    // Writes would succeed again by now, but the held error alone makes Save fail.
    EXPECT_FALSE(db.Save());  // still held
  }
}

TEST_F(CatalogueTest, TheFileIsHeldExclusivelyWhileOpen) {
  LoadWith({Stock("A", 1)});
  CDBLabel second;
  // Even a second object in the same process is refused, so two catalogues cannot overwrite each
  // other's changes.
  EXPECT_FALSE(second.Open(path));
  EXPECT_EQ(second.ErrorCode(), err::kSharingViolation);
}

TEST_F(CatalogueTest, ADamagedRecordIsLeftOutOfTheListAndKeptInTheFile) {
  // One way to damage a record: the bytes to write over it, where they go, and a phrase the
  // problem text must contain. Offsets count from the start of the record: 0 is the name, 128 the
  // width, 136 the height, 184 the category, 188 across, 192 down and 196 the unit.
  struct Case {
    const char* what;
    std::size_t offset;  // inside the second record
    Bytes bytes;
    const char* phrase;
  };
  auto f64 = [](double v) { Bytes b(8); le::PutF64(b.data(), v); return b; };
  auto i32 = [](std::int32_t v) { Bytes b(4); le::PutI32(b.data(), v); return b; };
  const Case cases[] = {
      {"name without zero", 0, Bytes(64, 'x'), "terminating zero"},
      {"NaN width", 128, f64(std::nan("")), "not a number"},
      {"huge height", 136, f64(1e300), "too large"},
      {"across of billions", 188, i32(2000000000), "across or down"},
      {"negative down", 192, i32(-1), "across or down"},
      {"unit 9", 196, i32(9), "unit"},
      {"category 0", 184, i32(0), "category"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes file = CatalogueBytes({Stock("Good", 1), Stock("Bad", 1), Stock("Good too", 1)});
    // The second record starts after the 8-byte header and one 208-byte record, at byte 216, and
    // ends before byte 424.
    std::copy(c.bytes.begin(), c.bytes.end(), file.begin() + 8 + 208 + c.offset);
    // Kept aside before loading, to prove later that Save writes the damaged record back bit for
    // bit.
    const Bytes bad(file.begin() + 8 + 208, file.begin() + 8 + 416);
    WriteFile(path, file);
    CDBLabel one;
    ASSERT_TRUE(one.Open(path));
    ASSERT_TRUE(one.Load());
    // Damage is reported through DamagedCount and Problem, not as a held error, which would refuse
    // the insert and save below.
    EXPECT_EQ(one.Error(), CDBLabel::HeldError::kNone);
    EXPECT_EQ(Names(one, 0), (std::vector<std::string>{"Good", "Good too"}));
    EXPECT_EQ(one.DamagedCount(), 1);
    // Problem counts records from 1 and includes the damaged ones, so the middle record is 2 of 3.
    EXPECT_NE(one.Problem().find("label type 2 of 3"), std::string::npos) << one.Problem();
    EXPECT_NE(one.Problem().find(c.phrase), std::string::npos) << one.Problem();
    // The good records stay usable; the damaged one is carried, unchanged, last.
    ASSERT_TRUE(one.InsertAfter(0, 0, Stock("X", 1)));
    ASSERT_TRUE(one.Save());
    one.Close();
    Bytes expected = CatalogueBytes({Stock("Good", 1), Stock("X", 1), Stock("Good too", 1)});
    // The damaged record moves from second place to behind the good ones, since it has no position
    // in the list being edited.
    expected.insert(expected.end(), bad.begin(), bad.end());
    EXPECT_EQ(ReadFile(path), expected);
  }
}

TEST_F(CatalogueTest, SeveralDamagedRecordsAreReportedInOneLine) {
  Bytes file = CatalogueBytes({Stock("A", 1), Stock("B", 1), Stock("C", 1), Stock("D", 1)});
  le::PutI32(file.data() + 8 + 208 + 188, 0);      // B: across 0
  le::PutI32(file.data() + 8 + 3 * 208 + 196, 7);  // D: unit 7
  WriteFile(path, file);
  ASSERT_TRUE(db.Open(path));
  ASSERT_TRUE(db.Load());
  EXPECT_EQ(Names(db, 0), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(db.DamagedCount(), 2);
  EXPECT_EQ(db.Problem().find('\n'), std::string::npos);
  // Searching backwards from position 0 can match only at the start, so this tests that the line
  // begins with the count.
  EXPECT_EQ(db.Problem().rfind("2 label types are damaged", 0), 0u) << db.Problem();
  // B's name is still readable because only its grid was damaged, so the text can quote it.
  EXPECT_NE(db.Problem().find("label type 2 of 4 (\"B\")"), std::string::npos) << db.Problem();
}

TEST_F(CatalogueTest, SaveReplacesTheFileWholeOrNotAtAll) {
  LoadWith({Stock("A", 1), Stock("B", 1)});
  ASSERT_TRUE(db.Delete(0, 0));
  {
    testing::TestFileSystem fs;
    // Makes a single write fail, in contrast to failWritesFrom, which the disk-full test uses to
    // fail writes until it is reset.
    fs.failWriteNumber = 1;
    EXPECT_FALSE(db.Save());
  }
  // The old catalogue is whole and nothing is left beside it.
  EXPECT_EQ(ReadFile(path), CatalogueBytes({Stock("A", 1), Stock("B", 1)}));
  // Lists the folder, so that any temporary file left by Save would appear as an extra name.
  auto entries = [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder.path())) names.push_back(e.path().filename());
    return names;
  };
  EXPECT_EQ(entries(), (std::vector<std::string>{"ZovLabels.dat"}));
  // LoadWith opens the path again, so the exclusive hold must be given up first; reopening also
  // drops the error from the failed save.
  db.Close();

  LoadWith({Stock("A", 1), Stock("B", 1)});
  ASSERT_TRUE(db.Delete(0, 0));
  ASSERT_TRUE(db.Save());
  EXPECT_EQ(ReadFile(path), CatalogueBytes({Stock("B", 1)}));
  EXPECT_EQ(entries(), (std::vector<std::string>{"ZovLabels.dat"}));
  // The new file is the one held open: a second opener is still refused,
  // and later saves go on replacing it.
  CDBLabel second;
  // Replacing the file could lose the exclusive hold if the catalogue kept the old file open, so
  // the refusal is checked again after a save.
  EXPECT_FALSE(second.Open(path));
  ASSERT_TRUE(db.InsertAfter(0, 0, Stock("C", 1)));
  ASSERT_TRUE(db.Save());
  db.Close();
  EXPECT_EQ(ReadFile(path), CatalogueBytes({Stock("B", 1), Stock("C", 1)}));
}

TEST(CategoryTable, NamesInIdOrderWithAllLabelsAsZero) {
  EXPECT_STREQ(LabelCategoryName(0), "All Labels");
  EXPECT_STREQ(LabelCategoryName(1), "Address and Shipping Labels");
  EXPECT_STREQ(LabelCategoryName(3), "Electronic Media Labels and Cards");
  EXPECT_STREQ(LabelCategoryName(8), "Custom");
  EXPECT_STREQ(LabelCategoryName(9), "");
  for (int i = 0; i < kLabelCategoryCount; ++i) {
    // The table index starts at 0 but ids start at 1, because id 0 is kept for the entry that
    // covers every category.
    EXPECT_EQ(GetLabelCategory(i).id, i + 1);
    EXPECT_LT(std::strlen(GetLabelCategory(i).name), 128u);
  }
}

using testing::FixedPaths;

TEST(UserCatalogue, TheShippedCatalogueIsCopiedOnFirstUseOnly) {
  testing::TempFolder program, user;
  Bytes shipped = CatalogueBytes({Stock("Shipped", 1)});
  WriteFile(program.File("ZovLabels.dat"), shipped);
  // The user folder does not exist yet, so the call has to create both levels before it can copy.
  FixedPaths paths(program.path(), user.File("sub/folder"));
  std::string path;
  ASSERT_EQ(EnsureUserCatalogue(path), 0);
  EXPECT_EQ(path, user.File("sub/folder/ZovLabels.dat"));
  EXPECT_EQ(ReadFile(path), shipped);

  Bytes mine = CatalogueBytes({Stock("Mine", 2)});
  WriteFile(path, mine);
  // The user's file differs from the shipped one, so a second copy would be noticed: an existing
  // catalogue is left alone.
  ASSERT_EQ(EnsureUserCatalogue(path), 0);
  EXPECT_EQ(ReadFile(path), mine);

  FixedPaths nothingShipped(user.File("nowhere"), user.File("other"));
  EXPECT_EQ(EnsureUserCatalogue(path), err::kFileNotFound);
  // The failed call has still set path to the new location; the earlier file exists, so this check
  // would fail on the old value.
  EXPECT_FALSE(std::filesystem::exists(path));
}

// Restoring must never lose the user's file: it is kept under the added ending .damaged, and the
// .new file must be gone whether the restore fails or succeeds.
TEST(UserCatalogue, RestoringTheShippedCatalogueKeepsTheDamagedFileBesideIt) {
  testing::TempFolder program, user;
  const std::string path = user.File("ZovLabels.dat");
  const Bytes damaged = {'b', 'a', 'd'};
  WriteFile(path, damaged);
  {
    FixedPaths nothingShipped(user.File("nowhere"), user.path());
    EXPECT_EQ(RestoreShippedCatalogue(path), err::kFileNotFound);
    EXPECT_EQ(ReadFile(path), damaged);  // a failed restore changes nothing
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
  }
  const Bytes shipped = CatalogueBytes({Stock("Shipped", 1)});
  WriteFile(program.File("ZovLabels.dat"), shipped);
  FixedPaths paths(program.path(), user.path());
  ASSERT_EQ(RestoreShippedCatalogue(path), 0);
  EXPECT_EQ(ReadFile(path), shipped);
  EXPECT_EQ(ReadFile(path + ".damaged"), damaged);
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}

}  // namespace
}  // namespace kartello
