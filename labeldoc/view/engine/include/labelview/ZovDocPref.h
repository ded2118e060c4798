#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The per-document window and view state kept in the file "ZovDocPref" in
// the user data folder: a plain sequence of 344-byte records, one per
// document path.
namespace kartello::labelview {

inline constexpr const char* kDocPrefFileName = "ZovDocPref";

struct DocViewState {
  static constexpr std::size_t kSize = 344;
  static constexpr std::int32_t kVersion = 9;
  static constexpr std::size_t kPathSize = 256;

  std::int32_t version = kVersion;
  bool noRecord = false;  // in memory only: nothing stored for this document
  std::string path;       // the key, at most 255 bytes
  std::int32_t window[4] = {0, 0, 0, 0};  // left, top, right, bottom in the main window's client area
  std::int16_t pageNumber = 1;
  std::int16_t zoomNumerator = 1;
  std::int16_t zoomDenominator = 1;
  std::int16_t zoomKind = 4;
  std::int32_t scrollY = 0;
  std::int32_t scrollX = 0;
  double horizontalOrigin = 0;
  std::int32_t horizontalUnit = 0;
  double verticalOrigin = 0;
  std::int32_t verticalUnit = 0;
  bool operator==(const DocViewState&) const = default;
};

// Record layout:
//   off size field                          off size field
//     0   4  version, 9                       286   2  zoom kind
//     4   1  0 in the file                    288   4  vertical scroll position
//     5 256  document path, zero-terminated   292   4  horizontal scroll position
//   261   3  reserved                         296   4  1
//   264  16  window rectangle (4 × int32)     300  12  horizontal ruler origin (f64), unit (i32)
//   280   2  current page number              312  12  vertical ruler origin (f64), unit (i32)
//   282   2  zoom numerator                   324  20  reserved, 0
//   284   2  zoom denominator
std::vector<std::uint8_t> EncodeDocViewState(const DocViewState& s);
// False when the record is short, its path lacks its terminating zero or a
// ruler origin is not finite. The version is returned as read.
bool DecodeDocViewState(const std::uint8_t* data, std::size_t size, DocViewState& out);

// Looks the document's path up in the file. 0 with the record found; 0 with
// out.noRecord set when there is none (or no file); a file holding a record
// of another version is invalid: it is deleted, an information beep sounds,
// and the result is "no record". Other codes: the file could not be read.
int LoadDocViewState(const std::string& file, const std::string& docPath, DocViewState& out);
// Writes the record back: over the record with the same path, else appended;
// a missing file is created. 0 on success.
int StoreDocViewState(const std::string& file, const DocViewState& state);
// The file in the user data folder.
std::string DocPrefFilePath();

}  // namespace kartello::labelview
