#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw/DrawTypes.h"
#include "platform/draw/Path.h"

// Lines with their end caps, in device units. The line is laid out along
// the x axis from its first end, then every point is turned about the first
// end by the line's direction.
namespace kartello::render {

// Cap codes (first end in the high four bits of the sides byte, second end
// in the low four bits). Codes above 6 draw no cap.
enum CapCode : int {
  kCapNone = 0,
  kCapRound = 1,
  kCapArrow = 2,
  kCapBarbedArrow = 3,
  kCapNotchedTail = 4,
  kCapBlockTail = 5,
  kCapBall = 6,
};
inline constexpr int kCapCount = 7;

struct LineSpec {
  draw::Point first;
  draw::Point second;
  int width = 1;  // device units
  int style = 1;  // 1..9, as the borders
  int firstCap = kCapNone;
  int secondCap = kCapNone;
};

// l = w / 2 and o = integer part of DashFactor(w) · w.
int CapHalfWidth(int width);
int CapUnit(int width);
// Length of the body taken by a cap: 0, l − 1, 2o, 2o, 5o/3, 5o/3, 2l; 0 for
// unknown codes.
int CapLength(int cap, int width);

struct LineShape {
  double angle = 0;   // direction from first to second end, degrees
  double length = 0;  // distance between the ends
  // A 1-pixel line (width 1, style 1): stroke `hairline` with the pen.
  bool isHairline = false;
  draw::Path hairline;
  // The body in its style, each path filled with the line's brush.
  std::vector<draw::Path> body;
  // Caps, filled with the line's brush; empty for code 0 or unknown codes.
  draw::Path firstCap;
  draw::Path secondCap;
};

LineShape BuildLine(const LineSpec& spec);

// Everything of the line as one path (body and caps), for outline regions.
draw::Path LineOutline(const LineSpec& spec);

}  // namespace kartello::render
