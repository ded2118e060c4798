/*
 * Moves table entries between memory and the file a FileManager keeps, one adapter for frames and
 * one for plain blocks. Writing takes its offset from the caller and does not record it in the
 * entry; reading relies on the entry's own offset and size.
 */
#include "labeldoc/Tables.h"

#include <vector>

namespace kartello {

namespace {
// No stored frame or block comes near this; a larger size is damage.
constexpr std::int32_t kMaxStoredSize = 1 << 26;
}  // namespace

std::int32_t FrameSwapAdapter::SizeNow(const FrameEntry& e) { return e.data ? e.data->StoredSize() : 0; }

int FrameSwapAdapter::WriteStored(FrameEntry& e, FileManager& files, std::int32_t offset) {
  if (!e.data) return kSwapCannotLoad;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(e.data->StoredSize()));
  e.data->WriteRecord(bytes);
  int code = files.WriteAt(offset, static_cast<std::int32_t>(bytes.size()), bytes.data());
  // Cleared only after a good write, so a failed one leaves LiveChanged still answering true.
  if (code == 0) e.data->ClearModified();
  return code;
}

int FrameSwapAdapter::ReadStored(FrameEntry& e, FileManager& files) {
  // Checked before the buffer is made: a negative size cast to size_t would ask for an enormous
  // one.
  if (e.size < FrameObject::kBaseRecordSize || e.size > kMaxStoredSize) return kSwapCannotLoad;
  std::unique_ptr<FrameObject> frame = CreateFrame(e.kind);
  if (!frame) return kSwapCannotLoad;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(e.size));
  if (files.ReadAt(e.offset, e.size, bytes.data()) != 0) return kSwapCannotLoad;
  if (!frame->ReadRecord(bytes)) return kSwapCannotLoad;
  // The table's id is the frame's identity: a record from a file that says
  // otherwise takes it, or lookups by the frame's own id would find another
  // entry.
  if (frame->frameId() != e.id) frame->SetFrameId(e.id);
  // The entry takes ownership only here; the returns above leave e.data as it was.
  e.data = frame.release();
  return 0;
}

void FrameSwapAdapter::ReleaseLive(FrameEntry& e) {
  // Runs before the delete, so the callback still receives a live frame.
  if (onRelease && e.data) onRelease(e.data);
  delete e.data;
  e.data = nullptr;
}

bool FrameSwapAdapter::LiveChanged(const FrameEntry& e) { return e.data && e.data->modified(); }

std::int32_t BlockSwapAdapter::SizeNow(const HandleRecord& e) { return BlockSize(e.data); }

int BlockSwapAdapter::WriteStored(HandleRecord& e, FileManager& files, std::int32_t offset) {
  std::int32_t n = BlockSize(e.data);
  return n == 0 ? 0 : files.WriteAt(offset, n, e.data->data);
}

int BlockSwapAdapter::ReadStored(HandleRecord& e, FileManager& files) {
  if (e.size < 0 || e.size > kMaxStoredSize) return kSwapCannotLoad;
  MemBlock* block = NewBlock(e.size);
  if (!block) return kSwapCannotLoad;
  SetBlockSize(block, e.size);
  if (e.size > 0 && files.ReadAt(e.offset, e.size, block->data) != 0) {
    // The entry does not own the block yet, so it must be freed here.
    DisposeBlock(block);
    return kSwapCannotLoad;
  }
  e.data = block;
  return 0;
}

void BlockSwapAdapter::ReleaseLive(HandleRecord& e) {
  DisposeBlock(e.data);
  e.data = nullptr;
}

}  // namespace kartello
