/*
 * Recognises picture files by their first bytes, records an imported file in a PictureRecord and
 * finds that file again later. DetectPictureFormat supplies the type codes that SetImportedPicture
 * stores, along with the path split into folder, name and extension. FindPictureFile joins those
 * parts again and tries further folders if the recorded one no longer has the file.
 */
#include "objects/PictureFiles.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace kartello {

namespace {

// The size test comes first, so a head shorter than the signature is a plain mismatch and memcmp
// stays within the data.
bool StartsWith(std::span<const std::uint8_t> head, std::string_view magic, std::size_t at = 0) {
  return head.size() >= at + magic.size() && std::memcmp(head.data() + at, magic.data(), magic.size()) == 0;
}

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string Joined(const std::string& dir, std::string_view file) {
  if (dir.empty()) return std::string(file);
  return dir.back() == '/' ? dir + std::string(file) : dir + "/" + std::string(file);
}

}  // namespace

// A file that opens with "<svg" counts whatever its name. Other openings are shared with ordinary
// XML or HTML, so those need the .svg extension too. A head that is empty or all white space is
// refused.
bool IsSvgFile(std::string_view fileName, std::span<const std::uint8_t> head) {
  using namespace std::string_view_literals;
  std::string_view text(reinterpret_cast<const char*>(head.data()), head.size());
  if (text.starts_with("\xef\xbb\xbf"sv)) text.remove_prefix(3);  // UTF-8 byte order mark
  const std::size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return false;
  text.remove_prefix(start);
  if (text.starts_with("<svg"sv)) return true;
  // A prologue or comment first: the <svg> tag may lie beyond the head.
  return EndsWith(Upper(fileName), ".SVG") &&
         (text.starts_with("<?xml"sv) || text.starts_with("<!DOCTYPE svg"sv) || text.starts_with("<!--"sv));
}

// Content goes before the name: signatures are tried first, then SVG, and the .eps extension
// decides only for a non-empty head that nothing else matched. A PNG named "x.eps" is therefore a
// raster picture.
std::optional<PictureFormat> DetectPictureFormat(std::string_view fileName, std::span<const std::uint8_t> head) {
  constexpr PictureFormat kRaster{};
  constexpr PictureFormat kWmf{PictureRecord::kRaster, PictureTypeCode(" WMF")};
  constexpr PictureFormat kEmf{PictureRecord::kEnhancedMetafile, PictureTypeCode(" EMF")};
  constexpr PictureFormat kEps{PictureRecord::kEps, PictureTypeCode("EPSF")};
  using namespace std::string_view_literals;
  // The sv suffix keeps the zero bytes inside a signature; as a plain C string "\0\0\1\0" would
  // have length 0 and match every file. RIFF is a container for other data too, hence the second
  // test at byte 8.
  if (StartsWith(head, "\x89PNG\r\n\x1a\n"sv) || StartsWith(head, "\xff\xd8\xff"sv) || StartsWith(head, "GIF87a"sv) ||
      StartsWith(head, "GIF89a"sv) || StartsWith(head, "BM"sv) || StartsWith(head, "\0\0\1\0"sv) ||
      StartsWith(head, "II*\0"sv) || StartsWith(head, "MM\0*"sv) ||
      (StartsWith(head, "RIFF"sv) && StartsWith(head, "WEBP"sv, 8)))
    return kRaster;
  // Placeable metafiles carry a 22-byte header before the standard one.
  if (StartsWith(head, "\xd7\xcd\xc6\x9a"sv) || StartsWith(head, "\1\0\x09\0\0\3"sv) ||
      StartsWith(head, "\2\0\x09\0\0\3"sv))
    return kWmf;
  // The first four bytes are too common to decide alone, so the signature at byte 40 must match as
  // well; that takes a head of at least 44 bytes.
  if (StartsWith(head, "\1\0\0\0"sv) && StartsWith(head, " EMF"sv, 40)) return kEmf;
  if (StartsWith(head, "\xc5\xd0\xd3\xc6"sv) || StartsWith(head, "%!PS"sv)) return kEps;
  // SVG is kept as a bitmap rendered from it, like a raster picture.
  if (IsSvgFile(fileName, head)) return kRaster;
  if (EndsWith(Upper(fileName), ".EPS") && !head.empty()) return kEps;
  return std::nullopt;
}

std::string PictureFilePath(const PictureRecord& picture) {
  return Joined(picture.dir, picture.name + picture.ext);
}

// Returns false and leaves the record alone if a part of the path does not fit its field or there
// is no file name. On success the placement starts afresh, while fields not set here, such as
// clip, display and printout, keep their values.
bool SetImportedPicture(PictureRecord& picture, const PictureFormat& format, const std::string& path,
                        std::int32_t width, std::int32_t height) {
  const std::size_t slash = path.rfind('/');
  // The folder keeps its slash: "/a/b.tar.gz" splits into "/a/", "b.tar" and ".gz". The three
  // parts put together give the path again, which PictureFilePath relies on. A file called ".png"
  // is all name and has no extension.
  const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string file = path.substr(dir.size());
  const std::size_t dot = file.rfind('.');
  const std::string name = dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
  const std::string ext = file.substr(name.size());
  // Each text keeps its terminating zero.
  if (dir.size() >= PictureRecord::kDirSize || name.size() >= PictureRecord::kNameSize ||
      ext.size() >= PictureRecord::kExtSize || name.empty())
    return false;
  PictureRecord p = picture;
  p.pictureType = format.pictureType;
  p.fileType = format.fileType;
  // PlacePicture takes the natural size from this rectangle, so with the scales at 100 the picture
  // first appears width by height.
  p.source = {0, 0, width, height};
  p.offsetX = p.offsetY = 0;
  p.scaleWithBox = 0;
  p.scaleX = p.scaleY = 100.0f;
  p.angle = 0;
  p.dir = dir;
  p.name = name;
  p.ext = ext;
  p.hasFileReference = 1;
  picture = std::move(p);
  return true;
}

std::string FindPictureFile(const PictureRecord& picture, const std::string& currentDir,
                            const std::string& programDir, const IsRegularFile& isRegularFile) {
  const std::string fileName = picture.name + picture.ext;
  // Without a file name the joined paths would be bare folders.
  if (fileName.empty()) return {};
  // The order matters: the recorded folder wins over the current one, and that over the program
  // folder, when several hold a file of this name.
  for (const std::string& path : {PictureFilePath(picture), Joined(currentDir, fileName), Joined(programDir, fileName)})
    if (isRegularFile(path)) return path;
  return {};
}

bool IsRegularPictureFile(const std::string& path) {
  // The overload with an error code does not throw for a path that cannot be examined; the answer
  // is then false.
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

std::string PictureNotFoundText(const PictureRecord& picture) {
  std::string text(kPictureFileNotFound);
  if (picture.pictureType == PictureRecord::kEps) text += "\n" + picture.name + picture.ext + " ( EPS File ).";
  return text;
}

}  // namespace kartello
