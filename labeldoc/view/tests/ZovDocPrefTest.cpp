// The per-file view state: the 344-byte record, lookup by path, overwrite in
// place or append, and the whole file dropped when a record has another version.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/LittleEndian.h"
#include "labelview/ZovDocPref.h"
#include "platform/testing/TempFolder.h"

namespace kartello::labelview {
namespace {

// The version is left at its default, which RecordLayout expects to be 9. Both origins are exact
// in binary, so they can be compared without a tolerance after a round trip.
DocViewState Sample(const std::string& path) {
  DocViewState s;
  s.path = path;
  s.window[0] = 10; s.window[1] = 20; s.window[2] = 610; s.window[3] = 420;
  s.pageNumber = 3;
  s.zoomNumerator = 2;
  s.zoomDenominator = 1;
  s.zoomKind = 5;
  s.scrollY = 123;
  s.scrollX = 456;
  s.horizontalOrigin = 288.5;
  s.horizontalUnit = 1;
  s.verticalOrigin = -14.25;
  s.verticalUnit = 2;
  return s;
}

// A file that cannot be opened reads as empty, so a size check fails on it instead of crashing.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ZovDocPref, RecordLayout) {
  const auto bytes = EncodeDocViewState(Sample("/home/a/labels.lbl"));
  ASSERT_EQ(bytes.size(), 344u);
  EXPECT_EQ(le::GetI32(&bytes[0]), 9);
  // The path field takes 256 bytes from offset 5 up to 261, terminator included; the next number
  // starts at 264, the next multiple of four.
  EXPECT_EQ(bytes[4], 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[5])), "/home/a/labels.lbl");
  EXPECT_EQ(le::GetI32(&bytes[264]), 10);
  EXPECT_EQ(le::GetI32(&bytes[276]), 420);
  EXPECT_EQ(le::GetI16(&bytes[280]), 3);
  EXPECT_EQ(le::GetI16(&bytes[282]), 2);
  EXPECT_EQ(le::GetI16(&bytes[284]), 1);
  EXPECT_EQ(le::GetI16(&bytes[286]), 5);
  // The vertical scroll position comes before the horizontal one.
  EXPECT_EQ(le::GetI32(&bytes[288]), 123);
  EXPECT_EQ(le::GetI32(&bytes[292]), 456);
  EXPECT_EQ(le::GetI32(&bytes[296]), 1);
  // Offset 300 is not a multiple of eight, so the double is read through the byte helper and not
  // through a cast pointer.
  EXPECT_EQ(le::GetF64(&bytes[300]), 288.5);
  EXPECT_EQ(le::GetI32(&bytes[308]), 1);
  EXPECT_EQ(le::GetF64(&bytes[312]), -14.25);
  EXPECT_EQ(le::GetI32(&bytes[320]), 2);
  // The unused tail must be written as zeros, not left with whatever was in memory.
  for (std::size_t i = 324; i < 344; ++i) EXPECT_EQ(bytes[i], 0) << i;

  DocViewState back;
  ASSERT_TRUE(DecodeDocViewState(bytes.data(), bytes.size(), back));
  EXPECT_EQ(back, Sample("/home/a/labels.lbl"));
}

TEST(ZovDocPref, HostileRecordsAreRefused) {
  auto bytes = EncodeDocViewState(Sample("x"));
  DocViewState s;
  EXPECT_FALSE(DecodeDocViewState(bytes.data(), 343, s));
  auto noZero = bytes;
  // Fills the whole path field, leaving no terminator for the decoder to find before the field
  // ends.
  std::fill(noZero.begin() + 5, noZero.begin() + 261, 'a');
  EXPECT_FALSE(DecodeDocViewState(noZero.data(), noZero.size(), s));
  auto nan = bytes;
  le::PutF64(&nan[300], std::numeric_limits<double>::quiet_NaN());
  EXPECT_FALSE(DecodeDocViewState(nan.data(), nan.size(), s));
  // A path longer than the field is cut and stays terminated.
  const auto longPath = EncodeDocViewState(Sample(std::string(400, 'p')));
  ASSERT_TRUE(DecodeDocViewState(longPath.data(), longPath.size(), s));
  EXPECT_EQ(s.path.size(), 255u);
}

TEST(ZovDocPref, StoreOverwritesInPlaceOrAppendsAndLoadFindsByExactPath) {
  testing::TempFolder folder;
  const std::string file = folder.File(kDocPrefFileName);
  DocViewState s;
  // A missing file is no error: the status is 0 and noRecord carries the answer.
  EXPECT_EQ(LoadDocViewState(file, "/a.lbl", s), 0);  // no file yet
  EXPECT_TRUE(s.noRecord);

  ASSERT_EQ(StoreDocViewState(file, Sample("/a.lbl")), 0);
  ASSERT_EQ(StoreDocViewState(file, Sample("/b.lbl")), 0);
  DocViewState changed = Sample("/a.lbl");
  changed.pageNumber = 9;
  // This path already has the first of two records. The size check shows that nothing was
  // appended, and loading /b.lbl later shows that its neighbour was not overwritten.
  ASSERT_EQ(StoreDocViewState(file, changed), 0);
  EXPECT_EQ(ReadFile(file).size(), 2 * 344u);

  ASSERT_EQ(LoadDocViewState(file, "/a.lbl", s), 0);
  EXPECT_FALSE(s.noRecord);
  EXPECT_EQ(s.pageNumber, 9);
  ASSERT_EQ(LoadDocViewState(file, "/b.lbl", s), 0);
  EXPECT_EQ(s.pageNumber, 3);
  // Paths are compared with case, so /A.lbl does not find /a.lbl.
  ASSERT_EQ(LoadDocViewState(file, "/A.lbl", s), 0);
  EXPECT_TRUE(s.noRecord);
}

TEST(ZovDocPref, AnotherVersionDeletesTheWholeFile) {
  testing::TempFolder folder;
  const std::string file = folder.File(kDocPrefFileName);
  ASSERT_EQ(StoreDocViewState(file, Sample("/a.lbl")), 0);
  DocViewState old = Sample("/old.lbl");
  old.version = 8;
  ASSERT_EQ(StoreDocViewState(file, old), 0);
  DocViewState s;
  // The record for /a.lbl has the current version and was stored first, yet it is not returned:
  // one record of another version anywhere invalidates the file.
  ASSERT_EQ(LoadDocViewState(file, "/a.lbl", s), 0);
  EXPECT_TRUE(s.noRecord);
  EXPECT_FALSE(std::ifstream(file).good());
  // The next store starts a new file.
  ASSERT_EQ(StoreDocViewState(file, Sample("/a.lbl")), 0);
  EXPECT_EQ(ReadFile(file).size(), 344u);
}

}  // namespace
}  // namespace kartello::labelview
