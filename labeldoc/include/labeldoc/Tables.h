#pragma once

#include <cstdint>
#include <functional>

#include "engine/MemBlock.h"
#include "labeldoc/ObjectTable.h"
#include "objects/FrameObject.h"

namespace kartello {

// Where a frame lies.
inline constexpr std::uint8_t kLocationPage = 0;
inline constexpr std::uint8_t kLocationPasteboard = 2;
inline constexpr std::uint8_t kLocationDeletedForUndo = 3;

// A story or text-block entry: the data is a memory block.
using HandleRecord = HandleRecordOf<MemBlock>;

// One per frame. Stored as 56 bytes: the 20 of a handle record, then
//   off size field
//    20   4  page id
//    24   1  location (0 page, 2 pasteboard, 3 deleted and kept for undo)
//    25   1  frame kind
//    26   2  previous text frame of the chain
//    28   2  next text frame of the chain
//    30   2  story id
//    32   4  text start: block index
//    36   2  text start: offset in the block
//    38   2  reserved
//    40  16  four values kept for the text layout
struct FrameEntry : HandleRecordOf<FrameObject> {
  std::int32_t pageId = 0;
  std::uint8_t location = kLocationPage;
  std::uint8_t kind = 0;
  std::uint16_t previousText = 0;
  std::uint16_t nextText = 0;
  std::uint16_t storyId = 0;
  std::int32_t textBlock = 0;
  std::uint16_t textOffset = 0;
  std::int32_t layout[4] = {0, 0, 0, 0};
};

// Frames are stored as their record; reading one builds an object of the
// entry's kind through the frame factory.
class FrameSwapAdapter : public SwapAdapter<FrameEntry> {
 public:
  std::int32_t SizeNow(const FrameEntry& e) override;
  int WriteStored(FrameEntry& e, FileManager& files, std::int32_t offset) override;
  int ReadStored(FrameEntry& e, FileManager& files) override;
  void ReleaseLive(FrameEntry& e) override;
  bool LiveChanged(const FrameEntry& e) override;
  // Told of every frame object just before it is destroyed, so nothing keeps
  // pointing at it (a new frame may later take the same address).
  std::function<void(const FrameObject*)> onRelease;
};

// Stories and text blocks are stored as their block's bytes.
class BlockSwapAdapter : public SwapAdapter<HandleRecord> {
 public:
  std::int32_t SizeNow(const HandleRecord& e) override;
  int WriteStored(HandleRecord& e, FileManager& files, std::int32_t offset) override;
  int ReadStored(HandleRecord& e, FileManager& files) override;
  void ReleaseLive(HandleRecord& e) override;
};

// A table with its adapter, ready to use.
template <class Entry, class Adapter>
class SwappableTable {
 public:
  explicit SwappableTable(FileManager* files) : table_(adapter_, files) {}
  ObjectTable<Entry>& table() { return table_; }
  const ObjectTable<Entry>& table() const { return table_; }
  Adapter& adapter() { return adapter_; }

 private:
  Adapter adapter_;  // declared first: the table refers to it
  ObjectTable<Entry> table_;
};

using FrameTable = SwappableTable<FrameEntry, FrameSwapAdapter>;
using BlockTable = SwappableTable<HandleRecord, BlockSwapAdapter>;

}  // namespace kartello
