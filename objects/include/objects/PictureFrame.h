#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "objects/FrameObject.h"

namespace kartello {

// A four-character file type code as the program keeps it: a 32-bit value
// with the first character in the high byte, so on disk the characters
// read in reverse order ("PICT" is stored as "TCIP").
constexpr std::uint32_t PictureTypeCode(const char (&c)[5]) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(c[0])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(c[1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(c[2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(c[3]));
}

// The stored picture record, 844 bytes; padding is written as 0.
//
//   off  width  field
//     0     1   picture type: 1 raster or metafile bitmap, 4 EPS, 5 enhanced metafile
//     4    16   source rectangle left, top, right, bottom (int32), pixels
//    20     8   offset across, down (int32), points
//    28     1   scale with box
//    32     8   scale across, down (float32), percent
//    40     2   picture angle (int16), degrees
//    42     1   embedded
//    44     4   file type code (see PictureTypeCode)
//    48   768   file reference: 2 drive bytes, then the zero-terminated
//               directory (256), name (256) and extension (254)
//   816     1   has file reference
//   820    16   clip rectangle (int32 x 4)
//   836     1   display
//   837     1   printout
//   838     6   reserved (carried)
struct PictureRecord {
  static constexpr std::size_t kSize = 844;
  static constexpr std::size_t kDirSize = 256;
  static constexpr std::size_t kNameSize = 256;
  static constexpr std::size_t kExtSize = 254;

  enum Type : std::uint8_t { kRaster = 1, kEps = 4, kEnhancedMetafile = 5 };

  std::uint8_t pictureType = kRaster;
  std::array<std::int32_t, 4> source{};
  std::int32_t offsetX = 0;
  std::int32_t offsetY = 0;
  std::uint8_t scaleWithBox = 1;
  float scaleX = 100.0f;
  float scaleY = 100.0f;
  std::int16_t angle = 0;
  std::uint8_t embedded = 1;
  std::uint32_t fileType = PictureTypeCode("PICT");
  std::array<std::uint8_t, 2> drive{};
  std::string dir;   // Windows-1252
  std::string name;
  std::string ext;
  std::uint8_t hasFileReference = 0;
  std::array<std::int32_t, 4> clip{};
  std::uint8_t display = 1;
  std::uint8_t printout = 1;
  std::array<std::uint8_t, 6> reserved838{};

  bool operator==(const PictureRecord&) const = default;
};

// Texts longer than their fields are cut.
std::vector<std::uint8_t> EncodePictureRecord(const PictureRecord& record);
// False (record untouched) unless bytes hold exactly kSize bytes with a
// known picture type, finite scales and terminated texts.
bool DecodePictureRecord(std::span<const std::uint8_t> bytes, PictureRecord& record);

// A picture placed on a label (kind 7). Its kind part is the picture
// record, a 96-byte data directory and the embedded data:
//
//   off  width  data directory field
//     0     4   imported file bytes follow (int32 0/1)
//     4     4   their length
//     8     4   their position
//    12     4   a bitmap follows (int32 0/1)
//    16     4   its position
//    20    76   rotated-placement cache (carried)
//
// Positions count from the start of the picture record. The file bytes
// (EPS or enhanced metafile) come first, then the bitmap as an int32 byte
// count and a packed device-independent bitmap; nothing else follows.
class PictureFrame : public FrameObject {
 public:
  static constexpr std::size_t kDirectorySize = 96;
  static constexpr std::size_t kFixedPartSize = PictureRecord::kSize + kDirectorySize;  // 940

  PictureFrame();
  ~PictureFrame() override;

  const PictureRecord& picture() const { return picture_; }
  void SetPicture(const PictureRecord& picture);

  bool hasImportedFile() const { return hasImportedFile_; }
  const std::vector<std::uint8_t>& importedFile() const { return importedFile_; }
  void SetImportedFile(std::vector<std::uint8_t> bytes);
  void ClearImportedFile();

  // The packed bitmap; empty when there is none.
  const std::vector<std::uint8_t>& bitmap() const { return bitmap_; }

  // Before a picture is imported into the frame (after its change began):
  // undo and redo then exchange the whole picture, not just its placement,
  // until the next change begins.
  void KeepPictureForUndo();
  // Refuses (returns false, nothing changed) a bitmap that CheckPackedDib
  // does not accept, so whatever is stored can be read back.
  bool SetBitmap(std::vector<std::uint8_t> packedDib);
  void ClearBitmap();

  // Caches of what is derived from the bitmap (device-sized and turned
  // bitmaps, traced outlines) key on these: cacheId names this frame object
  // and is never given to another; bitmapGeneration changes with every new
  // bitmap. Neither is stored.
  std::uint64_t cacheId() const { return cacheId_; }
  std::uint64_t bitmapGeneration() const { return bitmapGeneration_; }
  // Called with the cacheId of every picture frame destroyed, so such a
  // cache drops what it kept for it. One hook for the program.
  using ReleaseHook = void (*)(std::uint64_t cacheId);
  static void SetReleaseHook(ReleaseHook hook);

 protected:
  explicit PictureFrame(FrameKind kind);

  // The placement (offsets, scales, angle, "Scale With Box", display and
  // printout) is undone with the box; the picture itself only after
  // KeepPictureForUndo.
  void SaveKindUndoCopy() override;
  void SwapKindUndoCopy() override;

  std::int32_t KindPartSize() const override;
  void WriteKindPart(std::vector<std::uint8_t>& out) const override;
  bool ReadKindPart(std::span<const std::uint8_t> bytes) override;

 private:
  PictureRecord picture_;
  PictureRecord undoPlacement_;
  struct KeptPicture {
    PictureRecord record;
    bool hasImportedFile = false;
    std::vector<std::uint8_t> importedFile;
    std::vector<std::uint8_t> bitmap;
  };
  std::optional<KeptPicture> undoPicture_;
  std::array<std::uint8_t, 76> placementCache_{};
  bool hasImportedFile_ = false;
  std::vector<std::uint8_t> importedFile_;
  std::vector<std::uint8_t> bitmap_;
  std::uint64_t cacheId_;
  std::uint64_t bitmapGeneration_;
};

// The picture named by the current record's Picture field (kind 15).
class FieldPictureFrame : public PictureFrame {
 public:
  static constexpr std::int16_t kPictureField = 13;

  FieldPictureFrame();

  // Set when created and whenever the merge record changes; not stored.
  bool reloadPending() const { return reloadPending_; }
  void SetReloadPending(bool pending) { reloadPending_ = pending; }

 private:
  bool reloadPending_ = true;
};

}  // namespace kartello
