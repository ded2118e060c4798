// Codecs of the document file's header and stored table entries.
#include <algorithm>
#include <cmath>

#include "engine/LittleEndian.h"
#include "labeldoc/DocumentFile.h"

namespace kartello {

// Converts the document header and table entries between structs and fixed little-endian layouts,
// measures stored paragraph blocks and turns an older label record into a LabelType. Each encoder
// has a decoder using the same offsets, so moving a field means changing both. In the header the
// four bytes at 48, 64 and 88 belong to no field: the encoder sets nothing there and the decoder
// passes over them. Frame entries begin with the same fields as plain handle records, handled by
// one shared pair of helpers.
std::vector<std::uint8_t> EncodeDocHeader(const DocHeader& h) {
  le::Writer w(DocHeader::kSize);
  w.I32(0, h.damaged);
  w.U32(4, h.signature);
  w.U32(8, h.secondSignature);
  w.U32(12, h.typeCode);
  w.I32(16, h.version);
  w.I32(20, h.totalLength);
  w.I32(24, h.blockA);
  w.I32(28, h.blockB);
  w.I32(32, h.blockBLength);
  w.I32(36, h.blockC);
  w.I32(40, h.blockCLength);
  w.I32(44, h.blockCEnd);
  w.I32(52, h.blockD);
  w.I32(56, h.blockDLength);
  w.I32(60, h.blockDEnd);
  w.I32(68, h.frameArray);
  w.I32(72, h.frameArrayLength);
  w.I32(76, h.storyArray);
  w.I32(80, h.storyArrayLength);
  w.I32(84, h.blockFEnd);
  w.I32(92, h.preview);
  w.I32(96, h.previewLength);
  w.U32(100, h.bid);
  w.I32(104, h.pages);
  w.I32(108, h.frameEntries);
  w.I32(112, h.storyEntries);
  return w.take();
}

DocHeader DecodeDocHeader(std::span<const std::uint8_t> bytes) {
  le::Reader r(bytes);
  DocHeader h;
  h.damaged = r.I32(0);
  h.signature = r.U32(4);
  h.secondSignature = r.U32(8);
  h.typeCode = r.U32(12);
  h.version = r.I32(16);
  h.totalLength = r.I32(20);
  h.blockA = r.I32(24);
  h.blockB = r.I32(28);
  h.blockBLength = r.I32(32);
  h.blockC = r.I32(36);
  h.blockCLength = r.I32(40);
  h.blockCEnd = r.I32(44);
  h.blockD = r.I32(52);
  h.blockDLength = r.I32(56);
  h.blockDEnd = r.I32(60);
  h.frameArray = r.I32(68);
  h.frameArrayLength = r.I32(72);
  h.storyArray = r.I32(76);
  h.storyArrayLength = r.I32(80);
  h.blockFEnd = r.I32(84);
  h.preview = r.I32(92);
  h.previewLength = r.I32(96);
  h.bid = r.U32(100);
  h.pages = r.I32(104);
  h.frameEntries = r.I32(108);
  h.storyEntries = r.I32(112);
  return h;
}

namespace {

// The 20 bytes every table entry starts with. The pointer slot (offset 0)
// is written as 0, so saving twice gives the same bytes.
template <class Live>
void PutHandleFields(le::Writer& w, const HandleRecordOf<Live>& e) {
  w.U16(4, e.id);
  w.I32(8, e.size);
  w.I32(12, e.offset);
  w.U8(16, e.flags);
}

// Leaves the pointer slot at offset 0 unread, so a value stored there never reaches the entry.
template <class Live>
void GetHandleFields(le::Reader& r, HandleRecordOf<Live>& e) {
  e.id = r.U16(4);
  e.size = r.I32(8);
  e.offset = r.I32(12);
  e.flags = r.U8(16);
}

}  // namespace

// The caller must provide kHandleRecordSize writable bytes at out, because the whole record is
// copied, gaps included.
void EncodeHandleRecord(const HandleRecord& e, std::uint8_t* out) {
  le::Writer w(kHandleRecordSize);
  PutHandleFields(w, e);
  std::copy(w.bytes().begin(), w.bytes().end(), out);
}

HandleRecord DecodeHandleRecord(const std::uint8_t* bytes) {
  le::Reader r(bytes, kHandleRecordSize);
  HandleRecord e;
  GetHandleFields(r, e);
  return e;
}

void EncodeFrameEntry(const FrameEntry& e, std::uint8_t* out) {
  le::Writer w(kFrameEntrySize);
  PutHandleFields(w, e);
  w.I32(20, e.pageId);
  w.U8(24, e.location);
  w.U8(25, e.kind);
  w.U16(26, e.previousText);
  w.U16(28, e.nextText);
  w.U16(30, e.storyId);
  w.I32(32, e.textBlock);
  w.U16(36, e.textOffset);
  // The four values sit at 40, 44, 48 and 52; bytes 38 and 39 before them carry no field.
  for (int i = 0; i < 4; ++i) w.I32(40 + 4 * static_cast<std::size_t>(i), e.layout[i]);
  std::copy(w.bytes().begin(), w.bytes().end(), out);
}

FrameEntry DecodeFrameEntry(const std::uint8_t* bytes) {
  le::Reader r(bytes, kFrameEntrySize);
  FrameEntry e;
  GetHandleFields(r, e);
  e.pageId = r.I32(20);
  e.location = r.U8(24);
  e.kind = r.U8(25);
  e.previousText = r.U16(26);
  e.nextText = r.U16(28);
  e.storyId = r.U16(30);
  e.textBlock = r.I32(32);
  e.textOffset = r.U16(36);
  for (int i = 0; i < 4; ++i) e.layout[i] = r.I32(40 + 4 * static_cast<std::size_t>(i));
  return e;
}

// Adds up the header, the optional parts selected by flags and the text length stored at offset 4.
// With flags 0xC0 and a stored length of 10, that is 8 + 22 + 130 + 10 = 170. An empty block
// counts as 0, and -1 means the block is too short for what it declares.
std::int32_t ParagraphUsedBytes(std::span<const std::uint8_t> block, std::uint8_t flags) {
  if (block.empty()) return 0;
  // The 16-bit fields at 4 and 6 must both lie inside the block before they are read.
  if (block.size() < 8) return -1;
  le::Reader r(block);
  std::int64_t textOffset = 8;
  if (flags & 0x40) textOffset += 22;
  if (flags & 0x80) textOffset += 130;
  if (flags & 0x20) textOffset += r.U16(6);
  std::int64_t used = textOffset + r.U16(4);
  return used <= static_cast<std::int64_t>(block.size()) ? static_cast<std::int32_t>(used) : -1;
}

LabelType ConvertOldLabelType(std::span<const std::uint8_t> old) {
  le::Reader r(old);
  LabelType t;
  std::string name = r.Text(0, 63);  // at most 63 characters, as stored
  std::copy(name.begin(), name.end(), t.name.begin());
  // The order here must match the stored order of the six doubles, which run from offset 64 up to
  // 112.
  double* lengths[] = {&t.width, &t.height, &t.top, &t.left, &t.vertical, &t.horizontal};
  // Stored lengths are divided by 72, so 144.0 becomes 2.0.
  for (int i = 0; i < 6; ++i) *lengths[i] = r.F64(64 + 8 * static_cast<std::size_t>(i)) * (1.0 / 72.0);
  t.corner = 0;
  t.category = 8;
  t.across = r.I16(112);
  t.down = r.I16(114);
  t.units = 1;
  t.reserved200 = r.I16(118);
  t.reserved204 = r.I32(120);
  return t;
}

}  // namespace kartello
