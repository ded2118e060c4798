/*
 * Runs the disk index and a simple model in memory through the same inserts and removes and
 * compares them entry by entry, in both sort directions. The model is an ordered map, so its order
 * is easy to trust, while CheckTree looks at the inner structure of the index, which a walk would
 * not show. Two further tests cover equal keys with their record offsets, and what becomes of an
 * index file after a clean close or a copy taken while it was open.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "database/DBIndex.h"
#include "platform/testing/TempFolder.h"

namespace kartello::db {
namespace {

// The index against an ordered map of (key, sequence) -> record offset.
class IndexModel {
 public:
  explicit IndexModel(bool descending) : descending_(descending) {}

  // The counter goes up with each insert and is not turned back by a remove, so equal keys sort by
  // age and no two entries share a map key.
  void Insert(const std::string& key, std::int32_t record) { entries_[{key, counter_++}] = record; }
  bool Remove(const std::string& key, std::int32_t record) {
    // Counters start at 0, so -1 sorts before every entry of this key and the search begins at its
    // oldest one.
    for (auto it = entries_.lower_bound({key, -1}); it != entries_.end() && it->first.first == key; ++it) {
      if (it->second == record) {
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }
  std::vector<std::pair<std::string, std::int32_t>> InOrder() const {
    std::vector<std::pair<std::string, std::int32_t>> out;
    for (const auto& [k, rec] : entries_) out.push_back({k.first, rec});
    // Reversing the whole list also turns equal keys round: in a descending index the newest of
    // them comes first.
    if (descending_) std::reverse(out.begin(), out.end());
    return out;
  }
  const std::map<std::pair<std::string, int>, std::int32_t>& entries() const { return entries_; }

 private:
  bool descending_;
  int counter_ = 0;
  std::map<std::pair<std::string, int>, std::int32_t> entries_;
};

// First and Next return 1 while they stand on an entry, and the loop ends on any other result.
std::vector<std::pair<std::string, std::int32_t>> Walk(CDBIndex& index) {
  std::vector<std::pair<std::string, std::int32_t>> out;
  for (int r = index.First(); r == 1; r = index.Next()) out.push_back({index.CurrentKey(), index.CurrentRecord()});
  return out;
}

std::vector<std::pair<std::string, std::int32_t>> WalkBackward(CDBIndex& index) {
  std::vector<std::pair<std::string, std::int32_t>> out;
  for (int r = index.Last(); r == 1; r = index.Previous()) out.push_back({index.CurrentKey(), index.CurrentRecord()});
  // Turned round so that both walks can be compared with the same expected list.
  std::reverse(out.begin(), out.end());
  return out;
}

std::string RandomKey(std::mt19937& rng) {
  // Few distinct keys (many duplicates), some as long as a key can be.
  static const char* stems[] = {"", "a", "adams ", "smith ", "Smith ", "mcdonald ", "\xe9lan ", "zz"};
  // Picks 8 and 9 fall through to the long keys, so about one key in five has 100 to 149
  // characters. These differ only in length and in the last letter, which makes comparisons run to
  // the end of the key.
  int pick = static_cast<int>(rng() % 10);
  if (pick < 8) return stems[pick];
  std::string key(static_cast<std::size_t>(100 + rng() % 50), 'k');
  key[key.size() - 1] = static_cast<char>('a' + rng() % 3);
  return key;
}

void CheckAgainstModel(CDBIndex& index, const IndexModel& model, bool backwards) {
  long long count = 0;
  std::string problem;
  // Structure and count come first, so that a broken tree is reported with its own problem text
  // and not as a long list of differences.
  ASSERT_TRUE(index.CheckTree(true, count, problem)) << problem;
  ASSERT_EQ(count, static_cast<long long>(model.entries().size()));
  auto expected = model.InOrder();
  ASSERT_EQ(Walk(index), expected);
  if (backwards) {
    ASSERT_EQ(WalkBackward(index), expected);
  }
}

class IndexModelTest : public ::testing::TestWithParam<bool> {};

TEST_P(IndexModelTest, RandomInsertsAndRemovesMatchAnOrderedMultimap) {
  const bool descending = GetParam();
  kartello::testing::TempFolder folder;
  CDBIndex index;
  ASSERT_EQ(index.CreateIndex(folder.File("t.idx"), true), 0);
  index.SetDescending(descending);
  IndexModel model(descending);
  std::mt19937 rng(descending ? 7 : 11);
  std::vector<std::pair<std::string, std::int32_t>> live;
  // Each insert gets an offset of its own, so a key and an offset together name exactly one entry,
  // even among many equal keys.
  std::int32_t nextRecord = 6000;
  int maxHeight = 0;
  const int steps = 6000;
  for (int step = 0; step < steps; ++step) {
    // Grow first, then shrink to empty, so that splits and joins both run deep.
    bool grow = step < steps / 2 ? rng() % 100 < 70 : rng() % 100 < 25;
    // In the first half about 70 of 100 steps insert, a gain of some 1200 entries over 3000 steps;
    // in the second half only 25 do. With nothing left to remove, a step inserts instead.
    if (grow || live.empty()) {
      std::string key = RandomKey(rng);
      ASSERT_EQ(index.Insert(key, nextRecord), 0);
      model.Insert(key, nextRecord);
      live.push_back({key, nextRecord});
      nextRecord += 40;
    } else {
      std::size_t at = rng() % live.size();
      // The pair is copied before its place is overwritten. Moving the last entry into the gap
      // avoids shifting the vector, whose order does not matter.
      auto [key, record] = live[at];
      live[at] = live.back();
      live.pop_back();
      ASSERT_EQ(index.Remove(key, record), 0) << "step " << step;
      ASSERT_TRUE(model.Remove(key, record));
    }
    maxHeight = std::max(maxHeight, index.Height());
    // A full comparison walks the entire index, so after the first 300 steps it runs on every 60th
    // step and on the last.
    bool full = step < 300 || step % 60 == 0 || step == steps - 1;
    if (full) {
      ASSERT_NO_FATAL_FAILURE(CheckAgainstModel(index, model, step % 600 == 0)) << "step " << step;
    }
  }
  while (!live.empty()) {
    ASSERT_EQ(index.Remove(live.back().first, live.back().second), 0);
    model.Remove(live.back().first, live.back().second);
    live.pop_back();
  }
  ASSERT_NO_FATAL_FAILURE(CheckAgainstModel(index, model, true));
  // Without this a change in page layout or key lengths could leave the tree flat, and the deeper
  // splits and joins would go untested.
  EXPECT_GE(maxHeight, 3);
  EXPECT_EQ(index.Height(), 1);
  EXPECT_EQ(index.First(), 0);
}

INSTANTIATE_TEST_SUITE_P(AscendingAndDescending, IndexModelTest, ::testing::Values(false, true));

TEST(IndexTest, EqualKeysKeepInsertionOrderAndLocateFindsEachRecord) {
  kartello::testing::TempFolder folder;
  CDBIndex index;
  ASSERT_EQ(index.CreateIndex(folder.File("t.idx"), true), 0);
  // Every third insert is a "b", which gives 100 of them and 200 of "a". Record 6297 belongs to a
  // "b" because 297 divides by 3, while 6001 belongs to an "a".
  for (int i = 0; i < 300; ++i) ASSERT_EQ(index.Insert(i % 3 == 0 ? "b" : "a", 6000 + i), 0);
  std::vector<std::int32_t> as;
  for (int r = index.First(); r == 1 && index.CurrentKey() == "a"; r = index.Next()) as.push_back(index.CurrentRecord());
  ASSERT_EQ(as.size(), 200u);
  EXPECT_TRUE(std::is_sorted(as.begin(), as.end()));
  ASSERT_EQ(index.Locate("b", 6000 + 297), 0);
  EXPECT_EQ(index.CurrentRecord(), 6297);
  EXPECT_EQ(index.Locate("b", 6001), CDBIndex::kNotFound);
  // Only the record offset of the entry changes; its key stays, and it is found under the new
  // offset next.
  ASSERT_EQ(index.SetOffset("a", 6001, 99999), 0);
  ASSERT_EQ(index.Locate("a", 99999), 0);
  // The key "ab" is not in the index and sorts between "a" and "b", so the position falls on the
  // first "b".
  ASSERT_EQ(index.LocateAtOrAfter("ab"), 1);
  EXPECT_EQ(index.CurrentKey(), "b");
  EXPECT_EQ(index.LocateAtOrAfter("c"), 0);
}

TEST(IndexTest, ACleanCloseIsReusedAndAnUncleanOneIsDeleted) {
  kartello::testing::TempFolder folder;
  std::string path = folder.File("t.idx");
  {
    CDBIndex index;
    ASSERT_EQ(index.CreateIndex(path, true), 0);
    // Only 37 distinct keys, so each occurs 13 or 14 times.
    for (int i = 0; i < 500; ++i) ASSERT_EQ(index.Insert("key" + std::to_string(i % 37), 6000 + i), 0);
    ASSERT_EQ(index.CloseIndex(false), 0);
  }
  CDBIndex reopened;
  ASSERT_TRUE(reopened.OpenIndex(path, true));
  long long entries = 0;
  std::string problem;
  EXPECT_TRUE(reopened.CheckTree(true, entries, problem)) << problem;
  EXPECT_EQ(entries, 500);
  // Open marks the file unclean at once; dropping it without a close leaves it so.
  ASSERT_EQ(reopened.Insert("zzz", 1), 0);
  {
    CDBIndex other;
    EXPECT_FALSE(other.OpenIndex(path, true));  // held exclusively
  }
  reopened.CloseIndex(true);
  // An index still open on disk (as after a crash) carries clean flag 0.
  std::string crashed = folder.File("c.idx");
  {
    CDBIndex index;
    ASSERT_EQ(index.CreateIndex(folder.File("live.idx"), true), 0);
    ASSERT_EQ(index.Insert("a", 6000), 0);
    std::ifstream in(folder.File("live.idx"), std::ios::binary);
    std::ofstream out(crashed, std::ios::binary);
    // The copy is taken before the index is closed. Leaving the block flushes and closes the copy,
    // so it is complete when it is opened below.
    out << in.rdbuf();
  }
  CDBIndex again;
  EXPECT_FALSE(again.OpenIndex(crashed, true));
  std::ifstream gone(crashed);
  EXPECT_FALSE(gone.good());
}

}  // namespace
}  // namespace kartello::db
