// Long random sequences of table operations against a plain in-memory model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>

#include "labeldoc/Tables.h"
#include "platform/testing/RecordingMessages.h"
#include "platform/testing/TempFolder.h"

namespace kartello {
namespace {

std::string Content(const MemBlock* b) { return std::string(reinterpret_cast<char*>(b->data), b->size); }

// The block is resized before the copy so that it has room for the text. An empty text skips the
// copy and leaves a block of size 0.
void SetContent(MemBlock* b, const std::string& s) {
  SetBlockSize(b, static_cast<std::int32_t>(s.size()));
  if (!s.empty()) std::memcpy(b->data, s.data(), s.size());
}

// Holes sorted, disjoint and never touching; stored forms overlap neither
// each other nor a hole.
void CheckSpace(const FileManager& files, const ObjectTable<HandleRecord>& t) {
  const auto& holes = files.holes();
  for (std::size_t i = 0; i < holes.size(); ++i) {
    ASSERT_GT(holes[i].length, 0);
    // The comparison is strict, so neighbouring holes have to be merged: a hole at 100 of length
    // 20 ends at 120, and the next may start at 121 but not at 120.
    if (i > 0) ASSERT_LT(holes[i - 1].offset + holes[i - 1].length, holes[i].offset) << "holes touch or overlap";
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> used;
  for (const auto& e : t.entries())
    if ((e.flags & kEntryStored) && e.size > 0) used.push_back({e.offset, e.size});
  for (const auto& h : holes) used.push_back({h.offset, h.length});
  // Once sorted by offset, comparing neighbours is enough to find an overlap. Here touching is
  // allowed, since a stored form may end right where a hole begins.
  std::sort(used.begin(), used.end());
  for (std::size_t i = 1; i < used.size(); ++i)
    ASSERT_LE(used[i - 1].first + used[i - 1].second, used[i].first) << "stored forms overlap";
}

class SwapModel : public ::testing::TestWithParam<unsigned> {};

// Each step applies one random operation to the table and to a map from id to expected text. The
// map is keyed by id because positions shift as entries are inserted and deleted.
TEST_P(SwapModel, TableMatchesThePlainModelAfterEveryStep) {
  testing::TempFolder dir;
  testing::RecordingMessages quiet;
  FileManager files;
  ASSERT_EQ(files.CreateSwapFile(dir.path()), 0);
  BlockTable blocks(&files);
  auto& t = blocks.table();
  std::map<std::uint16_t, std::string> model;
  std::mt19937 rng(GetParam());
  auto randomText = [&](int maxLength) {
    std::string s(std::uniform_int_distribution<int>(0, maxLength)(rng), 'x');
    for (char& c : s) c = static_cast<char>('a' + rng() % 26);
    return s;
  };
  auto pick = [&]() -> int { return t.count() ? static_cast<int>(rng() % t.count()) : -1; };

  for (int step = 0; step < 4000; ++step) {
    int op = static_cast<int>(rng() % 7);
    int i = pick();
    // An empty table leaves nothing to pick (i is -1), so any operation becomes an add.
    if (op == 0 || i < 0) {  // add
      std::string s = randomText(300);
      MemBlock* b = NewBlock(0);
      SetContent(b, s);
      // The modulus is count + 1 so that the new entry can also go behind the last one: with 3
      // entries the position is 0 to 3.
      int at = t.AddEntry(static_cast<int>(rng() % (t.count() + 1)), b, false);
      ASSERT_GE(at, 0);
      model[t.at(at).id] = s;
      continue;
    }
    std::uint16_t id = t.at(i).id;
    bool loaded = t.at(i).flags & kEntryLoaded;
    switch (op) {
      case 1:  // change in place
      case 2:  // grow
      case 3:  // shrink
        if (!loaded) ASSERT_EQ(t.Load(id, 0), 0);
        // The position is looked up again by id, so the edit does not depend on the entry staying
        // where it was before the load.
        i = t.FindById(id);
        {
          std::string s = model[id];
          // '#' is never produced by randomText, so the edit shows up in a comparison.
          if (op == 1 && !s.empty()) s[rng() % s.size()] = '#';
          if (op == 2) s += randomText(400);
          // Halving rounds down, 5 to 2 and 1 to 0, so empty contents occur too.
          if (op == 3) s.resize(s.size() / 2);
          SetContent(t.at(i).data, s);
          // The edit went straight into the block, so the entry is marked as changed by hand.
          t.at(i).flags |= kEntryChanged;
          model[id] = s;
        }
        break;
      case 4:  // unload
        ASSERT_EQ(t.Unload(id), 0);
        ASSERT_EQ(t.at(i).data, nullptr);
        break;
      case 5:  // reload and compare
        ASSERT_EQ(t.Load(id, 0), 0);
        ASSERT_EQ(Content(t.at(i).data), model[id]) << "step " << step;
        break;
      case 6:  // delete
        ASSERT_EQ(t.Delete(id), 0);
        model.erase(id);
        break;
    }
    CheckSpace(files, t);
    // A failed ASSERT inside CheckSpace leaves only that function, so the test has to stop itself
    // here.
    if (::testing::Test::HasFatalFailure()) return;
  }
  // Everything written out and read back is what was stored.
  t.UnloadAll(0);
  ASSERT_EQ(static_cast<std::size_t>(t.count()), model.size());
  for (auto& [id, text] : model) {
    ASSERT_EQ(t.Load(id, 0), 0);
    EXPECT_EQ(Content(t.at(t.FindById(id)).data), text);
  }
  // Reuse keeps the file near what is live: well under what was ever written.
  std::int64_t live = 0;
  for (auto& [id, text] : model) live += static_cast<std::int64_t>(text.size());
  // With 50000 live bytes the file must stay below 300000.
  EXPECT_LT(files.Size(), 4 * live + 100000);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SwapModel, ::testing::Values(1u, 2u, 3u, 20261214u));

}  // namespace
}  // namespace kartello
