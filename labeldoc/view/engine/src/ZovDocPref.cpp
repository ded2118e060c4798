/*
 * Keeps window and view state per document path in one file of fixed-size records. Loading and
 * storing both read the whole file first and look for the path by exact comparison, taking the
 * first match. Loading checks each record before it searches, while storing rewrites just one
 * record in place and leaves the others alone. Encode and Decode hold the byte offsets, which must
 * stay in step with each other.
 */
#include "labelview/ZovDocPref.h"

#include <cmath>

#include "engine/LittleEndian.h"
#include "engine/Messages.h"
#include "platform/ErrorCodes.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace kartello::labelview {

std::vector<std::uint8_t> EncodeDocViewState(const DocViewState& s) {
  le::Writer w(DocViewState::kSize);
  w.I32(0, s.version);
  // noRecord describes the lookup, not the document, so it is not written.
  w.U8(4, 0);
  w.Text(5, DocViewState::kPathSize, s.path);
  for (int i = 0; i < 4; ++i) w.I32(264 + 4 * static_cast<std::size_t>(i), s.window[i]);
  w.I16(280, s.pageNumber);
  w.I16(282, s.zoomNumerator);
  w.I16(284, s.zoomDenominator);
  w.I16(286, s.zoomKind);
  w.I32(288, s.scrollY);
  w.I32(292, s.scrollX);
  // Decoding doesn't read this field back, so its value never reaches DocViewState.
  w.I32(296, 1);
  w.F64(300, s.horizontalOrigin);
  w.I32(308, s.horizontalUnit);
  w.F64(312, s.verticalOrigin);
  w.I32(320, s.verticalUnit);
  return w.take();
}

// Fills a local record and copies it at the end, so `out` is unchanged when false is returned.
bool DecodeDocViewState(const std::uint8_t* data, std::size_t size, DocViewState& out) {
  if (size < DocViewState::kSize) return false;
  le::Reader r(data, DocViewState::kSize);
  DocViewState s;
  s.version = r.I32(0);
  bool terminated = false;
  s.path = r.Text(5, DocViewState::kPathSize, &terminated);
  if (!terminated) return false;
  for (int i = 0; i < 4; ++i) s.window[i] = r.I32(264 + 4 * static_cast<std::size_t>(i));
  s.pageNumber = r.I16(280);
  s.zoomNumerator = r.I16(282);
  s.zoomDenominator = r.I16(284);
  s.zoomKind = r.I16(286);
  s.scrollY = r.I32(288);
  s.scrollX = r.I32(292);
  s.horizontalOrigin = r.F64(300);
  s.horizontalUnit = r.I32(308);
  s.verticalOrigin = r.F64(312);
  s.verticalUnit = r.I32(320);
  // A NaN or infinite origin would spread through the ruler arithmetic that uses it.
  if (!std::isfinite(s.horizontalOrigin) || !std::isfinite(s.verticalOrigin)) return false;
  out = s;
  return true;
}

namespace {

// Reads the whole file; 0 and an empty buffer when it does not exist.
int ReadAll(const std::string& file, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  if (!Files().Exists(file, nullptr)) return 0;
  int h = -1;
  int rc = Files().Open(file, FileAccess::Read, FileDisposition::OpenExisting, false, h);
  if (rc != 0) return rc;
  std::int64_t size = 0;
  rc = Files().Size(h, size);
  // A state file of more than 64 MB is not ours to load.
  if (rc == 0 && (size < 0 || size > (64LL << 20))) rc = err::kInvalidParameter;
  if (rc == 0) {
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t got = 0;
    rc = Files().Read(h, bytes.data(), bytes.size(), got);
    // A read that ends early counts as an error, so the callers don't take the zero bytes left in
    // the buffer for records.
    if (rc == 0 && got != bytes.size()) rc = err::kEndOfFile;
  }
  // Reached after a failed size or read as well, so the handle isn't leaked.
  Files().Close(h);
  return rc;
}

}  // namespace

int LoadDocViewState(const std::string& file, const std::string& docPath, DocViewState& out) {
  // Set before anything can fail, so that on an error the caller still holds usable defaults
  // marked as "no record".
  out = DocViewState{};
  out.noRecord = true;
  std::vector<std::uint8_t> bytes;
  int rc = ReadAll(file, bytes);
  if (rc != 0) return rc;
  // The division drops an incomplete record at the end: 700 bytes hold 2 records and 12 bytes that
  // are ignored.
  const std::size_t count = bytes.size() / DocViewState::kSize;
  std::vector<DocViewState> records(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* rec = bytes.data() + i * DocViewState::kSize;
    // Any record of another version (or unreadable) makes the whole file invalid.
    if (le::GetI32(rec) != DocViewState::kVersion ||
        !DecodeDocViewState(rec, DocViewState::kSize, records[i])) {
      // This happens even if the wanted record came earlier and was good, because the search
      // starts only after all records have passed.
      Files().Remove(file);
      Beep(4);  // information
      return 0;
    }
  }
  for (const DocViewState& s : records) {
    if (s.path == docPath) {
      out = s;
      out.noRecord = false;
      return 0;
    }
  }
  return 0;
}

int StoreDocViewState(const std::string& file, const DocViewState& state) {
  std::vector<std::uint8_t> bytes;
  int rc = ReadAll(file, bytes);
  if (rc != 0) return rc;
  const std::size_t count = bytes.size() / DocViewState::kSize;
  // Counted in whole records, so new data stays aligned to the record size: in a file of 700 bytes
  // it goes to 688, over the incomplete tail.
  std::size_t at = count * DocViewState::kSize;  // appended unless found
  for (std::size_t i = 0; i < count; ++i) {
    DocViewState s;
    if (DecodeDocViewState(bytes.data() + i * DocViewState::kSize, DocViewState::kSize, s) &&
        s.path == state.path) {
      at = i * DocViewState::kSize;
      break;
    }
  }
  const std::vector<std::uint8_t> record = EncodeDocViewState(state);
  int h = -1;
  // ReadAll has closed its own handle by now. OpenAlways creates a missing file and keeps the
  // contents of an existing one, which the other documents' records depend on.
  rc = Files().Open(file, FileAccess::ReadWrite, FileDisposition::OpenAlways, false, h);
  if (rc != 0) return rc;
  std::int64_t pos = 0;
  rc = Files().Seek(h, static_cast<std::int64_t>(at), SeekFrom::Start, pos);
  if (rc == 0) {
    std::size_t put = 0;
    rc = Files().Write(h, record.data(), record.size(), put);
    // A short write without an error code is reported as a full disk, not as success.
    if (rc == 0 && put != record.size()) rc = err::kDiskFull;
  }
  const int closeRc = Files().Close(h);
  // The earlier error wins; a failure on closing is reported only when the seek and write
  // succeeded.
  return rc != 0 ? rc : closeRc;
}

std::string DocPrefFilePath() {
  std::string folder = Paths().UserDataFolder();
  // An empty folder gets no slash, since "/ZovDocPref" would point to the root directory; the
  // result is then the bare file name.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + kDocPrefFileName;
}

}  // namespace kartello::labelview
