/*
 * Tests the swap file from its raw space management up to the tables that move data in and out of
 * it. The file manager hands out byte ranges, reuses freed ones as holes and otherwise grows at
 * the end. On top of it, block and frame tables keep entries whose flags say whether the data is
 * loaded, stored, changed or in view. Unloading writes what has no current stored form and frees
 * the memory; loading rebuilds the object from the stored bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "labeldoc/Tables.h"
#include "platform/testing/RecordingMessages.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestFileSystem.h"

namespace kartello {
namespace {

using testing::RecordingMessages;
using testing::TempFolder;
using testing::TestFileSystem;

class SwapFile : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(files.CreateSwapFile(dir.path()), 0); }
  TempFolder dir;
  RecordingMessages messages;
  FileManager files;
};

TEST_F(SwapFile, FreedNeighboursMergeIntoOneHole) {
  files.Free(100, 50);
  files.Free(150, 30);
  EXPECT_EQ(files.holes(), (std::vector<SwapHole>{{100, 80}}));
  files.Free(200, 10);
  EXPECT_EQ(files.holes(), (std::vector<SwapHole>{{100, 80}, {200, 10}}));
  // The ranges are 100 to 180 and 200 to 210. The freed 180 to 200 touches both, so the result
  // runs from 100 to 210, a length of 110.
  files.Free(180, 20);  // closes the gap: all three become one
  EXPECT_EQ(files.holes(), (std::vector<SwapHole>{{100, 110}}));
  files.Free(40, 0);  // nothing
  files.Free(0, 40);
  // The bytes from 40 to 100 are still in use, so the hole at 0 stays separate. The list is kept
  // in order of offset.
  EXPECT_EQ(files.holes(), (std::vector<SwapHole>{{0, 40}, {100, 110}}));
}

TEST_F(SwapFile, AllocationTakesTheSmallestHoleThatFits) {
  ASSERT_EQ(files.Allocate(400), 0);
  files.Free(0, 100);
  files.Free(300, 70);
  // Both holes are large enough, and 70 is the closer fit for 60. The remaining 10 bytes stay
  // behind as a hole at 360.
  EXPECT_EQ(files.Allocate(60), 300);
  EXPECT_EQ(files.holes(), (std::vector<SwapHole>{{0, 100}, {360, 10}}));
  EXPECT_EQ(files.Allocate(10), 360);  // used up exactly: the hole goes
  EXPECT_EQ(files.holes(), (std::vector<SwapHole>{{0, 100}}));
  // Nothing fits: space comes from the end, and two appends never overlap.
  EXPECT_EQ(files.Allocate(500), 400);
  // Nothing was written at 400, so the end of the file must advance with the allocation itself and
  // not with the first write.
  EXPECT_EQ(files.Allocate(500), 900);
}

TEST_F(SwapFile, DiskFullIsSaidOnceUntilAnAllocationSucceeds) {
  TestFileSystem fs;
  fs.freeSpace = 10;
  EXPECT_EQ(files.Allocate(100), -1);
  EXPECT_EQ(files.Allocate(100), -1);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "The disk is full. Cannot save any additional files on this disk.   ");
  fs.freeSpace = 1000;
  // The success matters for the last check: it re-arms the message, which is then shown a second
  // time.
  EXPECT_GE(files.Allocate(100), 0);
  fs.freeSpace = 10;
  EXPECT_EQ(files.Allocate(100), -1);
  EXPECT_EQ(messages.shown.size(), 2u);
}

TEST_F(SwapFile, ResetTruncatesAndForgetsHoles) {
  char data[64] = {};
  ASSERT_EQ(files.WriteAt(files.Allocate(64), 64, data), 0);
  files.Free(0, 16);
  // Mode 2 forgets the holes and leaves the 64 bytes alone; mode 1 also cuts the file to nothing,
  // so allocation starts at 0 again.
  files.Reset(2);
  EXPECT_TRUE(files.holes().empty());
  EXPECT_EQ(files.Size(), 64);
  files.Reset(1);
  EXPECT_EQ(files.Size(), 0);
  EXPECT_EQ(files.Allocate(8), 0);
}

TEST(SwapFileCreation, FallsBackToTheTemporaryFolderThenSays457) {
  TempFolder dir;
  RecordingMessages messages;
  TestFileSystem fs;
  fs.readOnlyFolders = {dir.path()};
  FileManager files;
  ASSERT_EQ(files.CreateSwapFile(dir.path()), 0);  // a read-only document folder
  EXPECT_TRUE(files.usable());
  EXPECT_NE(files.path().find("/Zov"), std::string::npos);
  EXPECT_EQ(files.path().find(dir.path()), std::string::npos);
  // The name is gone from the start: nothing is left behind, whatever happens.
  EXPECT_FALSE(std::filesystem::exists(files.path()));

  // With both folders read-only there is no place left to try. The single message belongs to this
  // second manager, as the earlier fallback succeeded silently.
  fs.readOnlyFolders.insert(std::filesystem::temp_directory_path().string());
  FileManager none;
  EXPECT_EQ(none.CreateSwapFile(dir.path()), err::kAccessDenied);
  EXPECT_FALSE(none.usable());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text,
            "Can't create temporary file.\nClose application and restart system. [5]  ");
  // An unusable manager fails before it touches the buffer, which is why null can be passed here.
  EXPECT_EQ(none.ReadAt(0, 1, nullptr), 1);
  EXPECT_EQ(none.Allocate(1), -1);
}

// Makes a block holding the characters without a terminating zero, so the block size equals the
// text length. Tests pass it straight to a table, which takes it over.
MemBlock* Block(const char* text) {
  MemBlock* b = NewBlock(0);
  SetBlockSize(b, static_cast<std::int32_t>(std::strlen(text)));
  std::memcpy(b->data, text, std::strlen(text));
  return b;
}

std::string Text(const MemBlock* b) { return std::string(reinterpret_cast<char*>(b->data), b->size); }

TEST_F(SwapFile, BlocksShrinkInPlaceAndMoveWhenTheyGrow) {
  BlockTable blocks(&files);
  auto& t = blocks.table();
  int i = t.AddEntry(-1, Block("0123456789"), false);
  std::uint16_t id = t.at(i).id;
  EXPECT_EQ(t.at(i).flags, kEntryLoaded | kEntryChanged);
  // A new entry has no stored form, so unloading writes it before freeing the memory and leaves
  // only the stored flag.
  ASSERT_EQ(t.Unload(id), 0);
  EXPECT_EQ(t.at(i).flags, kEntryStored);
  EXPECT_EQ(t.at(i).data, nullptr);
  std::int32_t offset = t.at(i).offset;

  ASSERT_EQ(t.Load(id, kEntryInView), 0);
  EXPECT_EQ(t.at(i).flags, kEntryLoaded | kEntryStored | kEntryInView);
  EXPECT_EQ(Text(t.at(i).data), "0123456789");
  SetBlockSize(t.at(i).data, 4);
  // A plain block cannot tell that its bytes were edited, so the entry has to be flagged by hand.
  // Without this, Unload would free the data and keep the old stored form.
  t.at(i).flags |= kEntryChanged;
  ASSERT_EQ(t.Unload(id), 0);
  EXPECT_EQ(t.at(i).offset, offset);  // kept its place, freed the tail
  EXPECT_EQ(files.holes(), (std::vector<SwapHole>{{offset + 4, 6}}));

  ASSERT_EQ(t.Load(id, 0), 0);
  AppendBytes("abcdefghij", 10, t.at(i).data);
  t.at(i).flags |= kEntryChanged;
  ASSERT_EQ(t.Write(id), 0);  // still loaded
  // The block now has 4 + 10 = 14 bytes. Its old place and the 6-byte hole behind it make up just
  // 10, so it has to move.
  EXPECT_NE(t.at(i).offset, offset);
  EXPECT_EQ(t.at(i).flags & kEntryLoaded, kEntryLoaded);
  ASSERT_EQ(t.Unload(id), 0);
  ASSERT_EQ(t.Load(id, 0), 0);
  EXPECT_EQ(Text(t.at(i).data), "0123abcdefghij");
  ASSERT_EQ(t.Delete(id), 0);
  EXPECT_EQ(t.count(), 0);
}

TEST_F(SwapFile, LoadErrors) {
  FrameTable frames(&files);
  auto& t = frames.table();
  FrameEntry e;
  e.id = 5;
  e.kind = kRectangleFrame;
  t.Insert(0, e);  // neither loaded nor stored
  // The id is known, but there is neither memory nor a stored form to take the frame from.
  EXPECT_EQ(t.Load(5, 0), kSwapStoredFormMissing);
  t.at(0).flags = kEntryStored;
  t.at(0).size = 124;
  t.at(0).offset = 1 << 20;  // beyond the file
  EXPECT_EQ(t.Load(5, 0), kSwapCannotLoad);
  t.at(0).kind = 8;  // no such kind
  EXPECT_EQ(t.Load(5, 0), kSwapCannotLoad);
  // A failed load leaves the flags as they were, so the entry does not claim to hold data.
  EXPECT_EQ(t.at(0).flags, kEntryStored);

  FrameTable orphan(nullptr);
  // The entry still has no flags of its own, because the edits above went to the table's copy.
  // Both tables report the manager first, ahead of the missing stored form.
  orphan.table().Insert(0, e);
  EXPECT_EQ(orphan.table().Load(5, 0), kSwapNoFileManager);
  FileManager unusable;
  FrameTable stale(&unusable);
  stale.table().Insert(0, e);
  EXPECT_EQ(stale.table().Load(5, 0), kSwapUnusable);
}

TEST_F(SwapFile, FramesAreRebuiltFromTheirStoredForm) {
  FrameTable frames(&files);
  auto& t = frames.table();
  auto frame = CreateFrame(kEllipseFrame);
  frame->MoveBy(30, 40);
  frame->AppendLink(7);
  FrameEntry proto;
  proto.kind = kEllipseFrame;
  int i = t.AddEntry(-1, frame.release(), true, proto);
  std::uint16_t id = t.at(i).id;
  // The entry was added as in view, but unloading by id ignores that; only UnloadAll takes a mask
  // of flags to spare.
  ASSERT_EQ(t.Unload(id), 0);
  EXPECT_EQ(t.at(i).size, 128);
  ASSERT_EQ(t.Load(id, 0), 0);
  FrameObject* back = t.at(i).data;
  EXPECT_EQ(back->kind(), kEllipseFrame);
  EXPECT_EQ(back->box().x, 30);
  EXPECT_EQ(back->TopLevelGroup(), 7);
  // An unchanged frame is not written again.
  std::int64_t size = files.Size();
  ASSERT_EQ(t.Unload(id), 0);
  EXPECT_EQ(files.Size(), size);
  // A frame that says it changed is.
  ASSERT_EQ(t.Load(id, 0), 0);
  // The frame records the change itself, so no entry flag is set here, unlike for blocks. The
  // reloaded x is 30 + 1 = 31.
  t.at(i).data->MoveBy(1, 0);
  ASSERT_EQ(t.Unload(id), 0);
  ASSERT_EQ(t.Load(id, 0), 0);
  EXPECT_EQ(t.at(i).data->box().x, 31);
}

TEST_F(SwapFile, IdsCountUpThenFillTheSmallestGapsAfter65535) {
  BlockTable blocks(&files);
  auto& t = blocks.table();
  HandleRecord e;
  e.id = 65534;
  t.Insert(-1, e);
  EXPECT_EQ(t.NewId(), 65535);
  EXPECT_FALSE(t.idsWrapped());
  e.id = 1;
  t.Insert(-1, e);
  e.id = 2;
  t.Insert(-1, e);
  // Issuing 65535 ends the counting up, even though that id was never inserted. From then on free
  // ids are searched from 1, and 1 and 2 are taken.
  EXPECT_EQ(t.NewId(), 3);  // 65535 was issued: smallest free from now on
  EXPECT_TRUE(t.idsWrapped());
  e.id = 3;
  t.Insert(-1, e);
  // The arguments are an index and a count. Index 0 holds id 65534, so index 1 is the entry with
  // id 1.
  t.Remove(1, 1);  // id 1 goes
  EXPECT_EQ(t.NewId(), 1);

  // With every id in use there is none to give, and never 0 as an id.
  BlockTable full(&files);
  // The counter is wider than an id, because a 16-bit one would wrap to 0 after 65535 and the loop
  // would not end.
  for (std::uint32_t id = 1; id <= 0xFFFF; ++id) {
    e.id = static_cast<std::uint16_t>(id);
    full.table().Insert(-1, e);
  }
  EXPECT_EQ(full.table().NewId(), 0);
  // With no id to give, the entry is refused with -1 and the table stays as it was.
  EXPECT_EQ(full.table().AddEntry(-1, nullptr, false), -1);
  EXPECT_EQ(full.table().count(), 0xFFFF);
}

TEST_F(SwapFile, UnloadAllSparesEntriesWithProtectedFlags) {
  BlockTable blocks(&files);
  auto& t = blocks.table();
  t.AddEntry(-1, Block("a"), true);
  t.AddEntry(-1, Block("b"), false);
  t.at(1).flags |= kEntryKeep;
  t.AddEntry(-1, Block("c"), false);
  // One matching flag is enough to spare an entry: the first is in view and the second is marked
  // to be kept. The third has neither, so it is written out and freed.
  t.UnloadAll(kEntryInView | kEntryKeep);
  EXPECT_NE(t.at(0).data, nullptr);
  EXPECT_NE(t.at(1).data, nullptr);
  EXPECT_EQ(t.at(2).data, nullptr);
  EXPECT_EQ(t.at(2).flags, kEntryStored);
}

}  // namespace
}  // namespace kartello
