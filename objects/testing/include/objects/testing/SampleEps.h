#pragma once

#include <string>

// Small EPS files for tests of picture import, rendering and printing.
namespace kartello::testing {

// An EPS of width x height points (bounding box 0 0 width height) whose
// left half is red and right half blue.
inline std::string TwoColourEps(int width, int height) {
  const std::string w = std::to_string(width), h = std::to_string(height), half = std::to_string(width / 2);
  return "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 " + w + " " + h + "\n%%EndComments\n" +
         "1 0 0 setrgbcolor 0 0 " + half + " " + h + " rectfill\n" +
         "0 0 1 setrgbcolor " + half + " 0 " + std::to_string(width - width / 2) + " " + h + " rectfill\n" +
         "showpage\n%%EOF\n";
}

}  // namespace kartello::testing
