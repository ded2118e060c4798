/*
 * Creates, resizes, copies and extends heap blocks that carry their own size, and records the
 * outcome in one error value shared by all blocks. A block owns its data: the structure comes from
 * new and the bytes from calloc or realloc, so both must be released together by DisposeBlock.
 * Appending goes through SetBlockSize, which may move the data, so pointers into a block do not
 * outlast a resize.
 */
#include "engine/MemBlock.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace kartello {

namespace {
int lastError = kMemOk;
std::int32_t serialCounter = 0;

int Fail(int code) {
  lastError = code;
  return code;
}
}  // namespace

int LastMemError() { return lastError; }

MemBlock* NewBlock(std::int32_t n) {
  if (n < 1) n = 1;
  auto* block = new (std::nothrow) MemBlock;
  auto* data = static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(n), 1));
  if (!block || !data) {
    // Either allocation may have succeeded alone; delete and free both accept null, so one branch
    // cleans up each case.
    delete block;
    std::free(data);
    Fail(kMemOutOfMemory);
    return nullptr;
  }
  block->data = data;
  block->size = n;
  // Counted only on success, starting at 1. A duplicate therefore gets a serial of its own.
  block->serial = ++serialCounter;
  lastError = kMemOk;
  return block;
}

MemBlock* NewClearedBlock(std::int32_t n) { return NewBlock(n); }

void DisposeBlock(MemBlock* block) {
  if (!block) return;
  std::free(block->data);
  delete block;
  lastError = kMemOk;
}

std::int32_t BlockSize(const MemBlock* block) { return block ? block->size : 0; }

int SetBlockSize(MemBlock* block, std::int32_t n) {
  if (!block) return Fail(kMemNoBlock);
  if (n < 0) n = 0;
  // Keep at least one byte allocated so an empty block still has its storage.
  std::size_t bytes = n > 0 ? static_cast<std::size_t>(n) : 1;
  auto* data = static_cast<std::uint8_t*>(std::realloc(block->data, bytes));
  // When realloc fails the old memory stays valid, and the block still points to it with its old
  // size.
  if (!data) return Fail(kMemOutOfMemory);
  // Needs the old size, so it comes before the assignment below. Growing from 10 to 16 clears
  // bytes 10 to 15.
  if (n > block->size) std::memset(data + block->size, 0, static_cast<std::size_t>(n - block->size));
  block->data = data;
  block->size = n;
  return lastError = kMemOk;
}

MemBlock* DuplicateBlock(const MemBlock* block) {
  if (!block) {
    Fail(kMemNoBlock);
    return nullptr;
  }
  MemBlock* copy = NewBlock(block->size);
  if (!copy) return nullptr;
  // NewBlock raises a size of 0 to 1, so the copy of an empty block has to be set back to 0.
  copy->size = block->size;
  copy->tag = block->tag;
  if (block->size > 0) std::memcpy(copy->data, block->data, static_cast<std::size_t>(block->size));
  return copy;
}

int AppendBytes(const void* bytes, std::int32_t n, MemBlock* to) {
  if (!to) return Fail(kMemNoBlock);
  if (n <= 0) return lastError = kMemOk;
  std::int32_t old = to->size;
  // Compared by subtraction because old + n itself could overflow.
  if (n > INT32_MAX - old) return Fail(kMemOutOfMemory);
  if (int code = SetBlockSize(to, old + n)) return code;
  std::memmove(to->data + old, bytes, static_cast<std::size_t>(n));
  return kMemOk;
}

int AppendBlock(const MemBlock* block, MemBlock* to) {
  if (!block) return Fail(kMemNoBlock);
  // Resizing may free the memory the bytes are read from, so a block appended to itself is copied
  // first.
  if (block == to) {
    MemBlock* copy = DuplicateBlock(block);
    if (!copy) return lastError;
    int code = AppendBytes(copy->data, copy->size, to);
    DisposeBlock(copy);
    // DisposeBlock has just reset the error to 0, so the result of the append is put back.
    return lastError = code;
  }
  return AppendBytes(block->data, block->size, to);
}

int AppendText(MemBlock* block, const char* text) {
  if (!block) return Fail(kMemNoBlock);
  if (!text) text = "";
  // Appending "cd" to "ab" and its zero (size 3) first shrinks the block to 2 and then adds 3
  // bytes, giving "abcd" and a zero in 5. A fresh block of one zero byte ends up holding just the
  // text.
  if (block->size > 0 && block->data[block->size - 1] == 0) {
    if (int code = SetBlockSize(block, block->size - 1)) return code;
  }
  return AppendBytes(text, static_cast<std::int32_t>(std::strlen(text)) + 1, block);
}

void* MemAllocate(std::int32_t n) { return MemAllocateCleared(n); }

void* MemAllocateCleared(std::int32_t n) {
  // At least one byte is requested, so null means that memory ran out and not that n was 0.
  void* memory = std::calloc(static_cast<std::size_t>(n > 0 ? n : 1), 1);
  lastError = memory ? kMemOk : kMemOutOfMemory;
  return memory;
}

void MemFree(void* memory) {
  std::free(memory);
  lastError = kMemOk;
}

void MoveBytes(const void* source, void* target, std::int32_t n) {
  // The ranges may overlap, since memmove is used. The last error is left as it was.
  if (n > 0 && source && target) std::memmove(target, source, static_cast<std::size_t>(n));
}

}  // namespace kartello
