#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "objects/EpsFile.h"
#include "objects/PictureFrame.h"
#include "platform/draw/DrawContext.h"
#include "platform/draw/Path.h"

// EPS pictures sent to a PostScript printer as PostScript, and the
// PostScript clip around other pictures printed there. Everything goes
// through the context's pass-through escape; PostScript coordinates are
// the device's (dots, origin at the paper's top-left corner, y downward).
namespace kartello::render {

// What an included EPS file is wrapped in: its state saved and restored,
// showpage disabled, graphics defaults set.
inline constexpr std::string_view kEpsPrologue =
    " /b4_Inc_state save def  /dict_count countdictstack def  /op_count count 1 sub def  userdict begin  "
    "/showpage {} def  0 setgray 0 setlinecap  1 setlinewidth 0 setlinejoin  10 setmiterlimit [] 0 setdash "
    "newpath  /languagelevel where  {pop languagelevel  1 ne   {false setstrokeadjust false setoverprint   } if  "
    "} if ";
inline constexpr std::string_view kEpsEpilogue =
    " count op_count sub {pop} repeat  countdictstack dict_count sub {end} repeat  b4_Inc_state restore ";
inline constexpr std::string_view kEpsBeginDocument = "%%BeginDocument:A\n";
inline constexpr std::string_view kEpsEndDocument = "%%EndDocument\n";
inline constexpr std::string_view kPostScriptGsave = " gsave \n";
inline constexpr std::string_view kPostScriptGrestore = " grestore \n";

// The largest piece one pass-through call carries after its 16-bit length.
inline constexpr std::size_t kPassThroughChunk = 2048;

// Sends bytes in chunks of at most kPassThroughChunk bytes, each preceded
// by its length (16 bits, little-endian). Stops at the first chunk the
// device refuses and returns its code; 0 when everything went.
int SendPassThrough(draw::DrawContext& dc, std::span<const std::uint8_t> bytes);
int SendPassThrough(draw::DrawContext& dc, std::string_view text);

// " newpath x y moveto x y lineto ... closepath clip " for the path's
// figures (curves flattened), moved by origin into device coordinates.
std::string PostScriptClipPath(const draw::Path& outline, draw::Point origin);

// The commands that put the bounding box onto the picture's rectangle:
// the view's origin and the picture's centre (translate), the box and
// picture angles (rotate, negated: PostScript turns the other way on a
// y-down device), the picture's lower-left corner (translate), bounding
// box to picture size with y flipped (scale), the box's corner (translate).
std::string EpsPlacementCommands(const PictureFrame& frame, const EpsBoundingBox& box, draw::Scale scale,
                                 draw::Point origin);

// The whole stream for an EPS picture: prologue, clip path of the frame's
// outline, placement, "%%BeginDocument:A\n", the PostScript section,
// "%%EndDocument\n", epilogue; with dc's scale and origin. The first
// refused chunk ends the picture; its code is returned.
int SendEpsPicture(draw::DrawContext& dc, const PictureFrame& frame, const EpsInfo& eps);

// Reads the EPS file an EPS picture prints from: its file as the search
// order finds it, else the bytes embedded in the document. False when
// neither holds an EPS with a bounding box.
bool EpsBytesForPrinting(const PictureFrame& frame, std::vector<std::uint8_t>& bytes);

}  // namespace kartello::render
