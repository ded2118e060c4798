/*
 * Prints an EPS picture by sending its PostScript straight to the device. SendEpsPicture sends a
 * clip path around the frame, then the coordinate changes that map the EPS bounding box onto the
 * picture's place, then the document between fixed pieces of text. These all leave through
 * SendPassThrough in counted chunks, and the first error code ends the sequence.
 * EpsBytesForPrinting picks the source of the EPS bytes.
 */
#include "render/EpsPassThrough.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include "objects/PictureFiles.h"
#include "objects/PicturePlacement.h"
#include "platform/Paths.h"
#include "render/FrameDraw.h"

namespace kartello::render {

namespace {

std::string Integers(std::int64_t a, std::int64_t b) { return std::to_string(a) + " " + std::to_string(b); }

// Fixed notation with six decimals whatever the locale.
std::string Decimal(double v) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6);
  return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string Translate(std::int64_t x, std::int64_t y) { return Integers(x, y) + " translate "; }

std::string CurrentFolder() {
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  return error ? std::string() : here.string();
}

}  // namespace

// A chunk starts with its byte count, low byte first: 300 bytes are preceded by 44 and 1. The
// count has 16 bits, so kPassThroughChunk must stay below 65536. Empty input sends nothing and
// returns 0.
int SendPassThrough(draw::DrawContext& dc, std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> chunk;
  for (std::size_t at = 0; at < bytes.size(); at += kPassThroughChunk) {
    const std::size_t n = std::min(kPassThroughChunk, bytes.size() - at);
    chunk.assign({static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8)});
    chunk.insert(chunk.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                 bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
    if (const int code = dc.PassThrough(chunk.data(), chunk.size()); code != 0) return code;
  }
  return 0;
}

int SendPassThrough(draw::DrawContext& dc, std::string_view text) {
  return SendPassThrough(dc, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// The origin is added to the points because the clip is set before the placement commands
// translate by it. PostScript's clip closes open figures itself, so one closepath serves several
// figures.
std::string PostScriptClipPath(const draw::Path& outline, draw::Point origin) {
  std::string ps = " newpath ";
  for (const draw::Polygon& figure : draw::Flatten(outline)) {
    for (std::size_t i = 0; i < figure.points.size(); ++i) {
      const draw::Point p = figure.points[i];
      ps += Integers(std::int64_t{p.x} + origin.x, std::int64_t{p.y} + origin.y);
      ps += i == 0 ? " moveto " : " lineto ";
    }
  }
  return ps + " closepath clip ";
}

// Moves to the picture's centre, turns there, steps to the bottom-left corner, then scales EPS
// units to device units. Device y runs downward, hence the negated angle and y factor. A place
// from (100, 200) to (300, 300) with a 100 x 50 box gives centre (200, 250), step (-100, 50) and
// scale 2, -2.
std::string EpsPlacementCommands(const PictureFrame& frame, const EpsBoundingBox& box, draw::Scale scale,
                                 draw::Point origin) {
  const PicturePlacement place = PlacePicture(frame.picture(), frame.box());
  const draw::Rect dest = scale.ToDevice(draw::Rect{place.rect.left, place.rect.top, place.rect.right, place.rect.bottom});
  const std::int64_t w = std::int64_t{dest.right} - dest.left, h = std::int64_t{dest.bottom} - dest.top;
  const std::int64_t angle = std::lround(place.angle) % 360;
  std::string ps = Translate(origin.x, origin.y);
  ps += Translate(dest.left + w / 2, dest.top + h / 2);
  ps += std::to_string(-angle) + " rotate ";
  // h - h / 2 lands on the bottom edge for odd heights too: 101 is 50 to the centre and 51 beyond
  // it.
  ps += Translate(-(w / 2), h - h / 2);
  ps += " " + Decimal(static_cast<double>(w) / box.Width()) + " " + Decimal(-static_cast<double>(h) / box.Height()) +
        " scale ";
  ps += Translate(-std::int64_t{box.left}, -std::int64_t{box.bottom});
  return ps;
}

int SendEpsPicture(draw::DrawContext& dc, const PictureFrame& frame, const EpsInfo& eps) {
  const draw::Scale scale = dc.GetScale();
  const draw::Point origin = dc.GetOrigin();
  const std::string clip = PostScriptClipPath(FrameOutline(frame, scale), origin);
  const std::string placement = EpsPlacementCommands(frame, eps.box, scale, origin);
  for (std::string_view piece : {kEpsPrologue, std::string_view(clip), std::string_view(placement), kEpsBeginDocument})
    if (const int code = SendPassThrough(dc, piece)) return code;
  if (const int code = SendPassThrough(dc, eps.postScript)) return code;
  for (std::string_view piece : {kEpsEndDocument, kEpsEpilogue})
    if (const int code = SendPassThrough(dc, piece)) return code;
  return 0;
}

bool EpsBytesForPrinting(const PictureFrame& frame, std::vector<std::uint8_t>& bytes) {
  const std::string path = FindPictureFile(frame.picture(), CurrentFolder(), Paths().ProgramDataFolder(),
                                           IsRegularPictureFile);
  std::vector<std::uint8_t> found;
  // A file on disk wins over the imported copy if it can be read and parses as EPS. When both
  // sources fail, bytes keeps its old content.
  if (!path.empty() && ReadPictureFileBytes(path, found) && ReadEpsInfo(found)) {
    bytes = std::move(found);
    return true;
  }
  if (frame.hasImportedFile() && ReadEpsInfo(frame.importedFile())) {
    bytes = frame.importedFile();
    return true;
  }
  return false;
}

}  // namespace kartello::render
