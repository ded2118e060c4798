#pragma once

#include <cstdint>

// Growable memory blocks (the engine's handles) with a last-memory-error
// indicator: 0 after every successful operation, -100 when memory ran out,
// -101 when an operation was given no block.
namespace kartello {

inline constexpr int kMemOk = 0;
inline constexpr int kMemOutOfMemory = -100;
inline constexpr int kMemNoBlock = -101;

struct MemBlock {
  std::uint8_t* data = nullptr;
  std::int32_t tag = 0;
  std::int32_t size = 0;
  std::int32_t serial = 0;  // from a global counter, one per block ever created
};

int LastMemError();

// n bytes (1 when n is 0), zero-filled; nullptr and -100 when memory ran out.
MemBlock* NewBlock(std::int32_t n);
MemBlock* NewClearedBlock(std::int32_t n);
void DisposeBlock(MemBlock* block);
// 0 for no block.
std::int32_t BlockSize(const MemBlock* block);
// Negative n counts as 0; grown bytes are zero-filled. On failure the block is unchanged.
int SetBlockSize(MemBlock* block, std::int32_t n);
MemBlock* DuplicateBlock(const MemBlock* block);
int AppendBlock(const MemBlock* block, MemBlock* to);
int AppendBytes(const void* bytes, std::int32_t n, MemBlock* to);
// Appends text and its terminating zero; a block that already ends in a
// zero-terminated text is continued, not left with a zero in the middle.
int AppendText(MemBlock* block, const char* text);

void* MemAllocate(std::int32_t n);
void* MemAllocateCleared(std::int32_t n);
void MemFree(void* memory);
void MoveBytes(const void* source, void* target, std::int32_t n);

}  // namespace kartello
