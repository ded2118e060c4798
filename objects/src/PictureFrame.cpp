/*
 * Holds the data of a picture frame and converts it to and from its stored bytes. The stored part
 * is a fixed-size record, a directory, then the optional imported file and the optional packed
 * bitmap; writer, reader and size calculation must agree on this layout. Undo keeps either the
 * placement alone or the whole picture. Each bitmap change draws a new generation number from the
 * counter that also supplies the cache id, so data cached for an earlier bitmap can be told apart.
 */
#include "objects/PictureFrame.h"

#include <atomic>
#include <cmath>

#include "engine/LittleEndian.h"
#include "objects/PackedDib.h"

namespace kartello {

// The offsets are the storage format and must match DecodePictureRecord one for one. The gaps,
// such as bytes 1 to 3 after the type, carry no field.
std::vector<std::uint8_t> EncodePictureRecord(const PictureRecord& p) {
  le::Writer w(PictureRecord::kSize);
  w.U8(0, p.pictureType);
  for (std::size_t i = 0; i < 4; ++i) w.I32(4 + 4 * i, p.source[i]);
  w.I32(20, p.offsetX);
  w.I32(24, p.offsetY);
  w.U8(28, p.scaleWithBox);
  w.F32(32, p.scaleX);
  w.F32(36, p.scaleY);
  w.I16(40, p.angle);
  w.U8(42, p.embedded);
  w.U32(44, p.fileType);
  w.Bytes(48, p.drive.data(), p.drive.size());
  w.Text(50, PictureRecord::kDirSize, p.dir);
  w.Text(306, PictureRecord::kNameSize, p.name);
  w.Text(562, PictureRecord::kExtSize, p.ext);
  w.U8(816, p.hasFileReference);
  for (std::size_t i = 0; i < 4; ++i) w.I32(820 + 4 * i, p.clip[i]);
  w.U8(836, p.display);
  w.U8(837, p.printout);
  w.Bytes(838, p.reserved838.data(), p.reserved838.size());
  return w.take();
}

// Decodes into a local record and assigns it at the end, so the caller's record is unchanged when
// false is returned.
bool DecodePictureRecord(std::span<const std::uint8_t> bytes, PictureRecord& record) {
  if (bytes.size() != PictureRecord::kSize) return false;
  le::Reader r(bytes);
  PictureRecord p;
  p.pictureType = r.U8(0);
  for (std::size_t i = 0; i < 4; ++i) p.source[i] = r.I32(4 + 4 * i);
  p.offsetX = r.I32(20);
  p.offsetY = r.I32(24);
  p.scaleWithBox = r.U8(28);
  p.scaleX = r.F32(32);
  p.scaleY = r.F32(36);
  p.angle = r.I16(40);
  p.embedded = r.U8(42);
  p.fileType = r.U32(44);
  r.Bytes(48, p.drive.data(), p.drive.size());
  // Set by the reader for each text; a field whose text does not end inside it makes the whole
  // record invalid.
  bool dirEnds = false, nameEnds = false, extEnds = false;
  p.dir = r.Text(50, PictureRecord::kDirSize, &dirEnds);
  p.name = r.Text(306, PictureRecord::kNameSize, &nameEnds);
  p.ext = r.Text(562, PictureRecord::kExtSize, &extEnds);
  p.hasFileReference = r.U8(816);
  for (std::size_t i = 0; i < 4; ++i) p.clip[i] = r.I32(820 + 4 * i);
  p.display = r.U8(836);
  p.printout = r.U8(837);
  r.Bytes(838, p.reserved838.data(), p.reserved838.size());
  if (p.pictureType != PictureRecord::kRaster && p.pictureType != PictureRecord::kEps &&
      p.pictureType != PictureRecord::kEnhancedMetafile)
    return false;
  // A NaN would pass through the clamp in PlacePicture, and converting it to an integer is
  // undefined.
  if (!std::isfinite(p.scaleX) || !std::isfinite(p.scaleY)) return false;
  if (!dirEnds || !nameEnds || !extEnds) return false;
  record = std::move(p);
  return true;
}

namespace {

// Counting starts at 1, so 0 is not handed out. Relaxed order is enough: the numbers must differ,
// but they do not publish other data between threads.
std::uint64_t NextPictureSerial() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

// One hook shared by all frames; null means nobody is told when a frame goes away.
std::atomic<PictureFrame::ReleaseHook> releaseHook{nullptr};

}  // namespace

PictureFrame::PictureFrame() : PictureFrame(kPictureFrame) {}

PictureFrame::PictureFrame(FrameKind kind)
    : FrameObject(kind), cacheId_(NextPictureSerial()), bitmapGeneration_(NextPictureSerial()) {}

PictureFrame::~PictureFrame() {
  // The hook is loaded once, so a change by another thread cannot turn it null between the test
  // and the call. It receives just the id, as the frame is already being destroyed.
  if (ReleaseHook hook = releaseHook.load()) hook(cacheId_);
}

void PictureFrame::SetReleaseHook(ReleaseHook hook) { releaseHook.store(hook); }

// Replaces the record only; the imported bytes and the bitmap stay, so a change of picture has to
// set or clear those separately.
void PictureFrame::SetPicture(const PictureRecord& picture) {
  picture_ = picture;
  MarkModified();
}

namespace {

// Covers what can change while the picture stays the same. File name, type, source rectangle and
// clip are left out.
void CopyPlacement(const PictureRecord& from, PictureRecord& to) {
  to.offsetX = from.offsetX;
  to.offsetY = from.offsetY;
  to.scaleWithBox = from.scaleWithBox;
  to.scaleX = from.scaleX;
  to.scaleY = from.scaleY;
  to.angle = from.angle;
  to.display = from.display;
  to.printout = from.printout;
}

}  // namespace

// Drops any picture kept earlier, so KeepPictureForUndo has to be called after this, not before.
void PictureFrame::SaveKindUndoCopy() {
  CopyPlacement(picture_, undoPlacement_);
  undoPicture_.reset();
}

// Copies the file and bitmap bytes as well, for changes that replace the picture itself.
void PictureFrame::KeepPictureForUndo() {
  undoPicture_ = KeptPicture{picture_, hasImportedFile_, importedFile_, bitmap_};
}

// Exchanges current and saved state instead of overwriting, so a second call is the redo.
void PictureFrame::SwapKindUndoCopy() {
  if (undoPicture_) {
    std::swap(picture_, undoPicture_->record);
    std::swap(hasImportedFile_, undoPicture_->hasImportedFile);
    std::swap(importedFile_, undoPicture_->importedFile);
    std::swap(bitmap_, undoPicture_->bitmap);
    // A new number, not the former one, because the bitmap has just been exchanged. The placement
    // branch leaves the bitmap alone and needs none.
    bitmapGeneration_ = NextPictureSerial();
  } else {
    // Needed because the next line overwrites the placement that must then go into the undo copy.
    const PictureRecord now = picture_;
    CopyPlacement(undoPlacement_, picture_);
    CopyPlacement(now, undoPlacement_);
  }
  MarkModified();
}

void PictureFrame::SetImportedFile(std::vector<std::uint8_t> bytes) {
  importedFile_ = std::move(bytes);
  // A flag of its own, so that an imported file of zero bytes still differs from no file.
  hasImportedFile_ = true;
  MarkModified();
}

void PictureFrame::ClearImportedFile() {
  importedFile_.clear();
  hasImportedFile_ = false;
  MarkModified();
}

bool PictureFrame::SetBitmap(std::vector<std::uint8_t> packedDib) {
  // A refused bitmap leaves the old one, its generation and the modified state as they were.
  if (!CheckPackedDib(packedDib)) return false;
  bitmap_ = std::move(packedDib);
  bitmapGeneration_ = NextPictureSerial();
  MarkModified();
  return true;
}

void PictureFrame::ClearBitmap() {
  bitmap_.clear();
  bitmapGeneration_ = NextPictureSerial();
  MarkModified();
}

// Must give exactly the number of bytes WriteKindPart appends: a 10-byte file and a 40-byte bitmap
// make the fixed part plus 10 + 4 + 40 = 54.
std::int32_t PictureFrame::KindPartSize() const {
  std::size_t size = kFixedPartSize + importedFile_.size();
  if (!bitmap_.empty()) size += 4 + bitmap_.size();
  return static_cast<std::int32_t>(size);
}

void PictureFrame::WriteKindPart(std::vector<std::uint8_t>& out) const {
  std::vector<std::uint8_t> record = EncodePictureRecord(picture_);
  out.insert(out.end(), record.begin(), record.end());
  // Positions count from the start of this part, not from the start of out, which may already hold
  // other data.
  std::size_t at = kFixedPartSize;
  le::Writer dir(kDirectorySize);
  if (hasImportedFile_) {
    dir.I32(0, 1);
    dir.I32(4, static_cast<std::int32_t>(importedFile_.size()));
    dir.I32(8, static_cast<std::int32_t>(at));
    at += importedFile_.size();
  }
  // The directory has no length for the bitmap; a four-byte count in front of its data gives it
  // instead.
  if (!bitmap_.empty()) {
    dir.I32(12, 1);
    dir.I32(16, static_cast<std::int32_t>(at));
  }
  dir.Bytes(20, placementCache_.data(), placementCache_.size());
  out.insert(out.end(), dir.bytes().begin(), dir.bytes().end());
  // Written without asking the flag, so importedFile_ must be empty whenever hasImportedFile_ is
  // false, or the bitmap would not lie at its recorded position.
  out.insert(out.end(), importedFile_.begin(), importedFile_.end());
  if (!bitmap_.empty()) {
    std::uint8_t count[4];
    le::PutI32(count, static_cast<std::int32_t>(bitmap_.size()));
    out.insert(out.end(), count, count + 4);
    out.insert(out.end(), bitmap_.begin(), bitmap_.end());
  }
}

// Checks everything before touching a member, so a false return leaves the frame as it was.
// Reading does not mark the frame as modified.
bool PictureFrame::ReadKindPart(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kFixedPartSize) return false;
  PictureRecord picture;
  if (!DecodePictureRecord(bytes.first(PictureRecord::kSize), picture)) return false;
  le::Reader dir(bytes.subspan(PictureRecord::kSize, kDirectorySize));
  const std::int32_t fileFlag = dir.I32(0), fileLength = dir.I32(4), filePosition = dir.I32(8);
  const std::int32_t bitmapFlag = dir.I32(12), bitmapPosition = dir.I32(16);
  if ((fileFlag != 0 && fileFlag != 1) || (bitmapFlag != 0 && bitmapFlag != 1)) return false;

  // The data lies exactly where the writer puts it: file bytes right after
  // the directory, the bitmap right after them, nothing after the bitmap.
  std::size_t at = kFixedPartSize;
  std::span<const std::uint8_t> file, bitmap;
  if (fileFlag) {
    // Negative values are refused before the casts, which would turn them into huge sizes. The
    // length is compared with the bytes left, as at never exceeds the total.
    if (filePosition < 0 || static_cast<std::size_t>(filePosition) != at || fileLength < 0 ||
        static_cast<std::size_t>(fileLength) > bytes.size() - at)
      return false;
    file = bytes.subspan(at, static_cast<std::size_t>(fileLength));
    at += file.size();
  }
  if (bitmapFlag) {
    // Four bytes must remain for the count before it is read.
    if (bitmapPosition < 0 || static_cast<std::size_t>(bitmapPosition) != at || bytes.size() - at < 4) return false;
    const std::int32_t count = le::GetI32(&bytes[at]);
    at += 4;
    if (count < 0 || static_cast<std::size_t>(count) > bytes.size() - at) return false;
    bitmap = bytes.subspan(at, static_cast<std::size_t>(count));
    if (!CheckPackedDib(bitmap)) return false;
    at += bitmap.size();
  }
  if (at != bytes.size()) return false;

  picture_ = std::move(picture);
  dir.Bytes(20, placementCache_.data(), placementCache_.size());
  hasImportedFile_ = fileFlag == 1;
  importedFile_.assign(file.begin(), file.end());
  bitmap_.assign(bitmap.begin(), bitmap.end());
  // The bitmap has been replaced, perhaps by an empty one, so the old generation must not stand
  // for it.
  bitmapGeneration_ = NextPictureSerial();
  return true;
}

FieldPictureFrame::FieldPictureFrame() : PictureFrame(kFieldPictureFrame) {
  recordField = kPictureField;
  asBarcode = 0;
}

}  // namespace kartello
