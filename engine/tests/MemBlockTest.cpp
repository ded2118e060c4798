/*
 * Tests the memory blocks, whose functions report failure both through their result and through
 * LastMemError. Covered are creation, resizing, appending and copying, and the answers to a null
 * block. Each test disposes of the blocks it made.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/MemBlock.h"

namespace kartello {
namespace {

TEST(MemBlock, NewBlocksAreZeroFilledWithSerialNumbers) {
  // A request for 0 bytes still gives a block of one zero byte, which the text functions can use
  // as an empty text.
  MemBlock* a = NewBlock(0);
  MemBlock* b = NewClearedBlock(16);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(BlockSize(a), 1);
  EXPECT_EQ(BlockSize(b), 16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(b->data[i], 0);
  EXPECT_GT(b->serial, a->serial);
  EXPECT_EQ(LastMemError(), kMemOk);
  DisposeBlock(a);
  DisposeBlock(b);
}

TEST(MemBlock, SetSizeEmptiesOnNegativeAndZeroFillsGrowth) {
  MemBlock* block = NewBlock(3);
  std::memcpy(block->data, "abc", 3);
  ASSERT_EQ(SetBlockSize(block, 8), kMemOk);
  EXPECT_EQ(std::memcmp(block->data, "abc", 3), 0);
  for (int i = 3; i < 8; ++i) EXPECT_EQ(block->data[i], 0) << i;
  // A negative size counts as 0: the block becomes empty but still exists and must be disposed of.
  ASSERT_EQ(SetBlockSize(block, -5), kMemOk);
  EXPECT_EQ(BlockSize(block), 0);
  DisposeBlock(block);
}

TEST(MemBlock, MissingBlocksReportTheNoBlockError) {
  EXPECT_EQ(BlockSize(nullptr), 0);
  EXPECT_EQ(SetBlockSize(nullptr, 4), kMemNoBlock);
  EXPECT_EQ(LastMemError(), kMemNoBlock);
  EXPECT_EQ(AppendBytes("x", 1, nullptr), kMemNoBlock);
  EXPECT_EQ(DuplicateBlock(nullptr), nullptr);
  EXPECT_EQ(LastMemError(), kMemNoBlock);
}

TEST(MemBlock, AppendAndDuplicate) {
  MemBlock* block = NewBlock(2);
  std::memcpy(block->data, "ab", 2);
  ASSERT_EQ(AppendBytes("cd", 2, block), kMemOk);
  // Source and target are the same memory, which growing may move; the 4 bytes must still be
  // doubled correctly to 8.
  ASSERT_EQ(AppendBlock(block, block), kMemOk);  // appending a block to itself
  EXPECT_EQ(BlockSize(block), 8);
  EXPECT_EQ(std::memcmp(block->data, "abcdabcd", 8), 0);

  MemBlock* copy = DuplicateBlock(block);
  ASSERT_TRUE(copy);
  EXPECT_NE(copy->data, block->data);
  EXPECT_EQ(std::memcmp(copy->data, block->data, 8), 0);

  MemBlock* text = NewBlock(0);  // one zero byte: an empty text
  ASSERT_EQ(AppendText(text, "Avery"), kMemOk);
  ASSERT_EQ(AppendText(text, " 5160"), kMemOk);
  EXPECT_STREQ(reinterpret_cast<char*>(text->data), "Avery 5160");
  // The second text overwrites the first one's closing zero, so there is one zero for both: 5 + 5
  // + 1 = 11.
  EXPECT_EQ(BlockSize(text), 11);
  DisposeBlock(block);
  DisposeBlock(copy);
  DisposeBlock(text);
}

}  // namespace
}  // namespace kartello
