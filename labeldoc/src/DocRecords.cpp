/*
 * Converts the document's preferences, layout and page records between their structs and the fixed
 * little-endian records of the file, and supplies the preferences of a new document. Each encoder
 * has a decoder that uses the same byte offsets, so a field must be moved in both or in neither.
 * Reserved and spare bytes are carried through as they are, so values this code does not interpret
 * survive opening and saving.
 */
#include "labeldoc/DocRecords.h"

#include "engine/LittleEndian.h"

namespace kartello {

// Values not set here keep what the DocPrefs constructor gives them.
DocPrefs DefaultDocPrefs() {
  DocPrefs p;
  p[DocPrefs::kVersion] = 9;
  p[DocPrefs::kScrollSpeed] = 32;
  p[DocPrefs::kSmallCapsSize] = 85;
  p[DocPrefs::kSuperscriptSize] = 70;
  p[DocPrefs::kSubscriptSize] = 70;
  p[DocPrefs::kHorizontalUnit] = 2;
  p[DocPrefs::kVerticalUnit] = 2;
  // Colours hold red in the lowest byte, then green, then blue, so the 0x21 at the end of the next
  // value is red 33.
  p[DocPrefs::kReservedColor] = 0x0000FF00;  // red 0, green 255, blue 0
  p[DocPrefs::kGuideColor] = 0x00FFFF21;     // red 33, green 255, blue 255
  p[DocPrefs::kJustification] = 1;
  p[DocPrefs::kTextWrap] = 1;
  p[DocPrefs::kLineBreaking] = 0;
  p[DocPrefs::kPictureIntoDocument] = 1;
  p[DocPrefs::kQuotePair] = 1;
  p[DocPrefs::kGuidesInBack] = 1;
  p[DocPrefs::kPasteboardWidth] = 100;
  p[DocPrefs::kPasteboardHeight] = 100;
  p[DocPrefs::kTabsWidth] = 20;
  p.values[24] = 1;  // reserved, 1 in a fresh file
  p.values[26] = 1;  // reserved, 1 in a fresh file
  return p;
}

// A value's index fixes its place in the file: value 24 lies at byte 96. Renumbering the index
// constants would therefore change the format.
std::vector<std::uint8_t> EncodeDocPrefs(const DocPrefs& prefs) {
  le::Writer w(DocPrefs::kSize);
  for (int i = 0; i < DocPrefs::kCount; ++i) w.I32(static_cast<std::size_t>(4 * i), prefs.values[static_cast<std::size_t>(i)]);
  return w.take();
}

// Input that is too short returns false and leaves prefs untouched; bytes beyond the record are
// ignored.
bool DecodeDocPrefs(std::span<const std::uint8_t> bytes, DocPrefs& prefs) {
  if (bytes.size() < DocPrefs::kSize) return false;
  le::Reader r(bytes);
  for (int i = 0; i < DocPrefs::kCount; ++i) prefs.values[static_cast<std::size_t>(i)] = r.I32(static_cast<std::size_t>(4 * i));
  return true;
}

namespace {
// A rectangle takes 16 bytes, which is why the two slot rectangles sit at 48 and 64 and the label
// name follows at 80.
void PutRect(le::Writer& w, std::size_t at, const Rect& r) {
  w.I32(at, r.left);
  w.I32(at + 4, r.top);
  w.I32(at + 8, r.right);
  w.I32(at + 12, r.bottom);
}
Rect GetRect(le::Reader& r, std::size_t at) { return {r.I32(at), r.I32(at + 4), r.I32(at + 8), r.I32(at + 12)}; }
}  // namespace

std::vector<std::uint8_t> EncodeDocLayout(const DocLayout& d) {
  le::Writer w(DocLayout::kSize);
  w.I16(0, d.pageWidth);
  w.I16(2, d.pageHeight);
  // The four margins take bytes 4 to 19, right up to the first page number at 20.
  for (int i = 0; i < 4; ++i) w.I32(4 + 4 * static_cast<std::size_t>(i), d.margins[i]);
  w.I16(20, d.firstPageNumber);
  w.I16(22, d.startPageCount);
  w.U8(24, d.reserved24);
  w.U8(25, d.facingPages);
  w.U8(26, d.reloadAfterInsert);
  w.U8(27, d.reserved27);
  w.Bytes(28, d.reserved28.data(), d.reserved28.size());
  w.I16(34, d.measureUnit);
  w.I16(36, d.canvasWidth);
  w.I16(38, d.canvasHeight);
  w.I32(40, d.originX);
  w.I32(44, d.originY);
  PutRect(w, 48, d.slotRects[0]);
  PutRect(w, 64, d.slotRects[1]);
  w.Bytes(80, reinterpret_cast<const std::uint8_t*>(d.labelName.data()), 64);
  w.I16(144, d.columns);
  w.I16(146, d.rows);
  w.I16(148, d.verticalGap);
  w.I16(150, d.horizontalGap);
  w.I16(152, d.leftMargin);
  w.I16(154, d.topMargin);
  w.Bytes(156, d.reserved156.data(), d.reserved156.size());
  return w.take();
}

// Only the length is checked here, and values are taken as stored. OpenDocument itself refuses a
// page size that is not positive, and its call to ComputeCanvas then replaces the canvas size,
// origin and slot rectangles read here.
bool DecodeDocLayout(std::span<const std::uint8_t> bytes, DocLayout& d) {
  if (bytes.size() < DocLayout::kSize) return false;
  le::Reader r(bytes);
  d.pageWidth = r.I16(0);
  d.pageHeight = r.I16(2);
  for (int i = 0; i < 4; ++i) d.margins[i] = r.I32(4 + 4 * static_cast<std::size_t>(i));
  d.firstPageNumber = r.I16(20);
  d.startPageCount = r.I16(22);
  d.reserved24 = r.U8(24);
  d.facingPages = r.U8(25);
  d.reloadAfterInsert = r.U8(26);
  d.reserved27 = r.U8(27);
  r.Bytes(28, d.reserved28.data(), d.reserved28.size());
  d.measureUnit = r.I16(34);
  d.canvasWidth = r.I16(36);
  d.canvasHeight = r.I16(38);
  d.originX = r.I32(40);
  d.originY = r.I32(44);
  d.slotRects[0] = GetRect(r, 48);
  d.slotRects[1] = GetRect(r, 64);
  r.Bytes(80, reinterpret_cast<std::uint8_t*>(d.labelName.data()), 64);
  d.columns = r.I16(144);
  d.rows = r.I16(146);
  d.verticalGap = r.I16(148);
  d.horizontalGap = r.I16(150);
  d.leftMargin = r.I16(152);
  d.topMargin = r.I16(154);
  r.Bytes(156, d.reserved156.data(), d.reserved156.size());
  return true;
}

// The caller must provide PageRecord::kSize bytes at out; SaveDocument passes successive places in
// one array for all pages.
void EncodePageRecord(const PageRecord& p, std::uint8_t* out) {
  le::Writer w(PageRecord::kSize);
  w.U8(0, p.byte0);
  w.U8(1, p.byte1);
  w.I16(2, p.pageType);
  w.I32(4, p.pageId);
  w.I16(8, p.zoom.kind);
  w.I16(10, p.zoom.numerator);
  w.I16(12, p.zoom.denominator);
  w.I16(14, p.view[0]);
  w.I16(16, p.view[1]);
  for (int g = 0; g < kGuidesPerPage; ++g) {
    // Each guide takes four bytes: guide 1 has its position at 22, its orientation at 24 and its
    // spare byte at 25. The last guide has to end at 178, where the next field starts, so the
    // number of guides is part of the format.
    std::size_t at = 18 + 4 * static_cast<std::size_t>(g);
    w.I16(at, p.guides[static_cast<std::size_t>(g)].position);
    w.U8(at + 2, p.guides[static_cast<std::size_t>(g)].orientation);
    w.U8(at + 3, p.guides[static_cast<std::size_t>(g)].spare);
  }
  w.U8(178, p.byte178);
  w.U8(179, p.pad179);
  w.I16(180, p.frameCount);
  w.I16(182, p.pageNumber);
  w.U8(184, p.byte184);
  w.U8(185, p.byte185);
  w.U8(186, p.pad186[0]);
  w.U8(187, p.pad186[1]);
  std::copy(w.bytes().begin(), w.bytes().end(), out);
}

// There is no length to check, so the caller must guarantee a full record. When a file is opened,
// HeaderFits does so by matching the block length to the page count.
PageRecord DecodePageRecord(const std::uint8_t* bytes) {
  le::Reader r(bytes, PageRecord::kSize);
  PageRecord p;
  p.byte0 = r.U8(0);
  p.byte1 = r.U8(1);
  p.pageType = r.I16(2);
  p.pageId = r.I32(4);
  p.zoom = {r.I16(8), r.I16(10), r.I16(12)};
  p.view[0] = r.I16(14);
  p.view[1] = r.I16(16);
  for (int g = 0; g < kGuidesPerPage; ++g) {
    std::size_t at = 18 + 4 * static_cast<std::size_t>(g);
    p.guides[static_cast<std::size_t>(g)] = {r.I16(at), r.U8(at + 2), r.U8(at + 3)};
  }
  p.byte178 = r.U8(178);
  p.pad179 = r.U8(179);
  p.frameCount = r.I16(180);
  p.pageNumber = r.I16(182);
  p.byte184 = r.U8(184);
  p.byte185 = r.U8(185);
  p.pad186[0] = r.U8(186);
  p.pad186[1] = r.U8(187);
  return p;
}

}  // namespace kartello
