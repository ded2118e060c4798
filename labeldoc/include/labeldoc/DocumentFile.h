#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "labeldoc/CLabelsDoc.h"

namespace kartello {

// A label document file: a fixed prefix of 2000 bytes, then blocks whose
// places the header records.
//
//   pos    len   content
//     0    120   header (below)
//   120    148   DocPrefs
//   268    176   DocLayout
//   444    208   LabelType (versions 6..8: a 124-byte record in points, prefix ends at 568)
//   652   1348   zero
//  2000     48   A  print settings
//   h28    576   B  colour table
//   h36    var   C  font table: int32 n, n x (int32 id, 40-byte record)
//   h52    var   D  page table: int32 byte length, 188-byte page records
//          var   E  frame payloads, then the frame array (56-byte entries) at h68
//          var   F  story payloads, then the story array (20-byte entries) at h76
//   h92    var   preview picture (none: h92 = h84, h96 = 0)
//
// Header, int32 values at these offsets:
//    0 damaged flag      4 "dlKQ"          8 "2_KQ"        12 type code "dlKQ"
//   16 version 9        20 total length   24 block A      28/32 block B pos/len
//   36/40/44 block C pos/len/end          48 0            52/56/60 block D pos/len/end
//   64 0                68/72 frame array pos/len         76/80 story array pos/len
//   84 end of F         88 0              92/96 preview pos/len
//  100 " BID"          104 pages         108 frame entries 112 story entries  116 0
struct DocHeader {
  static constexpr std::size_t kSize = 120;
  std::int32_t damaged = 0;
  std::uint32_t signature = 0;
  std::uint32_t secondSignature = 0;
  std::uint32_t typeCode = 0;
  std::int32_t version = 0;
  std::int32_t totalLength = 0;
  std::int32_t blockA = 0;
  std::int32_t blockB = 0, blockBLength = 0;
  std::int32_t blockC = 0, blockCLength = 0, blockCEnd = 0;
  std::int32_t blockD = 0, blockDLength = 0, blockDEnd = 0;
  std::int32_t frameArray = 0, frameArrayLength = 0;
  std::int32_t storyArray = 0, storyArrayLength = 0;
  std::int32_t blockFEnd = 0;
  std::int32_t preview = 0, previewLength = 0;
  std::uint32_t bid = 0;
  std::int32_t pages = 0, frameEntries = 0, storyEntries = 0;
};

std::vector<std::uint8_t> EncodeDocHeader(const DocHeader& header);
DocHeader DecodeDocHeader(std::span<const std::uint8_t> bytes);

inline constexpr std::int32_t kDocumentVersion = 9;
inline constexpr std::int32_t kBeginDataFilePos = 2000;

// Stored forms of the table entries.
void EncodeFrameEntry(const FrameEntry& e, std::uint8_t* out);
FrameEntry DecodeFrameEntry(const std::uint8_t* bytes);
void EncodeHandleRecord(const HandleRecord& e, std::uint8_t* out);
HandleRecord DecodeHandleRecord(const std::uint8_t* bytes);
inline constexpr std::size_t kFrameEntrySize = 56;
inline constexpr std::size_t kHandleRecordSize = 20;

// The bytes of a paragraph block that a document file keeps: everything
// before the text, then the text. -1 when the block is not well formed.
std::int32_t ParagraphUsedBytes(std::span<const std::uint8_t> block, std::uint8_t recordFlags);

// Converts the 124-byte label type of versions 6 to 8 (lengths in points).
LabelType ConvertOldLabelType(std::span<const std::uint8_t> old);

// Opens a document file into doc (a freshly constructed document). Returns
// true on success; on failure the reason has been shown and doc is unusable.
bool OpenDocument(CLabelsDoc& doc, const std::string& path);
// Draws the preview picture: sets *width and *height and fills *rgb with
// width x height pixels of 3 bytes (red, green, blue), rows top-down.
// SaveDocument calls it with the document showing its first page; false
// means no preview. The engine stays free of drawing back ends this way.
using PreviewRenderer = std::function<bool(int* width, int* height, std::vector<std::uint8_t>* rgb)>;

// Saves doc to path (Save, or Save As when path names another file).
// Returns true when every write succeeded; after a failed write the file is
// still complete, marked damaged, and the document stays modified. With
// DocPrefs' preview flag set and a renderer given, the file ends with the
// preview picture: int32 length m, then m bytes of a 24-bit packed bitmap.
bool SaveDocument(CLabelsDoc& doc, const std::string& path, const PreviewRenderer& preview = {});

// The default preferences file "ZovDefPref": int32 9, DocPrefs, the default
// QuickAddress settings (92 bytes); 244 bytes. A missing or malformed file
// is written anew with the defaults.
inline constexpr char kDefaultPrefsFileName[] = "ZovDefPref";
inline constexpr std::size_t kDefaultPrefsSize = 244;
std::vector<std::uint8_t> DefaultQuickAddressSettings();
// Reads (repairing when needed) the file in folder.
DocPrefs ReadDefaultPrefs(const std::string& folder);
int WriteDefaultPrefs(const std::string& folder, const DocPrefs& prefs);

}  // namespace kartello
